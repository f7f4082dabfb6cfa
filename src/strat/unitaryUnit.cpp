/*
 * Takes a data selection, computes unitary associations from it in the background and shows the
 * results on tabbed pages. execute() checks and stores the selection, compute() starts a task on
 * copies of the data and options, and showrun() receives the finished run and fills the views. The
 * views read run_, while the UA table is drawn from uar2 through a working copy, uaarray, which
 * the SVG export uses too. The two constraint grids hold the user's hard rows themselves: a run
 * and a save read them, and a load replaces them.
 */
#include "strat/unitaryUnit.h"

#include "graph/graphfiles.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/textfile.h"
#include "strat/unitarytable.h"
#include "table/maindata.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ResultGrid;

namespace {

// The pages start as empty widgets and are filled later through their index, as with widget(0) in
// the constructor, so a change in the order of the captions moves the contents to another tab.
QTabWidget *pages(const char *name, const QStringList &captions)
{
    auto *tabs = named(new QTabWidget, name);
    for (const QString &caption : captions)
        tabs->addTab(new QWidget, caption);
    return tabs;
}

// The parameter is unsigned: a negative int passed in would turn into a huge number, which is why
// showRunCounts() tests for n >= 0 first.
QString count(size_t n) { return numfmt::floattostr(double(n)); }

// Reads the body of a constraint grid from row 1 on, as row 0 holds the headings. Blank rows are
// not skipped: they come out as rows of empty texts, and whoever receives the list has to cope
// with them.
ConstraintRows gridRows(const ResultGrid &grid, int columns)
{
    ConstraintRows rows;
    for (int r = 1; r < grid.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << grid.cell(c, r);
        rows.push_back(row);
    }
    return rows;
}

// The counterpart of gridRows(): entry r goes to grid row r + 1, below the headings, which are not
// written here. Three entries give a grid of four rows, and an empty list gives the heading row
// alone. An entry with too few fields is filled up with empty texts.
void setGridRows(ResultGrid &grid, const ConstraintRows &rows, int columns)
{
    grid.beginupdate();
    grid.setsize(columns, static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            grid.setcell(c, static_cast<int>(r) + 1, rows[r].value(c));
    grid.endupdate();
}

// These must agree with the number of headings given to constraintPage() and with the fields
// written by hardsuperposfillgrid() and markerfillgrid(), since running, loading and saving all
// read the grids by these counts.
constexpr int hardColumns = 2, markerColumns = 3;

} // namespace

TunitaryForm::TunitaryForm(QWidget *owner) : TtestForm(owner, QStringLiteral("unitary.html"))
{
    // Closing deletes the window, possibly during a run. This is why runHooks() reaches it through
    // a QPointer and compute() gives the task its own copy of the data.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Unitary Associations"));
    resize(641, 480);
    helpButton->hide();

    controlPages = named(new QTabWidget, "controlPages");
    controlPages->addTab(buildRunPage(), QStringLiteral("Run"));
    controlPages->addTab(new QWidget, QStringLiteral("Section similarities"));
    controlPages->addTab(constraintPage(hardsuperposGrid, {QStringLiteral("Taxon above"), QStringLiteral("Taxon below")},
                                        200, hardsuperpos_loadButton, hardsuperpos_saveButton, QString()),
                         QStringLiteral("Hard taxon superpositions"));
    controlPages->addTab(constraintPage(markerGrid,
                                        {QStringLiteral("Sample below"), QStringLiteral("Sample above"),
                                         QStringLiteral("Marker name")},
                                        150, loadmarkerButton, savemarkerButton,
                                        QStringLiteral("Note: Only one of \"Sample below\" or \"Sample above\" needed")),
                         QStringLiteral("Hard marker beds"));
    // constraintPage() sets these pointers through its reference parameters, so the names can be
    // given only after the calls above.
    named(hardsuperposGrid, "hardsuperposGrid");
    named(hardsuperpos_loadButton, "hardsuperpos_loadButton");
    named(hardsuperpos_saveButton, "hardsuperpos_saveButton");
    named(markerGrid, "markerGrid");
    named(loadmarkerButton, "loadmarkerButton");
    named(savemarkerButton, "savemarkerButton");
    taxaPages = pages("taxaPages", {QStringLiteral("Biostrat graph"), QStringLiteral("Co-occurrences"),
                                    QStringLiteral("Frequency"), QStringLiteral("Distribution"),
                                    QStringLiteral("Virtual Edges"), QStringLiteral("Diachronism"),
                                    QStringLiteral("Z4 cycles")});
    cliquesPages = pages("cliquesPages", {QStringLiteral("Maximal cliques"), QStringLiteral("Contradictions"),
                                          QStringLiteral("Statistics")});
    cliquesgraphPages = pages("cliquesgraphPages", {QStringLiteral("Graph of cliques"), QStringLiteral("Longest path"),
                                                    QStringLiteral("Dead ends+islands"), QStringLiteral("Unmerged cliques")});
    uaPages = pages("uaPages", {QStringLiteral("UA table"), QStringLiteral("Correlations"),
                                QStringLiteral("Reproducibility"), QStringLiteral("Reprod. graph"),
                                QStringLiteral("Cumulative"), QStringLiteral("Real arcs")});
    addtab(controlPages, QStringLiteral("Control"));
    addtab(taxaPages, QStringLiteral("Taxa"));
    addtab(cliquesPages, QStringLiteral("Cliques"));
    addtab(cliquesgraphPages, QStringLiteral("Cliques graph"));
    addtab(uaPages, QStringLiteral("UAs"));
    buildCliquesPage(cliquesPages->widget(0));
    buildUAtablePage(uaPages->widget(0));
    buildResultViewPages();

    buildTaxaViews();
    buildCliqueViews();

    connect(goButton, &QPushButton::clicked, this, &TunitaryForm::goButtonClick);
    connect(hardsuperpos_loadButton, &QPushButton::clicked, this, &TunitaryForm::hardsuperpos_loadButtonClick);
    connect(hardsuperpos_saveButton, &QPushButton::clicked, this, &TunitaryForm::hardsuperpos_saveButtonClick);
    connect(loadmarkerButton, &QPushButton::clicked, this, &TunitaryForm::loadmarkerButtonClick);
    connect(savemarkerButton, &QPushButton::clicked, this, &TunitaryForm::savemarkerButtonClick);
    connect(maxcliq_dictCheck, &QCheckBox::toggled, this, &TunitaryForm::maxcliq_dictCheckChange);
    connect(observedCheck, &QCheckBox::toggled, this, &TunitaryForm::observedCheckChange);
    connect(dictCheck, &QCheckBox::toggled, this, &TunitaryForm::dictCheckChange);
    connect(sortCheck, &QCheckBox::toggled, this, &TunitaryForm::sortCheckChange);
    connect(transposeCheck, &QCheckBox::toggled, this, &TunitaryForm::transposeCheckChange);
    connect(uasaveButton, &QPushButton::clicked, this, &TunitaryForm::uasaveButtonClick);
    task.lock({goButton});
    hardsuperposfillgrid();
    markerfillgrid();
}

TunitaryForm::~TunitaryForm() = default;

// The section list fills column 0 over rows 1 to 10. Beside it, rows 0 to 2 hold the options, rows
// 3 to 8 the six figures, row 9 the button and row 10 the status text. Another figure would push
// the last two down, and the row span of the list would have to grow with them.
QWidget *TunitaryForm::buildRunPage()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Select sections from list:")), 0, 0);
    sectionListBox = named(new QListWidget, "sectionListBox");
    sectionListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(sectionListBox, 1, 0, 10, 1);

