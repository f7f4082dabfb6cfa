/*
 * Computes the alpha diversity indices of the selected columns and shows them as a grid and as a
 * plot of one index. execute checks and keeps the selection, and compute reads the options,
 * reduces each column to its positive counts and obtains a run, in the background for a bootstrap
 * and directly otherwise. Both ways end in showrun, which stores the results and then refreshes
 * grid and plot. The results stand in the order of the kept columns, and names are matched to them
 * by position alone.
 */
#include "diversity/diversityUnit.h"

#include "diversity/diversitydata.h"
#include "graph/graphUnit.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "plots/busybar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace diversityform {

// The largest bootstrap N that compute accepts; it also fits an int, the type of B.
constexpr int MaxBootstrap = 100000000;

QCheckBox *namedcheck(const char *name, const QString &caption, bool checked)
{
    auto *check = named(new QCheckBox(caption), name);
    check->setChecked(checked);
    return check;
}

} // namespace diversityform

using namespace diversityform;

TdiversityForm::TdiversityForm(QWidget *owner)
    : TtabbedplotForm(owner, 378, 336, QStringLiteral("Plot"), QStringLiteral("diversity.html"), 150), task(this)
{
    setObjectName(QStringLiteral("diversityForm"));
    setWindowTitle(QStringLiteral("Alpha diversity indices"));
    TabItemScatter = TabItem1;
    TabItemScatter->setObjectName(QStringLiteral("TabItemScatter"));
    addlabel("Label3", QStringLiteral("Index"));
    // The entries must stand in the order of the grid's rows, because columnsplot takes the
    // entry's index + 1 as the row. The preset entry 2, "Dominance D", is thus row 3.
    indexCombo = addcombo("indexCombo",
                          {QStringLiteral("Taxa S"), QStringLiteral("Individuals"), QStringLiteral("Dominance D"),
                           QStringLiteral("Simpson 1-D"), QStringLiteral("Shannon H"), QStringLiteral("Evenness"),
                           QStringLiteral("Brillouin"), QStringLiteral("Menhinick"), QStringLiteral("Margalef"),
                           QStringLiteral("Equitabiliy"), QStringLiteral("Fisher's alpha"),
                           QStringLiteral("Berger-Parker"), QStringLiteral("Chao-1"), QStringLiteral("iChao-1"),
                           QStringLiteral("ACE")},
                          2);
    errorCheck = addcheck("errorCheck", QStringLiteral("Error bars"), true);
    fenceCheck = addcheck("fenceCheck", QStringLiteral("Connecting line"));
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    addoption(graphsetButton);

    TabItemSummary = addresulttab(QStringLiteral("Numbers"), "TabItemSummary", numberspage());
    // The page of numbers is added behind the plot's tab and moved to the front here, so index 0
    // in the next line is "Numbers".
    TabControl1->tabBar()->moveTab(1, 0);
    TabControl1->setCurrentIndex(0);

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({computeButton});
    connect(computeButton, &QPushButton::clicked, this, &TdiversityForm::compute);
}

// The grid beside the options of the computation.
QWidget *TdiversityForm::numberspage()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    divGrid = named(new platform::ResultGrid, "divGrid");
    // One row more than there are indices, because row 0 holds the headings.
    divGrid->setsize(1, DivRowCount + 1);
    auto *results = new QVBoxLayout;
    results->addWidget(divGrid, 1);
    notesLabel = named(new QLabel, "notesLabel");
    notesLabel->setWordWrap(true);
    results->addWidget(notesLabel);
    row->addLayout(results, 1);
    auto *options = new QWidget;
    options->setObjectName(QStringLiteral("Panel3"));
    options->setFixedWidth(150);
    auto *column = new QVBoxLayout(options);
    column->addWidget(new QLabel(QStringLiteral("Bootstrap N:")));
    bootEdit = named(new QLineEdit(QStringLiteral("9999")), "bootEdit");
    column->addWidget(bootEdit);
    column->addWidget(new QLabel(QStringLiteral("CI type:")));
    bootCombo = named(new QComboBox, "bootCombo");
    // The order must follow DivCI: the entry's index is cast to that type in execute and compute,
    // and compared with it in columnsplot.
    bootCombo->addItems({QStringLiteral("None"), QStringLiteral("Boot, percentiles"), QStringLiteral("Boot, centered"),
                         QStringLiteral("Analytic")});
    column->addWidget(bootCombo);
    computeButton = named(new QPushButton(QStringLiteral("Recompute")), "computeButton");
    column->addWidget(computeButton);
    unbiasCheck = namedcheck("unbiasCheck", QStringLiteral("Unbiased versions"), true);
    column->addWidget(unbiasCheck);
    column->addWidget(new QLabel(QStringLiteral("Shannon settings:")));
    chaoShannonCheck = namedcheck("chaoShannonCheck", QStringLiteral("Use ACE for S"), false);
    column->addWidget(chaoShannonCheck);
    log2Check = namedcheck("log2Check", QStringLiteral("log2"), false);
    column->addWidget(log2Check);
    column->addStretch(1);
    row->addWidget(options);
    return page;
}

