/*
 * Runs the principal components dialog: it reads the options, computes in a background task and
 * draws the tabs from the result. execute takes a new selection and recompute reuses the stored
 * one; both go through readoptions and startcompute. When the task ends, data_ and result_ are set
 * and showresult fills the grids, combo boxes and graphs. The drawing methods read those two
 * members together, so the selection and the result must belong to the same run. Controls that
 * change only the display call the drawing methods directly and compute nothing anew.
 */
#include "ordination/pcaUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "graph/graphUnit.h"
#include "ordination/ordination3d.h"
#include "ordination/ordinationparts.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "plots/busybar.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace pcaform {

// Background of the supplementary variables' rows in the loadings grid; the analysed variables
// have white.
constexpr TAlphaColor Supplementary = 0xFFFAEBD7u;

QString num(double v, int digits) { return ordplot::gridnumber(v, digits); }
QString pcname(int k) { return QStringLiteral("PC %1").arg(k); }

QComboBox *combo(const char *name, const QStringList &items)
{
    auto *c = named(new QComboBox, name);
    c->addItems(items);
    return c;
}

QCheckBox *check(const char *name, const QString &caption) { return named(new QCheckBox(caption), name); }

} // namespace pcaform

using namespace pcaform;

TpcaForm::TpcaForm(QWidget *owner) : TtestForm(owner, QStringLiteral("pca.html"))
{
    setObjectName(QStringLiteral("pcaForm"));
    setWindowTitle(QStringLiteral("Principal components analysis"));
    buildsummarytab();
    buildscattertab();
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    addtab(TMSFMXGrid1, QStringLiteral("Scores"), "TabItemScores");
    buildloadingstabs();
    buildscreetab();
    sphericityHTMLText = named(new platform::ResultText, "sphericityHTMLText");
    addtab(sphericityHTMLText, QStringLiteral("Sphericity"), "TabItemSphericity");
    scatter3d = new Tscatter3dtab;
    // This loop needs the three panels, so it follows the calls that build their tabs.
    addtab(scatter3d, QStringLiteral("3D scatter"));
    // Each graph is drawn when its tab is first shown.
    for (TgraphPanel *panel : {scatterPanel, loadingsPanel, screePanel})
        panel->PaintBox1->setdrawwhenshown(true);

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({recomputeButton});
    resize(760, 460);
}

void TpcaForm::buildsummarytab()
{
    QVBoxLayout *column = nullptr;
    addtab(ordplot::summarypage(summaryGrid, column, "TabItemSummary", 170), QStringLiteral("Summary"));
    // The lambda copies the column pointer, so it can be made only after summarypage has set it.
    auto labelled = [column](const QString &caption, QWidget *control) {
        ordplot::addlabelled(column, caption, control);
    };
    // readoptions casts the index of this box and the next two to their enums, so the order of the
    // items must follow the order of the enum values.
    matrixCombo = combo("matrixCombo", {QStringLiteral("Variance-covariance"), QStringLiteral("Correlation")});
    labelled(QStringLiteral("Matrix"), matrixCombo);
    groupsCombo = combo("groupsCombo", {QStringLiteral("Disregard"), QStringLiteral("Within-group"),
                                        QStringLiteral("Between-group")});
    labelled(QStringLiteral("Groups"), groupsCombo);
    missingCombo =
        combo("missingCombo", {QStringLiteral("Mean value imputation"), QStringLiteral("Iterative imputation")});
    labelled(QStringLiteral("Missing values"), missingCombo);
    envirEdit = named(new QLineEdit(QStringLiteral("0")), "envirEdit");
    labelled(QStringLiteral("Suppl. vars:"), envirEdit);
    bootEdit = named(new QLineEdit(QStringLiteral("0")), "bootEdit");
    labelled(QStringLiteral("Bootstrap N:"), bootEdit);
    recomputeButton = named(new QPushButton(QStringLiteral("Recompute")), "recomputeButton");
    column->addWidget(recomputeButton);
    column->addStretch(1);
    connect(recomputeButton, &QPushButton::clicked, this, &TpcaForm::recompute);
}

void TpcaForm::buildscattertab()
{
    scatterPanel = ordplot::graphtab(this, "TabItemScatter", "PaintBox1", "graphsetButton");
    // The second callback also refills the score grid, because the scores listed there depend on
    // the scaling box as the plotted ones do.
    addscattercontrols(scatterPanel, true, this, [this] { columnsplot1(); }, [this] {
        columnsplot1();
        fillscoretable();
    });
    addtab(scatterPanel, QStringLiteral("Scatter plot"));
}

