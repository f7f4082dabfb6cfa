// The Lomb periodogram against scipy.signal.lombscargle (unnormalised, of
// the values centred, sorted by time and detrended with numpy.polyfit,
// divided by their sample variance), and the intake of the series.
#include "../numlib/numlibtesthelpers.h"
#include "timeseries/lomb.h"
#include "timeseries/seriesintake.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lomb_test {

namespace {

Tcolumn column(std::initializer_list<double> values)
{
    Tcolumn c;
    c.vec = numtest::vec(values);
    c.nall = int(values.size());
    return c;
}

Tcolumns columns(std::initializer_list<Tcolumn> list)
{
    Tcolumns t;
    t.columnlist = list;
    t.numcolumns = int(list.size());
    return t;
}

Lombperiodogram computed(TimeSeries s)
{
    QString message;
    EXPECT_TRUE(lombprepare(s.times, s.values, s.n, message)) << message.toStdString();
    return period(s.times, s.values, s.n, 8.0, 2.0);
}

TimeSeries series(const Tcolumns &c)
{
    TimeSeries s;
    QString message;
    EXPECT_TRUE(takeseries(c, s, message)) << message.toStdString();
    return s;
}

constexpr double M = missingcode;
const Tcolumns Uneven = columns({column({0.3, 1.1, 1.9, 3.4, 4.0, 5.7, 6.1, 7.8, 8.2, 9.9, 11.5, 12.0}),
                                 column({2.1, 3.5, 1.2, -0.4, 2.8, 3.9, 0.7, -1.1, 3.0, 4.2, -0.2, 1.9})});
const Tcolumns TenValues = columns({column({3, 1, 4, 1, 5, 9, 2, 6, 5, 3})});

} // namespace

TEST(Lomb, UnevenTimesMatchScipy)
{
    const Lombperiodogram r = computed(series(Uneven));
    ASSERT_EQ(r.nout, 96);
    const struct {
        int k;
        double f, power;
    } cases[] = {{1, 0.010683760683760684, 1.6806375225554825e-05}, {5, 0.05341880341880342, 0.01711909812037714},
                 {17, 0.18162393162393162, 1.0175111727371775},     {40, 0.4273504273504274, 0.20596848266890225},
                 {48, 0.5128205128205128, 0.8133228911433932},      {96, 1.0256410256410255, 0.46792312556539173}};
    for (const auto &c : cases) {
        EXPECT_NEAR(r.px[c.k], c.f, 1e-14) << c.k;
        EXPECT_NEAR(r.py[c.k], c.power, 1e-9) << c.k;
    }
    EXPECT_EQ(r.jmax, 23);
    EXPECT_NEAR(r.py[23], 3.2021337798568346, 1e-9);
    EXPECT_NEAR(r.prob, 0.6308738368985284, 1e-9); // above 0.01: 1 - (1 - e^-z)^M
    EXPECT_NEAR(r.sig001, 7.783224016336036, 1e-12);
    EXPECT_NEAR(r.sig005, 6.149317499368566, 1e-12);
}

// The normalised power does not depend on the unit: scipy.signal.lombscargle
// as above, with the frequencies divided by the times' unit. Times in
// seconds (x 3600) and values x 1e5 in units of 1e150, and both x 1e-9 in
// units of 1e-150: their squares and the squares of their sums pass the
// doubles' range or fall below its normal numbers.
TEST(Lomb, PowersFreeOfTheUnit)
{
    const struct {
        double times, values;
    } units[] = {{1, 1e5 * 1e150}, {1, 1e-159}, {3600e150, 1}, {1e-159, 1}, {3600e150, 1e5 * 1e150}, {1e-159, 1e-159},
                 {3600e150, 1e-159}, {1e-159, 1e5 * 1e150}};
    for (const auto &u : units) {
        Tcolumns scaled = Uneven;
        for (size_t c = 0; c < 2; ++c)
            for (size_t j = 1; j < scaled.columnlist[c].vec.size(); ++j)
                scaled.columnlist[c].vec[j] *= c == 0 ? u.times : u.values;
        const Lombperiodogram r = computed(series(scaled));
        ASSERT_EQ(r.nout, 96);
        const struct {
            int k;
            double f, power;
        } cases[] = {{1, 0.010683760683760684, 1.6806375225554825e-05}, {17, 0.18162393162393162, 1.0175111727371775},
                     {23, 0.2457264957264957, 3.2021337798568346},     {96, 1.0256410256410255, 0.46792312556539173}};
        for (const auto &c : cases) {
            EXPECT_NEAR(r.px[c.k] * u.times, c.f, 1e-14) << c.k << " " << u.times << " " << u.values;
            EXPECT_NEAR(r.py[c.k], c.power, 1e-9) << c.k << " " << u.times << " " << u.values;
        }
        EXPECT_EQ(r.jmax, 23) << u.times << " " << u.values;
    }
}