void TdiversityForm::execute()
{
    // A running bootstrap ends in fillgrid and columnsplot, which read the names from columns. A
    // new selection taken meanwhile would put its names on the old samples' results.
    if (task.busy())
        return;
    TcolumnsP taken;
    if (!takecountcolumns(taken))
        return;
    // Every column is checked before columns is replaced, so one negative count refuses the whole
    // selection and the earlier one stays with its results.
    for (const Tcolumn &c : taken->columnlist)
        if (const QString negative = negativecountsrefusal(*taken, c); !negative.isEmpty()) {
            platform::showError(negative);
            return;
        }
    columns = std::move(taken);
    // Under a bootstrap CI type compute refuses such counts itself.
    if (hasnonintegercounts(*columns) && !isbootstrap(DivCI(bootCombo->currentIndex())))
        platform::showError(QStringLiteral("Noninteger species counts - bootstrapping invalidated\n"
                                           "The bootstrap and the unbiased versions need whole counts: such samples "
                                           "show the plain ones"));
    show();
    compute();
}

// Works on the kept columns, so "Recompute" applies changed options without a new selection. A
// refused option or sample returns before anything is stored, and the grid and plot stay as they
// were.
void TdiversityForm::compute()
{
    if (!columns || task.busy())
        return;
    const auto type = DivCI(bootCombo->currentIndex());
    int B = 0;
    // Without limits the text of "Bootstrap N" is not read, so an unusable entry there cannot stop
    // the run. Analytic limits pass this check as well, though they are no bootstrap.
    if (type != DivCI::None) {
        if (!platform::readinteger(bootEdit, B))
            return;
        if (B < 1 || B > MaxBootstrap) {
            platform::showError(QStringLiteral("Illegal value for bootstrap N"));
            return;
        }
    }
    std::vector<TarrayD> samples;
    for (const Tcolumn &c : columns->columnlist) {
        samples.push_back(positivecounts(c));
        // positivecounts puts an unused element 0 in front, so a size of 1 means that no count is
        // above 0. A column of 0, 0 and a missing cell gives {0} and is refused here, before the
        // indices divide by its total.
        if (samples.back().size() < 2) {
            platform::showError(QStringLiteral("A column contains all zero or negative values"));
            return;
        }
    }
    // Read once before the run and handed on to showrun, so the results are shown with the options
    // they were computed with, even if a box changes during a bootstrap.
    const DiversityOptions options{unbiasCheck->isChecked(), chaoShannonCheck->isChecked()};
    // Only the bootstrap goes to the background task. The other types are computed before this
    // method returns, without progress or cancelling.
    if (isbootstrap(type))
        task.start(
            [samples = std::move(samples), options, type, B] {
                return computesamples(samples, options, type, B, &platform::BackgroundTask::progress,
                                      &platform::BackgroundTask::cancelled);
            },
            [this, type, options](DiversityRun run) { showrun(std::move(run), type, options); });
    else
        showrun(computesamples(samples, options, type, B), type, options);
}

