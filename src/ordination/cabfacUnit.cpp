/*
 * Presents the CABFAC analysis in a tabbed window and keeps its grids and plots in step with the
 * controls. execute takes the selection, asks whether the first column is environmental, checks
 * the data and finds the axes; only when all that succeeds does it replace the stored state and
 * call compute. compute builds the model for the current number of factors from the stored axes
 * and refills every view, so a new factor number needs no new eigenanalysis. The plot methods
 * return at once until computed is set, because control signals can arrive earlier. hasenv decides
 * whether the reconstruction tabs and saving are available.
 */
#include "ordination/cabfacUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "graph/graphUnit.h"
#include "numlib/descriptive.h"
#include "numlib/geometry.h"
#include "ordination/ordinationparts.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
#include "platform/textfile.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace cabfacform {

constexpr TAlphaColor Tan = 0xFFD2B48Cu;

QCheckBox *cabfaccheck(const char *name, const QString &caption) { return named(new QCheckBox(caption), name); }

// The three plot tabs are built from one panel class, so its paint box and button are renamed here
// to keep the object names distinct.
TgraphPanel *cabfactab(QWidget *dialog, const char *tab, const char *paintbox, const char *button)
{
    auto *panel = named(new TgraphPanel(dialog), tab);
    panel->PaintBox1->setObjectName(QLatin1String(paintbox));
    panel->graphsetButton->setObjectName(QLatin1String(button));
    return panel;
}

// Fixed with 2 decimals after rounding to 4 significant digits.
QString percent(double v)
{
    double rounded = v;
    // The point is given as separator both ways, so the round trip through text does not depend on
    // the user's decimal separator. 12.3456 becomes 12.35, and 0.123456 becomes 0.1235 and is
    // shown with two decimals.
    numfmt::parse(numfmt::general(v, 4, 0, '.'), rounded, '.');
    return numfmt::fix(rounded, 2);
}

QString factorname(int k) { return QStringLiteral("Factor %1").arg(k); }

// Column k of the 1-based matrix, rows 1..rows.
TarrayD cabfaccolumn(const TarrayDD &a, int rows, int k)
{
    TarrayD v(rows + 1, 0);
    for (int i = 1; i <= rows; ++i)
        v[i] = a[i][k];
    return v;
}

} // namespace cabfacform

using namespace cabfacform;

TcabfacForm::TcabfacForm(QWidget *owner) : TtestForm(owner, QString())
{
    setObjectName(QStringLiteral("cabfacForm"));
    setWindowTitle(QStringLiteral("CABFAC factor analysis"));
    helpButton->hide();
    buildsummarytab();
    buildscattertab();
    factorsGrid = named(new platform::ResultGrid, "factorsGrid");
    addtab(factorsGrid, QStringLiteral("Factors"), "factorsTab");
    buildscoreplottab();
    scoresGrid = named(new platform::ResultGrid, "scoresGrid");
    addtab(scoresGrid, QStringLiteral("Scores"), "scoresTab");
    buildreconplottab();
    reconGrid = named(new platform::ResultGrid, "reconGrid");
    reconTab = addtab(reconGrid, QStringLiteral("Reconstruction"), "reconTab");
    resize(700, 480);
}

void TcabfacForm::buildsummarytab()
{
    QVBoxLayout *column = nullptr;
    addtab(ordplot::summarypage(summaryGrid, column, "summaryTab", 170), QStringLiteral("Summary"));
    factorsSpin = named(new QSpinBox, "factorsSpin");
    // Only the minimum of 2 lasts, matching the two axes execute insists on; setfactorlimits
    // replaces the maximum and the value once there are data. Both are set before the signal is
    // connected, so they start nothing.
    factorsSpin->setRange(2, 25);
    factorsSpin->setValue(11);
    ordplot::addlabelled(column, QStringLiteral("Varimax factors:"), factorsSpin);
    saveButton = named(new QPushButton(QStringLiteral("Save transfer function")), "saveButton");
    column->addWidget(saveButton);
    column->addStretch(1);
    // The number is stored in either case, but the model is rebuilt only when axes of the current
    // data are in place.
    connect(factorsSpin, &QSpinBox::valueChanged, this, [this](int k) {
        factorsn = k;
        if (computed)
            compute();
    });
    connect(saveButton, &QPushButton::clicked, this, &TcabfacForm::saveButtonClick);
}

