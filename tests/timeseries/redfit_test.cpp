// REDFIT against independent figures: the segment spectra against
// scipy.signal.lombscargle (unnormalised) of each segment detrended with
// numpy.polyfit and weighted by the window written out in numpy; tau from a
// grid search refined by scipy.optimize.minimize_scalar of the AR(1)
// least-squares function per segment, with the bias correction and the
// mean by hand; chi-squared levels from scipy.stats.chi2.isf; the window
// constants and the runs interval by hand.
#include "../numlib/numlibtesthelpers.h"
#include "numlib/random.h"
#include "numlib/descriptive.h"
#include "testsupport.h"
#include "platform/entries.h"
#include "timeseries/redfit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace redfit_test {

namespace {

using namespace redfit;

const TarrayD EvenValues = numtest::vec(
    {-0.826, -0.253, -0.216, -0.224, 0.189,  0.779,  0.657,  0.573,  -0.794, 0.102,  -0.264, 0.831,  1.812,
     -0.545, 1.003,  -0.079, -1.085, -0.884, -0.231, 0.87,   3.345,  0.543,  -0.04,  0.352,  -0.321, -1.912,
     -1.375, -0.852, -0.118, -0.463, 1.072,  0.862,  1.312,  -0.243, -2.697, -0.838, -0.141, 0.615,  0.523,
     0.012,  -0.229, 0.891,  -0.204, -0.392, -0.252, 0.193,  2.333,  0.889,  3.072,  2.019,  1.248,  0.328,
     1.132,  2.379,  0.557,  0.253,  -0.078, -0.571, -1.312, -0.327, 0.583,  0.679,  -0.07,  0.222,  1.146,
     1.181,  1.741,  0.901,  1.403,  1.553,  0.403,  0.157,  -0.536, -0.129, -0.185, 0.001,  0.024,  -0.517,
     0.235,  -0.933, -0.521, -2.572, -2.525, -0.788, -0.691, -0.114, -0.995, -2.094, -2.318, -1.39,  -1.236,
     1.011,  2.493,  2.361,  0.604,  0.498,  -0.151, -0.619, -0.69,  -0.389});
const TarrayD UnevenTimes = numtest::vec(
    {0.536,  1.168,  2.004,  3.173,  3.885,  4.595,  5.925,  7.197,  8.327,  9.186,  9.944,  11.259, 12.389, 13.001,
     13.548, 14.092, 14.886, 16.034, 16.845, 18.306, 19.212, 20.679, 22.001, 22.753, 23.865, 24.538, 25.74,  26.333,
     27.556, 28.877, 30.047, 30.613, 31.318, 31.879, 33.196, 33.697, 34.627, 35.481, 36.169, 37.372});
const TarrayD UnevenValues = numtest::vec(
    {-1,     0.368,  -0.607, 1.427,  2.429, 1.122,  2.003,  1.351,  1.068,  0.968,  -0.6,  -0.328, -0.404, 0.078,
     -1.369, -1.05,  0.042,  -0.532, 0.062, 0.524,  0.138,  0.323,  0.892,  -0.501, 0.233, -0.043, -0.006, -0.309,
     -0.641, 0.267,  0.494,  0.164,  -1.044, -0.548, 0.143, 1.357,  0.317,  0.344,  0.067,  -2.187});

TimeSeries pairs(const TarrayD &t, const TarrayD &x)
{
    return TimeSeries{int(t.size()) - 1, t, x};
}

TarrayD rowpositions(int n)
{
    TarrayD t(size_t(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        t[i] = i;
    return t;
}

Series prepared(const TimeSeries &taken)
{
    Series s;
    QString message;
    EXPECT_TRUE(prepare(taken, true, s, message)) << message.toStdString();
    return s;
}

const Series &uneven()
{
    static const Series s = prepared(pairs(UnevenTimes, UnevenValues));
    return s;
}

const Series &even()
{
    static const Series s = prepared(pairs(rowpositions(100), EvenValues));
    return s;
}

Settings settings(int iwin, double ofac, int n50, bool montecarlo = false)
{
    Settings s;
    s.iwin = iwin;
    s.ofac = ofac;
    s.n50 = n50;
    s.montecarlo = montecarlo;
    return s;
}

} // namespace

TEST(Redfit, GeometryAndWindowConstants)
{
    const Geometry g = geometry(even().t, 100, settings(Rectangle, 2, 2));
    EXPECT_EQ(g.L, 66);
    EXPECT_DOUBLE_EQ(g.df, 1.0 / 132);
    EXPECT_EQ(g.nfreq, 67);
    EXPECT_EQ(geometry(even().t, 100, settings(Rectangle, 1, 1)).nfreq, 51);

    const double dof2[] = {3.2, 3.5767, 3.8915, 3.7647, 3.9635};
    for (int w = Rectangle; w <= BlackmanHarris; ++w)
        EXPECT_NEAR(getdof(w, 2), dof2[w], 5e-5) << w;
    EXPECT_DOUBLE_EQ(getdof(Rectangle, 1), 2);
    EXPECT_NEAR(winbw(Rectangle, 1.0 / 132, 2), 0.018333, 5e-7);
    EXPECT_EQ(winbw(7, 1.0 / 132, 2), 0);

    // Every window's squared weights sum to the number of points.
    TarrayD w(27, 0.0);
    for (int win = Rectangle; win <= BlackmanHarris; ++win) {
        winwgt(UnevenTimes, 26, win, w);
        double sumsq = 0;
        for (int j = 1; j <= 26; ++j)
            sumsq += w[j] * w[j];
        EXPECT_NEAR(sumsq, 26, 1e-12) << win;
    }
    winwgt(UnevenTimes, 26, Rectangle, w);
    EXPECT_EQ(*std::min_element(w.begin() + 1, w.end()), 1);
    EXPECT_EQ(*std::max_element(w.begin() + 1, w.end()), 1);
}

// Segments 2, Oversample 2: frequencies i = 1, 2, 6, 13, 27 of 27 for the
// uneven series under every window; the second column, -3 times the
// first, shares the product with it and has 9 times its power.
TEST(Redfit, SpectrumMatchesScipyPerWindow)
{
    const int rows[] = {1, 2, 6, 13, 27};
    const double expected[5][5] = {
        {0, 0.08349561727198124, 1.1151748853680719, 1.2204462496899773, 1.7663548612985513},
        {0.04742675623240173, 0.8516295955993852, 1.1558908035437994, 1.0587604917963118, 1.000971097836172},
        {0.5806758118929919, 1.5158774272037983, 1.7574050773208467, 0.7346838738724051, 0.8168664449652959},
        {0.2779326044621541, 1.1385272460589424, 1.4016999878068417, 0.9079019603584697, 0.9199954742889596},
        {1.106352768791447, 1.7946399721523227, 1.9557920225755814, 0.6756166770348763, 0.8641187030164884}};
    TarrayDD values(41, 3, 0.0);
    for (int j = 1; j <= 40; ++j) {
        values[j][1] = uneven().x[j];
        values[j][2] = -3 * uneven().x[j];
    }
    for (int win = Rectangle; win <= BlackmanHarris; ++win) {
        const TarrayDD g = spectra(uneven().t, 40, settings(win, 2, 2), values, 2);
        ASSERT_EQ(g.rows(), 28);
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(g[rows[k]][1], expected[win][k], 1e-12 + 1e-12 * expected[win][k]) << win << " " << rows[k];
            EXPECT_NEAR(g[rows[k]][2], 9 * g[rows[k]][1], 1e-11 * g[rows[k]][1] + 1e-14);
        }
        // The residuals of a least-squares line sum to 0: unweighted, the
        // power at frequency 0 is 0, not the 1E-32 of their rounding.
        if (win == Rectangle)
            EXPECT_TRUE(g[1][1] == 0 && g[1][2] == 0) << g[1][1] << " " << g[1][2];
    }
}

// Times far from zero: the residuals of a least-squares line sum to 0, so
// without a window the power at frequency 0 is 0, as it is for the same
// series at times near zero, not the rounding the times carry at 1.23e11.
TEST(Redfit, FrequencyZeroFarFromZeroInTime)
{
    for (const TimeSeries &base : {pairs(UnevenTimes, UnevenValues), pairs(rowpositions(100), EvenValues)}) {
        TimeSeries shifted = base;
        for (int j = 1; j <= shifted.n; ++j)
            shifted.times[j] += 1.23e11;
        for (const TimeSeries &taken : {base, shifted}) {
            runtimegenerator().seed(52);
            const Result r = compute(prepared(taken), settings(Rectangle, 2, 2), runtimegenerator());
            ASSERT_TRUE(r.complete);
            EXPECT_EQ(r.gxx[1], 0.0) << "times from " << taken.times[1];
        }
    }
}

// The evenly spaced series: its spectrum (at the Nyquist frequency, where
// the sine sum vanishes, by the transform's guards written out in numpy), tau,
// the theoretical AR(1) spectrum scaled to the data's variance and the
// chi-squared levels of 3.2 degrees of freedom.
TEST(Redfit, HundredEvenValuesWithTheDefaults)
{
    runtimegenerator().seed(52);
    const Result r = compute(even(), settings(Rectangle, 2, 2), runtimegenerator());
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.nout, 67);
    EXPECT_DOUBLE_EQ(r.freq[67], 0.5);
    EXPECT_NEAR(r.gxx[2], 0.43008936118210056, 1e-12);
    EXPECT_NEAR(r.gxx[6], 11.249519865122704, 1e-11);
    EXPECT_NEAR(r.gxx[13], 3.851198711767527, 1e-11);
    EXPECT_NEAR(r.gxx[67], 0.09009166254191761, 1e-12) << "the sine term vanishes at the Nyquist frequency";
    EXPECT_NEAR(r.tau, 1.8781185985244622, 2e-6);
    const std::pair<int, double> gredth[] = {
        {1, 9.21321221258248}, {2, 9.141865392016488}, {6, 7.714787846679553}, {13, 4.400202925522176}, {67, 0.6233290076646021}};
    for (const auto &[i, v] : gredth)
        EXPECT_NEAR(r.gredth[i], v, 2e-6 * v) << i;
    EXPECT_DOUBLE_EQ(r.dof, 3.2);
    const std::pair<double, double> levels[] = {{r.fac80, 1.5361864752888195}, {r.fac90, 2.051364555930008},
                                                {r.fac95, 2.5495872667552963}, {r.fac99, 3.6699603056191923},
                                                {r.faccrit, 3.3842458395558386}};
    for (const auto &[got, want] : levels)
        EXPECT_NEAR(got, want, 1e-10 * want);
    EXPECT_NEAR(r.falsealarm, 100 * (1 - 1.0 / 66), 1e-12);
    EXPECT_NEAR(r.bandwidth, 1.21 / 66, 1e-15);
    EXPECT_TRUE(r.ci99.empty());
    EXPECT_EQ(&r.power(), &r.gxx);
}