void TpcaForm::buildloadingstabs()
{
    loadingsPanel = ordplot::graphtab(this, "TabItemLoadingsplot", "PaintBox2", "graphsetButton2");
    auto *values = loadingsPanel->addoption(new QGroupBox(QStringLiteral("Values")));
    auto *radios = new QVBoxLayout(values);
    coeffRadio = named(new QRadioButton(QStringLiteral("Coefficients")), "coeffRadio");
    corrRadio = named(new QRadioButton(QStringLiteral("Correlations")), "corrRadio");
    coeffRadio->setChecked(true);
    radios->addWidget(coeffRadio);
    radios->addWidget(corrRadio);
    loadingsPanel->addoption(new QLabel(QStringLiteral("Component")));
    compoCombo = loadingsPanel->addoption(named(new QComboBox, "compoCombo"));
    // Switching between the two buttons emits toggled twice, once for the button going off.
    // Testing checked leaves one redraw per switch. The connection follows setChecked above, so
    // building the tab draws nothing.
    for (QRadioButton *r : {coeffRadio, corrRadio})
        connect(r, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                columnsplot2(true);
        });
    // The loadings grid lists all components side by side, so choosing another one here redraws
    // the bars but leaves the grid alone.
    connect(compoCombo, &QComboBox::currentIndexChanged, this, [this] { columnsplot2(false); });
    addtab(loadingsPanel, QStringLiteral("Loadings plot"));
    TMSFMXGrid2 = named(new platform::ResultGrid, "TMSFMXGrid2");
    addtab(TMSFMXGrid2, QStringLiteral("Loadings"), "TabItemLoadings");
}

void TpcaForm::buildscreetab()
{
    screePanel = ordplot::graphtab(this, "TabItemScree", "PaintBox3", "graphsetButton3");
    brstickCheck = screePanel->addoption(check("brstickCheck", QStringLiteral("Broken stick")));
    connect(brstickCheck, &QCheckBox::toggled, this, &TpcaForm::columnsplot3);
    addtab(screePanel, QStringLiteral("Scree plot"));
}

// A repeated execute whose checks fail keeps the previous selection and results.
void TpcaForm::execute()
{
    if (task.busy())
        return;
    TmyarrayP taken;
    if (!getarray(taken, false))
        return;
    if (taken->numrows < 2 || taken->numcolumns < 2) {
        platform::showError(QStringLiteral("At least 2 rows and 2 columns required"));
        return;
    }
    if (taken->numcolumns > 10000) {
        platform::showError(QStringLiteral("PCA handles maximum 10,000 columns"));
        return;
    }
    Pcaoptions o;
    // The column count is passed because it limits how many variables may be supplementary.
    if (!readoptions(taken->numcolumns, o))
        return;
    // Counted in its own statement, since the next call moves taken away.
    const int missing = countmissing(*taken);
    startcompute(o, std::move(taken), missing, true);
}

bool TpcaForm::readoptions(int N, Pcaoptions &o) const
{
    if (!platform::readinteger(bootEdit, o.bootn) || !platform::readinteger(envirEdit, o.envn))
        return false;
    // At least two columns must remain for the analysis: with N = 6, envn may be at most 4.
    if (o.bootn < 0 || o.envn < 0 || o.envn > N - 2) {
        platform::showError(QStringLiteral("Invalid numerical value"));
        return false;
    }
    o.matrix = Pcamatrix(matrixCombo->currentIndex());
    o.groups = Pcagroups(groupsCombo->currentIndex());
    o.missing = Pcamissing(missingCombo->currentIndex());
    return true;
}

void TpcaForm::recompute()
{
    Pcaoptions o;
    // data_ stays null until a first computation has been accepted, so the button does nothing
    // before that. The stored missing count still holds, as the selection is the same.
    if (data_ && !task.busy() && readoptions(data_->numcolumns, o))
        startcompute(o, data_, nmiss, false);
}

