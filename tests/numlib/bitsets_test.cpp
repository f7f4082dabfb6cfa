// Sets of 4096 elements.
#include "numlib/bitsets.h"

#include <cstring>
#include <vector>
#include <gtest/gtest.h>

namespace bitsets_test {

TEST(BitSets, IncludeTestAndClear)
{
    setofbyte16 s;
    // Every element goes in first, so the loop after the clear would catch a part that clearset16
    // left untouched.
    for (int x = 0; x < 4096; ++x)
        includeset16(s, x);
    clearset16(s);
    for (int x = 0; x < 4096; ++x)
        ASSERT_FALSE(inset16(x, s)) << x;

    // Both ends of the range, and the two neighbours 255 and 256 on either side of the first
    // 256-bit boundary.
    for (int x : {0, 255, 256, 4095})
        includeset16(s, x);
    int count = 0;
    for (int x = 0; x < 4096; ++x)
        count += inset16(x, s);
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(inset16(256, s));
    EXPECT_FALSE(inset16(257, s));

    // A plain value of 512 bytes, bit x mod 256 of set x div 256, least
    // significant bit first.
    static_assert(sizeof(setofbyte16) == 512);
    unsigned char bytes[512];
    std::memcpy(bytes, &s, sizeof bytes);
    EXPECT_EQ(bytes[0], 0x01);
    // Element 255 is bit 7 of byte 31 (255 = 31 * 8 + 7), hence 0x80; 256 starts byte 32 at bit 0.
    EXPECT_EQ(bytes[31], 0x80);
    EXPECT_EQ(bytes[32], 0x01);
    EXPECT_EQ(bytes[511], 0x80);
    const setofbyte16 copy = s;
    EXPECT_EQ(copy, s);
}

TEST(BitSets, ElementsOutsideTheRange)
{
    setofbyte16 s;
    clearset16(s);
    // The nearest values outside 0..4095 must be ignored, not wrapped round to 4095 or 0.
    includeset16(s, -1);
    includeset16(s, 4096);
    EXPECT_EQ(s, setofbyte16{});
    EXPECT_FALSE(inset16(-255, s));
    EXPECT_FALSE(inset16(5000, s));
}

TEST(BitSets, WordWiseAlgebraAcrossParts)
{
    // Elements in different 256-bit parts and 64-bit words.
    setofbyte16 a, b;
    for (int x : {1, 63, 64, 300, 4095})
        includeset16(a, x);
    for (int x : {63, 300, 1000})
        includeset16(b, x);
    // Reads a set back through inset16 in ascending order, so the expected vectors must be sorted.
    auto elements = [](const setofbyte16 &s) {
        std::vector<int> v;
        for (int x = 0; x < 4096; ++x)
            if (inset16(x, s))
                v.push_back(x);
        return v;
    };
    setofbyte16 r;
    unionset16(r, a, b);
    EXPECT_EQ(elements(r), (std::vector<int>{1, 63, 64, 300, 1000, 4095}));
    // r still holds the union: each operation has to overwrite its result, not add to it.
    intersectset16(r, a, b);
    EXPECT_EQ(elements(r), (std::vector<int>{63, 300}));
    differenceset16(r, a, b);
    EXPECT_EQ(elements(r), (std::vector<int>{1, 64, 4095}));
    EXPECT_EQ(countset16(a), 5);

    // r is now a minus b, {1, 64, 4095}, a proper subset of a.
    EXPECT_TRUE(subsetset16(r, a));
    EXPECT_FALSE(subsetset16(a, r));
    EXPECT_TRUE(subsetset16(a, a));
    EXPECT_TRUE(subsetset16(setofbyte16{}, b));
    EXPECT_TRUE(emptyset16(setofbyte16{}));
    EXPECT_FALSE(emptyset16(b));
    EXPECT_TRUE(equalset16(a, a));
    EXPECT_FALSE(equalset16(a, b));

    differenceset16(a, a, a); // result aliased with both operands
    EXPECT_TRUE(emptyset16(a));
}

} // namespace bitsets_test
