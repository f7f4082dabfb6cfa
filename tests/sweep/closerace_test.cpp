// Closing a window while its computation runs, or pressing its Recompute,
// at many moments drawn from a fixed seed. After each moment the work runs
// on for a while with no event processed, so that its progress reports (if
// it makes any) queue up; then the window closes, and no event is processed
// until every work has ended and let its task go, within StopAfterCloseMs
// of the program's own processor time, and its works within a share of
// their own processor time over a whole run of the window (a work that does
// not look at its cancel flag runs on past them). The reports queued before the
// close then reach a task that has been stopped and that no work holds any
// more: whatever they read must still be theirs, which the sanitizer build
// checks. A sanitizer report ends the program.
#include "app/window/menucommands.h"
#include "menuwalk.h"
#include "platform/backgroundtask.h"
#include "platform/entries.h"
#include "platform/forms.h"
#include "plots/networklayout.h"
#include "plots/networkUnit.h"
#include "table/editcommands.h"
#include "table/maindata.h"
#include "table/tablecommand.h"
#include "sweeptables.h"
#include "testsupport.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace closerace_test {

namespace {

using namespace sweeptables;

// The processor time a stopped work may take to end, a bound for one that
// hangs (with the wall-clock backstop of HangLimit).
constexpr int StopLimitMs = 120000;
// Closes and Recomputes of each window, each at moments of its own.
constexpr int TrialsEach = 3;
// The program's own processor time after which a run measured for its
// length is closed (runLength), ms.
constexpr double ReferenceMs = 3000;

// The processor time of the whole program from the moment a close is
// asked for until every work has ended: the window's own close and
// deletion, what the main thread was busy with at that moment (a drawing),
// and each work's step in hand on every thread. Most windows stop within
// tens of milliseconds. A store of a gigabyte (a list of replicates, a
// column of 90 million cells, a matrix) is mapped for it, so that neither
// its making nor its release walks it, in the checked build's allocator
// either, and its values are plain, never constructed or destroyed one by
// one; the millions of edges of a network are one object, freed at once;
// and every stage looks at its flag after a bounded piece of work (a
// refit of a bootstrap, a column of a table, a test of a series).
//
// The program's own time (user time) is bounded by StopAfterCloseMs. The
// system's time on its behalf, for the pages the step in hand touches and
// for the release of those the work held, grows with the machine's load on
// a virtual machine: under a whole run on eight cores one stop took 0.93 s
// of system time for 0.03 s of the work's own. With it, the time is
// bounded by StopWithSystemMs, which a work that runs on still exceeds.
// Where the machine does not count the time its host takes (steal), both
// include it: in such a run the slowest stop took 0.5 s of its own time
// (REDFIT's pieces in hand, 0.08 s on a quiet machine) and 1.23 s in all.
constexpr int StopAfterCloseMs = 1000;
constexpr int StopWithSystemMs = 3000;

// The processor time the program has spent, its own (user) and in all.
struct ProcessorTimes {
    double own = 0, all = 0;
    static ProcessorTimes now()
    {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) * 1e-3; };
        return {ms(u.ru_utime), ms(u.ru_utime) + ms(u.ru_stime)};
    }
    ProcessorTimes operator-(const ProcessorTimes &o) const { return {own - o.own, all - o.all}; }
};

// Expects a stop's times within the bounds.
void expectstopped(const ProcessorTimes &taken, const char *what)
{
    EXPECT_LT(taken.own, StopAfterCloseMs) << "ms of the program's own processor time " << what;
    EXPECT_LT(taken.all, StopWithSystemMs) << "ms of processor time with the system's " << what;
}

// A stop bounded by its own case, in the processor time of the works' own
// threads (BackgroundTask::polls), which neither the window's close on the
// main thread nor the machine's load or speed enter: the time they run
// after the cancel, summed over their threads, against the time a whole run
// of the same window takes, the work whatever its polls. A work that looks
// at its flag after each bounded piece (a row of a map, a replicate) stops
// within a small share of it; one whose poll is missing runs on to the end
// of its stage (a tenth of a map), many times that share. The threads'
// unwinding, a piece in hand on each of them and the system's time for the
// pages they free are allowed StopFloorMs, so that a run of a few tens of
// ms is not judged by its share alone: the slowest such stop took 34 ms
// (the polynomial's bootstrap, a run of 75 ms), while a map whose rows do
// not look at the flag ran on 145 ms after its close (673 ms in the checked
// build). The machine's cores enter the sum: a map stopped with every
// thread in a row of its own takes a row of each.
constexpr double StopFloorMs = 50;

void expectstoppedwithin(double stopped, double run, double share)
{
    EXPECT_LT(stopped, StopFloorMs + share * run)
        << "ms of the works' processor time from a close to their end, where a whole run took " << run << " ms";
}

// The processor time of the program once ms of wall clock have passed,
// read on a thread of its own: a main thread held up past the moment
// counts from the moment on.
class ProcessorTimeAt {
public:
    explicit ProcessorTimeAt(int ms)
        : thread_([this, ms] {
              std::this_thread::sleep_for(std::chrono::milliseconds(ms));
              at_ = ProcessorTimes::now();
          })
    {
    }
    ~ProcessorTimeAt() { value(); }
    ProcessorTimeAt(const ProcessorTimeAt &) = delete;
    ProcessorTimeAt &operator=(const ProcessorTimeAt &) = delete;
    ProcessorTimes value()
    {
        if (thread_.joinable())
            thread_.join();
        return at_;
    }

private:
    ProcessorTimes at_;
    std::thread thread_;
};

struct Table {
    QByteArray text;
    bool dataOnly = true; // its data cells are selected, not the whole grid
};

QString number(double v) { return QString::number(v, 'g', 6); }

