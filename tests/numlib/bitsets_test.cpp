// Sets of 4096 elements.
#include "numlib/bitsets.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(BitSets, IncludeTestAndClear)
{
    setofbyte16 s;
    for (int x = 0; x < 4096; ++x)
        includeset16(s, x);
    clearset16(s);
    for (int x = 0; x < 4096; ++x)
        ASSERT_FALSE(inset16(x, s)) << x;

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
    includeset16(s, -1);
    includeset16(s, 4096);
    EXPECT_EQ(s, setofbyte16{});
    EXPECT_FALSE(inset16(-255, s));
    EXPECT_FALSE(inset16(5000, s));
}
