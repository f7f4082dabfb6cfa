/*
 * Builds the dialog for two-block partial least squares, runs plscompute in the background task
 * and shows the outcome as tables and plots. execute takes a new selection and first-block size,
 * while recompute reuses the stored ones; both go through startcompute, whose result callback ends
 * in showresult. showresult replaces result_ and then refreshes the summary, both plots and both
 * tables, which read their numbers from result_ and their names from data_. So data_ has to match
 * the result before showresult is called. The plot options redraw from the stored result without
 * computing again.
 */
#include "ordination/plsUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "graph/graphUnit.h"
#include "ordination/ordinationparts.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "plots/busybar.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

namespace plsform {

// The items go in before the caller connects any signal, so filling the box triggers no redraw,
// and the first item becomes the current one.
QComboBox *combo(const char *name, const QStringList &items)
{
    auto *c = named(new QComboBox, name);
    c->addItems(items);
    return c;
}

} // namespace plsform

// Tabs appear in the order they are added here. The button passed to task.lock is created by
// buildsummarytab, so that call has to come first.
TplsForm::TplsForm(QWidget *owner) : TtestForm(owner, QStringLiteral("pls.html"))
{
    setObjectName(QStringLiteral("plsForm"));
    setWindowTitle(QStringLiteral("Partial Least Squares"));
    buildsummarytab();
    buildscattertab();
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    addtab(TMSFMXGrid1, QStringLiteral("Scores"), "TabItemScores");
    buildloadingstabs();
    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({recomputeButton});
    resize(640, 460);
}

void TplsForm::buildsummarytab()
{
    QVBoxLayout *column = nullptr;
    addtab(ordplot::summarypage(summaryGrid, column, "TabItemSummary"), QStringLiteral("Summary"));
    column->addWidget(named(new QLabel(QStringLiteral("Matrix")), "Label19"));
    // The order of the items matters: startcompute takes index 1 as the correlation matrix and any
    // other index as covariance.
    matrixCombo = plsform::combo("matrixCombo", {QStringLiteral("Variance-covariance"), QStringLiteral("Correlation")});
    column->addWidget(matrixCombo);
    column->addWidget(named(new QLabel(QStringLiteral("Permutation N:")), "Label4"));
    // plscompute gives p as (count + 1) / (R + 1), so 99 permutations make the smallest possible p
    // 1 / 100 = 0.01.
    permutEdit = named(new QLineEdit(QStringLiteral("99")), "permutEdit");
    column->addWidget(permutEdit);
    recomputeButton = named(new QPushButton(QStringLiteral("Recompute")), "recomputeButton");
    column->addWidget(recomputeButton);
    column->addWidget(named(new QLabel(QStringLiteral("Squared covar %:")), "Label18"));
    sqcovarLabel = named(new QLabel, "sqcovarLabel");
    column->addWidget(sqcovarLabel);
    column->addStretch(1);
    connect(recomputeButton, &QPushButton::clicked, this, &TplsForm::recompute);
}

void TplsForm::buildscattertab()
{
    scatterPanel = ordplot::graphtab(this, "TabItemScatter", "PaintBox1", "graphsetButton");
    const QStringList blocks{QStringLiteral("Block 1"), QStringLiteral("Block 2")};
    scatterPanel->addoption(named(new QLabel(QStringLiteral("X axis:")), "Label2"));
    xaxisCombo = scatterPanel->addoption(named(new QComboBox, "xaxisCombo"));
    xblockCombo = scatterPanel->addoption(plsform::combo("xblockCombo", blocks));
    scatterPanel->addoption(named(new QLabel(QStringLiteral("Y axis:")), "Label3"));
    yaxisCombo = scatterPanel->addoption(named(new QComboBox, "yaxisCombo"));
    yblockCombo = scatterPanel->addoption(plsform::combo("yblockCombo", blocks));
    // The first plot sets the scores of block 1 against those of block 2, which shows how closely
    // the paired axes agree. The block boxes are not refilled later, so the user's choice survives
    // new results.
    yblockCombo->setCurrentIndex(1);
    auto check = [this](const char *name, const QString &caption) {
        return scatterPanel->addoption(named(new QCheckBox(caption), name));
    };
    ellipseCheck = check("ellipseCheck", QStringLiteral("95% ellipses"));
    convexCheck = check("convexCheck", QStringLiteral("Convex hulls"));
    mstCheck = check("mstCheck", QStringLiteral("Min. spanning tree"));
    labelsCheck = check("labelsCheck", QStringLiteral("Row labels"));
    biplotCheck = check("biplotCheck", QStringLiteral("Biplot"));
    biplotCheck->setEnabled(false);
    for (QComboBox *c : {xaxisCombo, yaxisCombo, xblockCombo, yblockCombo})
        connect(c, &QComboBox::currentIndexChanged, this, &TplsForm::columnsplot);
    for (QCheckBox *c : {ellipseCheck, convexCheck, mstCheck, labelsCheck, biplotCheck})
        connect(c, &QCheckBox::toggled, this, &TplsForm::columnsplot);
    addtab(scatterPanel, QStringLiteral("Scatter plot"));
}