// A new selection replaces the old one unless its first computation failed
// (no convergence, no variance); a window without results then stays hidden.
void TpcaForm::startcompute(const Pcaoptions &o, std::shared_ptr<const Tmyarray> data, int missing,
                            bool fromexecute)
{
    // Stands until showresult puts in the new markup, and remains when a recomputation does not
    // complete.
    sphericityHTMLText->setmarkup(QStringLiteral("Sphericity tests failed<br>"));
    // The work holds its own shared pointer and copies of the options, so it touches no widget or
    // member of the form, and the selection stays alive until the work is done.
    task.start(
        [data, missing, o] {
            return pcacompute(*data, missing, o, &platform::BackgroundTask::progress,
                              &platform::BackgroundTask::cancelled);
        },
        [this, data, missing, fromexecute](const Pcaresult &r) {
            for (const QString &message : r.messages)
                platform::showError(message);
            // Nothing has been stored yet at this point, so the earlier selection and results stay
            // paired; only the sphericity text, overwritten at the start, has to be put back.
            if (fromexecute && r.err) {
                if (result_)
                    sphericityHTMLText->setmarkup(result_->sphericity);
                return;
            }
            // The selection is stored before showresult runs, because the grids and graphs take
            // row and column names from data_.
            if (fromexecute) {
                data_ = data;
                nmiss = missing;
                // The choice of imputation matters only with missing cells, and the choice of
                // groups only with two or more of them.
                missingCombo->setEnabled(nmiss > 0);
                groupsCombo->setEnabled(data_->numgroups1 >= 2);
                show();
            }
            // The bootstrap was dropped because groups are in effect, so the entry is set to the
            // count really used.
            if (r.bootreset)
                bootEdit->setText(QStringLiteral("0"));
            // An incomplete run of a new selection without err still replaces data_ above, so the
            // old results would no longer match it and are cleared. After a recomputation the
            // selection is unchanged and the earlier results can stay.
            if (r.complete)
                showresult(r);
            else if (fromexecute)
                clearresults();
        });
}

void TpcaForm::clearresults()
{
    // With result_ empty, the drawing methods called from the controls return at once.
    result_.reset();
    for (platform::ResultGrid *g : {summaryGrid, TMSFMXGrid1, TMSFMXGrid2})
        g->setsize(0, 0);
}

void TpcaForm::showresult(const Pcaresult &r)
{
    // Stored first, because the drawing methods below read result_ and not the parameter.
    result_ = std::make_shared<const Pcaresult>(r);
    triplotCheck->setEnabled(r.envn > 0);
    // Without supplementary variables there are no triplot vectors, so the box must not stay
    // ticked while it is disabled.
    if (r.envn == 0)
        triplotCheck->setChecked(false);
    fillsummary(r);
    // Comes before the plots, which take their components from the current indexes of these boxes.
    fillcombos(r);
    columnsplot1();
    columnsplot2(true);
    columnsplot3();
    fillscoretable();
    sphericityHTMLText->setmarkup(r.sphericity);
    // columnsplot3d reads components 1 to 3, so there must be at least three. The scene is built
    // only for fewer than 1000 rows and fewer than 1000 variables.
    if (r.numcomp > 2 && r.M < 1000 && r.p < 1000)
        columnsplot3d();
}

void TpcaForm::fillsummary(const Pcaresult &r)
{
    // Limits are passed on only if a bootstrap was both requested and carried out; otherwise the
    // grid gets empty arrays.
    const bool limits = r.boot.bootn > 0 && r.options.bootn > 0;
    ordplot::fillsummarygrid(*summaryGrid, r.d, r.numcomp, r.total, r.bootreset || r.options.bootn > 0,
                             limits ? r.boot.eiglo : TarrayD(), limits ? r.boot.eighi : TarrayD(),
                             QStringLiteral("PC"), r.boot.redrawn);
}

void TpcaForm::fillcombos(const Pcaresult &r)
{
    // Without the blockers, clearing and refilling would fire redraws while the lists are half
    // filled.
    const QSignalBlocker b1(pc1Combo), b2(pc2Combo), b3(compoCombo);
    for (QComboBox *c : {pc1Combo, pc2Combo, compoCombo}) {
        c->clear();
        // Only components whose eigenvalue is more than rounding can be chosen for a plot, while
        // the score and loadings grids list all numcomp of them.
        for (int k = 1; k <= r.namedcomp; ++k)
            c->addItem(pcname(k));
        c->setCurrentIndex(0);
    }
    // The vertical axis starts on PC 2; with a single named component both axes show PC 1.
    pc2Combo->setCurrentIndex(pc2Combo->count() > 1 ? 1 : 0);
}

