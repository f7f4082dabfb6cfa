/*
 * Lets the user set up a sequence optimization, runs it in the background and shows the outcome in
 * three views. A table accepted by execute is kept in table_, and goButtonClick passes a copy of
 * it, the options and a generator state to the task. The finished run comes back to showrun, which
 * stores it in run_ and draws the history plot, the range grid and the section plot. The views
 * read table_ and run_ together, so both must describe the same table; the flag computed keeps the
 * views idle until a run has been stored. Changing the section redraws only the section plot.
 */
#include "strat/conopUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphlines.h"
#include "graph/graphseries.h"
#include "graph/graphsymbols.h"
#include "graph/graphviewport.h"
#include "numlib/random.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "plots/busybar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace conopform {

constexpr TAlphaColor ConopRed = 0xFFFF0000u, ConopBlue = 0xFF0000FFu;
// Both limits are exclusive and only trigger a warning. The second counts columns, two per taxon,
// so 75 columns pass while 76 are reported as 38 taxa.
constexpr int ConopSlowSections = 20, ConopSlowColumns = 75;

// An entry with its caption at the left, in row `row` of grid.
QLineEdit *conopentry(QGridLayout *grid, int row, const QString &caption, const char *name, const QString &text)
{
    grid->addWidget(new QLabel(caption), row, 0);
    auto *edit = named(new QLineEdit(text), name);
    grid->addWidget(edit, row, 1);
    return edit;
}

// Values [1..n] of a history as a series of n values.
TarrayD conopfirst(const platform::Store &history, int n)
{
    // Element 0 is copied along because the history is 1-based, so n values need n + 1 elements
    // and the store must hold at least that many. With n = 0 only the unused element remains.
    return TarrayD(history.begin(), history.begin() + n + 1);
}

} // namespace conopform

using namespace conopform;

TconopForm::TconopForm(QWidget *owner) : TtestForm(owner, QStringLiteral("conop.html"))
{
    setObjectName(QStringLiteral("conopForm"));
    setWindowTitle(QStringLiteral("Constrained optimization"));
    helpButton->hide();
    addtab(buildControlPage(), QStringLiteral("Control"));

    historyPanel = named(new TgraphPanel(this, 424, 370), "historyPanel");
    historyPanel->PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    historyPanel->graphsetButton->setObjectName(QStringLiteral("graphsetButton1"));
    addtab(historyPanel, QStringLiteral("Optimization history"));

    rangeGrid = named(new platform::ResultGrid, "rangeGrid");
    rangeGrid->setsize(3, 1);
    addtab(rangeGrid, QStringLiteral("Composite ranges"));

    sectionPanel = named(new TgraphPanel(this, 424, 370), "sectionPanel");
    sectionPanel->PaintBox1->setObjectName(QStringLiteral("PaintBox2"));
    sectionPanel->graphsetButton->setObjectName(QStringLiteral("graphsetButton2"));
    sectionPanel->addoption(new QLabel(QStringLiteral("Section:")));
    sectionCombo = sectionPanel->addoption(named(new QComboBox, "sectionCombo"));
    // The signal can arrive before there is any result; sectionsplot then returns at its check of
    // computed.
    connect(sectionCombo, &QComboBox::currentIndexChanged, this, [this] { sectionsplot(); });
    addtab(sectionPanel, QStringLiteral("Section ranges"));

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({goButton});
    resize(640, 500);
}

