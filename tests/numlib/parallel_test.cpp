// The pieces of parallelpieces: each runs once, a failure comes back to the
// caller, and calls from inside a piece finish.
#include "numlib/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace parallel_test {

constexpr double Large = 1e9; // a cost that asks for every core

TEST(ParallelPieces, EveryPieceOnceAndTheFirstFailureRethrown)
{
    for (int round = 0; round < 20; ++round) {
        std::vector<std::atomic<int>> runs(500);
        parallelpieces(500, Large, [&](int piece) { ++runs[size_t(piece)]; });
        for (size_t p = 0; p < runs.size(); ++p)
            ASSERT_EQ(runs[p], 1) << "round " << round << " piece " << p;
    }
    std::atomic<int> ran{0};
    EXPECT_THROW(parallelpieces(200, Large,
                                [&](int piece) {
                                    ++ran;
                                    if (piece == 17)
                                        throw std::runtime_error("piece 17");
                                }),
                 std::runtime_error);
    EXPECT_LE(ran, 200);
    // The helpers are still there for the next call.
    std::atomic<int> after{0};
    parallelpieces(64, Large, [&](int) { ++after; });
    EXPECT_EQ(after, 64);
}

TEST(ParallelPieces, CallsFromInsidePiecesFinish)
{
    std::vector<std::atomic<long>> sums(40);
    parallelpieces(40, Large, [&](int outer) {
        parallelpieces(100, Large, [&](int inner) { sums[size_t(outer)] += inner; });
    });
    for (const auto &s : sums)
        EXPECT_EQ(s, 4950);
}

} // namespace parallel_test