void TcabfacForm::buildscattertab()
{
    scatterPanel = cabfactab(this, "scatterTab", "PaintBox1", "graphsetButton");
    scatterPanel->addoption(new QLabel(QStringLiteral("X axis:")));
    pc1Combo = scatterPanel->addoption(named(new QComboBox, "pc1Combo"));
    scatterPanel->addoption(new QLabel(QStringLiteral("Y axis:")));
    pc2Combo = scatterPanel->addoption(named(new QComboBox, "pc2Combo"));
    ellipseCheck = scatterPanel->addoption(cabfaccheck("ellipseCheck", QStringLiteral("95% ellipses")));
    convexCheck = scatterPanel->addoption(cabfaccheck("convexCheck", QStringLiteral("Convex hulls")));
    mstCheck = scatterPanel->addoption(cabfaccheck("mstCheck", QStringLiteral("Min. spanning tree")));
    labelsCheck = scatterPanel->addoption(cabfaccheck("labelsCheck", QStringLiteral("Row labels")));
    grouplabelsCheck = scatterPanel->addoption(cabfaccheck("grouplabelsCheck", QStringLiteral("Group labels")));
    // These choices do not affect the model, so they redraw this plot and leave the grids alone.
    for (QComboBox *c : {pc1Combo, pc2Combo})
        connect(c, &QComboBox::currentIndexChanged, this, &TcabfacForm::columnsplot1);
    for (QCheckBox *c : {ellipseCheck, convexCheck, mstCheck, labelsCheck, grouplabelsCheck})
        connect(c, &QCheckBox::toggled, this, &TcabfacForm::columnsplot1);
    addtab(scatterPanel, QStringLiteral("Scatter plot"));
}

void TcabfacForm::buildscoreplottab()
{
    scorePanel = cabfactab(this, "scoreplotTab", "PaintBox2", "graphsetButton2");
    scorePanel->addoption(new QLabel(QStringLiteral("Component")));
    compoCombo = scorePanel->addoption(named(new QComboBox, "compoCombo"));
    connect(compoCombo, &QComboBox::currentIndexChanged, this, &TcabfacForm::columnsplot2);
    addtab(scorePanel, QStringLiteral("Score plot"));
}

void TcabfacForm::buildreconplottab()
{
    reconPanel = cabfactab(this, "reconplotTab", "PaintBox3", "graphsetButton3");
    // The panel is itself the tab page; execute looks it up by this pointer to enable or disable
    // the tab.
    reconplotTab = reconPanel;
    reconPanel->optionPanel->setObjectName(QStringLiteral("Panel5"));
    reconPanel->addoption(new QLabel(QStringLiteral("Cross validation:")));
    crossvalCombo = reconPanel->addoption(named(new QComboBox, "crossvalCombo"));
    // Filled before the signal is connected, so that selecting the first item starts no redraw.
    // The index is passed on as the choice of cabfacfolds, 1 for leave-one-out to 4 for two folds;
    // 0 shows the fitted values.
    crossvalCombo->addItems({QStringLiteral("None"), QStringLiteral("Leave one out"), QStringLiteral("10-fold"),
                             QStringLiteral("5-fold"), QStringLiteral("2-fold")});
    reconellipseCheck = reconPanel->addoption(cabfaccheck("reconellipseCheck", QStringLiteral("95% ellipses")));
    reconvexCheck = reconPanel->addoption(cabfaccheck("reconvexCheck", QStringLiteral("Convex hulls")));
    reconlabelsCheck = reconPanel->addoption(cabfaccheck("reconlabelsCheck", QStringLiteral("Row labels")));
    recongroupCheck = reconPanel->addoption(cabfaccheck("recongroupCheck", QStringLiteral("Group labels")));
    auto *fit = new QWidget;
    auto *grid = new QGridLayout(fit);
    grid->setContentsMargins(0, 0, 0, 0);
    r2Label = named(new QLabel, "r2Label");
    rmsepLabel = named(new QLabel, "rmsepLabel");
    grid->addWidget(new QLabel(QStringLiteral("R2:")), 0, 0);
    grid->addWidget(r2Label, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("RMSE:")), 1, 0);
    grid->addWidget(rmsepLabel, 1, 1);
    reconPanel->addoptionwidget(fit);
    connect(crossvalCombo, &QComboBox::currentIndexChanged, this, &TcabfacForm::columnsplot3);
    // A mere display option also goes through columnsplot3, so with 10, 5 or 2 folds it draws a
    // new partition, and R2 and RMSE may change with it.
    for (QCheckBox *c : {reconellipseCheck, reconvexCheck, reconlabelsCheck, recongroupCheck})
        connect(c, &QCheckBox::toggled, this, &TcabfacForm::columnsplot3);
    addtab(reconPanel, QStringLiteral("Reconstruction plot"));
}