    endemicCheck = named(new QCheckBox(QStringLiteral("Null endemic taxa")), "endemicCheck");
    skipmaxCheck = named(new QCheckBox(QStringLiteral("Skip max cliques step")), "skipmaxCheck");
    mergeEdit = named(new QLineEdit(QStringLiteral("0")), "mergeEdit");
    layout->addWidget(endemicCheck, 0, 1, 1, 2);
    layout->addWidget(skipmaxCheck, 1, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Gk merge threshold:")), 2, 1);
    layout->addWidget(mergeEdit, 2, 2);

    // The entries hold the addresses of the label members because the labels themselves are
    // created only in the loop below. names runs parallel to this table, so both need the same
    // order and length.
    const std::pair<QLabel **, const char *> outputs[] = {
        {&reshorLabel, "Residual horizons:"}, {&maxcliqLabel, "Maximal cliques:"},
        {&uaLabel, "Unitary associations:"},  {&contraLabel, "Contradictions:"},
        {&cyclesLabel, "Cliques in cycles:"}, {&virtuaLabel, "Resid. virtual edges:"}};
    const char *names[] = {"reshorLabel", "maxcliqLabel", "uaLabel", "contraLabel", "cyclesLabel", "virtuaLabel"};
    int row = 3;
    for (size_t k = 0; k < std::size(outputs); ++k, ++row) {
        layout->addWidget(new QLabel(QLatin1String(outputs[k].second)), row, 1);
        *outputs[k].first = named(new QLabel, names[k]);
        layout->addWidget(*outputs[k].first, row, 2);
    }
    goButton = named(new QPushButton(QStringLiteral("Compute")), "goButton");
    statusLabel = named(new QLabel, "statusLabel");
    layout->addWidget(goButton, row++, 1);
    layout->addWidget(statusLabel, row, 1, 1, 2);
    layout->setColumnStretch(0, 1);
    return page;
}

// Builds a page for one kind of constraint and hands its grid and buttons back through the
// reference parameters. The grid starts with the heading row alone. Naming the widgets and
// connecting the buttons is left to the caller.
QWidget *TunitaryForm::constraintPage(ResultGrid *&grid, const QStringList &headers, int width, QPushButton *&load,
                                      QPushButton *&save, const QString &note)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    if (!note.isEmpty())
        layout->addWidget(new QLabel(note));
    grid = new ResultGrid;
    grid->setsize(static_cast<int>(headers.size()), 1);
    for (int c = 0; c < headers.size(); ++c) {
        grid->setcell(c, 0, headers[c]);
        grid->setcolwidth(c, width);
    }
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(grid);
    auto *buttons = new QHBoxLayout;
    load = new QPushButton(QStringLiteral("Load from file"));
    save = new QPushButton(QStringLiteral("Save to file"));
    buttons->addWidget(load);
    buttons->addWidget(save);
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

void TunitaryForm::buildCliquesPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    maxcliq_dictCheck = named(new QCheckBox(QStringLiteral("Dictionary names")), "maxcliq_dictCheck");
    maxcliqGrid = named(new ResultGrid, "maxcliqGrid");
    maxcliqGrid->setturnedheader(80);
    layout->addWidget(maxcliq_dictCheck);
    layout->addWidget(maxcliqGrid);
}