// The tables that keep the windows below busy for a second or so under the
// sanitizer, reporting progress as they go.
std::map<QString, Table> tables()
{
    setrandomseed(-7);
    const auto uniform = [](int, int) { return number(randomuniform() * 100); };
    const auto group = [](int r, int g) { return QString(QChar('a' + (g == 0 ? r % 3 : r / 3 % 2))); };
    std::map<QString, Table> all;
    // The large table of the sweep, on which the PLS window was seen to fail.
    all["Random1000x50"] = {randomTable(1000, 50), false};
    all["Series5000"] = {numeric(5000, 1, [](int, int) { return number(50 + 10 * randomnormal()); })};
    // 50 counts of about Poisson(2000) (the normal approximation, rounded).
    all["Counts50"] = {numeric(50, 1, [](int, int) { return number(std::round(2000 + std::sqrt(2000.0) * randomnormal())); })};
    // Times, then a sine in noise.
    all["Series2000"] = {numeric(2000, 2, [](int r, int c) {
        return c == 0 ? number(r + randomuniform() / 2) : number(std::sin(r / 30.0) + randomnormal());
    })};
    for (const int rows : {20, 100, 500})
        all[QStringLiteral("Series%1").arg(rows)] = {numeric(rows, 2, [](int r, int c) {
            return c == 0 ? number(r + randomuniform() / 2) : number(std::sin(r / 30.0) + randomnormal());
        })};
    all["Points2000"] = {numeric(2000, 2, uniform)};
    all["Uniform30x6"] = {numeric(30, 6, uniform)};
    all["Points500"] = {numeric(500, 2, uniform)};
    all["Points50"] = {numeric(50, 2, uniform)};
    all["Points3x500"] = {numeric(500, 3, uniform)};
    all["Groups300x10"] = {withGroups(300, 10, uniform, {"Group"}, group)};
    all["TwoGroups240x8"] = {withGroups(240, 8, uniform, {"Group", "Group"}, group)};
    // Small tables for the largest sizes, whose runs are long whatever the data.
    all["Groups30x4"] = {withGroups(30, 4, uniform, {"Group"}, group)};
    all["TwoGroups24x4"] = {withGroups(24, 4, uniform, {"Group", "Group"}, group)};
    const auto count = [](int, int) { return number(std::floor(randomuniform() * randomuniform() * 30)); };
    all["Counts60x40"] = {numeric(60, 40, count)};
    all["Counts60x2"] = {numeric(60, 2, count)};
    all["Counts2000x2"] = {numeric(2000, 2, count)};
    // Taxa present over overlapping spans of samples, in groups of ten.
    const auto presence = [](int r, int c) { return QString::number(std::abs(r % 10 - c % 10) < 4); };
    const auto tens = [](int r, int) { return QString(QChar('a' + r / 10)); };
    all["Presence40x30"] = {withGroups(40, 30, presence, {"Group"}, tens)};
    all["Presence80x40"] = {numeric(80, 40, presence)};
    // Sections of taxa's first and last levels, each first at or below its last.
    int first = 0;
    all["Ranges60x40"] = {numeric(60, 40, [&first](int, int c) {
        if (c % 2 == 0)
            return number(first = 1 + int(randomuniform() * 30));
        return number(first + int(randomuniform() * 20));
    })};
    // Counts of 1 to 20: no row or column without any.
    all["Counts60x3"] = {numeric(60, 3, [](int, int) { return number(1 + std::floor(randomuniform() * 20)); })};
    // 30 outlines of 10 points each, round with a little noise.
    all["Outlines30x20"] = {numeric(30, 20, [](int, int c) {
        const double angle = 2 * std::numbers::pi * (c / 2) / 10, radius = 10 + randomnormal();
        return number(radius * (c % 2 == 0 ? std::cos(angle) : std::sin(angle)));
    })};
    return all;
}

// A window with a long run, the table it works on, the options set after the
// command has opened it, and the button that starts its run (none where the
// command or an option starts it). The moments fall in the first spanMs of
// the run. Every window whose run a typed count sizes is here, and the
// windows that report progress. A typed count that sizes a store is about
// the largest the memory check accepts with the 2 GB the test pretends are
// available (a store of up to 1 GB): such a run is endless here, and its
// moments fall in spanMs without a whole run measured first.
//
// Left out: the other windows whose computations report no progress, so
// that a stop leaves nothing queued for their task (paired, several-sample
// and repeated-measures tests, correlation, autoassociation, Mann-Kendall,
// PCoA, CA, DCA, seriation, WA-PLS, rarefaction, circular one sample, Hangle
// and EFA coefficients, EFA CAC, the landmark regressions and CACs,
// Procrustes, the thin-plate factor of a deformation); and three that report
// too seldom for a close to meet a report queued: the simple periodogram (a
// report per 64 blocks of frequencies, a few a run), sum-of-sinusoids (one
// per period searched, each search long) and multivariate dispersion (two a
// run); and Unitary Associations, whose run on 200 samples of 60 taxa has
// ended before the first moment.
struct Case {
    const char *command;
    const char *table;
    std::vector<std::pair<const char *, const char *>> options;
    const char *start = nullptr;
    int spanMs = 600;
    const char *run = ""; // which run, in the test's name, for a window tried with two
    bool endless = false; // a store of about 1 GB: the run is not measured
    // The share of the run's processor time a stop may take
    // (expectstoppedwithin): with every poll in place no window's stop came
    // near a fifth of it, so that a poll removed from a loop that takes most
    // of a run is seen; a smaller share where a poll missing from one stage
    // of the run would leave less than that.
    double stopShare = 0.25;
    // Closed as soon as its progress bar shows a stage ended, at the start
    // of the next, rather than at a moment drawn.
    bool atStage = false;
};