QString TcabfacForm::zerorow(const Tmyarray &a, int first, int N)
{
    for (int s = 1; s <= a.numrows; ++s) {
        const double *row = a.arr[s];
        // Looks at the N variables from column first on, so an environmental value cannot hide a
        // row whose variables are all zero.
        if (std::all_of(row + first, row + first + N, [](double v) { return v == 0; }))
            return a.rownames.value(s - 1);
    }
    return {};
}

QString TcabfacForm::emptycolumn(const Tmyarray &a)
{
    for (int c = 1; c <= a.numcolumns; ++c) {
        bool present = false;
        // The scan of a column ends at its first value that is not missing.
        for (int s = 1; s <= a.numrows && !present; ++s)
            present = !ismissing(a.arr[s][c]);
        // The fallback is an empty text that is not null, because the caller recognises "none
        // found" by a null one.
        if (!present)
            return a.colnames.value(c - 1, QString(""));
    }
    return {};
}

// A repeated execute whose checks fail keeps the previous selection and results.
void TcabfacForm::execute()
{
    TmyarrayP taken;
    if (!getarray(taken, false))
        return;
    const platform::Button answer =
        platform::ui().ask(QStringLiteral("Does first column contain environmental data?"),
                           platform::MsgKind::Confirmation,
                           platform::Button::Yes | platform::Button::No | platform::Button::Cancel, platform::Button::No);
    if (answer == platform::Button::Cancel)
        return;
    const bool withenv = answer == platform::Button::Yes;
    // Comes before fillcolmeans, since a column without values has no mean to fill in. The
    // environmental column is checked as well.
    if (const QString name = emptycolumn(*taken); !name.isNull()) {
        platform::showError(QStringLiteral("No values for variable ") + name);
        return;
    }
    fillcolmeans(taken->arr);
    const int first = withenv ? 2 : 1, variables = taken->numcolumns - (withenv ? 1 : 0);
    if (variables >= 1) {
        // Tested after the filling, on the values that will be scaled: a missing cell may have
        // become non-zero by now. A row of zeros has length 0, which the scaling would divide by.
        if (const QString name = zerorow(*taken, first, variables); !name.isNull()) {
            platform::showError(QStringLiteral("Row has only zeros: ") + name);
            return;
        }
    }
    // With fewer than two variables the analysis is skipped and eigensretain stays 0, so the test
    // below covers this case too.
    Cabfacaxes fitted;
    if (variables >= 2)
        fitted = cabfacaxes(cabfacscaled(taken->arr, taken->numrows, variables, first), taken->numrows, variables);
    if (fitted.eigensretain < 2) {
        platform::showError(QStringLiteral("Too few non-zero eigenvalues for factor analysis"));
        return;
    }
    // The checks are over and the stored state is replaced from here on. taken is empty after the
    // move, so the sizes are read from arr.
    arr = std::move(taken);
    hasenv = withenv;
    M = arr->numrows;
    N = variables;
    axes_ = std::move(fitted);
    env = hasenv ? cabfaccolumn(arr->arr, M, 1) : TarrayD();
    // The cached predictions belong to the previous data; their key is only the number of factors.
    loocache.clear();
    // model_ still belongs to the previous data. Until compute has replaced it, this keeps the
    // plots and the spin box from combining it with the new axes.
    computed = false;
    saveButton->setEnabled(hasenv);
    TabControl1->setTabEnabled(TabControl1->indexOf(reconplotTab), hasenv);
    TabControl1->setTabEnabled(TabControl1->indexOf(reconTab), hasenv);
    // Has to precede compute, which reads factorsn.
    setfactorlimits();
    compute();
    show();
}