void TunitaryForm::buildUAtablePage(QWidget *page)
{
    auto *layout = new QHBoxLayout(page);
    uaGrid = named(new ResultGrid, "uaGrid");
    uaGrid->setturnedheader(80);
    layout->addWidget(uaGrid, 1);
    auto *panel = new QVBoxLayout;
    observedCheck = named(new QCheckBox(QStringLiteral("Discontinuities")), "observedCheck");
    dictCheck = named(new QCheckBox(QStringLiteral("Dictionary names")), "dictCheck");
    sortCheck = named(new QCheckBox(QStringLiteral("Sort taxa")), "sortCheck");
    // Set before the constructor connects the toggled signal, so this default starts no redraw.
    sortCheck->setChecked(true);
    transposeCheck = named(new QCheckBox(QStringLiteral("Transpose")), "transposeCheck");
    uasaveButton = named(new QPushButton(QStringLiteral("Save as SVG")), "uasaveButton");
    for (QWidget *w : std::initializer_list<QWidget *>{observedCheck, dictCheck, sortCheck, transposeCheck, uasaveButton})
        panel->addWidget(w);
    panel->addStretch();
    layout->addLayout(panel);
}

void TunitaryForm::execute()
{
    // A run that is under way ends in showrun(), which takes the taxon count and names from arr.
    // Replacing arr in the meantime would pair its results with the names of other data.
    if (running())
        return;
    // The new selection is checked before the one held is let go, so that a
    // refused one leaves an open window as it was.
    TmyarrayP taken;
    if (!getarray(taken, false))
        return;
    QString problem;
    // Each column is a taxon, so 2 to 4095 columns pass while 1 and 4096 are refused. The order of
    // the tests matters: sectionLayoutProblem() is asked only once there is at least one group
    // column. Only the first problem found is reported.
    if (taken->numcolumns >= 4096)
        problem = QStringLiteral("Too many taxa (max 4095)");
    else if (taken->numcolumns <= 1)
        problem = QStringLiteral("Too few taxa (min 2)");
    else if (taken->numgroups < 1)
        problem = QStringLiteral("Need one group column (sections)");
    else
        problem = sectionLayoutProblem(*taken);
    if (!problem.isEmpty()) {
        platform::showError(problem);
        return;
    }
    arr = std::move(taken);
    // Drops the results of the earlier data before the views and labels are reset, so that the
    // fill methods called below do not read them.
    run_ = UnitaryRun();
    uaM = uaN = 0; // the table of other data is not redrawn
    statusLabel->clear();
    clearOutputLabels();
    sectionListBox->clear();
    // The list is limited to the first numgroups1 names and keeps their order, because runInput()
    // later reads the selection back by position.
    sectionListBox->addItems(arr->group1names.mid(0, arr->numgroups1));
    sectionListBox->selectAll();
    fillsecsimgrid();
    hardsuperposfillgrid();
    markerfillgrid();
    show();
}

