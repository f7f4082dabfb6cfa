/*
 * Drives the canonical correspondence window. execute takes the selection, fits it in the
 * background task and passes the answer to showresult, which stores data and result as a pair and
 * refills the plot and grids from them. Changes of axis, scaling or amplitude redraw from that
 * stored pair without a new fit. The permutation test is a second background run on the stored
 * fit, and its answer is kept only while that fit is still the current one. Score and eigenvalue
 * arrays count from 1, while the name lists count from 0.
 */
#include "ordination/ccaUnit.h"

#include "analysis/ordinationplots.h"
#include "analysis/graphpanel.h"
#include "ordination/ordinationparts.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "plots/busybar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace ccaform {

const ordparts::Tconstrainedtexts entrytexts{
    QStringLiteral("Canonical correspondence"), QStringLiteral("No. of environ. vars:"),
    QStringLiteral("Mystery rows (all ? for environmental variables) must be at the bottom of the matrix"),
    QStringLiteral("At least 2 rows, 2 envir. and 2 count data columns required")};

// Row 0 the heads, then per axis a its number and the texts of values(a).
void fillaxisrows(platform::ResultGrid &g, const QStringList &heads, int count,
                  const std::function<QStringList(int)> &values)
{
    g.beginupdate();
    // Sizes and cells are given column first: three heads and four axes make a grid 3 wide and 5
    // high.
    g.setsize(int(heads.size()), count + 1);
    for (int c = 0; c < heads.size(); ++c)
        g.setcell(c, 0, heads[c]);
    for (int a = 1; a <= count; ++a) {
        g.setcell(0, a, QString::number(a));
        const QStringList texts = values(a);
        // Column 0 holds the axis number, so values(a) must return one text fewer than there are
        // heads.
        for (int c = 0; c < texts.size(); ++c)
            g.setcell(c + 1, a, texts[c]);
    }
    g.endupdate();
}

} // namespace ccaform

TccaForm::TccaForm(QWidget *owner) : TtestForm(owner, QStringLiteral("cca.html"))
{
    setObjectName(QStringLiteral("ccaForm"));
    setWindowTitle(QStringLiteral("Canonical Correspondence"));
    // The second callback also refills the Scores grid, because the scaling changes the scores
    // themselves; that grid lists every reported axis, so a choice of axes leaves it as it is.
    scatter = buildtriplottab(this, QStringLiteral("Triplot"), false, [this] { scatplot(); },
                              [this] {
                                  scatplot();
                                  fillgrid1();
                              });
    scatter.panel->addoption(new QLabel(QStringLiteral("Triplot amp:")));
    triplotSpin = scatter.panel->addoption(triplotamp("triplotSpin", 0.5, 9.5));
    // The amplitude stretches only the plotted variable vectors, so no grid needs refilling.
    connect(triplotSpin, &QDoubleSpinBox::valueChanged, this, &TccaForm::scatplot);
    addtab(scatter.panel, QStringLiteral("Scatter plot"));
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(80);
    addtab(TMSFMXGrid1, QStringLiteral("Scores"), "TabItemScores");
    TMSFMXGrid2 = named(new platform::ResultGrid, "TMSFMXGrid2");
    addtab(TMSFMXGrid2, QStringLiteral("Eigenvalues"), "TabItemEigenvals");
    buildpermutationtab();
    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    // permButton is created in buildpermutationtab, which therefore has to run before this.
    task.lock({permButton});
    resize(640, 480);
}

void TccaForm::buildpermutationtab()
{
    auto *page = named(new QWidget, "TabItemPermutation");
    auto *row = new QHBoxLayout(page);
    TMSFMXGrid3 = named(new platform::ResultGrid, "TMSFMXGrid3");
    row->addWidget(TMSFMXGrid3, 1);
    auto *column = new QVBoxLayout;
    row->addLayout(column);
    column->addWidget(named(new QLabel(QStringLiteral("N:")), "Label6"));
    permEdit = named(new QLineEdit(QStringLiteral("999")), "permEdit");
    column->addWidget(permEdit);
    permButton = named(new QPushButton(QStringLiteral("Compute")), "permButton");
    column->addWidget(permButton);
    column->addWidget(named(new QLabel(QStringLiteral("Trace:")), "Label4"));
    traceLabel = named(new QLabel(QStringLiteral("-")), "traceLabel");
    column->addWidget(traceLabel);
    column->addWidget(named(new QLabel(QStringLiteral("Trace p:")), "Label5"));
    tracepLabel = named(new QLabel(QStringLiteral("-")), "tracepLabel");
    column->addWidget(tracepLabel);
    // The stretch at the end takes the spare height and keeps the controls together at the top.
    column->addStretch(1);
    connect(permButton, &QPushButton::clicked, this, &TccaForm::permutation);
    addtab(page, QStringLiteral("Permutation"));
}