void TpcaForm::fillscoretable()
{
    // The scaling box can call this before there is any result.
    if (!result_)
        return;
    const Pcaresult &r = *result_;
    const bool scale = scaleCheck->isChecked();
    ordplot::fillscoregrid(*TMSFMXGrid1, data_->rownames, r.M, r.numcomp,
                           [&r, scale](int k) { return r.scores(k, scale); });
}

void TpcaForm::filloadtable()
{
    // Relies on columnsplot2, which calls it after testing result_.
    const Pcaresult &r = *result_;
    const bool correlation = corrRadio->isChecked();
    platform::ResultGrid &g = *TMSFMXGrid2;
    g.beginupdate();
    // One extra column and row hold the headings. Supplementary variables come first: with envn =
    // 2 and p = 3, rows 1 and 2 are supplementary and row 3 shows loading 1.
    g.setsize(r.numcomp + 1, r.envn + r.p + 1);
    g.setcell(0, 0, QString());
    for (int row = 1; row <= r.envn + r.p; ++row) {
        g.setcell(0, row, data_->colnames.value(row - 1));
        const bool supplementary = row <= r.envn;
        for (int k = 1; k <= r.numcomp; ++k) {
            // Supplementary rows show their correlation with the component whichever button is
            // chosen; the buttons affect only the analysed variables.
            g.setcell(k, row, num(supplementary ? r.envcorr[row][k] : r.loading(row - r.envn, k, correlation), 5));
            g.setbackground(k, row, supplementary ? Supplementary : colors::White);
        }
        g.setbackground(0, row, supplementary ? Supplementary : colors::White);
    }
    for (int k = 1; k <= r.numcomp; ++k)
        g.setcell(k, 0, pcname(k));
    g.endupdate();
}

void TpcaForm::columnsplot1()
{
    // The boxes are empty when no component is named, and there is then nothing to plot.
    if (!result_ || pc1Combo->count() == 0 || pc2Combo->count() == 0)
        return;
    const Pcaresult &r = *result_;
    // These settings are made only when beginplot returns true, so other redraws leave the axes
    // and frame as they are.
    if (scatterPanel->beginplot([this] { columnsplot1(); })) {
        scatterPanel->graph()->centerAx = true;
        scatterPanel->graph()->frame = false;
    }
    grcontextP grc = scatterPanel->graph();
    // Index 0 of a box is component 1.
    const int a = pc1Combo->currentIndex() + 1, b = pc2Combo->currentIndex() + 1;
    grc->xlabeltext = QStringLiteral("Component %1").arg(a);
    grc->ylabeltext = QStringLiteral("Component %1").arg(b);
    grsetscale(grc);
    const bool scale = scaleCheck->isChecked();
    const TarrayD x = r.scores(a, scale), y = r.scores(b, scale);
    const double L = ordplot::biplotlength(y);
    if (biplotCheck->isChecked()) {
        TarrayD vx(r.p + 1), vy(r.p + 1);
        for (int j = 1; j <= r.p; ++j) {
            // The vectors get the same factor as the scores, so both follow the scaling box
            // together.
            vx[j] = r.scalefactor(a, scale) * r.V[j][a];
            vy[j] = r.scalefactor(b, scale) * r.V[j][b];
        }
        // The first envn names belong to supplementary variables and are cut off, so that name and
        // coefficient keep the same position.
        ordplot::plotbiplotvectors(grc, vx, vy, L, data_->colnames.mid(r.envn), ordplot::Green);
    }
    if (triplotCheck->isChecked() && r.envn > 0) {
        TarrayD vx(r.envn + 1), vy(r.envn + 1);
        for (int e = 1; e <= r.envn; ++e) {
            // These are correlations with the scores, which a positive scale factor does not
            // change, so none is applied.
            vx[e] = r.envcorr[e][a];
            vy[e] = r.envcorr[e][b];
        }
        ordplot::plotbiplotvectors(grc, vx, vy, L, data_->colnames, ordplot::Blue);
    }
    const ordplot::Tscatteroptions o = scatteroptions();
    // The tree of the rows in the space of all analysed variables.
    ordplot::plotrowscatter(grc, x, y, *data_, o, [&r](int i, int k) {
        double s = 0;
        // The sum runs over all p analysed variables, not the two plotted components, and no root
        // is taken: differences of 3 and 4 give 25.
        for (int j = 1; j <= r.p; ++j)
            s += (r.arr[i][j] - r.arr[k][j]) * (r.arr[i][j] - r.arr[k][j]);
        return s;
    });
    grautoscale(grc, true, true);
    scatterPanel->endplot();
}