// The evenly spaced series in other units: tau is free of them and the
// spectra scale by the unit squared (the figures above, by hand), in units
// of 1e150 and of 1e-150, where a power that is rounding beside the others
// may vanish; in units of 1e200 and 1e-200 the power (1e400, 1e-400)
// is beyond the doubles and the analysis says so instead of showing an
// empty window.
TEST(Redfit, AnyUnitOfTheValues)
{
    for (const double unit : {1e150, 1e-150, 1e200, 1e-200}) {
        SCOPED_TRACE(unit);
        TarrayD x = EvenValues;
        for (size_t i = 1; i < x.size(); ++i)
            x[i] *= unit;
        const Series s = prepared(pairs(rowpositions(100), x));
        testsupport::modal().clear();
        runtimegenerator().seed(52);
        const Result r = compute(s, settings(Rectangle, 2, 2), runtimegenerator());
        EXPECT_NEAR(r.tau, 1.8781185985244622, 2e-6);
        if (unit == 1e200 || unit == 1e-200) {
            EXPECT_FALSE(r.complete);
            EXPECT_EQ(testsupport::modal().messages(), QStringList{"Spectral power beyond the range of numbers"});
            continue;
        }
        ASSERT_TRUE(r.complete) << testsupport::modal().messages().join("; ").toStdString();
        EXPECT_TRUE(testsupport::modal().messages().isEmpty());
        EXPECT_NEAR(r.gxx[6] / unit / unit, 11.249519865122704, 1e-11);
        EXPECT_NEAR(r.gredth[13] / unit / unit, 4.400202925522176, 2e-6 * 4.4);
    }
    testsupport::modal().clear();
}

