/*
 * Runs a redundancy analysis on the current selection and shows it as a triplot, a score grid, an
 * eigenvalue grid and a text. execute checks the selection and hands rdacompute to the background
 * task; showresult then stores the data and the result and refills the views. Later changes of
 * scaling, fitted scores or amplitudes redraw from this stored pair without computing again. The
 * data is kept beside the result because the result holds no row or column names.
 */
#include "ordination/rdaUnit.h"

#include "analysis/ordinationplots.h"
#include "analysis/graphpanel.h"
#include "ordination/ordinationparts.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "plots/busybar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <cmath>

namespace rdaform {

const ordparts::Tconstrainedtexts entrytexts{
    QStringLiteral("Redundancy analysis"), QStringLiteral("No. of explanatory vars:"),
    QStringLiteral("Mystery rows (all ? for explanatory variables) must be at the bottom of the matrix"),
    QStringLiteral("At least 2 rows, 2 explanatory and 2 response data columns required")};

} // namespace rdaform

TrdaForm::TrdaForm(QWidget *owner) : TtestForm(owner, QStringLiteral("rda.html"))
{
    setObjectName(QStringLiteral("rdaForm"));
    setWindowTitle(QStringLiteral("Redundancy analysis"));
    // Fitted scores and scaling alter the Scores grid as well as the plot, so both are refreshed
    // together. The two amplitudes stretch only the plot, so their spin boxes call scatplot alone.
    auto regrid = [this] {
        scatplot();
        fillgrid1();
    };
    scatter = buildtriplottab(this, QStringLiteral("Explanatory vars"), true, [this] { scatplot(); }, regrid);
    fittedCheck = scatter.panel->addoption(named(new QCheckBox(QStringLiteral("Fitted site scores")), "fittedCheck"));
    connect(fittedCheck, &QCheckBox::toggled, this, regrid);
    scatter.panel->addoption(new QLabel(QStringLiteral("Col amp:")));
    colSpin = scatter.panel->addoption(triplotamp("colSpin", 0.5, 10));
    scatter.panel->addoption(new QLabel(QStringLiteral("Expl. amp:")));
    triplotSpin = scatter.panel->addoption(triplotamp("triplotSpin", 0.5, 10));
    for (QDoubleSpinBox *spin : {colSpin, triplotSpin})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &TrdaForm::scatplot);
    addtab(scatter.panel, QStringLiteral("Scatter plot"));
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(80);
    addtab(TMSFMXGrid1, QStringLiteral("Scores"), "TabItemScores");
    TMSFMXGrid2 = named(new platform::ResultGrid, "TMSFMXGrid2");
    TMSFMXGrid2->horizontalHeader()->setDefaultSectionSize(100);
    addtab(TMSFMXGrid2, QStringLiteral("Eigenvalues"), "TabItemEigenvals");
    TMSFMXHTMLText1 = named(new platform::ResultText, "TMSFMXHTMLText1");
    addtab(TMSFMXHTMLText1, QStringLiteral("Statistics"), "TabItemStats");
    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    resize(630, 498);
}

// A repeated execute whose checks fail keeps the previous selection and
// results; so does a computation that fails after earlier results.
void TrdaForm::execute()
{
    std::shared_ptr<const Tmyarray> data;
    ordparts::Tconstrainedsplit split;
    if (task.busy() || !ordparts::takeconstrained(rdaform::entrytexts, data, split))
        return;
    // The adjusted R2 and F need residual degrees of freedom.
    if (split.N < split.M + 2) {
        // F divides by N - M - 1, which this check keeps at 1 or more: with M = 3, N = 5 leaves 1
        // and N = 4 would leave 0.
        platform::showError(QStringLiteral("At least 2 more active rows than explanatory variables required"));
        return;
    }
    show();
    // The lambdas hold the selection by shared pointer, so it lives through the run, while data_
    // and result_ keep the previous pair until showresult replaces both.
    ordparts::runfit(
        task, this,
        [data, split] {
            return rdacompute(*data, split.M, split.Nmyst, &platform::BackgroundTask::progress,
                              &platform::BackgroundTask::cancelled);
        },
        [this, data](const Rdaresult &r) { showresult(data, r); }, [this] { return result_ != nullptr; });
}