void TpcaForm::columnsplot2(bool loadtable)
{
    if (!result_ || compoCombo->count() == 0)
        return;
    const Pcaresult &r = *result_;
    if (loadingsPanel->beginplot([this] { columnsplot2(false); }))
        loadingsPanel->graph()->centerAx = true;
    grcontextP grc = loadingsPanel->graph();
    grsetscale(grc);
    const int k = compoCombo->currentIndex() + 1;
    const bool correlation = corrRadio->isChecked();
    TarrayD values(r.p + 1, 0), lo, hi;
    for (int j = 1; j <= r.p; ++j)
        values[j] = r.loading(j, k, correlation);
    // The bootstrap limits belong to the coefficients, so with correlations shown lo and hi stay
    // empty.
    if (r.boot.bootn > 0 && r.options.bootn > 0 && !correlation) {
        lo.assign(r.p + 1, 0);
        hi.assign(r.p + 1, 0);
        for (int j = 1; j <= r.p; ++j)
            lo[j] = r.boot.loadlo[j][k], hi[j] = r.boot.loadhi[j][k];
    }
    ordplot::plotloadingbars(grc, values, data_->colnames.mid(r.envn), lo, hi);
    grautoscale(grc, true, true);
    ordplot::setcategoryrange(grc, r.p, false);
    grc->ylabeltext = correlation ? QStringLiteral("Correlation") : QStringLiteral("Loading");
    loadingsPanel->endplot();
    // The grid needs refilling only when a new result arrives or the kind of value changes.
    if (loadtable)
        filloadtable();
}

void TpcaForm::columnsplot3()
{
    if (!result_)
        return;
    const Pcaresult &r = *result_;
    if (screePanel->beginplot([this] { columnsplot3(); })) {
        screePanel->graph()->xlabeltext = QStringLiteral("Component");
        screePanel->graph()->ylabeltext = QStringLiteral("Eigenvalue %");
    }
    grcontextP grc = screePanel->graph();
    grsetscale(grc);
    TarrayD percent(r.numcomp + 1, 0), lo, hi;
    // Eigenvalues 6, 3 and 1 give 60, 30 and 10. The total cannot be 0 here, since pcacompute does
    // not complete in that case.
    for (int k = 1; k <= r.numcomp; ++k)
        percent[k] = 100 * r.d[k] / r.total;
    if (r.boot.bootn > 0 && r.options.bootn > 0) {
        // Copies the unused slot 0 and the first numcomp limits, hence the + 1, so that they line
        // up with percent.
        lo.assign(r.boot.eiglo.begin(), r.boot.eiglo.begin() + r.numcomp + 1);
        hi.assign(r.boot.eighi.begin(), r.boot.eighi.begin() + r.numcomp + 1);
    }
    ordplot::plotscree(grc, percent, lo, hi, brstickCheck->isChecked());
    grautoscale(grc, true, true);
    ordplot::setcategoryrange(grc, r.numcomp, true);
    screePanel->endplot();
}

void TpcaForm::columnsplot3d()
{
    // No test of result_ is made here: showresult has just set it and has checked that there are
    // three components.
    const Pcaresult &r = *result_;
    const bool scale = scaleCheck->isChecked();
    const std::array<TarrayD, 3> s{r.scores(1, scale), r.scores(2, scale), r.scores(3, scale)};
    ord3d::Trods rods{TarrayD(r.p + 1, 0), TarrayD(r.p + 1, 0), TarrayD(r.p + 1, 0)};
    for (int j = 1; j <= r.p; ++j) {
        // Rods take the same factor as the scores, as in the biplot. Slot 0 stays unused, since
        // plotordination3d starts at 1.
        rods.x[j] = r.scalefactor(1, scale) * r.V[j][1];
        rods.y[j] = r.scalefactor(2, scale) * r.V[j][2];
        rods.z[j] = r.scalefactor(3, scale) * r.V[j][3];
    }
    // rebuild calls the lambda before it returns, so capturing the local scores and rods by
    // reference is enough.
    scatter3d->rebuild([&](scene3d::Scene &scene) {
        ord3d::plotordination3d(scene, s, *data_, rods, {pcname(1), pcname(2), pcname(3)});
    });
}