// The entries stay plain text here and are interpreted only when Compute is clicked. The cooling
// ratio is typed as a percentage, so the preset 95 stands for a factor of 0.95.
QWidget *TconopForm::buildControlPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    coolstepsEdit = conopentry(grid, 0, QStringLiteral("Cooling steps"), "coolstepsEdit", QStringLiteral("300"));
    trialsEdit = conopentry(grid, 1, QStringLiteral("Trials per step"), "trialsEdit", QStringLiteral("20"));
    tempEdit = conopentry(grid, 2, QStringLiteral("Initial temperature"), "tempEdit", QStringLiteral("400"));
    coolEdit = conopentry(grid, 3, QStringLiteral("Cooling ratio"), "coolEdit", QStringLiteral("95"));

    auto *start = named(new QGroupBox(QStringLiteral("Intitial sequence")), "GroupBox1");
    auto *radios = new QVBoxLayout(start);
    firstRadio = named(new QRadioButton(QStringLiteral("First section")), "firstRadio");
    randomRadio = named(new QRadioButton(QStringLiteral("Random")), "randomRadio");
    firstRadio->setChecked(true);
    radios->addWidget(firstRadio);
    radios->addWidget(randomRadio);
    grid->addWidget(start, 4, 0, 1, 2);

    goButton = named(new QPushButton(QStringLiteral("Compute")), "goButton");
    connect(goButton, &QPushButton::clicked, this, &TconopForm::goButtonClick);
    grid->addWidget(goButton, 5, 0);
    tempLabel = named(new QLabel(QStringLiteral("-")), "tempLabel");
    penaltyLabel = named(new QLabel(QStringLiteral("-")), "penaltyLabel");
    grid->addWidget(new QLabel(QStringLiteral("Temperature:")), 6, 0);
    grid->addWidget(tempLabel, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Penalty:")), 7, 0);
    grid->addWidget(penaltyLabel, 7, 1);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

// Size warnings do not end the call, but a table that readtable rejects does. Decoding goes into a
// local table first, so after a rejection the previous table, its run and its section list are
// still in place and still match.
void TconopForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    if (taken->numrows > ConopSlowSections)
        platform::showError(numfmt::floattostr(taken->numrows) + QStringLiteral(" sections - will be slow!"));
    if (taken->numcolumns > ConopSlowColumns)
        platform::showError(numfmt::floattostr(taken->numcolumns / 2) + QStringLiteral(" taxa - will be slow!"));
    conop::Table table;
    const QString problem = conop::readtable(*taken, table);
    if (!problem.isEmpty()) {
        platform::showError(problem);
        return;
    }
    table_ = std::move(table);
    // The old result belongs to the old table's taxa and sections, so it is dropped together with
    // it, and the views refuse to draw until the next run arrives.
    run_ = conop::Run();
    computed = false;
    {
        // Clearing and refilling the combo box moves its current index; the blocker keeps these
        // moves from calling sectionsplot.
        const QSignalBlocker quiet(sectionCombo);
        sectionCombo->clear();
        sectionCombo->addItems(table_.sections);
        sectionCombo->setCurrentIndex(0);
    }
    show();
}

// The options are read here, their messages shown first; the run draws from
// a private generator that starts where the program's run-time generator
// stands and hands its end state back to it.
void TconopForm::goButtonClick()
{
    // NSPC is 0 until a table has been accepted, so there is nothing to optimize before that.
    if (task.busy() || table_.NSPC == 0)
        return;
    QStringList messages;
    conop::Options options =
        conop::readoptions(coolstepsEdit->text(), trialsEdit->text(), tempEdit->text(), coolEdit->text(), messages);
    options.randomstart = randomRadio->isChecked();
    for (const QString &text : messages)
        platform::showError(text);
    // The run keeps its temperature and penalty at every cooling step.
    if (!platform::storeallowed(2 * (options.NBIG + 1.0) * sizeof(double),
                                QStringLiteral("%1 cooling steps").arg(options.NBIG)))
        return;
    // The figures come in queued calls, ahead of the hand-back. The window
    // is looked at on the GUI thread only, where it is freed: one that is
    // gone by then receives none.
    const QPointer<TconopForm> window(this);
    // The table, the options and the generator state are captured by value, so the work does not
    // read the form's members while it runs.
    task.start(
        [table = table_, options, seed = runtimegenerator().state(), window] {
            RuntimeRandom random;
            random.seed(seed);
            conop::Hooks hooks;
            hooks.message = [](const QString &text) { platform::BackgroundTask::message(text); };
            hooks.cancelled = [] { return platform::BackgroundTask::cancelled(); };
            hooks.progress = [window](const conop::Progress &p) {
                platform::BackgroundTask::progress(p.percent);
                // The progress record is captured by value because the queued call runs after this
                // callback has returned.
                QMetaObject::invokeMethod(QCoreApplication::instance(), [window, p] {
                    if (window)
                        window->showprogress(p);
                }, Qt::QueuedConnection);
            };
            conop::Run run(table, hooks);
            run.simana(options, random);
            runtimegenerator().seed(random.state());
            return run;
        },
        [this](conop::Run run) { showrun(std::move(run)); });
}

// A figure still queued when the task has ended is dropped here.
void TconopForm::showprogress(const conop::Progress &progress)
{
    if (!task.busy())
        return;
    tempLabel->setText(numfmt::gen(progress.temperature, 4) + QStringLiteral("       "));
    penaltyLabel->setText(numfmt::gen(progress.penalty, 5) + QStringLiteral("   "));
}

// The result and the flag must be set before the three views are called, since each returns at
// once while computed is false.
void TconopForm::showrun(conop::Run run)
{
    run_ = std::move(run);
    computed = true;
    optimplot();
    fillrangegrid();
    sectionsplot();
}