void TrdaForm::showresult(std::shared_ptr<const Tmyarray> data, const Rdaresult &r)
{
    // Both members are set before any drawing because the functions below read them. The axis
    // combos are filled before scatplot, which returns at once while they are empty.
    data_ = std::move(data);
    result_ = std::make_shared<const Rdaresult>(r);
    scatter.fillaxes(r.numaxes);
    TMSFMXHTMLText1->setmarkup(r.markup);
    scatplot();
    fillgrid1();
    fillgrid2();
}

void TrdaForm::scatplot()
{
    if (!result_ || scatter.pc1Combo->count() == 0)
        return;
    const Rdaresult &r = *result_;
    const int a = scatter.xaxis(), b = scatter.yaxis();
    const bool type2 = scatter.scalingCheck->isChecked(), fitted = fittedCheck->isChecked();
    // Type 2 scaling multiplies responses and divides sites by the root of the eigenvalue, so
    // their product stays the same before amplification. For eigenvalue 4, a response at 0.5 and a
    // site at 3 become 1 and 1.5.
    const double ra = std::sqrt(r.d[a]), rb = std::sqrt(r.d[b]);
    Ttriplotpoints p;
    const double colamp = colSpin->value();
    p.speciesx.assign(r.P + 1, 0.0);
    p.speciesy.assign(r.P + 1, 0.0);
    for (int j = 1; j <= r.P; ++j) {
        p.speciesx[j] = r.U[j][a] * colamp * (type2 ? ra : 1);
        p.speciesy[j] = r.U[j][b] * colamp * (type2 ? rb : 1);
    }
    p.speciesoffset = r.M;
    // Z covers only the active rows, so the mystery rows drop out of the plot in fitted mode.
    const int rows = fitted ? r.N : r.N + r.Nmyst;
    p.sitex.assign(rows + 1, 0.0);
    p.sitey.assign(rows + 1, 0.0);
    for (int i = 1; i <= rows; ++i) {
        // Past row N the scores come from Fmyst, which counts from 1 again: with N = 20, row 22 is
        // its row 2.
        const TarrayDD &S = fitted ? r.Z : i <= r.N ? r.F : r.Fmyst;
        const int row = i <= r.N ? i : i - r.N;
        p.sitex[i] = S[row][a] / (type2 ? ra : 1);
        p.sitey[i] = S[row][b] / (type2 ? rb : 1);
    }
    // Type 2 draws the correlations as they are; otherwise each axis is weighted by the root of
    // its share of sumeig. With eigenvalue 4 and sumeig 16, a correlation of 0.8 gives 0.8 * 2 / 4
    // = 0.4 before amplification.
    const double amp = triplotSpin->value(), root = std::sqrt(r.sumeig);
    p.vectorx.assign(r.M + 1, 0.0);
    p.vectory.assign(r.M + 1, 0.0);
    for (int k = 1; k <= r.M; ++k) {
        p.vectorx[k] = r.Rxz[k][a] * amp * (type2 ? 1 : ra / root);
        p.vectory[k] = r.Rxz[k][b] * amp * (type2 ? 1 : rb / root);
    }
    p.envnames = data_->colnames.mid(0, r.M);
    drawtriplot(scatter, p, *data_, [this] { scatplot(); });
}

