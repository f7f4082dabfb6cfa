#include "platform/plainarray.h"

#include <gtest/gtest.h>
#include <numeric>
#include <span>

namespace {

using platform::PlainArray;

// Grown one value at a time from the heap into memory mapped for it (past
// 1.5 MB), the values held are kept on every move; the copy is its own.
TEST(PlainArray, GrowsCopiesAndMovesKeepingItsValues)
{
    PlainArray<double> a{0.5};
    for (int i = 1; i < 400000; ++i)
        a.push_back(i);
    ASSERT_EQ(a.size(), 400000u);
    double sum = std::accumulate(a.begin(), a.end(), 0.0);
    EXPECT_EQ(sum, 0.5 + 399999.0 * 400000 / 2);

    PlainArray<double> copy = a;
    copy[7] = -1;
    EXPECT_EQ(a[7], 7);
    EXPECT_FALSE(copy == a);
    copy[7] = 7;
    EXPECT_TRUE(copy == a);

    PlainArray<double> moved = std::move(copy);
    EXPECT_TRUE(moved == a);
    EXPECT_TRUE(copy.empty());

    // Shrunk, then grown again: the new values are the fill.
    moved.resize(3);
    moved.resize(5, 9);
    const double expected[] = {0.5, 1, 2, 9, 9};
    EXPECT_TRUE(std::ranges::equal(std::span<const double>(moved), expected));
}

TEST(PlainArray, UnwrittenHoldsItsSizeAndTakesWrites)
{
    auto a = PlainArray<int>::unwritten(1 << 20);
    ASSERT_EQ(a.size(), size_t(1) << 20);
    a[0] = 3;
    a[a.size() - 1] = 4;
    EXPECT_EQ(a[0] + a.back(), 7);
    PlainArray<int> b;
    b = a;
    EXPECT_EQ(b.back(), 4);
}

} // namespace
