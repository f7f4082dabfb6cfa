// Histograms, kernel density curves and rose diagrams.
#include "graphtest.h"

#include "numlib/descriptive.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <numbers>

namespace histogram_test {

using namespace graphtest;

namespace {
constexpr double NA = missingcode;

// Ten values used throughout; reference values from R.
const TarrayD ten{0, 3.1, 4.7, 1.2, 8.8, 5.5, 2.9, 7.3, 6.1, 4.4, 9.6};

TarrayD oneTo(int n)
{
    TarrayD v{0};
    for (int i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

std::vector<const grobject *> ofKind(grcontextP grc, otype kind)
{
    std::vector<const grobject *> out;
    for (const grobject &o : grc->grobjects)
        if (o.otyp == kind)
            out.push_back(&o);
    return out;
}
} // namespace

TEST(GraphHistogram, DefaultBins)
{
    // 1..10: A = 5 / 1.349, s = 3.03, h = 4.90, range 9: 2 bins.
    EXPECT_EQ(histbins(oneTo(10)), 2);
    // 1..100: range / h = 4.538 (R), 5 bins.
    EXPECT_EQ(histbins(oneTo(100)), 5);
    // The middle half one value: no spread estimate, 2 bins.
    EXPECT_EQ(histbins({0, 1, 5, 5, 5, 5, 5, 5, 9}), 2);
    // A far outlier does not make a huge default.
    EXPECT_EQ(histbins({0, 1, 2, 3, 4, 5, 6, 7, 8, 1e12}), maxdefaultbins);
    EXPECT_EQ(histbins({0, 4}), 2);
    EXPECT_EQ(histbins({0, NA}), 2);
    // A range and a bin width that both overflow: no count of bins follows
    // from them (their ratio is NaN, which no int holds).
    EXPECT_EQ(histbins({0, -1.7e308, -1.6e308, -1e308, 1e308, 1.6e308, 1.7e308}), 2);
}

TEST(GraphHistogram, KernelBandwidth)
{
    // R: 0.9 * B * N^-0.2 with B = sd (here the smaller) ...
    EXPECT_NEAR(kernelbandwidth(ten), 1.513871670636435, 1e-14);
    // ... or the middle half over 1.34.
    EXPECT_NEAR(kernelbandwidth({0, 0, 5, 5.2, 5.4, 5.5, 5.6, 5.8, 6, 20, -10, NA}), 0.33902185673562613, 1e-14);
    // The middle half one value: the standard deviation.
    const TarrayD flat{0, 1, 5, 5, 5, 5, 5, 5, 9};
    EXPECT_NEAR(kernelbandwidth(flat), 0.9 * stdevvec(flat) * std::pow(8, -0.2), 1e-14);
    EXPECT_EQ(kernelbandwidth({0, 4}), 0);
    EXPECT_EQ(kernelbandwidth({0}), 0);
}

TEST(GraphHistogram, CountsWithTheDefaultRange)
{
    TestGraph g;
    double min = NA, max = NA;
    plothistogram(g.grc, ten, 0, 1, 0, 4, min, max, false, false, false, false, false);
    EXPECT_EQ(min, 1.2);
    EXPECT_EQ(max, 9.6);
    const auto bars = ofKind(g.grc, otype::Rec);
    ASSERT_EQ(bars.size(), 4u);
    const double counts[] = {3, 2, 3, 2}; // the largest value, 9.6, in the last bin
    TarrayCol palette;
    makepalette(palette, 1, g.grc->discretecolorscheme);
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(bars[j]->x1, 1.2 + j * 2.1, 1e-14) << j;
        EXPECT_NEAR(bars[j]->x2, 1.2 + (j + 1) * 2.1, 1e-14) << j;
        EXPECT_EQ(bars[j]->y1, counts[j]) << j;
        EXPECT_EQ(bars[j]->y2, 0);
        EXPECT_TRUE(bars[j]->transparent);
        EXPECT_EQ(bars[j]->tag, 1);
        EXPECT_EQ(bars[j]->Color, palette[0]);
    }
}

TEST(GraphHistogram, CountsWithAUserRange)
{
    // Only values from 2 to 8 count; 8 goes in the last bin.
    TestGraph g;
    double min = 2, max = 8;
    plothistogram(g.grc, oneTo(10), 0, 1, 0xFF112233u, 3, min, max, false, false, false, true, false);
    const auto bars = ofKind(g.grc, otype::Rec);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0]->y1, 2);
    EXPECT_EQ(bars[1]->y1, 2);
    EXPECT_EQ(bars[2]->y1, 3);
    EXPECT_EQ(bars[0]->Color, 0xFF112233u);
    // Confidence limits out of the 7 counted values (R: binom.test(x, 7)).
    const auto limits = ofKind(g.grc, otype::Vertbarline);
    ASSERT_EQ(limits.size(), 3u);
    EXPECT_NEAR(limits[0]->y1, 0.2568479632325989, 1e-9);
    EXPECT_NEAR(limits[0]->y2, 4.9670539538386009, 1e-9);
    EXPECT_NEAR(limits[2]->y1, 0.69291794909755522, 1e-9);
    EXPECT_NEAR(limits[2]->y2, 5.71163902651941857, 1e-9);
    EXPECT_EQ(limits[1]->x1, 5); // the middle of bin 2
}