void TrdaForm::fillgrid1()
{
    if (!result_)
        return;
    const Rdaresult &r = *result_;
    const bool type2 = scatter.scalingCheck->isChecked(), fitted = fittedCheck->isChecked();
    platform::ResultGrid &g = *TMSFMXGrid1;
    // Offsets of the stacked blocks, each under a heading row, below the axis names in row 0. With
    // P = 3, N = 10, Nmyst = 1 and M = 2 the headings stand in rows 1, 5 and 17, and the last
    // variable fills row 19 of 0 to 19.
    const int site = r.P + 1, explanatory = site + r.N + r.Nmyst + 1;
    g.beginupdate();
    g.setsize(r.numaxes + r.numnon + 1, r.P + r.N + r.Nmyst + r.M + 4);
    for (int c = 0; c <= r.numaxes + r.numnon; ++c)
        for (int row = 0; row < g.rowCount(); ++row)
            g.setcell(c, row, QString());
    g.setcell(0, 1, QStringLiteral("Response"));
    g.setcell(0, site + 1, QStringLiteral("Site"));
    g.setcell(0, explanatory + 1, QStringLiteral("Explanatory"));
    for (int j = 1; j <= r.P; ++j)
        g.setcell(0, 1 + j, data_->colnames.value(r.M + j - 1));
    for (int i = 1; i <= r.N + r.Nmyst; ++i)
        g.setcell(0, site + 1 + i, data_->rownames.value(i - 1));
    for (int k = 1; k <= r.M; ++k)
        g.setcell(0, explanatory + 1 + k, data_->colnames.value(k - 1));
    // column is the axis's place in the grid, k its place within its own eigenvalues. Residual
    // axes have no mystery scores or explanatory correlations, so those cells keep the blanks set
    // above.
    auto axis = [&](int column, const TarrayD &d, int k, const TarrayDD &species, const TarrayDD &sites, bool constrained) {
        g.setcell(column, 0, ordplot::axisname(column));
        const double root = std::sqrt(d[k]);
        for (int j = 1; j <= r.P; ++j)
            g.setcell(column, 1 + j, ordparts::numtext(species[j][k] * (type2 ? root : 1), 6));
        for (int i = 1; i <= r.N; ++i)
            g.setcell(column, site + 1 + i, ordparts::numtext(sites[i][k] / (type2 ? root : 1), 6));
        if (!constrained)
            return;
        for (int i = 1; i <= r.Nmyst; ++i)
            g.setcell(column, site + 1 + r.N + i,
                      fitted ? QStringLiteral("?") : ordparts::numtext(r.Fmyst[i][k] / (type2 ? root : 1), 6));
        for (int i = 1; i <= r.M; ++i)
            g.setcell(column, explanatory + 1 + i,
                      ordparts::numtext(r.Rxz[i][k] * (type2 ? 1 : root / std::sqrt(r.sumeig)), 6));
    };
    for (int k = 1; k <= r.numaxes; ++k)
        axis(k, r.d, k, r.U, fitted ? r.Z : r.F, true);
    // Residual axes continue the numbering: with two canonical axes, the first residual one is
    // column 3 but entry 1 of dnon.
    for (int k = 1; k <= r.numnon; ++k)
        axis(r.numaxes + k, r.dnon, k, r.Unon, r.Fnon, false);
    g.endupdate();
}

void TrdaForm::fillgrid2()
{
    const Rdaresult &r = *result_;
    // T adds up just the listed axes, not sumeig, which also counts residual eigenvalues dropped
    // as rounding noise; so the last cumulative figure comes to 100.
    double T = 0;
    for (int k = 1; k <= r.numaxes; ++k)
        T += r.d[k];
    for (int k = 1; k <= r.numnon; ++k)
        T += r.dnon[k];
    platform::ResultGrid &g = *TMSFMXGrid2;
    g.beginupdate();
    g.setsize(5, r.numaxes + r.numnon + 3);
    const QStringList heads{QStringLiteral("Axis"), QStringLiteral("Eigenvalue"), QStringLiteral("%"),
                            QStringLiteral("Cumulative %"), QStringLiteral("XY corr. (R)")};
    for (int c = 0; c < 5; ++c)
        for (int row = 0; row < g.rowCount(); ++row)
            g.setcell(c, row, row == 0 ? heads[c] : QString());
    double cumulative = 0;
    // cumulative carries over between calls, so rows must be written in order, canonical before
    // residual. Eigenvalues 6 and 2, then a residual 2, give 60, 80 and 100.
    auto eigenrow = [&](int row, int number, double value) {
        cumulative += 100 * value / T;
        g.setcell(0, row, QString::number(number));
        g.setcell(1, row, ordparts::numtext(value, 5));
        g.setcell(2, row, ordparts::numtext(100 * value / T, 4));
        g.setcell(3, row, ordparts::numtext(cumulative, 4));
    };
    g.setcell(0, 1, QStringLiteral("Canonical"));
    for (int k = 1; k <= r.numaxes; ++k) {
        eigenrow(k + 1, k, r.d[k]);
        g.setcell(4, k + 1, ordparts::numtext(r.corr[k], 4));
    }
    g.setcell(0, r.numaxes + 2, QStringLiteral("Residual"));
    for (int k = 1; k <= r.numnon; ++k)
        eigenrow(r.numaxes + 2 + k, r.numaxes + k, r.dnon[k]);
    g.endupdate();
}
