// The change-point sampler with seeded generators on series whose answer is
// plain: one clear step, a constant column, gaps filled before sampling; and
// the window's table of the averaged model.
#include "../analysis/dialogfixture.h"
#include "numlib/random.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "timeseries/changepoint.h"
#include "timeseries/changepointUnit.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace changepoint_test {

using namespace changepoint;

// Column j of the block: 0 up to row 30, 5 after, with a small ripple.
std::vector<TarrayD> stepblock(int rows, int columns)
{
    std::vector<TarrayD> block(columns + 1, TarrayD(rows + 1, 0.0));
    for (int j = 1; j <= columns; ++j)
        for (int r = 1; r <= rows; ++r)
            block[j][r] = (r > 30 ? 5.0 : 0.0) + 0.3 * std::sin(1.7 * r + j);
    return block;
}

Result sample(const std::vector<TarrayD> &block, int rows, int nsims, int chpmax)
{
    RuntimeRandom uniform;
    uniform.seed(20261213);
    setrandomseed(-2);
    resetgausscache(0);
    Sampler sampler(block, rows, uniform, randomnormal);
    return sampler.run(nsims, chpmax);
}

TEST(ChangePoint, OneClearStep)
{
    const Result r = sample(stepblock(60, 1), 60, 50000, 10);
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.nupdated, 30000);
    EXPECT_EQ(r.nhistory, 5000);
    EXPECT_EQ(r.history.size(), 5001u);
    const int peak = int(std::max_element(r.histogram.begin() + 1, r.histogram.end()) - r.histogram.begin());
    EXPECT_EQ(peak, 30) << "the step starts a segment at row 31";
    EXPECT_GT(r.histogram[30], r.nupdated / 2);
    EXPECT_GT(r.avchp, 0.9);
    EXPECT_LT(r.avchp, 2.0);
    EXPECT_NEAR(r.model(1, 10), 0, 0.3);
    EXPECT_NEAR(r.model(1, 50), 5, 0.3);
}

TEST(ChangePoint, ConstantColumnIsOnlyCentred)
{
    std::vector<TarrayD> block = stepblock(60, 2);
    std::fill(block[2].begin() + 1, block[2].end(), 7.0);
    const Result r = sample(block, 60, 50000, 10);
    EXPECT_EQ(r.colstd[2], 0);
    for (int row = 1; row <= 60; ++row)
        ASSERT_EQ(r.model(2, row), 7) << row;
}

TEST(ChangePoint, NoAcceptedProposalLeavesASegmentOfOneRow)
{
    // Pure ripple with births up to rows - 1: many small segments are tried.
    std::vector<TarrayD> block(2, TarrayD(41, 0.0));
    for (int r = 1; r <= 40; ++r)
        block[1][r] = std::sin(2.3 * r) + (r % 3);
    const Result r = sample(block, 40, 50000, 0);
    ASSERT_TRUE(r.complete);
    for (size_t k = 1; k < r.partition.size(); ++k)
        ASSERT_GT(r.partition[k] - r.partition[k - 1], 1) << k;
    EXPECT_EQ(r.partition.back(), 40);
}

TEST(ChangePoint, GapsAreInterpolatedAndEmptyColumnsRefused)
{
    const double M = missingcode;
    std::vector<TarrayD> block{{}, {0, M, 1, M, M, 4, M}, {0, 2, 2, 2, 2, 2, 2}};
    QString message;
    ASSERT_TRUE(interimpute(block, {"A", "B"}, message));
    EXPECT_EQ(block[1], (TarrayD{0, 1, 1, 2, 3, 4, 4}));
    std::vector<TarrayD> empty{{}, {0, 1, 2}, {0, M, M}};
    EXPECT_FALSE(interimpute(empty, {"A", "B"}, message));
    EXPECT_EQ(message, QStringLiteral("No valid data in column B"));
}

TEST(ChangePoint, StopEndsTheRunIncomplete)
{
    RuntimeRandom uniform;
    Sampler sampler(stepblock(60, 1), 60, uniform, randomnormal);
    std::vector<int> seen;
    const Result r = sampler.run(
        50000, 10, [&](int percent) { seen.push_back(percent); }, [&] { return seen.size() == 3; });
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 4}));
}

// 2e9 simulations keep a history of 1.6 GB. Stopped at the third poll of
// its flag, the run has written only the states it reached: the history is
// not made whole (and cleared) before the loop first asks the flag.
TEST(ChangePoint, AStopEndsTheRunBeforeItsHistoryIsWhole)
{
    RuntimeRandom uniform;
    Sampler sampler(stepblock(60, 1), 60, uniform, randomnormal);
    int asked = 0;
    const Result r = sampler.run(2000000000, 10, {}, [&] { return ++asked == 3; });
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.nhistory, 200); // a state every 10 of the 2000 iterations before the third poll
    EXPECT_EQ(r.history.size(), size_t(201));
}

using ChangepointDialog = DialogOnTable<TchangepointForm>;

// A series far from zero with a step of 1: the table's rows before and after
// it read differently (with 5 digits every row read "1E6").
TEST_F(ChangepointDialog, TableShowsAStepFarFromZero)
{
    numfmt::SeparatorGuard point('.');
    for (int r = 1; r <= 40; ++r)
        tabletest::put(data, 1, r, QByteArray::number(1e6 + (r > 20 ? 1 : 0) + 0.01 * std::sin(r), 'f', 4).constData());
    run(1, 1, 1, 40);
    form->compute();
    ASSERT_TRUE(wait());
    const platform::ResultGrid &grid = *form->TMSFMXGrid1;
    ASSERT_EQ(grid.rowCount(), 41);
    EXPECT_NE(grid.cell(1, 5), grid.cell(1, 35)) << grid.cell(1, 5).toStdString();
    double before = 0, after = 0;
    ASSERT_TRUE(numfmt::parse(grid.cell(1, 5), before, '.'));
    ASSERT_TRUE(numfmt::parse(grid.cell(1, 35), after, '.'));
    EXPECT_NEAR(after - before, 1, 0.1);
}

} // namespace changepoint_test