// A typed range limits the bars, but the curves are fitted to every present
// value: 1..10 with range 2..8 in 3 bins of width 2.
TEST(GraphHistogram, CurvesWithAUserRangeFitTheWholeSample)
{
    TestGraph g;
    double min = 2, max = 8;
    plothistogram(g.grc, oneTo(10), 0, 1, 0, 3, min, max, true, true, false, false, false);
    const auto curves = ofKind(g.grc, otype::Polygon);
    ASSERT_EQ(curves.size(), 2u);
    const grobject &normal = *curves[0], &kernel = *curves[1];
    // scipy: norm.pdf(t, 5.5, std(1..10, ddof=1)) * 2 * 10, the peak near 5.5
    // (not 2.5854 at 5.0, the fit to the seven values 2..8).
    EXPECT_NEAR((*normal.pointlistx)[112], 5.504, 1e-12);
    EXPECT_NEAR((*normal.pointlisty)[112], 2.635323670673303, 1e-12);
    EXPECT_NEAR((*normal.pointlistx)[100], 5.0, 1e-12);
    EXPECT_NEAR((*normal.pointlisty)[100], 2.599633617393689, 1e-12);
    // scipy: 2 * sum(norm.pdf(t, v, h)) over v = 1..10, h = 1.719286404692283.
    EXPECT_NEAR((*kernel.pointlistx)[100], 5.0, 1e-12);
    EXPECT_NEAR((*kernel.pointlisty)[100], 1.9908814264081065, 1e-12);
    EXPECT_NEAR((*kernel.pointlistx)[112], 6.122943105689219, 1e-12);
    EXPECT_NEAR((*kernel.pointlisty)[112], 1.9892689017046126, 1e-12);
}