void TconopForm::optimplot()
{
    if (!computed)
        return;
    if (historyPanel->beginplot([this] { optimplot(); })) {
        grcontextP g = historyPanel->graph();
        g->axes = true;
        g->xlabeltext = QStringLiteral("Cooling step");
        g->ylabeltext = QStringLiteral("T and penalty");
    }
    grcontextP grc = historyPanel->graph();
    grsetscale(grc);
    // The series end at stepsdone, not at the requested number of steps: a run of 300 that stopped
    // after 120 shows 120 values and none of the unused rest.
    plotseriesline(grc, conopfirst(run_.Thistory, run_.stepsdone), 1, ConopRed, TStrokeDash::Dash, false);
    plotseriesline(grc, conopfirst(run_.Phistory, run_.stepsdone), 1, ConopBlue, TStrokeDash::Solid, false);
    grautoscale(grc, false, false);
    historyPanel->endplot();
}

// BSTPRM is indexed by event and holds positions. With 10 taxa, taxon 3 takes its FAD from element
// 3 and its LAD from element 13. The list of names is 0-based, hence t - 1.
void TconopForm::fillrangegrid()
{
    if (!computed)
        return;
    rangeGrid->beginupdate();
    rangeGrid->setsize(3, run_.NSPC + 1);
    rangeGrid->setcell(0, 0, QStringLiteral("Taxon"));
    rangeGrid->setcell(1, 0, QStringLiteral("FAD"));
    rangeGrid->setcell(2, 0, QStringLiteral("LAD"));
    for (int t = 1; t <= run_.NSPC; ++t) {
        rangeGrid->setcell(0, t, table_.taxa.value(t - 1));
        rangeGrid->setcell(1, t, numfmt::floattostr(run_.BSTPRM[t]));
        rangeGrid->setcell(2, t, numfmt::floattostr(run_.BSTPRM[run_.NSPC + t]));
    }
    rangeGrid->endupdate();
}

// Each taxon's range as the best sequence places it in the chosen section:
// from its FAD's level, truncated to a whole number, to its LAD's level.
void TconopForm::sectionsplot()
{
    if (!computed)
        return;
    if (sectionPanel->beginplot([this] { sectionsplot(); })) {
        grcontextP g = sectionPanel->graph();
        g->axes = true;
        g->ylabeltext = QStringLiteral("Ranked level");
        g->xlabels = true;
    }
    grcontextP grc = sectionPanel->graph();
    grsetscale(grc);
    const int NSPC = run_.NSPC;
    grc->M = NSPC;
    grc->xlabelstringlist = table_.taxa;
    // The combo box counts from 0 and the sections from 1, so index 2 selects section 3. Without a
    // selection the index is -1, which is raised to 0 and gives section 1.
    const int s = std::max(0, sectionCombo->currentIndex()) + 1;
    const TarrayDD &E = run_.EVENTS;
    // Each row of EVENTS is one event: column 1 its taxon, column 2 its kind (1 FAD, 2 LAD),
    // column 5 + s its level in section s, so section 3 is read from column 8. A section whose NSE
    // is 0 draws nothing.
    for (int k = 1; k <= run_.NOBS && run_.NSE[s] > 0; ++k) {
        if (int(E[k][2]) != 1)
            continue;
        const int t = int(E[k][1]);
        const double y1 = std::trunc(E[k][5 + s]);
        // The LAD row is searched for by taxon and kind, so no order of the rows is assumed. A FAD
        // without a LAD row draws nothing.
        for (int l = 1; l <= run_.NOBS; ++l) {
            if (int(E[l][1]) != t || int(E[l][2]) != 2)
                continue;
            const double y2 = E[l][5 + s];
            // The truncated FAD is compared with the LAD as stored: 4.6 and 4 give a dot at 4,
            // while 4.6 and 4.6 give a line from 4 to 4.6.
            if (y1 == y2)
                adddot(grc, t, y1, 1, ConopBlue);
            else
                addline(grc, t, y1, t, y2, 1, ConopBlue, TStrokeDash::Solid, -1);
            break;
        }
    }
    grautoscale(grc, false, false);
    // The limits are set after the autoscaling, which would otherwise choose its own, and the
    // second grsetscale applies them. With 12 taxa the axis runs from 0 to 13, leaving one unit
    // free on either side.
    grc->xscalestart = 0;
    grc->xscaleend = NSPC + 1;
    grsetscale(grc);
    sectionPanel->endplot();
}