void TplsForm::buildloadingstabs()
{
    loadingsPanel = ordplot::graphtab(this, "TabItemLoadingsplot", "PaintBox2", "graphsetButton2");
    auto *box = loadingsPanel->addoption(named(new QGroupBox(QStringLiteral("Block")), "GroupBox1"));
    auto *radios = new QVBoxLayout(box);
    block1Radio = named(new QRadioButton(QStringLiteral("1")), "block1Radio");
    block2Radio = named(new QRadioButton(QStringLiteral("2")), "block2Radio");
    block1Radio->setChecked(true);
    radios->addWidget(block1Radio);
    radios->addWidget(block2Radio);
    loadingsPanel->addoption(named(new QLabel(QStringLiteral("Axis:")), "Label1"));
    axisCombo = loadingsPanel->addoption(named(new QComboBox, "axisCombo"));
    // Switching blocks toggles both radios, one off and one on; reacting only to the one turned on
    // draws the plot once.
    for (QRadioButton *radio : {block1Radio, block2Radio})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                columnsplot2();
        });
    connect(axisCombo, &QComboBox::currentIndexChanged, this, &TplsForm::columnsplot2);
    addtab(loadingsPanel, QStringLiteral("Loadings plot"));
    TMSFMXGrid2 = named(new platform::ResultGrid, "TMSFMXGrid2");
    addtab(TMSFMXGrid2, QStringLiteral("Loadings"), "TabItemLoadings");
}

// A repeated execute whose checks fail keeps the previous selection and results.
void TplsForm::execute()
{
    if (task.busy())
        return;
    // The selection stays local until its computation has delivered a result, so a cancelled
    // prompt or a refused size leaves data_ and p1_ as they were.
    TmyarrayP taken;
    if (!getarray(taken, false))
        return;
    int p1 = 0;
    if (!ordparts::askcount(QStringLiteral("Partial Least Squares"), QStringLiteral("Variables in first block:"), p1))
        return;
    // These are the preconditions of plscompute, which does not check them itself. With 7 columns
    // a first block of 5 leaves 2 and passes, while 6 leaves 1 and is refused.
    if (taken->numrows < 4 || p1 < 2 || taken->numcolumns - p1 < 2) {
        platform::showError(QStringLiteral("At least 4 rows and 2+2 columns required"));
        return;
    }
    startcompute(std::move(taken), p1, true);
}

// Runs again on the stored selection with the options as they are now; without a stored selection,
// or during a run, it does nothing.
void TplsForm::recompute()
{
    if (data_ && !task.busy())
        startcompute(data_, p1_, false);
}

// The options are read from the widgets before the task starts and captured by value, so the
// computation touches no widget. The shared pointer keeps the data alive for as long as the job or
// its callback needs it.
void TplsForm::startcompute(std::shared_ptr<const Tmyarray> data, int p1, bool fromexecute)
{
    // Zero or a negative number is passed on as it is: plscompute then skips the permutation test
    // and the summary has no p column.
    int R = 0;
    if (!platform::readinteger(permutEdit, R))
        return;
    const bool correlation = matrixCombo->currentIndex() == 1;
    if (fromexecute)
        show();
    ordparts::runfit(
        task, this,
        [data, p1, correlation, R] {
            return plscompute(*data, p1, correlation, R, &platform::BackgroundTask::progress,
                              &platform::BackgroundTask::cancelled);
        },
        [this, data, p1, fromexecute](const Plsresult &r) {
            // Selection and block size change together, and before showresult, because the tables
            // and plots take row and column names from data_. A recompute was started from these
            // same values and has nothing to store.
            if (fromexecute) {
                data_ = data;
                p1_ = p1;
            }
            showresult(r, fromexecute);
        },
        [this] { return result_ != nullptr; });
}

