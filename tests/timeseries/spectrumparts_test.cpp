// The log2 picture of a power matrix (scalograms, WWZ, spectrograms): by
// hand, the same in any unit of the powers.
#include "../numlib/numlibtesthelpers.h"
#include "timeseries/spectrumparts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace spectrumparts_test {

// Powers 0 .. 4 (largest 4, log2 2): 13 octaves down the floor is -11, where
// the zeros and everything below it are drawn. In units of 1e-9 and 1e9 of
// the data (powers by 1e-18, 1e18) the picture only shifts by log2 of the
// unit squared; a zero had been drawn at log2(1e-20), above the floor for
// the small unit.
TEST(SpectrumParts, Log2PictureIsTheSameInAnyUnit)
{
    const TarrayDD expected = numtest::mat({{-11, 0, 2}, {-1, -11, -11}});
    for (const double unit : {1.0, 1e-9, 1e9}) {
        SCOPED_TRACE(unit);
        const double u2 = unit * unit;
        TarrayDD m = numtest::mat({{0, u2, 4 * u2}, {0.5 * u2, 0, 1e-6 * u2}});
        log2belowlargest(m, 13);
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c)
                EXPECT_NEAR(m[r][c] - std::log2(u2), expected[r][c], 1e-12) << r << " " << c;
    }
    // No power anywhere: the floor everywhere, below a top of 1.
    TarrayDD zero = numtest::mat({{0, 0}, {0, 0}});
    log2belowlargest(zero, 8);
    EXPECT_EQ(zero, numtest::mat({{-8, -8}, {-8, -8}}));
}

} // namespace spectrumparts_test