// A repeated execute whose checks fail keeps the previous selection and
// results; so does a computation that fails after earlier results.
void TccaForm::execute()
{
    std::shared_ptr<const Tmyarray> data;
    ordparts::Tconstrainedsplit split;
    // The busy test comes first, so while a task runs takeconstrained is not even called.
    if (task.busy() || !ordparts::takeconstrained(ccaform::entrytexts, data, split))
        return;
    show();
    // The computation holds its own shared pointer to the data and a copy of split, so it reads no
    // member of the form while the window stays in use. The last callback tells runfit whether
    // earlier results exist.
    ordparts::runfit(
        task, this,
        [data, split] {
            return ccacompute(*data, split.M, split.Nmyst, &platform::BackgroundTask::progress,
                              &platform::BackgroundTask::cancelled);
        },
        [this, data](const Ccaresult &r) { showresult(data, r); }, [this] { return result_ != nullptr; });
}

void TccaForm::showresult(std::shared_ptr<const Tmyarray> data, const Ccaresult &r)
{
    data_ = std::move(data);
    result_ = std::make_shared<const Ccaresult>(r);
    // The former test belongs to the former fit. An empty one has complete false, which makes
    // fillgrid3 clear its grid and show dashes.
    test_ = Ccapermutation();
    // The axis combos must be filled before scatplot, which reads the chosen axes from them and
    // draws nothing while they are empty.
    scatter.fillaxes(r.numaxes);
    scatplot();
    fillgrid1();
    fillgrid2();
    fillgrid3();
}

void TccaForm::scatplot()
{
    // Signals of the controls can arrive before the first fit, when there is nothing to draw.
    if (!result_ || scatter.pc1Combo->count() == 0)
        return;
    const Ccaresult &r = *result_;
    const int a = scatter.xaxis(), b = scatter.yaxis();
    const bool type2 = scatter.scalingCheck->isChecked();
    Ttriplotpoints p;
    p.speciesx.assign(r.P + 1, 0.0);
    p.speciesy.assign(r.P + 1, 0.0);
    for (int j = 1; j <= r.P; ++j) {
        p.speciesx[j] = r.speciesscore(j, a, type2);
        p.speciesy[j] = r.speciesscore(j, b, type2);
    }
    // Count columns follow the M environmental ones, so species j is data column M + j; with M =
    // 3, species 1 is the fourth column.
    p.speciesoffset = r.M;
    // Mystery rows continue the numbering of the active ones: with N = 10 and Nmyst = 2, sites 11
    // and 12 are the mystery rows.
    const int rows = r.N + r.Nmyst;
    p.sitex.assign(rows + 1, 0.0);
    p.sitey.assign(rows + 1, 0.0);
    for (int i = 1; i <= rows; ++i) {
        p.sitex[i] = r.sitescore(i, a, type2);
        p.sitey[i] = r.sitescore(i, b, type2);
    }
    const double amp = triplotSpin->value();
    // The vectors are correlations times the amplitude, so their length has meaning only relative
    // to each other: at amplitude 2 a correlation of 0.6 is drawn at 1.2.
    p.vectorx.assign(r.M + 1, 0.0);
    p.vectory.assign(r.M + 1, 0.0);
    for (int k = 1; k <= r.M; ++k) {
        p.vectorx[k] = r.Cor[k][a] * amp;
        p.vectory[k] = r.Cor[k][b] * amp;
    }
    p.envnames = data_->colnames.mid(0, r.M);
    drawtriplot(scatter, p, *data_, [this] { scatplot(); });
}

