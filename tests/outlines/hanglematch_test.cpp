// Starting-point matching across outlines and the outline rebuilt from its
// coefficients.
#include "hangletest.h"
#include "outlines/hanglematch.h"
#include "outlines/hangleshape.h"

#include <gtest/gtest.h>

namespace hanglematch_test {

using namespace hangletest;

Hanglecoeffs coeffsof(const std::vector<double> &row)
{
    return hanglecompute(rowsof({row}), Hanglestart::None, 0).coeffs[0];
}

// A shape with every harmonic: shifting its start by s changes harmonic n by
// exp(i n s) exactly.
Hanglecoeffs sample()
{
    Hanglecoeffs c;
    for (int p = 0; p < hangleharmonics; ++p)
        c[p] = Hanglecomplex(0.3, -0.2 + 0.01 * p) / double((p + 1) * (p + 1));
    return c;
}

Hanglecoeffs shifted(Hanglecoeffs c, double s)
{
    shiftstart(c, s);
    return c;
}

TEST(HangleMatch, OneOutlineIsUnchanged)
{
    const std::vector<Hanglecoeffs> one = {sample()};
    Hanglelog log;
    for (auto match : {&matchincremental, &matchtree}) {
        std::vector<Hanglecoeffs> c = one;
        match(c, log, {});
        EXPECT_EQ(c, one);
    }
}

TEST(HangleMatch, CopiesStartedElsewhereAreCloseAtTheirBestShift)
{
    const std::vector<double> a = ovalrow(400, 2, 1, 0.3), b = ovalrow(400, 2, 1, 0.3, 37.25);
    const Shiftdistance d = bestshift(coeffsof(a), coeffsof(b));
    EXPECT_LT(d.distance, 1e-4);
    EXPECT_LT(d.shift, 0) << "b starts later: its start moves back";
    EXPECT_FALSE(d.capped);
}

TEST(HangleMatch, BestShiftAbovePiIsReportedLessTwoPi)
{
    for (double s : {0.4, 2.5, 4.0, 5.9}) {
        const Shiftdistance d = bestshift(sample(), shifted(sample(), -s));
        EXPECT_LT(d.distance, 1e-9);
        EXPECT_NEAR(d.shift, s > std::numbers::pi ? s - twopi : s, 1e-9) << s;
    }
}

TEST(HangleMatch, TreeShiftsTwoOutlinesHalfWayEach)
{
    const Hanglecoeffs a = sample(), b = shifted(sample(), 1.1);
    Hanglelog log;
    const double s = bestshift(a, b).shift;
    std::vector<Hanglecoeffs> c = {a, b};
    matchtree(c, log, {});
    const Hanglecoeffs wanta = shifted(a, -s / 2), wantb = shifted(b, s / 2);
    for (int p = 0; p < hangleharmonics; ++p) {
        EXPECT_NEAR(std::abs(c[0][p] - wanta[p]), 0, 1e-12);
        EXPECT_NEAR(std::abs(c[1][p] - wantb[p]), 0, 1e-12);
        EXPECT_NEAR(std::abs(c[0][p] - c[1][p]), 0, 1e-9) << "matched";
    }
}

// The shifts, in whole steps, that make each matched outline from its input.
std::vector<int> stepsmoved(const std::vector<Hanglecoeffs> &in, const std::vector<Hanglecoeffs> &out)
{
    std::vector<int> steps;
    for (size_t r = 0; r < in.size(); ++r) {
        int best = 0;
        double error = 1e300;
        for (int k = -hanglesamples / 2; k < hanglesamples / 2; ++k) {
            const Hanglecoeffs t = shifted(in[r], k * twopi / hanglesamples);
            double e = 0;
            for (int p = 0; p < hangleharmonics; ++p)
                e += std::norm(t[p] - out[r][p]);
            if (e < error)
                error = e, best = k;
        }
        EXPECT_LT(error, 1e-20) << "a whole number of steps";
        steps.push_back(best);
    }
    return steps;
}

TEST(HangleMatch, IncrementalMovesInCentredWholeSteps)
{
    const double step = twopi / hanglesamples;
    const std::vector<Hanglecoeffs> in = {sample(), shifted(sample(), 12 * step), shifted(sample(), -7 * step)};
    std::vector<Hanglecoeffs> c = in;
    Hanglelog log;
    matchincremental(c, log, {});
    const std::vector<int> moved = stepsmoved(in, c);
    // Aligned: each differs from the first by its own offset undone.
    EXPECT_EQ(moved[1] - moved[0], -12);
    EXPECT_EQ(moved[2] - moved[0], 7);
    EXPECT_LT(std::abs(moved[0] + moved[1] + moved[2]), 3) << "centred";
    // Two outlines: their shifts differ in sign, or one is 0.
    std::vector<Hanglecoeffs> two = {sample(), shifted(sample(), 9 * step)};
    matchincremental(two, log, {});
    const std::vector<int> m2 = stepsmoved({sample(), shifted(sample(), 9 * step)}, two);
    EXPECT_EQ(m2[1] - m2[0], -9);
    EXPECT_LE(m2[0] * m2[1], 0);
    EXPECT_TRUE(log.messages.empty());
}

TEST(HangleMatch, IncrementalMakesCopiesStartedHalfARoundApartEqual)
{
    // An egg-shaped outline (odd harmonics present) and a copy that starts
    // at the opposite point: both are one shape, so matching must give them
    // the same coefficients, odd harmonics included (a shift of half a turn
    // only flips the odd ones). By hand: a whole step leaves at most half a
    // step of shift, changing harmonic n by at most n pi / hanglesamples of
    // its size.
    // A third copy starts a third of the way round.
    const std::vector<Hanglecoeffs> in = {coeffsof(ovalrow(400, 2, 1, 0.3)), coeffsof(ovalrow(400, 2, 1, 0.3, 200)),
                                          coeffsof(ovalrow(400, 2, 1, 0.3, 133))};
    std::vector<Hanglecoeffs> c = in;
    Hanglelog log;
    matchincremental(c, log, {});
    for (int r : {1, 2})
        for (int p = 0; p < hangleharmonics; ++p) {
            const double n = p + hanglefirstharmonic;
            EXPECT_LE(std::abs(c[0][p] - c[r][p]), n * std::numbers::pi / hanglesamples * std::abs(c[0][p]) + 1e-4)
                << "copy " << r << ", harmonic " << n << ": " << c[0][p] << " against " << c[r][p];
        }
}

TEST(HangleShape, AllZeroCoefficientsDrawTheUnitCircle)
{
    Hanglecoeffs zero;
    zero.fill(0);
    const Hangleshape s = rebuildoutline(zero, 23);
    ASSERT_TRUE(s.error.isEmpty());
    ASSERT_EQ(s.x.size(), size_t(hanglesamples + 1));
    for (size_t m = 0; m < s.x.size(); ++m)
        EXPECT_NEAR(std::hypot(s.x[m], s.y[m]), 1, 1e-5);
}

TEST(HangleShape, RebuiltRowCloses)
{
    const Hanglecoeffs c = coeffsof(ovalrow(200, 2, 1, 0.3));
    for (int modes : {1, 5, 23}) {
        const Hangleshape s = rebuildoutline(c, modes);
        ASSERT_TRUE(s.error.isEmpty());
        // Closed in double arithmetic: gap^2 + 1 == 1.
        EXPECT_LT(s.gap, 1.1e-8) << modes;
        EXPECT_EQ(s.x.front(), s.x.back());
        double mx = 0;
        for (int m = 0; m < hanglesamples; ++m)
            mx += s.x[m];
        EXPECT_NEAR(mx / hanglesamples, 0, 1e-12) << "centred";
    }
}

} // namespace hanglematch_test