// The memory the test pretends is available: a typed store may take half.
constexpr double PretendedMemory = 2.0 * (1 << 30);

std::vector<Case> cases()
{
    return {
        {"Multivariate > Ordination > Canonical correspondence (CCA)", "Random1000x50", {}, nullptr, 100},
        {"Multivariate > Ordination > Partial Least Squares (PLS)", "Random1000x50", {}, nullptr, 300},
        {"Multivariate > Ordination > Redundancy Analysis (RDA)", "Random1000x50", {}, nullptr, 1000},
        {"Multivariate > Ordination > Non-metric MDS", "Counts60x40", {}, "recomputeButton", 250},
        {"Multivariate > Tests > Box's M for equal var-covar", "TwoGroups240x8", {}, nullptr, 1000},
        {"Multivariate > Tests > One-way ANOSIM", "Presence40x30", {}, nullptr, 1000},
        {"Multivariate > Tests > One-way PERMANOVA", "Presence40x30", {}, nullptr, 1000},
        {"Multivariate > Tests > Two-way ANOSIM", "TwoGroups240x8", {}, nullptr, 1000},
        {"Multivariate > Tests > Two-way PERMANOVA", "TwoGroups240x8", {}, nullptr, 1000},
        {"Multivariate > Tests > Mantel test", "Groups300x10", {}, "recomputeButton", 700},
        {"Multivariate > Tests > Indicator species", "Groups300x10", {}, nullptr, 1000},
        {"Model > Linear > Bivariate", "Counts60x40", {}, nullptr, 600},
        // (1.2e9 / 10 + 10) states of 8 bytes: 960 MB
        {"Model > Change-point", "Series5000", {{"NsimEdit", "1200000000"}}, "computeButton", 1000, "", true},
        {"Diversity > Taxonomic distinctness", "Presence40x30", {}, nullptr, 1000},
        {"Timeseries > Spectral analysis > REDFIT", "Series500", {{"ofacSpinBox", "8"}}, "computeButton", 600},
        {"Timeseries > Spectral analysis > Short-time Fourier", "Series5000", {}, nullptr, 60},
        {"Timeseries > Spectral analysis > Wavelets for unequal spacing", "Series2000", {}, nullptr, 1000},
        {"Timeseries > Spectral analysis > Point events spectrum", "Counts50", {}, nullptr, 1000},
        {"Timeseries > Runs test", "Series5000", {}, nullptr, 1000},
        {"Timeseries > Point events", "Series5000", {}, nullptr, 1000},
        {"Geometry > Point pattern analysis (2D) > Kernel density", "Points2000", {}, "computeButton", 250},
        {"Geometry > Point pattern analysis (2D) > Quadrat counts", "Counts50", {}, nullptr, 1000},
        // two histories of 6e7 steps: 960 MB
        {"Stratigraphy > Constrained optimization", "Ranges60x40", {{"coolstepsEdit", "60000000"}}, "goButton", 1000,
         "", true},
        {"Multivariate > Clustering > Classical", "Counts60x40", {{"bootEdit", "2000"}}, "recomputeButton", 1000},
        // 6 x 7 percentages and coefficients, 5 % of the replicates each: 840 MB
        {"Multivariate > Ordination > Principal components (PCA)", "Uniform30x6", {{"bootEdit", "50000000"}},
         "recomputeButton", 1000, "", true},
        // at most six percentages, 5 % of the replicates each: up to 960 MB
        {"Geometry > Landmarks (2D) > PCA (relative warps)", "Uniform30x6", {{"bootEdit", "400000000"}},
         "recomputeButton", 1000, "", true},
        {"Model > Smoothing spline", "Series20", {}, "bootstrapButton", 1000},
        {"Model > Polynomial", "Series100", {{"confCheck", "1"}}, nullptr, 1000},
        {"Model > Nonlinear fit", "Series2000", {{"confCheck", "1"}}, nullptr, 1000},
        {"Model > LOESS smoothing", "Series100", {{"bootCheck", "1"}}, nullptr, 1000},
        // 11 lists of 1.1e7 replicates: 968 MB
        {"Diversity > Diversity indices", "Counts60x40", {{"bootCombo", "1"}, {"bootEdit", "11000000"}},
         "computeButton", 1000, "", true},
        {"Diversity > Diversity profiles", "Counts60x40", {{"bootCheck", "1"}}, nullptr, 1000},
        {"Diversity > Diversity permutation test", "Counts2000x2", {}, nullptr, 1000},
        {"Plot > Network plot", "Points500", {{"algoCombo", "1"}}, nullptr, 1000},
        {"Geometry > Points with z values (2D+z) > Gridding", "Points3x500", {{"crossvalCheck", "1"}}, "computeButton", 1000},
        // A map of 900 x 900 nodes made in ten stages of rows, each a tenth
        // of the run, closed as a stage begins: its rows look at the flag,
        // so a stop takes a row of each core (a few hundredths of a stage).
        {"Geometry > Points with z values (2D+z) > Gridding", "Points3x500", {{"rowEdit", "900"}, {"columnEdit", "900"}},
         "computeButton", 6000, "Map", false, 0.01, true},
        // 10 statistics of 1.2e7 replicates: 960 MB
        {"Univariate > Summary statistics", "Series5000", {{"bootnEdit", "12000000"}, {"bootCheck", "1"}}, nullptr,
         1000, "", true},
        {"Geometry > Point pattern analysis (2D) > Ripley's K", "Points500", {}, nullptr, 1000},
        {"Geometry > Point pattern analysis (2D) > Correlation length analysis", "Points500", {}, nullptr, 1000},
        // 1004 curves of 120,000 bins: 964 MB
        {"Geometry > Point pattern analysis (2D) > Correlation length analysis", "Points500", {{"binsEdit", "120000"}},
         "computeButton", 1000, "Bins", true},
        {"Multivariate > Clustering > Parsimony (cladistic)", "Presence40x30", {}, "computeButton", 1000},
        // Raup-Crick's trials between every pair of rows, chosen after the
        // window has shown Euclidean.
        {"Multivariate > Similarity and distance indices", "Presence80x40", {{"corrCombo", "Raup-Crick"}}, nullptr, 1000},
        // 1.2e8 replicates: 960 MB
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "Points500",
         {{"bootEdit", "120000000"}}, "computeButton", 1000, "", true},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "Points500",
         {{"CV_bootEdit", "120000000"}}, "cvar_computeButton", 1000, "CoefficientOfVariation", true},
        {"Univariate > Contingency table (chi^2 etc.)", "Counts60x3", {{"permEdit", "100000"}}, "computeButton", 1000},
        {"Univariate > Normality tests", "Series500", {}, nullptr, 1000},
        {"Multivariate > Ordination > Canonical correspondence (CCA)", "Counts60x40", {}, "permButton", 1000, "Permutation"},
        {"Multivariate > Clustering > Neighbour joining", "Counts60x40", {{"bootEdit", "1000"}}, "recomputeButton", 1000},
        {"Multivariate > Ordination > Nonlinear (UMAP)", "Counts60x40", {{"umapRadio", "1"}, {"iterEdit", "20000"}},
         "recomputeButton", 1000},
        {"Geometry > Landmarks (3D) > PCA (relative warps)", "Uniform30x6", {{"bootEdit", "400000000"}},
         "recomputeButton", 1000, "", true},
        // at most 29 percentages, 5 % of the replicates each: up to 930 MB
        {"Geometry > Elliptic Fourier (2D outlines) > EFA PCA", "Outlines30x20", {{"bootEdit", "80000000"}},
         "recomputeButton", 1000, "", true},
    };
}