void TccaForm::fillgrid1()
{
    if (!result_)
        return;
    const Ccaresult &r = *result_;
    const bool type2 = scatter.scalingCheck->isChecked();
    platform::ResultGrid &g = *TMSFMXGrid1;
    const int rows = r.N + r.Nmyst;
    g.beginupdate();
    // Below the heads the rows stack species, then sites, then variables. With P = 5, 12 sites and
    // M = 3, species take rows 1 to 5, sites 6 to 17 and variables 18 to 20, 21 rows in all.
    g.setsize(r.numaxes + 1, r.P + rows + r.M + 1);
    g.setcell(0, 0, QString());
    // value gives an empty text instead of failing when the list of names is too short.
    for (int j = 1; j <= r.P; ++j)
        g.setcell(0, j, data_->colnames.value(r.M + j - 1));
    for (int i = 1; i <= rows; ++i)
        g.setcell(0, r.P + i, data_->rownames.value(i - 1));
    for (int k = 1; k <= r.M; ++k)
        g.setcell(0, r.P + rows + k, data_->colnames.value(k - 1));
    for (int a = 1; a <= r.numaxes; ++a) {
        g.setcell(a, 0, ordplot::axisname(a));
        for (int j = 1; j <= r.P; ++j)
            g.setcell(a, j, ordparts::numtext(r.speciesscore(j, a, type2), 6));
        for (int i = 1; i <= rows; ++i)
            g.setcell(a, r.P + i, ordparts::numtext(r.sitescore(i, a, type2), 6));
        // Correlations do not depend on the scaling and are listed without the plot's amplitude.
        for (int k = 1; k <= r.M; ++k)
            g.setcell(a, r.P + rows + k, ordparts::numtext(r.Cor[k][a], 6));
    }
    g.endupdate();
}

// Percentages are shares of the reported constrained axes, not of the whole inertia, so they add
// up to 100: eigenvalues 0.3 and 0.1 give 75 and 25. Needs a stored result. With no axes the row
// callback is not called, so the zero sum is never a divisor.
void TccaForm::fillgrid2()
{
    const Ccaresult &r = *result_;
    double sum = 0;
    for (int a = 1; a <= r.numaxes; ++a)
        sum += r.lambda[a];
    ccaform::fillaxisrows(*TMSFMXGrid2, {QStringLiteral("Axis"), QStringLiteral("Eigenvalue"), QStringLiteral("%")},
                          r.numaxes, [&r, sum](int a) {
                              return QStringList{ordparts::numtext(r.lambda[a], 5),
                                                 ordparts::numtext(100 * r.lambda[a] / sum, 4)};
                          });
}

void TccaForm::permutation()
{
    if (!result_ || task.busy())
        return;
    int R = 0;
    if (!platform::readinteger(permEdit, R))
        return;
    if (R < 2 || R > 99999) {
        platform::showError(QStringLiteral("Illegal permutation N value"));
        return;
    }
    // This copy of the pointer keeps the fit alive for the test and later serves to tell whether
    // it is still the one shown.
    const std::shared_ptr<const Ccaresult> fit = result_;
    // Every permutation's eigenvalues are kept for the axes' p values.
    if (!platform::storeallowed(double(R) * (fit->numaxes + 1.0) * sizeof(double),
                                QStringLiteral("%1 permutations").arg(R)))
        return;
    task.start(
        [fit, R] {
            return ccapermutation(*fit, R, &platform::BackgroundTask::progress, &platform::BackgroundTask::cancelled);
        },
        [this, fit](const Ccapermutation &t) {
            for (const QString &message : t.messages)
                platform::showError(message);
            // Pointers are compared, not numbers: a newer result is another object, so a test of
            // the replaced fit is dropped. A stopped run leaves the earlier test in place.
            if (t.complete && fit == result_) {
                test_ = t;
                fillgrid3();
            }
        });
}

void TccaForm::fillgrid3()
{
    platform::ResultGrid &g = *TMSFMXGrid3;
    if (!test_.complete) {
        g.setsize(0, 0);
        traceLabel->setText(QStringLiteral("-"));
        tracepLabel->setText(QStringLiteral("-"));
        return;
    }
    // A complete test was accepted only for the current result, and showresult empties it with
    // each new one, so pvec has an entry for each of the numaxes axes read here.
    const Ccaresult &r = *result_;
    ccaform::fillaxisrows(g, {QStringLiteral("Axis"), QStringLiteral("Eigenval"), QStringLiteral("p")}, r.numaxes,
                          [&r, this](int a) {
                              return QStringList{ordparts::numtext(r.lambda[a], 4),
                                                 ordparts::numtext(test_.pvec[a], 4)};
                          });
    traceLabel->setText(ordparts::numtext(test_.trace, 4));
    tracepLabel->setText(ordparts::numtext(test_.tracep, 4));
}