// 4 factors, or N when smaller; at most 10 and at most the retained axes.
void TcabfacForm::setfactorlimits()
{
    factorsn = std::min({N < 4 ? N : 4, axes_.eigensretain});
    // Without the block, lowering the maximum to 6 would clip a value of 11 to 6, and the slot
    // would overwrite the 4 just chosen in factorsn.
    const QSignalBlocker block(factorsSpin);
    factorsSpin->setMaximum(std::min({N, 10, axes_.eigensretain}));
    factorsSpin->setValue(factorsn);
}

void TcabfacForm::compute()
{
    fillsummary();
    // The lists must be filled before the plots are drawn, since those read the chosen factors
    // from them.
    fillfactorlists();
    model_ = cabfacmodel(axes_, factorsn, env, false);
    // Saving follows the fit, which can change with the factor number: 14 rows are too few for the
    // 15 coefficients of 4 factors, but not for the 10 of 3.
    saveButton->setEnabled(hasenv && model_.hasfunction);
    // Must be set before the plot calls, which return while it is false.
    computed = true;
    columnsplot1();
    columnsplot2();
    if (hasenv)
        columnsplot3();
    fillfactors();
    fillscores();
    if (hasenv)
        fillenv();
}

void TcabfacForm::fillsummary()
{
    platform::ResultGrid &g = *summaryGrid;
    g.beginupdate();
    // The column count comes first, as the column index does in setcell; row 0 holds the headings
    // and axis k stands in row k.
    g.setsize(3, axes_.eigensretain + 1);
    g.setcell(0, 0, QStringLiteral("PC"));
    g.setcell(1, 0, QStringLiteral("Eigenvalue"));
    g.setcell(2, 0, QStringLiteral("% variance"));
    for (int k = 1; k <= axes_.eigensretain; ++k) {
        g.setcell(0, k, QString::number(k));
        g.setcell(1, k, numfmt::result(axes_.lambda[k], 5));
        // The share is of all N eigenvalues, so the listed percentages can add up to less than
        // 100.
        g.setcell(2, k, percent(100 * axes_.lambda[k] / axes_.eigtotal));
    }
    g.endupdate();
}

void TcabfacForm::fillfactorlists()
{
    // Clearing and filling would otherwise signal a new index and redraw. After a change of the
    // factor number computed is still true while model_ has the former number of factors, so a
    // plot could ask for a column it lacks.
    const QSignalBlocker b1(pc1Combo), b2(pc2Combo), b3(compoCombo);
    for (QComboBox *c : {pc1Combo, pc2Combo, compoCombo}) {
        c->clear();
        for (int k = 1; k <= factorsn && axes_.lambda[k] >= cabfacTinyEigen; ++k)
            c->addItem(QStringLiteral("Fac %1").arg(k));
        c->setCurrentIndex(0);
    }
    // The Y axis starts on the second factor, so that the first plot does not show a factor
    // against itself.
    pc2Combo->setCurrentIndex(pc2Combo->count() > 1 ? 1 : 0);
}

// Drops the environmental column's name, so that entry i - 1 belongs to variable i of the
// analysis.
QStringList TcabfacForm::variablenames() const { return arr->colnames.mid(hasenv ? 1 : 0, N); }

void TcabfacForm::fillfactors()
{
    platform::ResultGrid &g = *factorsGrid;
    g.beginupdate();
    g.setsize(factorsn + 1, M + 1);
    g.setcell(0, 0, QString());
    for (int k = 1; k <= factorsn; ++k)
        g.setcell(k, 0, factorname(k));
    for (int s = 1; s <= M; ++s) {
        g.setcell(0, s, arr->rownames.value(s - 1));
        // The Factors tab lists the samples' loadings, F; the variables' scores, A, go to the
        // Scores tab.
        for (int k = 1; k <= factorsn; ++k)
            g.setcell(k, s, numfmt::result(model_.F[s][k], 5));
    }
    g.endupdate();
}