// The command of the menu path; a failure of the test where there is none.
const MenuCommand *find(const char *path)
{
    for (const MenuCommand &command : menuCommands())
        if (qstrcmp(command.path, path) == 0)
            return &command;
    ADD_FAILURE() << "no such command";
    return nullptr;
}

// The answers a race's windows get and the machine memory it pretends, both
// as they were again when the race ends.
template <class Answers> struct RaceSetting {
    explicit RaceSetting(double memory)
        : previous(platform::setUi(&answers)), available(platform::setavailablememory(memory))
    {
        answers.emptyAnswer = QStringLiteral("2");
    }
    ~RaceSetting()
    {
        platform::setavailablememory(available);
        platform::setUi(previous);
    }
    RaceSetting(const RaceSetting &) = delete;
    RaceSetting &operator=(const RaceSetting &) = delete;

    Answers answers;
    platform::Modal *previous;
    double available;
};

// Counts the queued calls handed to tasks: progress reports and hand-backs.
class QueuedCalls : public QObject {
public:
    QueuedCalls() { qApp->installEventFilter(this); }
    ~QueuedCalls() override { qApp->removeEventFilter(this); }
    long count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall && watched->inherits("platform::BackgroundTask"))
            ++count;
        return false;
    }
};

// Processes events for ms milliseconds.
void runEvents(int ms)
{
    const QDeadlineTimer deadline(ms);
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (!deadline.hasExpired());
}

// Waits, processing no event, until no work runs; false at the stop limit.
bool waitWithoutEvents()
{
    const HangLimit limit(StopLimitMs);
    while (platform::BackgroundTask::running() > 0) {
        if (limit.reached())
            return false;
        QThread::msleep(1);
    }
    return true;
}

// What the trials of one window met.
struct Met {
    int busy = 0;  // closes while the window computed
    long late = 0; // queued calls that came after their task was stopped
    ProcessorTimes slowest; // the most processor time from a close to the end of its work, ms
    double stopped = 0;     // the most its works' threads ran after a close, ms
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.command; }

class CloseRace : public SessionTest<Case> {
protected:
    CloseRace() : setting_(PretendedMemory) {}
    ~CloseRace() override { platform::BackgroundTask::recordpolls(false); }

    // The window of the command on the table, its run started.
    Tform *startRun(LoadedTable &table)
    {
        const Case &c = GetParam();
        TmainForm &main = windows->main();
        table.restore(main);
        const MenuCommand *command = find(c.command);
        if (!command)
            return nullptr;
        // The command's window, which some show only with their first result.
        const std::vector<Tform *> open = Tform::screenForms();
        command->launch(main);
        std::vector<Tform *> made;
        for (Tform *form : Tform::screenForms())
            if (std::find(open.begin(), open.end(), form) == open.end())
                made.push_back(form);
        if (made.empty()) {
            ADD_FAILURE() << "the command made no window of its own";
            return nullptr;
        }
        Tform *window = made.front(); // made before any window it opens itself
        // A run the command started ends before the options of the one tried.
        if (!c.options.empty() || c.start)
            settle(HangLimit(StopLimitMs));
        for (const auto &[name, value] : c.options) {
            QString error;
            EXPECT_TRUE(drive::setControl(window, QString::fromUtf8(name), QString::fromUtf8(value), error))
                << error.toStdString();
        }
        if (c.start) {
            QString error;
            EXPECT_TRUE(drive::clickControl(window, QString::fromUtf8(c.start), error)) << error.toStdString();
        }
        return window;
    }