// Takes over a finished run. After an error or a run without results it returns before touching
// any member, so the earlier results, their display settings and the error bar box still fit
// together.
void TdiversityForm::showrun(DiversityRun run, DivCI type, const DiversityOptions &options)
{
    if (!run.error.isEmpty()) {
        platform::showError(run.error);
        return;
    }
    if (run.results.empty())
        return;
    results = std::move(run.results);
    haveboot = isbootstrap(type);
    display = {type, log2Check->isChecked(), options.aceforS, options.unbiased};
    // The box follows the CI type: on and enabled after a run with limits, off and disabled after
    // "None". Its signals are held back meanwhile, so nothing reacts to the box before the grid is
    // filled; columnsplot below then draws with the new state.
    errorCheck->blockSignals(true);
    errorCheck->setEnabled(type != DivCI::None);
    errorCheck->setChecked(type != DivCI::None);
    errorCheck->blockSignals(false);
    fillgrid();
    columnsplot();
}

// Relies on results and columns having the same order and length, which compute ensures by
// building one sample for each column.
void TdiversityForm::fillgrid()
{
    QStringList names;
    for (const Tcolumn &c : columns->columnlist)
        names << c.name;
    divGrid->beginupdate();
    divGrid->setcells(diversitycells(results, names, display));
    divGrid->endupdate();
    notesLabel->setText(diversitynotes(results, display));
}

// Draws the chosen index from the stored results without computing them again, so a change of
// index or axes needs no new run. Sample i stands at position i on the sample axis, which is the
// vertical one when flipped.
void TdiversityForm::columnsplot()
{
    if (results.empty())
        return;
    if (beginplot())
        grc->axes = true;
    const bool flip = flipCheck->isChecked(), log2 = log2Check->isChecked();
    const int ncols = int(results.size()), row = indexCombo->currentIndex() + 1;
    grc->flipaxes = flip;
    grc->xlabels = true;
    grc->M = ncols;
    grc->xlabelstringlist.clear();
    for (const Tcolumn &c : columns->columnlist)
        grc->xlabelstringlist << c.name;
    grsetscale(grc);
    grc->xlabeltext.clear();
    grc->ylabeltext.clear();
    (flip ? grc->xlabeltext : grc->ylabeltext) = plotlabel(row, log2);

    // Element 0 is unused and the rest start as missing, so a sample whose index is undefined
    // keeps its place on the axis. With three samples and no value for the second, elements 1 and
    // 3 are set and element 2 stays missing.
    TarrayD values(size_t(ncols) + 1, missingcode);
    for (int i = 1; i <= ncols; ++i)
        if (const double v = plottedvalue(results[size_t(i - 1)], row, log2); !std::isnan(v))
            values[size_t(i)] = v;
    plotseriesdots(grc, values, 1, colors::Black, flip);
    if (fenceCheck->isChecked())
        plotseriesline(grc, values, 1, colors::Black, TStrokeDash::Solid, flip);
    const bool analytic = bootCombo->currentIndex() == int(DivCI::Analytic);
    for (int i = 1; errorCheck->isChecked() && i <= ncols; ++i) {
        const DivInterval l = plottedlimits(results[size_t(i - 1)], row, haveboot, analytic, log2);
        // NaN limits mean that the index has no bar, and equal limits would give a bar of no
        // length.
        if (std::isnan(l.lo) || std::isnan(l.hi) || l.lo == l.hi)
            continue;
        if (flip)
            addhoribarline(grc, l.lo, l.hi, i, 1, colors::Black, TStrokeDash::Solid);
        else
            addvertbarline(grc, l.lo, l.hi, i, 1, colors::Black, TStrokeDash::Solid);
    }
    // The value axis keeps its automatic scale, while the sample axis is set to run from 0 to
    // ncols + 1, one unit beyond the first and last sample: 0 to 4 for three samples. The second
    // grsetscale has to follow these assignments to work with the new ends.
    grautoscale(grc, true, true);
    (flip ? grc->yscalestart : grc->xscalestart) = 0;
    (flip ? grc->yscaleend : grc->xscaleend) = ncols + 1;
    grsetscale(grc);
    endplot();
}