// Ten values at rows 1..10: T = 9, frequencies k / 72, M = 20. At f = 0.5
// the sine has no support on the integer times; the power there is the
// least-squares fit of the cosine alone (numpy by hand), where scipy's
// rounding gives the limit of the neighbouring frequencies, 0.22046.
TEST(Lomb, EvenlySpacedTenValues)
{
    const Lombperiodogram r = computed(series(TenValues));
    ASSERT_EQ(r.nout, 80);
    EXPECT_NEAR(r.px[1], 1.0 / 72, 1e-15);
    EXPECT_NEAR(r.px[80], 80.0 / 72, 1e-13);
    EXPECT_NEAR(r.py[9], 0.9878084939918874, 1e-9);
    EXPECT_NEAR(r.py[41], 1.1191992293792625, 1e-9);
    EXPECT_NEAR(r.py[36], 0.0012202562538133, 1e-9);
    EXPECT_EQ(r.jmax, 27);
    EXPECT_NEAR(r.py[27], 3.112902492049874, 1e-9);
    EXPECT_NEAR(r.prob, 0.5974023999199194, 1e-9);
    EXPECT_NEAR(r.sig001, std::log(2000.0), 1e-12);
    EXPECT_NEAR(r.sig005, -std::log(1 - std::pow(0.95, 1.0 / 20)), 1e-12);
}

// Frequencies above 0.49 x the highest (k >= 40 of 80 here) never give the
// peak: even spacing mirrors the powers about f = 0.5, and a sine at 32 / 72
// has its mirror image at 40 / 72, which is out of reach.
TEST(Lomb, PeakSearchStopsBelowTheNyquistFrequency)
{
    TimeSeries s{0, {0.0}, {0.0}};
    for (int t = 1; t <= 10; ++t) {
        s.times.push_back(t);
        s.values.push_back(std::cos(2 * M_PI * 32.0 / 72.0 * t));
        ++s.n;
    }
    const Lombperiodogram r = computed(s);
    EXPECT_EQ(r.jmax, 32);
    EXPECT_NEAR(r.py[40], r.py[32], 1e-9);
}

// A trend plus a sine of period 8: the trend goes first, the peak is the
// sine's; a strong peak reports M e^-z below 0.01.
TEST(Lomb, TrendRemovedBeforeThePeak)
{
    TimeSeries s{0, {0.0}, {0.0}};
    for (int t = 1; t <= 64; ++t) {
        s.times.push_back(t);
        s.values.push_back(0.5 * t + std::sin(2 * M_PI * t / 8.0));
        ++s.n;
    }
    const Lombperiodogram r = computed(s);
    EXPECT_NEAR(r.px[r.jmax], 0.125, 0.5 / (8 * 63));
    EXPECT_NEAR(r.prob, 2.0 * r.nout / 8 * std::exp(-r.py[r.jmax]), 1e-15);
    EXPECT_LT(r.prob, 0.01);
}

// M e^-z of a peak of power 800 is below the smallest double: printed as
// the bound, never as 0; small p values in the general format.
TEST(Lomb, ProbabilityTextNeverZero)
{
    EXPECT_EQ(lombptext(100 * std::exp(-800.0)), "< 1E-300");
    EXPECT_EQ(lombptext(0), "< 1E-300");
    EXPECT_EQ(lombptext(2.5e-12), "2.5E-12");
    EXPECT_EQ(lombptext(0.63087), "0.6309");
}

// Gaps keep row positions as times; a row with one missing cell of two
// columns goes; descending times give the result of ascending ones.
TEST(Lomb, IntakeGapsPairsAndOrder)
{
    const TimeSeries gap = series(columns({column({1, 2, M, 4, 5})}));
    EXPECT_EQ(gap.n, 4);
    EXPECT_EQ(gap.times, (TarrayD{0, 1, 2, 4, 5}));

    const TimeSeries pairs = series(columns({column({1, 2, M, 4}), column({5, M, 7, 8})}));
    EXPECT_EQ(pairs.times, (TarrayD{0, 1, 4}));
    EXPECT_EQ(pairs.values, (TarrayD{0, 5, 8}));

    const Lombperiodogram up = computed(series(Uneven));
    Tcolumns reversed = Uneven;
    for (Tcolumn &c : reversed.columnlist)
        std::reverse(c.vec.begin() + 1, c.vec.end());
    const Lombperiodogram down = computed(series(reversed));
    for (int i = 1; i <= up.nout; ++i)
        EXPECT_NEAR(down.py[i], up.py[i], 1e-12) << i;
    EXPECT_EQ(down.jmax, up.jmax);
}