    // The length of a whole run on this machine now, in ms: the moments fall
    // within its first three quarters (at most the case's span), so that a
    // fast machine still closes the window while it computes. The run goes
    // on until its end or until the program has run ReferenceMs of its own
    // processor time, so that the time its works take (reference) is the
    // same amount of work whatever the load; an endless one is measured for
    // four thirds of the span.
    int runLength(LoadedTable &table, int spanMs, bool endless)
    {
        platform::BackgroundTask::recordpolls(true);
        const ProcessorTimes before = ProcessorTimes::now();
        Tform *window = startRun(table);
        if (!window)
            return 0;
        QElapsedTimer clock;
        clock.start();
        const qint64 enough = spanMs * 4 / 3 + 1;
        const HangLimit limit(StopLimitMs);
        drive::waitForBackgroundTasks([&] {
            return endless ? clock.elapsed() > enough
                           : (ProcessorTimes::now() - before).own > ReferenceMs || limit.reached();
        });
        const int length = int(clock.elapsed());
        window->close();
        settle(HangLimit(StopLimitMs));
        reference = platform::BackgroundTask::polls().ran;
        closeOthers();
        return length;
    }

    void closeOthers()
    {
        for (const QPointer<QWidget> &w : menuwalk::closeWindows(&windows->main())) // any other window the run opened
            delete w.data();
        settle(HangLimit(StopLimitMs));
    }

    // One close, after a press of the window's Recompute where recompute.
    void trial(LoadedTable &table, int spanMs, bool recompute, std::mt19937 &random, Met &met)
    {
        const Case &c = GetParam();
        platform::BackgroundTask::recordpolls(true);
        Tform *window = startRun(table);
        ASSERT_NE(window, nullptr);
        std::uniform_int_distribution<int> moment(0, spanMs), pileup(2, std::clamp(spanMs / 2, 10, 150));
        if (c.atStage) {
            ASSERT_TRUE(untilstage(window)) << "no stage ended";
            closeandmeasure(window, met);
            return;
        }
        runEvents(moment(random));
        if (recompute) {
            // Refused while the run goes on (the button is disabled); after
            // its end a new run starts.
            QString disabled;
            if (c.start)
                drive::clickControl(window, QString::fromUtf8(c.start), disabled);
            else
                menuwalk::clickComputeButtons(window);
            runEvents(moment(random) / 4);
        }
        QThread::msleep(pileup(random));
        closeandmeasure(window, met);
    }

    // Processes events until the window's progress bar shows a stage ended
    // and the next begun; false when the run ends first.
    static bool untilstage(Tform *window)
    {
        const HangLimit limit(StopLimitMs);
        while (platform::BackgroundTask::running() > 0 && !limit.reached()) {
            for (const QProgressBar *bar : window->findChildren<QProgressBar *>())
                if (bar->value() > 0 && bar->value() < bar->maximum())
                    return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        return false;
    }

    // Closes the window, measures its stop and lets what it queued arrive.
    void closeandmeasure(Tform *window, Met &met)
    {
        const bool running = platform::BackgroundTask::running() > 0;
        const ProcessorTimes closed = ProcessorTimes::now();
        window->close();
        ASSERT_TRUE(waitWithoutEvents()) << "still computing " << HangLimit(StopLimitMs).text() << " after its window closed";
        const ProcessorTimes taken = ProcessorTimes::now() - closed;
        met.slowest = {std::max(met.slowest.own, taken.own), std::max(met.slowest.all, taken.all)};
        met.stopped = std::max(met.stopped, platform::BackgroundTask::polls().stoppedall);
        const long before = calls_.count;
        settle(HangLimit(StopLimitMs));
        const long late = calls_.count - before;
        // A run that ended in the pile-up was still to be handed back.
        met.busy += running || late > 0;
        met.late += late;
        closeOthers();
    }

    // The processor time of the works of the run runLength measured, ms.
    double reference = 0;
    RaceSetting<menuwalk::DefaultAnswers> setting_;
    menuwalk::DefaultAnswers &answers_ = setting_.answers;
    QueuedCalls calls_;
};

} // namespace

TEST_P(CloseRace, TheWindowClosesAtAnyMomentOfItsRun)
{
    const Case &c = GetParam();
    static const std::map<QString, Table> all = tables();
    const Table &t = all.at(QString::fromUtf8(c.table));
    LoadedTable table(t.text, t.dataOnly);
    // The moments of each window come from a seed of its own, so that a
    // failure repeats when the window's test runs alone.
    std::seed_seq seed(c.command, c.command + qstrlen(c.command));
    std::mt19937 random(seed);
    const int length = runLength(table, c.spanMs, c.endless);
    const int spanMs = c.endless ? c.spanMs : std::clamp(length * 3 / 4, 5, c.spanMs);
    Met met;
    for (int i = 0; i < 2 * TrialsEach && !HasFatalFailure(); ++i)
        trial(table, spanMs, i % 2 == 1, random, met);
    // A window that had always ended by its moments tests nothing here.
    EXPECT_GT(met.busy, 0) << "the window had ended its run at every moment it was closed"
                           << (answers_.messages.isEmpty() ? std::string() : ", the last message: " + answers_.messages.back().toStdString());
    expectstopped(met.slowest, "from a close to the end of its work");
    expectstoppedwithin(met.stopped, reference, c.stopShare);
    std::printf("  busy at %d of %d closes, %ld queued calls met a stopped task, stopped within %.0f ms of its own "
                "processor time, %.0f ms with the system's, its works within %.2f ms; their whole run took %.0f ms\n",
                met.busy, 2 * TrialsEach, met.late, met.slowest.own, met.slowest.all, met.stopped, reference);
}