void TplsForm::showresult(const Plsresult &r, bool fromexecute)
{
    result_ = std::make_shared<const Plsresult>(r);
    // A recompute keeps the number of axes, as data and block size are the same, so the lists and
    // the axes chosen in them stay. Only a new selection rebuilds them.
    if (fromexecute) {
        // Clearing and filling the boxes would emit index changes and redraw from half-filled
        // lists. The signals are blocked for this scope, and the plots are drawn once by the calls
        // below.
        const QSignalBlocker b1(xaxisCombo), b2(yaxisCombo), b3(axisCombo);
        for (QComboBox *c : {xaxisCombo, yaxisCombo, axisCombo})
            c->clear();
        // The plots offer at most six axes, the tables all of them: blocks of 4 and 9 columns give
        // 4 axes in both, blocks of 8 and 9 give 6 here and 8 in the tables.
        for (int k = 1; k <= std::min(r.pmin, 6); ++k) {
            xaxisCombo->addItem(QStringLiteral("Axis %1").arg(k));
            yaxisCombo->addItem(QStringLiteral("Axis %1").arg(k));
            axisCombo->addItem(QString::number(k));
        }
        for (QComboBox *c : {xaxisCombo, yaxisCombo, axisCombo})
            c->setCurrentIndex(0);
    }
    fillsummary();
    columnsplot();
    columnsplot2();
    fillscores();
    filloadings();
}

void TplsForm::fillsummary()
{
    const Plsresult &r = *result_;
    const bool test = r.R > 0;
    platform::ResultGrid &g = *summaryGrid;
    g.beginupdate();
    // Sizes and cells are given as column, then row, with row 0 for the headings. The p column
    // exists only after a permutation test; r.p is empty otherwise, so it must not be read without
    // one.
    g.setsize(test ? 4 : 3, r.pmin + 1);
    const QStringList heads{QStringLiteral("Axis"), QStringLiteral("Sing.val."), QStringLiteral("% covar"),
                            QStringLiteral("Perm.p")};
    // Bounded by the grid's width and not by the list, so the last heading is left out when there
    // is no test.
    for (int c = 0; c < g.colCount(); ++c)
        g.setcell(c, 0, heads[c]);
    for (int k = 1; k <= r.pmin; ++k) {
        g.setcell(0, k, QString::number(k));
        g.setcell(1, k, ordparts::numtext(r.D[k], 5));
        g.setcell(2, k, ordparts::numtext(r.share[k], 5));
        if (test)
            g.setcell(3, k, ordparts::numtext(r.p[k], 5));
    }
    g.endupdate();
    sqcovarLabel->setText(ordparts::numtext(r.sqcovar, 5));
}

void TplsForm::columnsplot()
{
    // The controls are connected from construction on, so a change can arrive before there is a
    // result or an axis to draw.
    if (!result_ || xaxisCombo->count() == 0)
        return;
    const Plsresult &r = *result_;
    scatterPanel->beginplot([this] { columnsplot(); });
    grcontextP grc = scatterPanel->graph();
    grsetscale(grc);
    // List positions count from 0 and axes from 1, so the first item stands for axis 1; an empty
    // list would give axis 0, which the check above rules out.
    const int xaxis = xaxisCombo->currentIndex() + 1, yaxis = yaxisCombo->currentIndex() + 1;
    const int xblock = xblockCombo->currentIndex() + 1, yblock = yblockCombo->currentIndex() + 1;
    TarrayD x(r.M + 1, 0.0), y(r.M + 1, 0.0);
    for (int i = 1; i <= r.M; ++i) {
        x[i] = r.score(xblock, i, xaxis);
        y[i] = r.score(yblock, i, yaxis);
    }
    ordplot::Tscatteroptions o;
    o.ellipses = ellipseCheck->isChecked();
    o.hulls = convexCheck->isChecked();
    o.mst = mstCheck->isChecked();
    o.rowlabels = labelsCheck->isChecked();
    o.labelcolour = ordplot::Black;
    // The tree of the rows in the space of both blocks.
    ordplot::plotrowscatter(grc, x, y, *data_, o, [&r](int i, int k) {
        // Euclidean distance over all N centred columns, whatever axes are plotted, so the tree
        // can join points that look far apart in the plot. Differences of 3 and 4 in two columns
        // give 5. Without the correlation option, columns of large variance dominate it.
        double s = 0;
        for (int j = 1; j <= r.N; ++j)
            s += (r.arr[i][j] - r.arr[k][j]) * (r.arr[i][j] - r.arr[k][j]);
        return std::sqrt(s);
    });
    grautoscale(grc, true, true);
    scatterPanel->endplot();
}