// The counts of the phases this run reached.
void TunitaryForm::showRunCounts()
{
    // A negative count marks a phase the run did not reach. Its label is then left as compute()
    // cleared it, so a stopped run shows the figures it got to and blanks for the others, while a
    // true 0 is shown as 0.
    const std::pair<QLabel *, int> counts[] = {{contraLabel, run_.contradictions},
                                               {cyclesLabel, run_.cliquesInCycles},
                                               {virtuaLabel, run_.virtualEdges}};
    for (const auto &[label, n] : counts)
        if (n >= 0)
            label->setText(count(size_t(n)));
    // The number of associations has no marker of its own, so the virtual edges count serves as
    // the sign that the run came far enough for the size of BGI to be shown.
    if (run_.virtualEdges >= 0)
        uaLabel->setText(count(run_.BGI.size()));
}

void TunitaryForm::clearOutputLabels()
{
    for (QLabel *label : {reshorLabel, maxcliqLabel, uaLabel, contraLabel, cyclesLabel, virtuaLabel})
        label->clear();
}

void TunitaryForm::goButtonClick() { compute(); }

// Gathers the options as they stand in the widgets at this moment. in.arr is a bare pointer to the
// window's data, which compute() replaces with a pointer to its own copy before the task starts.
UnitaryInput TunitaryForm::runInput() const
{
    UnitaryInput in;
    in.arr = arr.get();
    // Every section gets a flag, selected or not, so that flag k belongs to section k. A list of
    // only the selected ones would lose that match.
    for (int k = 0; k < sectionListBox->count(); ++k)
        in.selected.push_back(sectionListBox->item(k)->isSelected());
    in.nullEndemic = endemicCheck->isChecked();
    in.skipMaxCliques = skipmaxCheck->isChecked();
    in.hardRows = gridRows(*hardsuperposGrid, hardColumns);
    in.markerRows = gridRows(*markerGrid, markerColumns);
    // Handed on as typed; no check or conversion to a number takes place here.
    in.mergeThreshold = mergeEdit->text();
    return in;
}