// The test's name: the command's captions and its run's, letters and digits only.
template <class Param> std::string caseName(const testing::TestParamInfo<Param> &info)
{
    std::string name;
    for (const std::string_view part : {info.param.command, info.param.run})
        for (const char c : part)
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(BusyWindows, CloseRace, testing::ValuesIn(cases()), caseName<Case>);

// Every field that sizes a run's work or memory, typed at the largest size
// the window takes on a machine of SizedMachine bytes: a store by the memory
// check (half of it), a count of rounds by the field's own limit, or the
// largest whole number where there is none. (A small machine keeps the
// stores small, and the test quick.) The window is closed during
// any fill of its stores (at once) and during its work (after a moment of
// events): the run must stop within StopAfterCloseMs of its own processor time from
// the moment the close is asked for, reach nothing of the window, which is
// deleted at the close, and take no more than a quarter of the machine
// after it. A few windows are tried besides at the sizes met in use, on a
// machine that takes them.
//
// Left out: fields whose largest size is small or bounded by the data (the
// bins of histograms and rose diagrams, neighbourhoods and neighbours, the
// orders, harmonics, taps, segments, components and factors of spin boxes,
// the number of analogues, the classes of spatial autocorrelation); the
// step of Insolation, which reads the user's file of orbital parameters.
constexpr double SizedMachine = 256.0 * (1 << 20);

struct SizeCase {
    const char *command;
    const char *table;
    // The control that takes the size; none: the command's input query.
    const char *field;
    const char *largest;
    // The next size, refused with a message; none where a larger text is no
    // whole number or the control holds no more.
    const char *above;
    const char *start = nullptr; // the button that starts the run; none: the command or an option
    std::vector<std::pair<const char *, const char *>> options = {}; // set after the size
    const char *run = "";
    // An insertion of rows or columns: its largest count is the largest its
    // plan takes on the table (which cells it copies depends on what the
    // table holds), the next one above.
    bool insertion = false;
    // The machine's memory, where SizedMachine's largest size would be made
    // at once (an insertion of fewer than millions of cells), not run.
    double machine = SizedMachine;
    // A network closed while it is drawn, once its computation has ended:
    // the moments count from the start of its drawing (0 ms) and of the
    // painting of its picture (300 ms).
    bool drawing = false;
};

// The largest number of rows a network may have on SizedMachine.
int largestnetwork()
{
    int rows = 2;
    const double share = SizedMachine / 2;
    while (networkbytes(rows + 1) <= share)
        ++rows;
    return rows;
}

// Processes events until the network window draws the network it has
// computed, and with painting, until it paints its picture (its edges laid
// out: the progress bar at half); false at the stop limit.
bool untilnetworkdraws(const QPointer<Tform> &window, bool painting)
{
    const HangLimit limit(StopLimitMs);
    for (;;) {
        const auto *network = qobject_cast<TnetworkForm *>(window.data());
        if (!network || limit.reached())
            return false;
        if (network->drawing() && (!painting || network->TMSFMXProgressBar1->value() >= 50))
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

std::vector<SizeCase> sizecases()
{
    const char *Int = "2147483647";
    return {
        {"Stratigraphy > Constrained optimization", "Ranges60x40", "trialsEdit", Int, nullptr, "goButton",
         {{"coolstepsEdit", "2"}}, "Trials"},
        // two histories of 8-byte values
        {"Stratigraphy > Constrained optimization", "Ranges60x40", "coolstepsEdit", "8388607", "8388608", "goButton",
         {}, "Steps"},
        // a map and its errors of 8-byte values
        {"Geometry > Points with z values (2D+z) > Gridding", "Points3x500", "rowEdit", "2895", "2896", "computeButton",
         {{"columnEdit", "2895"}}},
        // every tenth state of 8 bytes, and ten
        {"Model > Change-point", "Series500", "NsimEdit", "167772069", "167772070", "computeButton"},
        // ten statistics of 8 bytes a replicate
        {"Univariate > Summary statistics", "Series500", "bootnEdit", "1677720", "1677721", nullptr,
         {{"bootCheck", "1"}}},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "Points50", "bootEdit",
         "16777215", "16777216", "computeButton", {}, "Bootstrap"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "Points50", "CV_bootEdit",
         "16777215", "16777216", "cvar_computeButton", {}, "CoefficientOfVariation"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "Points50", "permEdit", Int,
         nullptr, "computeButton", {}, "Permutation"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "Points50", "F_permEdit",
         Int, nullptr, "F_computeButton", {}, "F"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "Points50",
         "mann_permEdit", Int, nullptr, "mann_computeButton", {}, "MannWhitney"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "Points50", "ks_permEdit",
         Int, nullptr, "ks_computeButton", {}, "KolmogorovSmirnov"},
        {"Univariate > Contingency table (chi^2 etc.)", "Counts60x3", "permEdit", Int, nullptr, "computeButton"},
        {"Univariate > Normality tests", "Series20", "permEdit", Int, nullptr, "Button1"},
        // eleven lists of 8 bytes a replicate
        {"Diversity > Diversity indices", "Counts60x40", "bootEdit", "1525200", "1525201", "computeButton",
         {{"bootCombo", "1"}}},
        // 1004 curves of 8-byte bins
        {"Geometry > Point pattern analysis (2D) > Correlation length analysis", "Points50", "binsEdit", "16709",
         "16710", "computeButton"},
        {"Multivariate > Ordination > Canonical correspondence (CCA)", "Counts60x40", "permEdit", "99999", "100000",
         "permButton"},
        {"Multivariate > Ordination > Partial Least Squares (PLS)", "Random1000x50", "permutEdit", Int, nullptr,
         "recomputeButton"},
        {"Multivariate > Tests > One-way ANOSIM", "Presence40x30", "NEdit", "10000000", "10000001", "recomputeButton"},
        {"Multivariate > Tests > One-way PERMANOVA", "Presence40x30", "NEdit", "10000000", "10000001",
         "recomputeButton"},
        {"Multivariate > Tests > Two-way ANOSIM", "TwoGroups24x4", "NEdit", "10000000", "10000001", "recomputeButton"},
        {"Multivariate > Tests > Two-way PERMANOVA", "TwoGroups24x4", "NEdit", "10000000", "10000001",
         "recomputeButton"},
        {"Multivariate > Tests > Multivariate dispersion", "Groups30x4", "NEdit", "10000000", "10000001",
         "recomputeButton"},
        {"Multivariate > Tests > Mantel test", "Groups30x4", "NEdit", "10000000", "10000001", "recomputeButton"},
        {"Multivariate > Clustering > Classical", "Counts60x40", "bootEdit", "100000", "100001", "recomputeButton"},
        {"Multivariate > Clustering > Neighbour joining", "Counts60x40", "bootEdit", Int, nullptr, "recomputeButton"},
        {"Multivariate > Clustering > Parsimony (cladistic)", "Presence40x30", "bootEdit", Int, nullptr,
         "computeButton", {}, "Bootstrap"},
        {"Multivariate > Clustering > Parsimony (cladistic)", "Presence40x30", "reorderEdit", Int, nullptr,
         "computeButton", {}, "Reorderings"},
        {"Multivariate > Ordination > Nonlinear (UMAP)", "Counts60x40", "iterEdit", Int, nullptr, "recomputeButton",
         {{"umapRadio", "1"}}},
        {"Geometry > Point pattern analysis (2D) > Kernel density", "Points2000", "rowNumberBox", "1000", nullptr,
         "computeButton", {{"columnNumberBox", "1000"}}},
        {"Timeseries > Spectral analysis > REDFIT", "Series5000", "ofacSpinBox", "64", nullptr, "computeButton"},
        // the bootstrap's extremes: 5 % of the replicates, 8 bytes each, of 6 x 7 percentages and coefficients
        {"Multivariate > Ordination > Principal components (PCA)", "Uniform30x6", "bootEdit", "7989080", "7989081",
         "recomputeButton"},
        // of its percentages
        {"Geometry > Landmarks (2D) > PCA (relative warps)", "Uniform30x6", "bootEdit", "55923999", "55924000",
         "recomputeButton"},
        {"Geometry > Landmarks (3D) > PCA (relative warps)", "Uniform30x6", "bootEdit", "55923999", "55924000",
         "recomputeButton"},
        // of its 29 percentages
        {"Geometry > Elliptic Fourier (2D outlines) > EFA PCA", "Outlines30x20", "bootEdit", "11570439", "11570440",
         "recomputeButton"},
        {"Edit > Insert more rows ...", "Series500", nullptr, nullptr, nullptr, nullptr, {}, "", true},
        {"Edit > Insert more columns ...", "Series500", nullptr, nullptr, nullptr, nullptr, {}, "", true,
         2 * SizedMachine},
        // 96 bytes a value on its way to the table, two columns
        {"Transform > Regular interpolation", "Series2000", "nEdit", "699050", "699051", "nButton"},
        // as many rows as the network's memory check takes
        {"Plot > Network plot", "NetworkLargest", nullptr, nullptr, nullptr, nullptr, {{"algoCombo", "1"}}},
        // Sizes met in use, each on a machine that takes it. A network of
        // 4,000 rows of four normal deviates on its circle: millions of
        // edges, with its matrix 2.5 GB
        {"Plot > Network plot", "Normal4000x4", nullptr, nullptr, nullptr, nullptr, {}, "Normal4000", false,
         16.0 * (1 << 30)},
        // the same network drawn: 7.6 million edges, 2.3 GB of lines
        {"Plot > Network plot", "Normal4000x4", nullptr, nullptr, nullptr, nullptr, {}, "Normal4000Drawing", false,
         16.0 * (1 << 30), true},
        // the matrix of 20,000 rows: 3.2 GB
        {"Multivariate > Similarity and distance indices", "Points20000x2", nullptr, nullptr, nullptr, nullptr, {}, "",
         false, 16.0 * (1 << 30)},
        // on a machine of 23 GB: over 90 million rows
        {"Edit > Insert more rows ...", "Series500", nullptr, nullptr, nullptr, nullptr, {}, "Machine23GB", true,
         23.0 * (1 << 30)},
        // 6,000 points with the Monte Carlo's 1,000 series: 2.1 GB
        {"Timeseries > Spectral analysis > REDFIT", "Series6000", "ofacSpinBox", "64", nullptr, "computeButton",
         {{"monteCheck", "1"}}, "MonteCarlo", false, 8.0 * (1 << 30)},
    };
}

// The largest count of rows (columns) an insertion takes on the table of
// the main window: planned, not made.
int largestinsertion(TmainForm &main, bool rows)
{
    int lo = 1, hi = int(MaxTableLines);
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (planInsertion(main, rows, mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Answers the command's input query with the size typed, and the question
// whether to go on with a change that could not be undone with Yes.
class SizedAnswers : public menuwalk::DefaultAnswers {
public:
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override
    {
        if (typed.isEmpty())
            return DefaultAnswers::inputQuery(caption, prompt, value);
        messages << prompt;
        value = typed;
        return true;
    }
    QString typed;
};

// The largest memory resident in the process since the last reset, and the
// reset, which starts it again from the memory resident now; 0 where the
// system does not tell.
double residentpeak()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() * 1024;
    return 0;
}

bool resetresidentpeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

void PrintTo(const SizeCase &c, std::ostream *os) { *os << c.command << " " << (c.field ? c.field : "") << " " << (c.largest ? c.largest : ""); }

class SizeCloseRace : public SessionTest<SizeCase> {
protected:
    SizeCloseRace() : setting_(SizedMachine)
    {
        answers_.answeredYes << QStringLiteral("Undo keeps tables of up to %1 rows and %1 columns: this change could "
                                               "not be undone.\nGo on?")
                                    .arg(TmainData::MaxUndoCells);
    }

    // The command's window with the size typed and its run started; null
    // when the command made no window (a refused input query).
    QPointer<Tform> startRun(LoadedTable &table, const QString &size)
    {
        const SizeCase &c = GetParam();
        TmainForm &main = windows->main();
        table.restore(main);
        const MenuCommand *command = find(c.command);
        if (!command)
            return nullptr;
        answers_.typed = c.field ? QString() : size;
        const std::vector<Tform *> open = Tform::screenForms();
        command->launch(main);
        QPointer<Tform> window;
        for (Tform *form : Tform::screenForms())
            if (std::find(open.begin(), open.end(), form) == open.end()) {
                window = form;
                break;
            }
        if (!window)
            return window;
        QString error;
        // A run the command started ends before the size is typed or the
        // options start the run tried.
        if (c.field || !c.options.empty())
            settle(HangLimit(StopLimitMs));
        if (c.field) {
            EXPECT_TRUE(drive::setControl(window, QString::fromUtf8(c.field), size, error))
                << error.toStdString();
        }
        for (const auto &[name, value] : c.options)
            EXPECT_TRUE(drive::setControl(window, QString::fromUtf8(name), QString::fromUtf8(value), error))
                << error.toStdString();
        if (c.start) {
            EXPECT_TRUE(drive::clickControl(window, QString::fromUtf8(c.start), error)) << error.toStdString();
        }
        return window;
    }

    void closeAll()
    {
        for (const QPointer<QWidget> &w : menuwalk::closeWindows(&windows->main()))
            delete w.data();
        settle(HangLimit(StopLimitMs));
    }

    RaceSetting<SizedAnswers> setting_;
    SizedAnswers &answers_ = setting_.answers;
};

TEST_P(SizeCloseRace, TheLargestSizeStopsWhenItsWindowCloses)
{
    const SizeCase &c = GetParam();
    static const std::map<QString, Table> all = [] {
        std::map<QString, Table> t = tables();
        setrandomseed(-11);
        t["NetworkLargest"] = {numeric(largestnetwork(), 2, [](int, int) { return number(randomuniform() * 100); })};
        t["Normal4000x4"] = {numeric(4000, 4, [](int, int) { return number(randomnormal()); })};
        t["Points20000x2"] = {numeric(20000, 2, [](int, int) { return number(randomuniform() * 100); })};
        t["Series6000"] = {numeric(6000, 2, [](int r, int c) {
            return c == 0 ? number(r + randomuniform() / 2) : number(std::sin(r / 30.0) + randomnormal());
        })};
        return t;
    }();
    LoadedTable table(all.at(QString::fromUtf8(c.table)).text, all.at(QString::fromUtf8(c.table)).dataOnly);
    platform::setavailablememory(c.machine);
    // The memory a run may take after its window closed: the rounds in hand
    // finish, nothing more is filled (a store takes up to twice this).
    const double residentbound = c.machine / 4;
    QString largest = QString::fromUtf8(c.largest), above = QString::fromUtf8(c.above);
    if (c.insertion) {
        table.restore(windows->main());
        const int most = largestinsertion(windows->main(), QByteArray(c.command).contains("rows"));
        largest = QString::number(most);
        above = QString::number(most + 1);
    }
    if (!above.isEmpty()) {
        answers_.messages.clear();
        answers_.errors = 0;
        startRun(table, above);
        // Refused before its run, or at its start by the run (which does the
        // analysis before a bootstrap whose size it knows only then).
        settle(HangLimit(StopLimitMs));
        EXPECT_GT(answers_.errors, 0) << above.toStdString() << " was taken: " << answers_.messages.join('|').toStdString();
        closeAll();
    }
    const bool peaks = resetresidentpeak() && residentpeak() > 0;
    for (const int moment : {0, 300}) {
        SCOPED_TRACE(moment);
        answers_.messages.clear();
        QPointer<Tform> window = startRun(table, largest);
        ASSERT_FALSE(window.isNull()) << "no window: " << answers_.messages.join('|').toStdString();
        // A network is closed as it starts to draw, and while it paints.
        if (c.drawing)
            ASSERT_TRUE(untilnetworkdraws(window, moment > 0)) << "no drawing: " << answers_.messages.join('|').toStdString();
        ASSERT_GT(platform::BackgroundTask::running(), 0)
            << "no run of the largest size: " << answers_.messages.join('|').toStdString();
        // The close is asked for at the moment, whatever the main thread is
        // doing then.
        ProcessorTimeAt asked(moment);
        runEvents(moment);
        resetresidentpeak();
        const double atclose = residentpeak();
        const qsizetype told = answers_.messages.size();
        // The moment's reading, or this one where its thread, held up on a
        // loaded machine, read later.
        const ProcessorTimes closing = ProcessorTimes::now();
        // Deleted with its close: a run that reached it would read freed memory.
        window->close();
        delete window.data();
        ASSERT_TRUE(waitWithoutEvents()) << "still computing " << HangLimit(StopLimitMs).text()
                                         << " after its window closed";
        const ProcessorTimes at = asked.value();
        const ProcessorTimes taken = ProcessorTimes::now() - (at.all < closing.all ? at : closing);
        expectstopped(taken, "from the close to the end of its work");
        std::printf("  closed at %d ms: stopped within %.0f ms of its own processor time, %.0f ms with the system's\n",
                    moment, taken.own, taken.all);
        if (peaks) {
            EXPECT_LT(residentpeak() - atclose, residentbound) << "taken after the close";
        }
        settle(HangLimit(StopLimitMs));
        EXPECT_EQ(answers_.messages.size(), told) << "after the close: " << answers_.messages.join('|').toStdString();
        closeAll();
    }
}

INSTANTIATE_TEST_SUITE_P(SizingFields, SizeCloseRace, testing::ValuesIn(sizecases()), caseName<SizeCase>);

} // namespace closerace_test