void TcabfacForm::fillscores()
{
    const QStringList names = variablenames();
    platform::ResultGrid &g = *scoresGrid;
    g.beginupdate();
    g.setsize(factorsn + 1, N + 1);
    g.setcell(0, 0, QString());
    for (int k = 1; k <= factorsn; ++k)
        g.setcell(k, 0, factorname(k));
    for (int i = 1; i <= N; ++i) {
        g.setcell(0, i, names.value(i - 1));
        for (int k = 1; k <= factorsn; ++k)
            g.setcell(k, i, numfmt::result(model_.A[i][k], 5));
    }
    g.endupdate();
}

// Observed, reconstructed and residual (reconstructed minus observed); the
// last two empty without a transfer function.
void TcabfacForm::fillenv()
{
    platform::ResultGrid &g = *reconGrid;
    g.beginupdate();
    g.setsize(4, M + 1);
    g.setcell(0, 0, QString());
    g.setcell(1, 0, arr->colnames.value(0));
    g.setcell(2, 0, QStringLiteral("Reconstructed"));
    g.setcell(3, 0, QStringLiteral("Residual"));
    // Observed and reconstructed values to a thousandth of the variable's
    // standard deviation, also far from 0.
    const double spread = stdevvec(env);
    for (int s = 1; s <= M; ++s) {
        g.setcell(0, s, arr->rownames.value(s - 1));
        g.setcell(1, s, numfmt::spreadresult(env[s], spread));
        // The table shows the model fitted to all rows, whatever cross-validation the plot uses.
        // An observed 12 with a fitted 11.5 gives a residual of -0.5.
        const bool fitted = model_.hasfunction;
        g.setcell(2, s, fitted ? numfmt::spreadresult(model_.fitted[s], spread) : QString());
        g.setcell(3, s, fitted ? numfmt::result(model_.fitted[s] - env[s], 5) : QString());
    }
    g.endupdate();
}

void TcabfacForm::columnsplot1()
{
    if (!computed || pc1Combo->count() == 0)
        return;
    // The block's settings are made only when beginplot returns true. The axis titles below are
    // set on each redraw, because the chosen factors may have changed.
    if (scatterPanel->beginplot([this] { columnsplot1(); })) {
        scatterPanel->graph()->centerAx = true;
        scatterPanel->graph()->frame = false;
    }
    grcontextP grc = scatterPanel->graph();
    // The lists count from 0, the columns of F from 1.
    const int a = pc1Combo->currentIndex() + 1, b = pc2Combo->currentIndex() + 1;
    grc->xlabeltext = factorname(a);
    grc->ylabeltext = factorname(b);
    grsetscale(grc);
    const TarrayD x = cabfaccolumn(model_.F, M, a), y = cabfaccolumn(model_.F, M, b);
    const ordplot::Tscatteroptions o{ellipseCheck->isChecked(), convexCheck->isChecked(), mstCheck->isChecked(),
                                     labelsCheck->isChecked(), grouplabelsCheck->isChecked()};
    // The distance is measured in the plane of the two factors shown, not over all of them.
    // columnsplot3 offers no spanning tree and passes no distance.
    ordplot::plotrowscatter(grc, x, y, *arr, o, [&x, &y](int i, int j) { return std::hypot(x[i] - x[j], y[i] - y[j]); });
    grautoscale(grc, true, true);
    scatterPanel->endplot();
}

void TcabfacForm::columnsplot2()
{
    if (!computed || compoCombo->count() == 0)
        return;
    if (scorePanel->beginplot([this] { columnsplot2(); }))
        scorePanel->graph()->centerAx = true;
    grcontextP grc = scorePanel->graph();
    grc->ylabeltext = QStringLiteral("Score");
    grsetscale(grc);
    // The bars are the scores of the variables, so the column has N entries and takes the
    // variables' names rather than the rows'.
    ordplot::plotloadingbars(grc, cabfaccolumn(model_.A, N, compoCombo->currentIndex() + 1), variablenames(), {}, {}, Tan);
    grautoscale(grc, true, true);
    ordplot::setcategoryrange(grc, N, false);
    scorePanel->endplot();
}