// The evenly spaced series in other units of time under the Welch window
// (whose weighted values do not sum to 0): tau moves with the unit, the
// frequencies against it and the power per frequency with it (the run in
// unit 1 times the unit, a closed form). At the Nyquist frequency the sines
// vanish to rounding, which in units of 1e9 had dropped the sum's term.
TEST(Redfit, AnyUnitOfTheTimes)
{
    const auto run = [](double unit) {
        TarrayD t = rowpositions(100);
        for (size_t i = 1; i < t.size(); ++i)
            t[i] *= unit;
        runtimegenerator().seed(52);
        return compute(prepared(pairs(t, EvenValues)), settings(Welch, 2, 2), runtimegenerator());
    };
    const Result base = run(1);
    ASSERT_TRUE(base.complete);
    for (const double unit : {1e-9, 1e9}) {
        SCOPED_TRACE(unit);
        const Result r = run(unit);
        ASSERT_TRUE(r.complete);
        ASSERT_EQ(r.nout, base.nout);
        EXPECT_NEAR(r.tau / unit, base.tau, 2e-6); // Brent stops at 3e-8 of the coefficient
        for (int i = 2; i <= r.nout; ++i) {
            EXPECT_NEAR(r.freq[i] * unit, base.freq[i], 1e-12 * base.freq[i]) << i;
            EXPECT_NEAR(r.gxx[i] / unit, base.gxx[i], 1e-9 * base.gxx[i]) << i;
        }
    }
}