// The run's figures come in queued calls to this window, ahead of the
// hand-back; a window that is gone receives none. Closing the window or
// quitting the program stops the run at its next processing point.
UnitaryHooks TunitaryForm::runHooks()
{
    // The calls are queued to the application object, which outlives the window. The pointer is
    // tested when a call is carried out, not when it is sent: by then the window may have been
    // deleted, or the run may have ended, and the figure is dropped in both cases.
    const QPointer<TunitaryForm> window(this);
    const auto toWindow = [window](auto show) {
        QMetaObject::invokeMethod(
            qApp,
            [window, show] {
                if (window && window->running())
                    show(*window);
            },
            Qt::QueuedConnection);
    };
    UnitaryHooks hooks;
    hooks.message = [](const QString &text) { platform::BackgroundTask::message(text); };
    hooks.status = [toWindow](const QString &text) {
        toWindow([text](TunitaryForm &f) { f.statusLabel->setText(text); });
    };
    hooks.residualHorizons = [toWindow](int n) {
        toWindow([n](TunitaryForm &f) { f.reshorLabel->setText(count(n)); });
    };
    hooks.maximalCliques = [toWindow](int n) {
        toWindow([n](TunitaryForm &f) { f.maxcliqLabel->setText(count(n)); });
    };
    // True means carry on; the answer turns false once the task has been cancelled.
    hooks.processMessages = [] { return !platform::BackgroundTask::cancelled(); };
    return hooks;
}

// The run goes on the window's task, on copies of the data and options; the
// views show its results once it has ended.
void TunitaryForm::compute()
{
    if (running() || !arr)
        return;
    // The task runs on its own copy of the data, which outlives the window.
    auto data = std::make_shared<const Tmyarray>(*arr);
    UnitaryInput in = runInput();
    // Replaces the pointer to the window's arr set by runInput(), as that data can go away with
    // the window while the task is still working.
    in.arr = data.get();
    clearOutputLabels();
    // data is captured although the task's body never names it: in.arr is a bare pointer into it,
    // and without this share the copy would be freed when compute() returns. The hooks are made
    // here, before the task starts, so they hold a pointer to this window from the outset.
    task.start(
        [in, data, hooks = runHooks()] {
            // The run object is created inside the task and shared with the hand-back, which moves
            // it into the window. Stopped is only the starting value, overwritten by what run()
            // returns.
            auto finished = std::make_shared<FinishedRun>(FinishedRun{UnitaryRun(hooks), UnitaryRunEnd::Stopped});
            finished->end = finished->run.run(in);
            return finished;
        },
        [this](std::shared_ptr<FinishedRun> finished) { showrun(std::move(*finished)); });
}

// Takes over a finished run. The counts are shown however it ended, but the views are filled only
// after Done, since a run that ended early may lack the results they read.
void TunitaryForm::showrun(FinishedRun finished)
{
    // Has to come first, because the counts, the cycles and the fill methods below all read run_
    // and not the parameter.
    run_ = std::move(finished.run);
    showRunCounts();
    statusLabel->clear();
    if (finished.end != UnitaryRunEnd::Done)
        return;
    statusLabel->setText(QStringLiteral("Z4 cycles ..."));
    computeZ4();
    statusLabel->clear();
    numspecies = arr->numcolumns;
    computed = true;
    // Must run before drawUAtable(), which relies on the uaM, uaN and uar2 set there.
    prepareUA(numspecies);
    drawUAtable();
    fillcorrtable();
    maxcliqfillgrid(numspecies);
    uareprofillgrid();
    longestfillgrid();
    cooccurfillgrid();
    fillcherrygrid();
    filltaxfreqgrid();
    filldiachrongrid();
    fillunmergedgrid();
    fillstatsgrid();
    fillcontrasgrid();
    fillrealarcsgrid();
    fillvirtualedges();
    setupdistribution();
    filldistributiongrid();
    fillshowcombos(numspecies, static_cast<int>(run_.BGE.size()));
    reproBp_ = run_.Bp;
    graphcliqplot();
    graphreproplot();
    graphbioplot();
    cumulplot();
}

// ---- Hard constraints ----

