// Closing a window while its computation runs, driven end to end by
// vurn-drive: each run is sized to take seconds, the window is closed half
// a second after the start, and the close must return at once, the
// computation end, and no message or result appear. The sanitizer build also checks that nothing the stopped run does
// touches the closed window.
#include "closebusy.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace closebusy_test {

using namespace closebusy;

// The permutation p of 3,000 values: 99,999 shuffles.
TEST(CloseBusyWindow, OneWayAnovaPermutation)
{
    QTemporaryDir dir;
    QStringList values, groups;
    for (const QStringList &row : randomrows(3000, 1)) {
        values << row[0];
        groups << (values.size() % 2 ? "a" : "b");
    }
    const QString table = writeGroupedTable(dir.path(), values, groups);
    expectpromptclose({"--open", table, "--select", "1", "1", "2", "3000", "--menu",
                       "Univariate > ANOVA etc. (several samples) > Several-sample tests (ANOVA, Kruskal-Wallis)"});
}

// Permutation p of linear r for 45 pairs of 300 rows.
TEST(CloseBusyWindow, CorrelationTablePermutation)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), names("c", 10), randomrows(300, 11));
    expectpromptclose({"--open", table, "--select", "1", "1", "10", "300", "--menu", "Univariate > Correlation",
                       "--set", "permutRadio=1"});
}

// A bootstrap of 2,000,000 replicates of 500 values.
TEST(CloseBusyWindow, SummaryStatisticsBootstrap)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), {"x"}, randomrows(500, 2));
    expectpromptclose({"--open", table, "--select", "1", "1", "1", "500", "--menu", "Univariate > Summary statistics",
                       "--set", "bootnEdit=2000000", "--set", "bootCheck=1"});
}

// The t test's permutation p of two samples of 300 values, 2,000,000,000
// shuffles typed into its tab.
TEST(CloseBusyWindow, TwoSampleTestsPermutation)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), {"a", "b"}, randomrows(300, 3));
    expectpromptclose({"--open", table, "--select", "1", "1", "2", "300", "--menu",
                       "Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "--set",
                       "permEdit=2000000000", "--click", "computeButton"});
}

// Taxonomic distinctness of 20 samples of about 10,000 individuals: 1,000
// replicates each, computed after the window is shown.
TEST(CloseBusyWindow, TaxonomicDistinctness)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), names("s", 20), randomrows(200, 21));
    expectpromptclose({"--open", table, "--select", "1", "1", "21", "200", "--menu", "Diversity > Taxonomic distinctness"});
}

// An exhaustive search of 12 taxa: 654,729,075 trees.
TEST(CloseBusyWindow, ParsimonyExhaustiveSearch)
{
    QTemporaryDir dir;
    QList<QStringList> rows;
    for (int r = 1; r <= 12; ++r) {
        QStringList row;
        for (int c = 1; c <= 10; ++c)
            row << QString::number((r * c * 7 + r + c) % 3);
        rows << row;
    }
    const QString table = writeColumnsTable(dir.path(), names("c", 10), rows);
    expectpromptclose({"--open", table, "--select", "1", "1", "10", "12", "--menu",
                       "Multivariate > Clustering > Parsimony (cladistic)", "--set", "exhaustiveRadio=1", "--click",
                       "computeButton"});
}

// File > Exit while the constrained optimization runs a step of as many
// trials as its entry takes (hours of them): the quit waits for every work,
// and this one looks at the flag at every trial, so the program quits.
TEST(CloseBusyWindow, QuitDuringAStepOfBillionsOfTrials)
{
    QTemporaryDir dir;
    // Two sections of two overlapping taxa, each FAD beside its LAD.
    const QString table =
        writeColumnsTable(dir.path(), {"t1", "t1 LAD", "t2", "t2 LAD"}, {{"1", "3", "2", "5"}, {"2", "6", "4", "8"}});
    const DriveRun run = runDriver({"--timeout", "60", "--open", table, "--select", "1", "1", "4", "2", "--menu",
                                    "Stratigraphy > Constrained optimization", "--set", "coolstepsEdit=2", "--set",
                                    "trialsEdit=2147483647", "--no-wait", "--click", "goButton", "--no-wait",
                                    "--pause", "300", "--quit"});
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("vurn-drive: the program quit\n")) << run.out.toStdString();
}

// Windows whose inner loops poll the cancel flag, each with a run whose
// single step (a tree, an eigenanalysis, a column's simulations, the
// outlines' matching, an ordering, a matrix of distances) takes seconds.
struct LargeRun {
    const char *name;
    const char *menu;
    int rows, columns;
    QStringList after; // the steps that start the run, when the menu command does not
    int workms = 500;  // the work's processor time before the close
};

class CloseBusyLarge : public testing::TestWithParam<LargeRun> {};

TEST_P(CloseBusyLarge, StopsAtOnce)
{
    const LargeRun &r = GetParam();
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), names("c", r.columns), randomrows(r.rows, r.columns + 1));
    expectpromptclose(QStringList{"--open", table, "--select", "1", "1", QString::number(r.columns),
                                  QString::number(r.rows), "--menu", r.menu} +
                          r.after,
                      r.workms);
}

const LargeRun largeRuns[] = {
    // The joins of 1,500 rows.
    {"NeighbourJoining", "Multivariate > Clustering > Neighbour joining", 1500, 5, {}},
    // The spectral start of 1,000 rows (an eigenanalysis of 1,000 x 1,000), then the descent;
    // closed while the rounding the distances carry is measured (some 400 ms of the
    // sanitized build, its looks every 7 ms), well before the eigenanalysis, whose
    // rotations come in batches of 30 ms.
    {"Umap", "Multivariate > Ordination > Nonlinear (UMAP)", 1000, 5,
     {"--set", "umapRadio=1", "--click", "recomputeButton"}, 250},
    // One column of 5,000 values, 9,999 simulated samples for each of three tests.
    {"NormalityTests", "Univariate > Normality tests", 5000, 1, {}},
    // 1,000 outlines of 25 points matched to each other.
    {"HangleCoefficients", "Geometry > Hangle Fourier (2D outlines) > Hangle coefficients", 1000, 50, {}},
    // 1,000 rows ordered, then 30 random tables.
    {"Seriation", "Multivariate > Ordination > Seriation", 1000, 50, {}},
    // Raup-Crick between 400 rows, every cell a presence: 79,800 pairs of
    // 1,000 trials, chosen after Euclidean has been shown.
    {"SimilarityRaupCrick", "Multivariate > Similarity and distance indices", 400, 40,
     {"--set", "corrCombo=Raup-Crick"}},
};

const auto largeRunName = [](const testing::TestParamInfo<LargeRun> &info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(CloseBusyWindow, CloseBusyLarge, testing::ValuesIn(largeRuns), largeRunName);

} // namespace closebusy_test
