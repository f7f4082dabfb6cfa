// A count typed into a window that sizes a store (bootstrap replicates,
// simulations, permutations, bins, grid nodes, cooling steps) is refused,
// with its message, before the store is allocated: the machine is taken to
// have a gigabyte available, and each window is given 2,000,000,000 as a user types
// it (or the largest count it takes, when that is less). A window that
// checks its count before its run starts none.
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "drivesupport.h"
#include "menuwalk.h"
#include "platform/backgroundtask.h"
#include "platform/entries.h"
#include "platform/forms.h"
#include "table/maindata.h"

#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>

namespace typedcounts_test {

namespace {

using platform::BackgroundTask;

struct TypedCount {
    const char *menu;
    int columns;                                             // of the table below
    std::vector<std::pair<const char *, const char *>> set; // controls set in order, the count among them
    const char *press;                                       // the button that computes, or none
    const char *message;
    // The window runs all the same: its analysis before a bootstrap whose
    // size it knows only there, or its bins as they were.
    bool runs = false;
};

const char *const Huge = "2000000000";

const std::vector<TypedCount> &typedcounts()
{
    static const std::vector<TypedCount> cases = {
        {"Multivariate > Ordination > Principal components (PCA)", 6, {{"bootEdit", Huge}}, "recomputeButton",
         "Not enough memory for the bootstrap", true},
        {"Geometry > Landmarks (2D) > PCA (relative warps)", 6, {{"bootEdit", Huge}}, "recomputeButton",
         "Not enough memory for the bootstrap", true},
        {"Univariate > Summary statistics", 1, {{"bootnEdit", Huge}, {"bootCheck", "1"}}, nullptr,
         "Not enough memory for 2000000000 bootstrap replicates"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", 2, {{"bootEdit", Huge}},
         "computeButton", "Not enough memory for 2000000000 bootstrap replicates"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", 2, {{"CV_bootEdit", Huge}},
         "cvar_computeButton", "Not enough memory for 2000000000 bootstrap replicates"},
        // At most 100,000,000 replicates, which take 8.8 GB.
        {"Diversity > Diversity indices", 4, {{"bootCombo", "1"}, {"bootEdit", Huge}}, "computeButton",
         "Illegal value for bootstrap N"},
        {"Diversity > Diversity indices", 4, {{"bootCombo", "1"}, {"bootEdit", "100000000"}}, "computeButton",
         "Not enough memory for 100000000 bootstrap replicates", true},
        {"Model > Change-point", 1, {{"NsimEdit", Huge}}, "computeButton", "Not enough memory for 2000000000 simulations"},
        // At most 99,999 permutations.
        {"Multivariate > Ordination > Canonical correspondence (CCA)", 6, {{"permEdit", Huge}}, "permButton",
         "Illegal permutation N value"},
        {"Geometry > Points with z values (2D+z) > Gridding", 3, {{"rowEdit", Huge}}, "computeButton",
         "Not enough memory for a grid of 2000000000 x 100 nodes"},
        {"Geometry > Point pattern analysis (2D) > Correlation length analysis", 2, {{"binsEdit", Huge}},
         "computeButton", "Not enough memory for 2000000000 bins", true},
        {"Stratigraphy > Constrained optimization", 6, {{"coolstepsEdit", Huge}}, "goButton",
         "Not enough memory for 2000000000 cooling steps"},
        // The classes are at most as many as the pairs of points.
        {"Geometry > Points with z values (2D+z) > Spatial autocorrelation", 3, {{"TMSFMXEdit1", Huge}}, nullptr,
         "At most 435 bins for 30 points"},
    };
    return cases;
}

// 30 rows of whole numbers above 0, all different down a column; each odd
// column (from 1) at or below the one after it, as first and last levels.
void filltable(TmainForm &main, int columns)
{
    constexpr int A = TmainData::FirstDataCol, R1 = TmainData::FirstDataRow;
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 6; ++c)
            main.MainGrid.setCell(A + c, R1 + r, QString::number(1 + 2 * r + (r * (c + 3)) % 7 + (c % 2 ? 7 : 0)));
    main.MainGrid.selectRange({A, R1, A + columns - 1, R1 + 29});
}

bool settle() { return drive::waitForBackgroundTasks(60000); }

// The largest resident memory of the process (VmHWM) in bytes, 0 where the
// system does not tell.
double residentpeak()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    return 0;
}

// Lets the peak start again from the memory resident now; false where the
// system does not allow it.
bool resetresidentpeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// A window, a count whose store takes 800 MB or more, and the button that
// starts the run.
struct AcceptedCount {
    const char *menu;
    int columns;
    std::vector<std::pair<const char *, const char *>> set;
    const char *press;
};