void TunitaryForm::hardsuperposfillgrid()
{
    // Copies the superpositions held by the run back into the grid, in the order of its headings.
    // An empty list leaves the grid alone, so rows that were typed in or loaded are not wiped by
    // the calls from the constructor and execute().
    ConstraintRows rows;
    for (const hardsupertaxT &h : run_.hardsupertaxlist)
        rows.push_back({h.abovetaxon, h.belowtaxon});
    if (!rows.empty())
        setGridRows(*hardsuperposGrid, rows, hardColumns);
}

// Follows the same rule as hardsuperposfillgrid(): an empty list changes nothing. The order of the
// fields, sample below, sample above and name, has to match the headings, because gridRows() reads
// the cells back by position.
void TunitaryForm::markerfillgrid()
{
    ConstraintRows rows;
    for (const markerT &m : run_.markerlist)
        rows.push_back({m.belowsample, m.abovesample, m.markername});
    if (!rows.empty())
        setGridRows(*markerGrid, rows, markerColumns);
}

// Replaces the whole body of the grid with the rows of a text file; nothing is merged with what
// was there. An empty path ends it quietly, and a file that cannot be read gives a message, with
// the grid unchanged in both cases.
void TunitaryForm::loadConstraints(ResultGrid *grid, int columns)
{
    platform::FileRequest request;
    request.filters = {QStringLiteral("All files (*.*)"), QStringLiteral("Text files (*.txt)")};
    const QString path = platform::ui().openFileName(request);
    if (path.isEmpty())
        return;
    QString text;
    if (!platform::readTextFile(path, text)) {
        platform::showError(QStringLiteral("Could not open file"));
        return;
    }
    setGridRows(*grid, readConstraintText(text, columns), columns);
}

// Writes what the grid shows now, including edits made since the last run. The column count has to
// be the one used for loading, or the file would not come back into the same cells.
void TunitaryForm::saveConstraints(ResultGrid *grid, int columns, bool confirmOverwrite)
{
    platform::FileRequest request;
    request.filters = {QStringLiteral("Text (*.txt)")};
    request.confirmOverwrite = confirmOverwrite;
    const QString path = platform::ui().saveFileName(request);
    if (path.isEmpty())
        return;
    QString error;
    if (!platform::writeTextFile(path, writeConstraintText(gridRows(*grid, columns), columns),
                                 platform::TextEncoding::Utf8, &error))
        platform::showError(error);
}

void TunitaryForm::hardsuperpos_loadButtonClick() { loadConstraints(hardsuperposGrid, hardColumns); }
void TunitaryForm::hardsuperpos_saveButtonClick() { saveConstraints(hardsuperposGrid, hardColumns, true); }
void TunitaryForm::loadmarkerButtonClick() { loadConstraints(markerGrid, markerColumns); }
void TunitaryForm::savemarkerButtonClick() { saveConstraints(markerGrid, markerColumns, false); }

// ---- Maximal cliques ----

// The first clique at the bottom; a black swatch where the taxon of the
// column belongs to the clique of the row.
void TunitaryForm::maxcliqfillgrid(int N)
{
    {
        // Unticking the box would emit toggled and so call this method again through
        // maxcliq_dictCheckChange(). The blocker prevents that, and the braces around it end the
        // blocking before the grid is filled.
        const QSignalBlocker block(maxcliq_dictCheck);
        maxcliq_dictCheck->setChecked(false);
        maxcliq_dictCheck->setEnabled(false);
    }
    const std::vector<levelT> &cliques = run_.BGE;
    const int M = static_cast<int>(cliques.size());
    maxcliqGrid->beginupdate();
    // Cutting the grid down to one row first drops the body rows of an earlier fill, so the rows
    // added next start afresh.
    maxcliqGrid->setsize(N + 2, 1);
    maxcliqGrid->setsize(N + 2, M + 1);
    maxcliqGrid->setcolwidth(0, 32);
    maxcliqGrid->setcolwidth(1, 96);
    // Taxa count from 1 and the first two columns hold the clique's number and label, so taxon t
    // stands in column t + 1. Its name is at t - 1, as the name list counts from 0: taxon 1 has
    // column 2 and name 0.
    for (int t = 1; t <= N; ++t) {
        maxcliqGrid->setcolwidth(t + 1, 20);
        maxcliqGrid->setcell(t + 1, 0, arr->colnames.value(t - 1));
    }
    for (int i = 1; i <= M; ++i) {
        // Turns the order round below the heading row: with M = 5, clique 1 goes to row 5 and
        // clique 5 to row 1.
        const int row = M - i + 1;
        const levelT &clique = cliques[i - 1];
        maxcliqGrid->setcell(0, row, numfmt::floattostr(i));
        maxcliqGrid->setcell(1, row, clique.levelabel);
        for (int t = 1; t <= N; ++t) {
            const bool in = inset16(t, clique.taxa);
            // Text and swatch carry the same fact, 1 with black and 0 with white, so a change to
            // one needs the same change to the other.
            maxcliqGrid->setcell(t + 1, row, in ? QStringLiteral("1") : QStringLiteral("0"));
            maxcliqGrid->setswatch(t + 1, row, in ? 0xFF000000u : 0xFFFFFFFFu);
        }
    }
    maxcliqGrid->endupdate();
}