TEST(Lomb, Refusals)
{
    const struct {
        Tcolumns selection;
        const char *message;
    } intake[] = {{columns({}), "No data selected"},
                  {columns({column({1, 2}), column({1, 2}), column({1, 2})}), "One or two columns must be selected"},
                  {columns({column({1, 2, 3}), column({1, 2})}), "Equal number of values in the two columns required"},
                  {columns({column({M, 4, M})}), "More than one value pair must be given"},
                  {columns({column({1, 2}), column({M, 3})}), "More than one value pair must be given"}};
    for (const auto &c : intake) {
        TimeSeries s;
        QString message;
        EXPECT_FALSE(takeseries(c.selection, s, message));
        EXPECT_EQ(message.toStdString(), c.message);
    }
    const struct {
        TimeSeries s;
        const char *message;
    } prepared[] = {{{3, {0, 2, 2, 2}, {0, 1, 5, 3}}, "All times are equal"},
                    {{4, {0, 1, 2, 3, 4}, {0, 1e6, 1e6 + 3, 1e6 + 6, 1e6 + 9}}, "Zero variance in column"},
                    {{3, {0, 1, 2, 3}, {0, 4, 4, 4}}, "Zero variance in column"},
                    // A line in decimals beside 1000 and 1e9, and one in
                    // thirds beside 1000 that the doubles hold to 1E-13:
                    // about it only the rounding of the values as stored.
                    {{4, {0, 1, 2, 3, 4}, {0, 1000 + 1.0 / 3, 1000 + 2.0 / 3, 1001, 1000 + 4.0 / 3}}, "Zero variance in column"},
                    {{5, {0, 1, 2, 3, 4, 5}, {0, 1000.001, 1000.002, 1000.003, 1000.004, 1000.005}}, "Zero variance in column"},
                    {{5, {0, 1, 2, 3, 4, 5}, {0, 1000000000.001, 1000000000.002, 1000000000.003, 1000000000.004, 1000000000.005}}, "Zero variance in column"}};
    for (auto c : prepared) {
        QString message;
        EXPECT_FALSE(lombprepare(c.s.times, c.s.values, c.s.n, message)) << c.s.values[1];
        EXPECT_EQ(message.toStdString(), c.message);
    }
    // A thousandth off the line is a variance.
    TimeSeries off{5, {0, 1, 2, 3, 4, 5}, {0, 1000.001, 1000.002, 1000.004, 1000.004, 1000.005}};
    QString message;
    EXPECT_TRUE(lombprepare(off.times, off.values, off.n, message)) << message.toStdString();
}

// Many frequencies go through several blocks of the recurrence, each
// restarting from exact cosines; one point of the series checks the join.
TEST(Lomb, BlocksJoinSeamlessly)
{
    TimeSeries s{0, {0.0}, {0.0}};
    for (int j = 1; j <= 200; ++j) {
        const double t = j + 0.37 * std::sin(1.7 * j);
        s.times.push_back(t);
        s.values.push_back(std::cos(0.9 * t) + 0.3 * std::sin(0.13 * j * j));
        ++s.n;
    }
    TimeSeries copy = s;
    const Lombperiodogram r = computed(s);
    ASSERT_EQ(r.nout, 1600);
    QString message;
    ASSERT_TRUE(lombprepare(copy.times, copy.values, copy.n, message));
    // The direct sums at frequency 300 (past the first block of 256).
    const double w = 2 * M_PI * r.px[300];
    double s2 = 0, c2 = 0;
    for (int j = 1; j <= copy.n; ++j) {
        s2 += std::sin(2 * w * copy.times[j]);
        c2 += std::cos(2 * w * copy.times[j]);
    }
    const double tau = std::atan2(s2, c2) / (2 * w);
    double cy = 0, sy = 0, cc = 0, ss = 0, mean = 0, var = 0;
    for (int j = 1; j <= copy.n; ++j)
        mean += copy.values[j] / copy.n;
    for (int j = 1; j <= copy.n; ++j) {
        const double y = copy.values[j] - mean, c = std::cos(w * (copy.times[j] - tau)),
                     sn = std::sin(w * (copy.times[j] - tau));
        cy += y * c;
        sy += y * sn;
        cc += c * c;
        ss += sn * sn;
        var += y * y / (copy.n - 1);
    }
    EXPECT_NEAR(r.py[300], 0.5 * (cy * cy / cc + sy * sy / ss) / var, 1e-9);
}

} // namespace lomb_test