TEST(Redfit, TauFromTheSegmentsLeastSquaresFits)
{
    testsupport::modal().clear();
    EXPECT_NEAR(gettau(uneven(), 2), 0.8721766251773866, 1e-6);
    EXPECT_NEAR(gettau(uneven(), 1), 1.068167849228406, 1e-6);
    EXPECT_NEAR(gettau(even(), 2), 1.8781185985244622, 2e-6);
    EXPECT_NEAR(gettau(even(), 1), 2.0521101528306973, 2e-6);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

// One night's exposures (times in days, 6 decimals, magnitudes): tau does
// not depend on where time starts, so it is the same in Julian days and
// 2.5e8 days on. Both segments have one minimum of ls, which the runs from
// the three brackets reach up to 1e-6 apart by rounding alone; in Julian
// days that had been taken as two minima and no segment was left.
TEST(Redfit, TauOfOneNightAtAnyOrigin)
{
    TarrayD t(11, 0.0), x(11, 0.0);
    for (int r = 0; r < 10; ++r) {
        t[r + 1] = std::round((0.000137 + 0.00021 * r + 0.00004 * std::sin(2.2 * r)) * 1e6) / 1e6;
        x[r + 1] = std::round((12.4 + 0.3 * std::sin(t[r + 1] * 2500) + 0.05 * std::sin(3.3 * r)) * 1e3) / 1e3;
    }
    testsupport::modal().clear();
    const double base = gettau(prepared(pairs(t, x)), 2);
    ASSERT_TRUE(std::isfinite(base)) << testsupport::modal().messages().join("; ").toStdString();
    for (const double origin : {2460000.5, 2.5e8}) {
        SCOPED_TRACE(origin);
        TarrayD moved = t;
        for (int i = 1; i <= 10; ++i)
            moved[i] += origin;
        // The doubles keep 1e-6 days of a step to 3e-8 at 2.5e8.
        EXPECT_NEAR(gettau(prepared(pairs(moved, x)), 2), base, 1e-3 * base);
    }
    // Only the lag-one estimate below 0, once a run, at every origin.
    EXPECT_EQ(testsupport::modal().messages(), QStringList(3, QStringLiteral("Warning: rho estimation: < 0")));
    testsupport::modal().clear();
}

// Values alternating in sign: rho below 0 is warned about once, and both
// segments' minima lie below 0, so no segment contributes.
TEST(Redfit, FailedTauShowsItsCauseFirst)
{
    TarrayD x(21, 0.0);
    for (int i = 1; i <= 20; ++i)
        x[i] = (i % 2 ? 1 : -1) * (1 + 0.1 * (i % 3));
    const Series s = prepared(pairs(rowpositions(20), x));
    testsupport::modal().clear();
    const Result r = compute(s, settings(Rectangle, 2, 2), runtimegenerator());
    EXPECT_TRUE(std::isnan(r.tau));
    EXPECT_FALSE(r.complete);
    const auto &prompts = testsupport::modal().prompts();
    ASSERT_EQ(prompts.size(), 2u) << testsupport::modal().messages().join("; ").toStdString();
    EXPECT_EQ(prompts[0].text, "Warning: rho estimation: < 0");
    EXPECT_EQ(prompts[0].kind, platform::MsgKind::Warning);
    EXPECT_EQ(prompts[1].text, "Error in GETTAU");
    EXPECT_EQ(prompts[1].kind, platform::MsgKind::Error);
    testsupport::modal().clear();
}

// Monte Carlo on Rectangle, Oversample 1, Segments 1: the same seed gives
// the same percentiles; the 99% level is the 990th of the 1000 simulated
// spectra (drawn in order after the estimate, each scaled to the data's
// variance) over the bias correction; the runs interval of 51 frequencies.
TEST(Redfit, MonteCarloPercentilesAndRunsTest)
{
    const Settings mc = settings(Rectangle, 1, 1, true);
    runtimegenerator().seed(2026);
    const Result r = compute(even(), mc, runtimegenerator());
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.nout, 51);
    EXPECT_EQ(r.runslow, 18);
    EXPECT_EQ(r.runshigh, 33);
    EXPECT_GE(r.runs, 1);
    EXPECT_LE(r.runs, 51);
    EXPECT_EQ(&r.power(), &r.gxxc);
    runtimegenerator().seed(2026);
    const Result again = compute(even(), mc, runtimegenerator());
    EXPECT_EQ(again.ci99, r.ci99);
    EXPECT_EQ(again.gxxc, r.gxxc);

    runtimegenerator().seed(2026);
    Gasdev gasdev(runtimegenerator());
    TarrayDD sims(101, 1001, 0.0);
    TarrayD red(101, 0.0);
    for (int k = 1; k <= 1000; ++k) {
        makear1(even().t, 100, r.tau, gasdev, red);
        for (int j = 1; j <= 100; ++j)
            sims[j][k] = red[j];
    }
    const TarrayDD g = spectra(even().t, 100, mc, sims, 1000);
    const double df = r.freq[2];
    double varx = 0;
    for (int i = 1; i <= 51; ++i)
        varx += df * r.gxx[i];
    TarrayD at(1001, 0.0);
    for (int i : {2, 17, 51}) {
        for (int k = 1; k <= 1000; ++k) {
            double sum = 0;
            for (int f = 1; f <= 51; ++f)
                sum += g[f][k];
            at[k] = g[i][k] * varx / (df * sum);
        }
        sortvec(1000, at);
        EXPECT_NEAR(r.ci99[i] * r.corr[i], at[990], 1e-9 * at[990]) << i;
        EXPECT_NEAR(r.ci80[i] * r.corr[i], at[800], 1e-9 * at[800]) << i;
    }
}