void TunitaryForm::maxcliq_dictCheckChange()
{
    // Before the first completed run there is no taxon count to size the grid with, and during a
    // run the grid is left as it is.
    if (computed && !running())
        maxcliqfillgrid(numspecies);
}

// ---- UA table ----

void TunitaryForm::prepareUA(int N)
{
    // Dictionary names can be chosen only while the main window has a dictionary. Otherwise the
    // box is unticked with its signal blocked, because a redraw at this point would still use the
    // old table and its old size, which are replaced just below.
    if (mainForm && mainForm->dictionarynum != 0) {
        dictCheck->setEnabled(true);
    } else {
        const QSignalBlocker block(dictCheck);
        dictCheck->setChecked(false);
        dictCheck->setEnabled(false);
    }
    uaM = static_cast<int>(run_.BGI.size());
    uaN = N;
    // The leading :: is needed to reach the free function, since the plain name would find this
    // method. uar2 keeps the taxa in their original order and is not changed by drawing.
    uar2 = ::prepareUA(run_.BGI, run_.BGE, run_.BGA, N);
}

// Youngest UA at the top; "N" taxa of the UA, "D" its dissimilarity to the
// UA below; a swatch per taxon cell over its text.
// The youngest UA in the first row, a column per taxon; transposed, the
// youngest UA in the first column and a row per taxon.
void TunitaryForm::drawUAtable()
{
    const bool transposed = transposeCheck->isChecked();
    // Cell (c, r) of the table as it stands, placed in the grid.
    const auto at = [transposed](int c, int r) { return transposed ? std::pair{r, c} : std::pair{c, r}; };
    // Everything is addressed as in the upright table, and at() swaps column and row when the
    // table is transposed. Cells set without put() have to go through at() as well.
    const auto put = [&](int c, int r, const QString &text) {
        const auto [x, y] = at(c, r);
        uaGrid->setcell(x, y, text);
    };
    // The size is swapped like a cell: 10 taxa and 4 associations give 13 columns by 5 rows, and
    // transposed 5 columns by 13 rows.
    const auto [cols, rows] = at(uaN + 3, uaM + 1);
    uaGrid->beginupdate();
    uaGrid->setsize(cols, 1);
    uaGrid->setsize(cols, rows);
    const int namewidth = dictCheck->isChecked() ? 128 : 80;
    // The taxon names stand in the heading row of the upright table, which needs the room for
    // turned text. Transposed, they run down column 0, so the heading is not turned and that
    // column takes the name width instead.
    uaGrid->setturnedheader(transposed ? 0 : namewidth);
    const char *heads[] = {"UA", "N", "D"};
    for (int c = 0; c < 3; ++c)
        put(c, 0, QLatin1String(heads[c]));
    if (transposed) {
        uaGrid->setcolwidth(0, namewidth);
        for (int u = 1; u <= uaM; ++u)
            uaGrid->setcolwidth(u, 40);
    } else {
        const int widths[] = {32, 32, 40};
        for (int c = 0; c < 3; ++c)
            uaGrid->setcolwidth(c, widths[c]);
        // Columns 0 to 2 hold UA, N and D, so taxon t, counted from 1, stands in column t + 2.
        for (int t = 1; t <= uaN; ++t)
            uaGrid->setcolwidth(t + 2, 20);
    }
    // A fresh copy for each drawing, as uasort() works on the array and the headings it is given.
    // Sorting uar2 itself would lose the original order that is wanted when the sort box is
    // unticked.
    uaarray = uar2;
    uaheaders.clear();
    for (int t = 1; t <= uaN; ++t) {
        const QString code = arr->colnames.value(t - 1);
        uaheaders << (dictCheck->isChecked() && mainForm
                          ? finddict(code, mainForm->dictionarycode, mainForm->dictionaryname)
                          : code);
    }
    // Comes after the headings are complete and before any cell is written, so that names and
    // columns are put in the new order together.
    if (sortCheck->isChecked())
        uasort(uaarray, uaheaders, uaM, uaN);
    for (int t = 1; t <= uaN; ++t)
        put(t + 2, 0, uaheaders[t - 1]);
    const bool discontinuities = observedCheck->isChecked();
    for (int u = 1; u <= uaM; ++u) {
        // The last association goes directly under the headings: with uaM = 4, u = 4 gets row 1
        // and u = 1 gets row 4. Transposed, the same number serves as the column.
        const int r = uaM - u + 1;
        put(0, r, count(size_t(u)));
        put(1, r, count(size_t(uataxa(uaarray, u, uaN))));
        // The first association has none below it to compare with, so its cell stays blank.
        put(2, r, u > 1 ? numfmt::gen(uadissimilarity(uaarray, u, uaN), 4) : QString());
        for (int t = 1; t <= uaN; ++t) {
            const int code = uaarray[u][t];
            put(t + 2, r, code >= uaObserved ? QStringLiteral("1") : QStringLiteral("0"));
            const auto [x, y] = at(t + 2, r);
            // A uaUnobserved cell is crossed only while discontinuities are asked for. Otherwise
            // it goes through the same choice as the other codes: black from uaObserved up, gray
            // for uaUnmerged and white for what remains.
            if (code == uaUnobserved && discontinuities)
                uaGrid->setcrossed(x, y);
            else
                uaGrid->setswatch(x, y,
                                  code >= uaObserved   ? 0xFF000000u
                                  : code == uaUnmerged ? 0xFF808080u
                                                       : 0xFFFFFFFFu);
        }
    }
    uaGrid->endupdate();
}