void TplsForm::columnsplot2()
{
    if (!result_ || axisCombo->count() == 0)
        return;
    const Plsresult &r = *result_;
    loadingsPanel->beginplot([this] { columnsplot2(); });
    grcontextP grc = loadingsPanel->graph();
    grc->centerAx = true;
    grsetscale(grc);
    const int k = axisCombo->currentIndex() + 1;
    const bool first = block1Radio->isChecked();
    const int count = first ? r.p1 : r.p2;
    // Each block has its own loadings matrix with rows counted from 1, so j runs within the block
    // and not over the whole selection.
    const TarrayDD &F = first ? r.F1 : r.F2;
    TarrayD values(count + 1, 0.0);
    for (int j = 1; j <= count; ++j)
        values[j] = F[j][k];
    // The names cover both blocks and count from 0, so block 2 starts at position p1: with p1 = 3
    // and two columns in block 2, positions 3 and 4 are taken.
    ordplot::plotloadingbars(grc, values, data_->colnames.mid(first ? 0 : r.p1, count), {}, {});
    grautoscale(grc, true, true);
    ordplot::setcategoryrange(grc, count, false);
    loadingsPanel->endplot();
}

void TplsForm::fillscores()
{
    const Plsresult &r = *result_;
    platform::ResultGrid &g = *TMSFMXGrid1;
    g.beginupdate();
    // One column of names, then the axes of block 1, then those of block 2. With two axes, columns
    // 1 and 2 belong to block 1 and columns 3 and 4 to block 2.
    g.setsize(2 * r.pmin + 1, r.M + 1);
    g.setcolwidth(0, 100);
    g.setcell(0, 0, QString());
    for (int i = 1; i <= r.M; ++i)
        g.setcell(0, i, data_->rownames.value(i - 1));
    for (int k = 1; k <= r.pmin; ++k) {
        g.setcell(k, 0, QStringLiteral("B1:Axis %1").arg(k));
        g.setcell(r.pmin + k, 0, QStringLiteral("B2:Axis %1").arg(k));
        for (int i = 1; i <= r.M; ++i) {
            // Scores are not stored in the result; each is summed here from the centred row and
            // the block's loadings.
            g.setcell(k, i, ordparts::numtext(r.score(1, i, k), 5));
            g.setcell(r.pmin + k, i, ordparts::numtext(r.score(2, i, k), 5));
        }
    }
    g.endupdate();
}

void TplsForm::filloadings()
{
    const Plsresult &r = *result_;
    platform::ResultGrid &g = *TMSFMXGrid2;
    g.beginupdate();
    // The variables of both blocks run down one list in selection order, block 1 first.
    g.setsize(r.pmin + 1, r.p1 + r.p2 + 1);
    g.setcolwidth(0, 100);
    g.setcell(0, 0, QString());
    for (int i = 1; i <= r.p1 + r.p2; ++i) {
        const bool first = i <= r.p1;
        g.setcell(0, i, data_->colnames.value(i - 1));
        // F2 counts its rows from the start of block 2, hence i - p1: with p1 = 3, row 5 of the
        // table shows row 2 of F2. F2 has p2 columns, of which only the first pmin are shown, as
        // no more axes exist.
        for (int k = 1; k <= r.pmin; ++k)
            g.setcell(k, i, ordparts::numtext(first ? r.F1[i][k] : r.F2[i - r.p1][k], 4));
    }
    for (int k = 1; k <= r.pmin; ++k)
        g.setcell(k, 0, QStringLiteral("Axis %1").arg(k));
    g.endupdate();
}