TEST(Redfit, GasdevCachesEverySecondDeviate)
{
    runtimegenerator().seed(7);
    double a, b, rr;
    do {
        a = 2 * runtimegenerator().uniform() - 1;
        b = 2 * runtimegenerator().uniform() - 1;
        rr = a * a + b * b;
    } while (rr >= 1 || rr == 0);
    const double f = std::sqrt(-2 * std::log(rr) / rr);
    runtimegenerator().seed(7);
    Gasdev gasdev(runtimegenerator());
    EXPECT_DOUBLE_EQ(gasdev.next(), b * f);
    const uint32_t state = runtimegenerator().state();
    EXPECT_DOUBLE_EQ(gasdev.next(), a * f);
    EXPECT_EQ(runtimegenerator().state(), state) << "the cached deviate draws nothing";
}

TEST(Redfit, RefusesSeriesAndSettings)
{
    TarrayD x6001(6002, 0.0);
    for (int i = 1; i <= 6001; ++i)
        x6001[i] = std::sin(0.1 * i);
    const TimeSeries long6001 = pairs(rowpositions(6001), x6001);
    const struct {
        TimeSeries taken;
        bool twocolumns;
        const char *message;
    } series[] = {
        {long6001, true, "Max N=6000 for REDFIT"},
        {long6001, false, ""},
        {pairs(numtest::vec({1, 2, 2, 3, 4, 5}), numtest::vec({1, 3, 2, 5, 4, 6})), true,
         "Duplicate time values not supported"},
        {pairs(numtest::vec({1, 2, 3, 4, 5, 6}), numtest::vec({4, 4, 4, 4, 4, 4})), true, "Zero variance in column"},
        {pairs(numtest::vec({1, 2, 3, 4, 5, 6}), numtest::vec({1000.001, 1000.002, 1000.003, 1000.004, 1000.005, 1000.006})),
         true, "Zero variance in column"},
    };
    for (const auto &c : series) {
        Series s;
        QString message;
        EXPECT_EQ(prepare(c.taken, c.twocolumns, s, message), !*c.message) << c.message;
        EXPECT_EQ(message, QString::fromLatin1(c.message));
    }

    Series s7 = prepared(pairs(rowpositions(7), numtest::vec({1, 3, 2, 5, 4, 6, 2})));
    EXPECT_EQ(refusal(s7, settings(Rectangle, 2, 2)), "Too few points per segment; lower Segments");
    EXPECT_EQ(refusal(s7, settings(Rectangle, 2, 1)), "");
    // 1001 series of 6000 points and their spectra oversampled 64 times take
    // about 3.2 GB, beyond half of the 4 GB the machine is given.
    const double machine = platform::setavailablememory(4.0 * (1 << 30));
    Series s6000 = prepared(pairs(rowpositions(6000), TarrayD(x6001.begin(), x6001.end() - 1)));
    EXPECT_EQ(refusal(s6000, settings(Rectangle, 64, 1, true)),
              "Not enough memory for these settings; lower Oversample or Segments");
    EXPECT_EQ(refusal(s6000, settings(Rectangle, 2, 2, true)), "");
    platform::setavailablememory(machine);
}

} // namespace redfit_test