// Values near the largest doubles: bins * (value - min) overflows, and each
// value still lands in its own bin.
TEST(GraphHistogram, CountsOfHugeValues)
{
    const double big = std::numeric_limits<double>::max();
    const TarrayD values = {0, -big, -0.5 * big, 0, 0.6 * big, big};
    EXPECT_EQ(histogramcounts(values, 4, -big, big), (std::vector<int>{0, 1, 1, 1, 2}));
    EXPECT_EQ(histogramcounts({0, 0, 1e307, big}, 20, 0, big), (std::vector<int>{0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                                 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(GraphHistogram, ConfidenceBarsOfEmptyAndFullBins)
{
    // Two bins over 0..2 with all ten values in the first: limits of 10 of
    // 10 and 0 of 10 (R: binom.test).
    TestGraph g;
    TarrayD v{0};
    for (int i = 0; i < 10; ++i)
        v.push_back(0.5);
    double min = 0, max = 2;
    plothistogram(g.grc, v, 0, 1, 0, 2, min, max, false, false, false, true, false);
    const auto limits = ofKind(g.grc, otype::Vertbarline);
    ASSERT_EQ(limits.size(), 2u);
    EXPECT_NEAR(limits[0]->y1, 6.9150289218123913, 1e-9);
    EXPECT_EQ(limits[0]->y2, 10);
    EXPECT_EQ(limits[1]->y1, 0);
    EXPECT_NEAR(limits[1]->y2, 3.0849710781876083, 1e-9);
    EXPECT_EQ(limits[0]->Color, colors::Black);
}

TEST(GraphHistogram, NormalAndKernelCurves)
{
    TestGraph g;
    double min = NA, max = NA;
    plothistogram(g.grc, ten, 0, 1, 0, 4, min, max, true, true, false, false, false);
    const auto curves = ofKind(g.grc, otype::Polygon);
    ASSERT_EQ(curves.size(), 2u);
    const grobject &normal = *curves[0], &kernel = *curves[1];
    for (const grobject *c : curves) {
        ASSERT_EQ(c->pointlistx->size(), 201u);
        EXPECT_EQ((*c->pointlisty)[0], 0);
        EXPECT_EQ((*c->pointlisty)[200], 0);
        EXPECT_EQ(c->tag, 2);
        EXPECT_EQ(c->fillColor, 0u);
    }
    // R: dnorm(t, mean, sd) * b * N, and b * sum(dnorm(t, v, h)).
    EXPECT_NEAR((*normal.pointlistx)[100], 5.4, 1e-14);
    EXPECT_NEAR((*normal.pointlisty)[100], 3.1422007094775326, 1e-12);
    EXPECT_NEAR((*normal.pointlistx)[50], 2.46, 1e-14);
    EXPECT_NEAR((*normal.pointlisty)[50], 1.7391127099650117, 1e-12);
    EXPECT_NEAR((*kernel.pointlistx)[100], 5.4, 1e-14);
    EXPECT_NEAR((*kernel.pointlisty)[100], 2.6275428301174881, 1e-12);
    EXPECT_NEAR((*kernel.pointlistx)[50], 0.18919249404534799, 1e-13);
    EXPECT_NEAR((*kernel.pointlisty)[50], 0.66089548930409681, 1e-12);

    // Flipped, the curves lie along y.
    grclear(g.grc);
    plothistogram(g.grc, ten, 0, 1, 0, 4, min, max, true, false, true, false, false);
    const grobject &flipped = *ofKind(g.grc, otype::Polygon)[0];
    EXPECT_NEAR((*flipped.pointlisty)[100], 5.4, 1e-14);
    EXPECT_NEAR((*flipped.pointlistx)[100], 3.1422007094775326, 1e-12);
}

TEST(GraphHistogram, SeriesAndDownwardBars)
{
    TestGraph g;
    double min = NA, max = NA;
    plothistogram(g.grc, ten, 1, 2, 0, 4, min, max, false, false, false, false, false);
    const auto shifted = ofKind(g.grc, otype::Rec);
    EXPECT_NEAR(shifted[0]->x1, 1.2 + 0.1 * 2.1, 1e-14);
    TarrayCol palette;
    makepalette(palette, 2, g.grc->discretecolorscheme);
    EXPECT_EQ(shifted[0]->Color, palette[1]);

    grclear(g.grc);
    plothistogram(g.grc, ten, 1, 2, 0, 4, min, max, false, false, true, false, true);
    const auto down = ofKind(g.grc, otype::Rec);
    EXPECT_EQ(down[0]->x1, 0);
    EXPECT_EQ(down[0]->x2, -3);
    EXPECT_NEAR(down[0]->y1, 1.2, 1e-14);
}

TEST(GraphHistogram, NoSpreadOrNoValues)
{
    TestGraph g;
    double min = NA, max = NA;
    plothistogram(g.grc, {0, 4, 4, 4}, 0, 1, 0, 5, min, max, true, true, false, true, false);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"No spread in data"});
    EXPECT_TRUE(g.grc->grobjects.empty());

    testsupport::modal().clear();
    min = max = NA;
    plothistogram(g.grc, {0, NA}, 0, 1, 0, 5, min, max, true, true, false, true, false);
    // No value to take the missing edges from: they stay undefined.
    EXPECT_TRUE(std::isnan(min));
    EXPECT_TRUE(std::isnan(max));
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    EXPECT_TRUE(g.grc->grobjects.empty());
}

TEST(GraphRose, SectorsAndCounts)
{
    TestGraph g(360, 360, -3, 3, -3, 3);
    int maxcount = -1;
    // By hand: 400 is 40 (bin 2), -5 and -725 are 355 (bin 12), 360 stays in
    // the last bin; the missing value is not counted.
    const TarrayD angles{0, 0, 10, 359, 360, 400, -5, -725, NA};
    plotrose(g.grc, angles, 12, false, false, false, true, true, true, maxcount);
    EXPECT_EQ(maxcount, 4);
    EXPECT_TRUE(g.grc->grobjects.empty()); // draw off

    plotrose(g.grc, angles, 12, false, false, true, true, false, true, maxcount);
    const auto sectors = ofKind(g.grc, otype::Sector);
    ASSERT_EQ(sectors.size(), 12u);
    EXPECT_EQ(sectors[0]->r, 2);
    EXPECT_EQ(sectors[0]->a1, 0);
    EXPECT_EQ(sectors[0]->a2, 30);
    EXPECT_EQ(sectors[1]->r, 1);
    EXPECT_EQ(sectors[11]->r, 4);
    EXPECT_EQ(sectors[11]->a1, 330);
    EXPECT_EQ(sectors[5]->r, 0);
    EXPECT_EQ(sectors[0]->Color, 0xFFD2B48Cu);
    EXPECT_EQ(ofKind(g.grc, otype::TxtCenter).size(), 3u); // the empty bins have no label
    g.draw();
}

TEST(GraphRose, AxialLabelsAndSquareRoots)
{
    TestGraph g;
    TarrayD angles{0};
    for (int j = 0; j < 12; ++j)
        for (int k = 0; k < 4; ++k)
            angles.push_back(j * 30 + 5);
    int maxcount = 0;
    plotrose(g.grc, angles, 12, true, true, true, true, false, true, maxcount);
    EXPECT_EQ(maxcount, 4);
    const auto labels = ofKind(g.grc, otype::TxtCenter);
    ASSERT_EQ(labels.size(), 6u); // bins 1 to 6 only
    EXPECT_EQ(labels[0]->text, "4");
    EXPECT_EQ(ofKind(g.grc, otype::Sector)[0]->r, 2);

    grclear(g.grc);
    plotrose(g.grc, TarrayD{0}, 8, false, false, true, true, true, true, maxcount);
    EXPECT_EQ(maxcount, 0);
    EXPECT_EQ(ofKind(g.grc, otype::Sector).size(), 8u);
    EXPECT_TRUE(ofKind(g.grc, otype::Polyline).empty());
}

TEST(GraphRose, DensityCurve)
{
    // Four directions; at the curve point of 0 degrees the angular distances
    // are 10, 20, 30 and 40 degrees. The bandwidth is that of the histogram
    // divided by 1.5; by hand: h = 0.9 * sd * 4^-0.2 / 1.5 (the middle
    // half 20 over 1.34 exceeds sd = 12.91).
    TestGraph g;
    const TarrayD angles{0, 10, 20, 30, 40};
    int maxcount = 0;
    plotrose(g.grc, angles, 36, false, false, true, false, true, false, maxcount);
    const auto curves = ofKind(g.grc, otype::Polyline);
    ASSERT_EQ(curves.size(), 1u);
    const grobject &c = *curves[0];
    ASSERT_EQ(c.pointlistx->size(), 50u);
    EXPECT_EQ(c.Color, 0xFF800000u);
    EXPECT_EQ(c.tag, 1);
    const double sd = std::sqrt(500.0 / 3), h = 0.9 * sd * std::pow(4, -0.2) / 1.5;
    double K = 0;
    for (const double d : {10, 20, 30, 40})
        K += std::exp(-0.5 * (d / h) * (d / h));
    const double f = 4 * 10 * K / (h * 4 * std::sqrt(2 * std::numbers::pi));
    EXPECT_NEAR((*c.pointlistx)[0], f, 1e-12);
    EXPECT_NEAR((*c.pointlisty)[0], 0, 1e-12);
    EXPECT_NEAR((*c.pointlistx)[49], f, 1e-12); // closed
    EXPECT_NEAR((*c.pointlisty)[49], 0, 1e-12);
}

} // namespace histogram_test