const std::vector<AcceptedCount> &acceptedcounts()
{
    static const std::vector<AcceptedCount> cases = {
        // 6 x 7 percentages and coefficients, 5 % of the replicates each: 840 MB
        {"Multivariate > Ordination > Principal components (PCA)", 6, {{"bootEdit", "50000000"}}, "recomputeButton"},
        // at least two percentages, 5 % of the replicates each: 800 MB
        {"Geometry > Landmarks (2D) > PCA (relative warps)", 6, {{"bootEdit", "1000000000"}}, "recomputeButton"},
        {"Univariate > Summary statistics", 1, {{"bootnEdit", "10000000"}, {"bootCheck", "1"}}, nullptr},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", 2,
         {{"bootEdit", "100000000"}}, "computeButton"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", 2,
         {{"CV_bootEdit", "100000000"}}, "cvar_computeButton"},
        {"Diversity > Diversity indices", 4, {{"bootCombo", "1"}, {"bootEdit", "10000000"}}, "computeButton"},
        {"Model > Change-point", 1, {{"NsimEdit", "1000000000"}}, "computeButton"},
        {"Geometry > Point pattern analysis (2D) > Correlation length analysis", 2, {{"binsEdit", "100000"}},
         "computeButton"},
        {"Stratigraphy > Constrained optimization", 6, {{"coolstepsEdit", "50000000"}}, "goButton"},
    };
    return cases;
}

// Opens the window of `menu` on a table of `columns` numbers, forgets what
// the opening said, types the count's controls and presses its button
// (none: typing starts the run): the window, or null after a failure has
// been added.
Tform *typecount(TmainForm &main, menuwalk::DefaultAnswers &answers, const char *menu, int columns,
                 const std::vector<std::pair<const char *, const char *>> &set, const char *press)
{
    filltable(main, columns);
    QAction *command = main.menuAction(QString::fromUtf8(menu));
    if (!command) {
        ADD_FAILURE() << "no command " << menu;
        return nullptr;
    }
    command->trigger();
    Tform *form = settle() ? Tform::front() : nullptr;
    answers.messages.clear();
    QString error;
    if (form && !drive::setControls(form, set, press, error))
        form = nullptr;
    if (!form)
        ADD_FAILURE() << "the window did not open or take its count: " << error.toStdString();
    return form;
}

} // namespace

TEST(TypedCounts, AStoreTheMachineCannotHoldIsRefusedBeforeItIsMade)
{
    menuwalk::DefaultAnswers answers;
    answers.emptyAnswer = QStringLiteral("2"); // the explanatory variables a constrained ordination asks for
    platform::Modal *previous = platform::setUi(&answers);
    const double machine = platform::setavailablememory(1 << 30);
    {
        VurnWindows windows;
        TmainForm &main = windows.main();
        main.show();
        for (const TypedCount &c : typedcounts()) {
            SCOPED_TRACE(c.menu);
            ASSERT_NE(typecount(main, answers, c.menu, c.columns, c.set, c.press), nullptr);
            if (!c.runs) {
                EXPECT_EQ(BackgroundTask::running(), 0) << "a run started";
            }
            ASSERT_TRUE(settle());
            EXPECT_TRUE(answers.messages.contains(QString::fromUtf8(c.message)))
                << answers.messages.join('|').toStdString();
            for (const QPointer<QWidget> &w : menuwalk::closeWindows(&main))
                delete w.data();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    platform::setavailablememory(machine);
    platform::setUi(previous);
}

// A count the memory available accepts (64 GB are pretended) sizes a store
// that the run writes as its loop goes, asking the stop flag between
// replicates or pieces: the window closes as soon as its run has started,
// while the store fills, and the run ends without its result having taken
// more than a fraction of the store (cleared before the first poll of the
// flag, the store took all of its 800 MB or more, and went on filling after
// the close).
TEST(TypedCounts, AnAcceptedStoreStopsFillingWhenItsWindowCloses)
{
    if (!resetresidentpeak() || residentpeak() <= 0)
        GTEST_SKIP() << "the system tells no resident memory peak";
    menuwalk::DefaultAnswers answers;
    answers.emptyAnswer = QStringLiteral("2");
    platform::Modal *previous = platform::setUi(&answers);
    const double available = platform::setavailablememory(64.0 * (1 << 30));
    {
        VurnWindows windows;
        TmainForm &main = windows.main();
        main.show();
        for (const AcceptedCount &c : acceptedcounts()) {
            SCOPED_TRACE(c.menu);
            ASSERT_TRUE(resetresidentpeak());
            const double before = residentpeak();
            ASSERT_NE(typecount(main, answers, c.menu, c.columns, c.set, c.press), nullptr);
            EXPECT_EQ(BackgroundTask::running(), 1) << "no run started: " << answers.messages.join('|').toStdString();
            for (const QPointer<QWidget> &w : menuwalk::closeWindows(&main))
                delete w.data();
            ASSERT_TRUE(settle()) << "the run went on after its window closed";
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_LT(residentpeak() - before, 300e6) << "of a store of 800 MB or more";
            EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
        }
    }
    platform::setavailablememory(available);
    platform::setUi(previous);
}

} // namespace typedcounts_test