// The common end of the four option boxes. A uaM of 0 means there is no table for the present
// data, as after execute(), and a toggle then only changes the box. During a run the table is not
// redrawn.
void TunitaryForm::redrawUAtable()
{
    if (uaM > 0 && !running())
        drawUAtable();
}

void TunitaryForm::observedCheckChange() { redrawUAtable(); }
void TunitaryForm::dictCheckChange() { redrawUAtable(); }
void TunitaryForm::sortCheckChange() { redrawUAtable(); }
void TunitaryForm::transposeCheckChange() { redrawUAtable(); }

void TunitaryForm::uasaveButtonClick()
{
    if (uaM == 0)
        return;
    const QString path = grasksavename(QStringLiteral("Save as SVG"), QStringLiteral("SVG"));
    if (path.isEmpty())
        return;
    QString error;
    // The array and headings are those left by the last drawing, so the file has the same names
    // and taxon order as that table. The two boxes passed along are read at the time of saving.
    const QByteArray svg = uatablesvg(uaarray, uaheaders, uaM, observedCheck->isChecked(), transposeCheck->isChecked());
    // If the write fails without giving a reason, the message names the file instead, so the user
    // does not get an empty error box.
    if (!platform::writeFileBytes(path, svg, &error))
        platform::showError(error.isEmpty() ? path + QStringLiteral(" could not be written") : error);
}