// The predictions the plot shows: the fitted values, or cross-validated ones
// (a fresh partition drawn on every redraw); NaN for a row without one.
TarrayD TcabfacForm::reconstructed()
{
    const int choice = crossvalCombo->currentIndex();
    // All NaN leads to empty measures in cabfacfitmeasures and to missing points in the plot,
    // instead of an error here.
    if (!model_.hasfunction)
        return TarrayD(M + 1, NaN);
    if (choice == 0)
        return model_.fitted;
    // Drawn even when the cache answers below, so the shared generator advances by the same number
    // of draws either way.
    const Cabfacfolds folds = cabfacfolds(choice, M);
    // Leave-one-out can be cached because its folds do not depend on the permutation; the other
    // choices differ with each draw.
    if (choice == 1)
        if (const auto cached = loocache.find(factorsn); cached != loocache.end())
            return cached->second;
    const Cabfacvalidation v = cabfaccrossvalidate(arr->arr, M, N, factorsn, folds);
    // Failing folds are computed again, so that each redraw reports them.
    if (choice == 1 && v.failures == 0)
        loocache[factorsn] = v.predicted;
    return v.predicted;
}

void TcabfacForm::columnsplot3()
{
    if (!computed || !hasenv)
        return;
    const TarrayD predicted = reconstructed();
    const Cabfacfit fit = cabfacfitmeasures(env, predicted, M);
    // Leaves before anything is drawn or written, so the former plot and the former R2 and RMSE
    // stay in view.
    if (!fit.error.isEmpty()) {
        platform::showError(fit.error);
        return;
    }
    r2Label->setText(numfmt::result(fit.r2, 5));
    rmsepLabel->setText(numfmt::gen(fit.rmse, 4, 4));
    if (reconPanel->beginplot([this] { columnsplot3(); })) {
        reconPanel->graph()->xlabeltext = arr->colnames.value(0);
        reconPanel->graph()->ylabeltext = QStringLiteral("Reconstructed");
    }
    grcontextP grc = reconPanel->graph();
    grsetscale(grc);
    // Index 0 of env is padding and must not enter the range. The line runs from the smallest to
    // the largest observed value on both axes, so an exact reconstruction falls on it.
    const auto [lo, hi] = std::minmax_element(env.begin() + 1, env.end());
    addline(grc, *lo, *lo, *hi, *hi, 1, ordplot::Red, TStrokeDash::Solid, -1);
    TarrayD x = env, y = predicted;
    // A row without a prediction loses both coordinates. The copies are needed because env itself
    // still serves the table and later redraws.
    for (int s = 1; s <= M; ++s)
        if (std::isnan(y[s]))
            x[s] = y[s] = missingcode;
    const ordplot::Tscatteroptions o{reconellipseCheck->isChecked(), reconvexCheck->isChecked(), false,
                                     reconlabelsCheck->isChecked(), recongroupCheck->isChecked()};
    ordplot::plotrowscatter(grc, x, y, *arr, o, {});
    grautoscale(grc, true, true);
    reconPanel->endplot();
}

void TcabfacForm::saveButtonClick()
{
    // The same condition that enables the button; without a fitted function there are no
    // coefficients to write.
    if (!hasenv || !model_.hasfunction)
        return;
    platform::FileRequest request;
    const QString name = platform::ui().saveFileName(request);
    if (name.isEmpty())
        return;
    QString error;
    bool opened = false;
    // opened tells a file that could not be opened, which gets a fixed message, from a failure
    // later on, which is shown with its own error text. The content goes out as bytes because its
    // lines already end in CR LF.
    if (!platform::writeFileBytes(name, cabfactransferfile(axes_, model_), &error, &opened))
        platform::showError(opened ? error : QStringLiteral("Could not open file"));
}
