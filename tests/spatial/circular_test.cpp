// The circular statistics of one sample, two samples and paired angles.
// Expected values were computed by hand in numpy (sums of sines and
// cosines, the second central moment, Zar's Rayleigh approximation, the
// spacings), Watson's U^2 from scipy.stats.vonmises.cdf, the ML kappa with
// scipy.optimize.brentq on scipy.special.i1e/i0e, the chi-squared test with
// scipy.stats.chisquare, the Watson-Williams p with scipy.stats.f.sf, W's p
// with scipy.stats.chi2.sf and T's p with scipy.stats.norm.sf.
#include "../numlib/numlibtesthelpers.h"
#include "numlib/random.h"
#include "spatial/circcompare.h"
#include "spatial/circone.h"
#include "spatial/circular.h"
#include "spatial/pairintake.h"
#include "spatial/raogenerator.h"
#include "spatial/raotable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace circular_test {

namespace {

CirconeResult onesample(std::initializer_list<double> angles, bool axial = false, bool geographic = false)
{
    setrandomseed(-2);
    const TarrayD v = numtest::vec(angles);
    return circonesample(v, int(angles.size()), axial, geographic);
}

const std::initializer_list<double> Concentrated = {20, 25, 31, 40, 12, 18, 35, 28, 22, 45};

} // namespace

TEST(CircularOne, ConcentratedSampleMatchesNumpy)
{
    const CirconeResult r = onesample(Concentrated);
    EXPECT_NEAR(r.theta, 27.588189575164254, 1e-10);
    EXPECT_NEAR(r.conflow, 21.494742051419063, 1e-9);
    EXPECT_NEAR(r.confhigh, 33.68163709890944, 1e-9);
    EXPECT_NEAR(r.rbar, 0.9855371551131853, 1e-12);
    // ML kappa 34.826975965 corrected by 9^3 / (10^3 + 1): bisection to 1e-4
    EXPECT_NEAR(r.kappa, 25.363501976815442, 1e-3);
    // the series gives -5.16e-6 here, so Zar's approximation serves
    EXPECT_NEAR(r.rayleighp, 1.062128191219932e-06, 1e-15);
    EXPECT_EQ(r.df, 3);
    EXPECT_NEAR(r.chi2, 30.0, 1e-12);
    EXPECT_NEAR(r.chip, 1.3800570312932553e-06, 1e-12);
    EXPECT_NEAR(r.raou, 291.0, 1e-9);
    EXPECT_NEAR(r.u2, 0.017604391924941967, 1e-6);
    EXPECT_EQ(r.watsonp, QStringLiteral(">0.5"));
    EXPECT_LT(r.bconflow, r.theta);
    EXPECT_GT(r.bconfhigh, r.theta);
    EXPECT_TRUE(r.markup.contains(QStringLiteral("<b>Rayleigh's <i>R̄</i>:</b>")));
    EXPECT_TRUE(r.markup.contains(QStringLiteral("<b><i>chi</i><sup>2</sup> (df=3):</b>")));
}

TEST(CircularOne, SpreadSampleUsesTheRayleighSeriesAndDropsKappaToZero)
{
    const CirconeResult r = onesample({10, 75, 130, 200, 260, 300, 355, 40, 170, 220, 95, 310});
    EXPECT_NEAR(r.theta, 3.0357362065317353, 1e-8);
    EXPECT_NEAR(r.conflow, -86.96426379346826, 1e-8); // half width pi/2, not wrapped
    EXPECT_NEAR(r.rbar, 0.046274704226115425, 1e-12);
    EXPECT_NEAR(circstat::kapparoot(r.rbar, 10000), 0.09264867589197005, 1e-4);
    EXPECT_EQ(r.kappa, 0.0); // 0.0926 - 2 / (12 * 0.0926) < 0
    EXPECT_NEAR(r.rayleighp, 0.9756487881258282, 1e-12);
    EXPECT_NEAR(r.chi2, 0.0, 1e-12);
    EXPECT_NEAR(r.chip, 1.0, 1e-12);
    EXPECT_NEAR(r.raou, 55.0, 1e-9);
    // kappa 0: the uniform distribution function a / 360
    EXPECT_NEAR(r.u2, 0.011750900205761323, 1e-6);
}

TEST(CircularOne, AxialDataAreDoubledAndShowBothEnds)
{
    const CirconeResult r = onesample({10, 190, 20, 200, 175, 5}, true);
    EXPECT_NEAR(r.theta, 10.051954680508551, 1e-10);
    EXPECT_NEAR(r.conflow, 2.954478336977572, 1e-9);
    EXPECT_NEAR(r.rbar, 0.9550379702883486, 1e-12);
    EXPECT_NEAR(r.kappa, 6.560867094473918, 1e-3);
    EXPECT_NEAR(r.chi2, 11.333333333333332, 1e-12);
    EXPECT_NEAR(r.chip, 0.010053444472836542, 1e-9);
    EXPECT_NEAR(r.raou, 250.0, 1e-9);
    EXPECT_NEAR(r.u2, 0.04932323105590254, 1e-6);
    // 190 and 10 are one orientation; vecd holds both ends of every axis
    EXPECT_NEAR(r.vec[2], 10, 1e-12);
    EXPECT_NEAR(r.vecd[2], 10, 1e-12);
    EXPECT_NEAR(r.vecd[2 + 6], 190, 1e-12);
    EXPECT_NEAR(r.vecd[1 + 6], 190, 1e-12);
    EXPECT_GE(r.bconflow, r.theta - 90);
    EXPECT_LE(r.bconfhigh, r.theta + 90);
}

TEST(CircularOne, OneAngleAndMissingCells)
{
    const CirconeResult one = onesample({missingcode, 40, missingcode});
    EXPECT_EQ(one.n, 1);
    EXPECT_EQ(one.origrow[1], 2);
    EXPECT_EQ(one.raou, 0.0);
    EXPECT_EQ(one.raop, 1.0);
    // One angle has no concentration: kappa, U^2 and its p are NA (not the
    // kappa 0 the small-sample correction would make of 10000, nor a U^2
    // of 1/12 read as 0.005 < p < 0.01), with the reason.
    EXPECT_TRUE(std::isnan(one.kappa));
    EXPECT_TRUE(std::isnan(one.u2));
    EXPECT_EQ(one.watsonp, "NA");
    EXPECT_TRUE(one.note.startsWith("One angle")) << one.note.toStdString();
    // Nor has it a spread to put an interval about its direction (the
    // parametric and bootstrapped intervals were (40, 40)); its direction is
    // the mean.
    EXPECT_EQ(one.theta, 40);
    for (double v : {one.conflow, one.confhigh, one.bconflow, one.bconfhigh})
        EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(one.markup.contains("95% confidence:</b><ind x=\"130\">(NA, NA)<br>"));
    EXPECT_TRUE(one.markup.contains("Bootstrapped 95%:</b><ind x=\"130\">(NA, NA)<br>"));
    // One angle has a resultant of 1 and fills one bin wherever it points:
    // the tests of uniformity have p = 1 (Rayleigh's series gave 0.512, the
    // chi-squared 0.392).
    EXPECT_EQ(one.rayleighp, 1.0);
    EXPECT_EQ(one.chip, 1.0);

    const CirconeResult rows = onesample({30, missingcode, 60, missingcode, 90});
    EXPECT_EQ(rows.n, 3);
    EXPECT_EQ(rows.origrow[2], 3);
    EXPECT_EQ(rows.origrow[3], 5);
}

// Closed forms: equal angles have a mean resultant length of 1, so kappa is
// unbounded and no von Mises distribution is fitted (kappa 5760 and
// "p < 0.005" came from the rounding of R); 0 and 180 twice (and axially 0,
// 90, 0, 90) have a resultant of 0, so there is no mean direction (atan2 of
// the rounding gave 90, with the interval (0, 180)), and no von Mises
// distribution about one (kappa 0 gave U^2 = 1/12 read as 0.005 < p < 0.01).
TEST(CircularOne, DegenerateSamplesGiveNoConfidentFigure)
{
    const CirconeResult equal = onesample({37, 37, 37, 37, 37, 37});
    EXPECT_NEAR(equal.theta, 37, 1e-9);
    EXPECT_TRUE(std::isnan(equal.kappa));
    EXPECT_TRUE(std::isnan(equal.u2));
    EXPECT_EQ(equal.watsonp, "NA");
    EXPECT_TRUE(equal.note.startsWith("All angles are equal")) << equal.note.toStdString();
    EXPECT_TRUE(equal.markup.contains("kappa:</b><ind x=\"130\">NA<br>"));
    EXPECT_TRUE(equal.markup.contains(equal.note));

    for (const CirconeResult &cancel : {onesample({0, 180, 0, 180}), onesample({0, 90, 0, 90}, true)}) {
        EXPECT_FALSE(cancel.hasmean);
        for (double v : {cancel.theta, cancel.conflow, cancel.confhigh, cancel.bconflow, cancel.bconfhigh})
            EXPECT_TRUE(std::isnan(v));
        EXPECT_NEAR(cancel.rbar, 0, 1e-12);
        EXPECT_TRUE(std::isnan(cancel.kappa));
        EXPECT_TRUE(std::isnan(cancel.u2));
        EXPECT_EQ(cancel.watsonp, "NA");
        EXPECT_TRUE(cancel.markup.contains("<ind x=\"90\">NA<ind x=\"160\"><b><i>p</i> (von Mises):</b><ind "
                                           "x=\"250\">NA<br>"));
        EXPECT_TRUE(cancel.markup.contains("Circular mean:</b><ind x=\"130\">NA<br>"));
        EXPECT_TRUE(cancel.markup.contains("95% confidence:</b><ind x=\"130\">(NA, NA)<br>"));
        EXPECT_TRUE(cancel.note.startsWith("The angles cancel")) << cancel.note.toStdString();
    }
    // Angles near cancelling keep their mean: 0, 180, 1, 180 sum to
    // (cos 1 - 1, sin 1), of length 2 sin(0.5 degrees) far above the rounding
    // of the sums, in the direction 90 + 1/2 degrees.
    const CirconeResult near = onesample({0, 180, 1, 180});
    EXPECT_TRUE(near.hasmean);
    EXPECT_NEAR(near.theta, 90.5, 1e-9);
}

// Angles that nearly cancel: 0, 180, 0, 180, 0.0001 have a mean resultant
// length of 0.2 and a second central moment of 1 - 5e-12, so the interval
// of the perpendicular scatter alone was 0.0001 +- 0.000392 degrees. The
// resultant's component along the mean has 1.96 standard errors of
// 1.96 sqrt(((1 + rho2) / 2 - rbar^2) / n) = 0.85883 (R, by hand), more
// than 0.2: the mean could point the other way, and the interval is at its
// widest, +-90 degrees (+-45 for orientations), with a note. So is it for
// 0 x 7, 180 x 3 and 0.0001 (0.45455 against 0.52638) and for the spread
// sample above (0.046275 against 0.40530); the concentrated sample's
// 0.98554 against 0.0093495 keeps its interval without a note.
TEST(CircularOne, NearlyCancellingAnglesWidenTheInterval)
{
    const struct {
        CirconeResult r;
        double halfwidth;
        const char *rbar, *error;
    } cases[] = {
        {onesample({0, 180, 0, 180, 0.0001}), 90, "0.2", "0.8588"},
        {onesample({0, 90, 0, 90, 0.00005}, true), 45, "0.2", "0.8588"},
        {onesample({0, 0, 0, 0, 0, 0, 0, 180, 180, 180, 0.0001}), 90, "0.4545", "0.5264"},
        {onesample({10, 75, 130, 200, 260, 300, 355, 40, 170, 220, 95, 310}), 90, "0.04627", "0.4053"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rbar);
        EXPECT_TRUE(c.r.hasmean);
        EXPECT_NEAR(c.r.theta - c.r.conflow, c.halfwidth, 1e-9);
        EXPECT_NEAR(c.r.confhigh - c.r.theta, c.halfwidth, 1e-9);
        EXPECT_EQ(c.r.note.toStdString(),
                  QStringLiteral("The mean resultant length %1 is within its 95 % sampling error of zero (%2): the "
                                 "mean direction is not established, and its parametric interval is at its widest, "
                                 "%3 degrees either way.")
                      .arg(c.rbar, c.error)
                      .arg(c.halfwidth)
                      .toStdString());
        EXPECT_TRUE(c.r.markup.contains(c.r.note));
    }
    EXPECT_NEAR(onesample({0, 180, 0, 180, 0.0001}).alongerror, 0.85882897016701, 1e-9);
    EXPECT_TRUE(onesample(Concentrated).note.isEmpty());
}

// 360 (and 180 for axial data) still falls into the last bin: wrapped to 0
// it would make chi-squared 2 instead of 0.
TEST(CircularOne, TheTopAngleFallsIntoTheLastBin)
{
    EXPECT_NEAR(onesample({360, 200, 100, 10}).chi2, 0.0, 1e-12);
    EXPECT_NEAR(onesample({180, 100, 50, 5}, true).chi2, 0.0, 1e-12);
}

// A compass bearing a is the angle 90 - a: the mean stays a bearing, the
// plotted and tested angles are converted.
TEST(CircularOne, GeographicConventionConvertsAfterTheMean)
{
    const CirconeResult r = onesample({0, 10, 350, 5}, false, true);
    EXPECT_NEAR(std::remainder(r.theta, 360.0), 1.2589741445359477, 1e-6);
    EXPECT_NEAR(r.vec[1], 90, 1e-12);
    EXPECT_NEAR(r.vec[3], 100, 1e-12);
    EXPECT_NEAR(r.vec[2], 80, 1e-12);
}

TEST(CircularOne, BootstrapRepeatsAfterReseeding)
{
    const CirconeResult a = onesample(Concentrated), b = onesample(Concentrated);
    EXPECT_EQ(a.bconflow, b.bconflow);
    EXPECT_EQ(a.bconfhigh, b.bconfhigh);
    setrandomseed(-2);
    TarrayD boot;
    circstat::meanbootstrap(numtest::vec(Concentrated), boot, 10, a.theta, false);
    EXPECT_EQ(a.theta + boot[125], a.bconflow);
    for (int i = 2; i <= 5000; ++i)
        ASSERT_LE(boot[i - 1], boot[i]);
}

// A sample and its mirror image have the same U^2 (their distribution
// functions are z and 1 - z in reverse order); the sum taken at the left end
// of its steps gave 0.017661 and 0.017154. scipy.stats.vonmises.cdf with
// the dialog's kappa, 25.3635 (as above), and mean: 0.0176044 both ways;
// within 1e-5 for the sum of 1000 steps and the kappa bisected to 1e-4.
TEST(CircularOne, MirrorImageHasTheSameWatsonU2)
{
    const CirconeResult plain = onesample(Concentrated);
    const CirconeResult mirror = onesample({340, 335, 329, 320, 348, 342, 325, 332, 338, 315});
    EXPECT_NEAR(plain.u2, 0.017604391924941967, 1e-5);
    EXPECT_NEAR(mirror.u2, 0.017604391924941967, 1e-5);
}

// Beyond 2^53 degrees neighbouring doubles are more than a degree apart:
// such a cell holds no direction (1e300 gave a mean and a p).
TEST(CircularRoutines, AnglesTooLargeToPointAnywhereAreRefused)
{
    const auto selection = [](std::initializer_list<double> a, std::initializer_list<double> b) {
        Tcolumns t;
        t.rownames = QStringList{"r1", "r2", "r3"};
        t.firstrow = 1;
        for (const auto &[name, v] : {std::pair{"A", a}, std::pair{"B", b}}) {
            Tcolumn c;
            c.name = name;
            c.firstrow = 1;
            c.nall = int(v.size());
            c.vec = numtest::vec(v);
            t.columnlist.push_back(c);
        }
        return t;
    };
    EXPECT_EQ(circstat::lostdirection(selection({30, 1e15, -1e15}, {missingcode, 4e15, 7})), QString());
    EXPECT_EQ(circstat::lostdirection(selection({30, 1e15}, {missingcode, 20, -1e300})),
              "Row r3 of B holds the angle -1E300, too large to point anywhere: beyond 2^53 degrees neighbouring "
              "numbers lie more than a degree apart");
    EXPECT_TRUE(circstat::lostdirection(selection({9007199254740992.0}, {1})).startsWith("Row r1 of A"));
}

TEST(CircularRoutines, WrappingInClosedForm)
{
    const struct {
        double a, lo, period, wrapped;
    } cases[] = {{360, 0, 360, 360}, {720, 0, 360, 360}, {725, 0, 360, 5},   {-360, 0, 360, 0},
                 {-10, 0, 360, 350}, {190, -180, 360, -170}, {-95, -90, 180, 85}, {180, 0, 180, 180}};
    for (const auto &c : cases)
        EXPECT_NEAR(circstat::wraprange(c.a, c.lo, c.period), c.wrapped, 1e-9) << c.a;
    const double huge = circstat::wraprange(1e300, 0, 360);
    EXPECT_TRUE(huge >= 0 && huge <= 360);
}

TEST(CircularRoutines, RayleighSeriesOrZar)
{
    // n = 20, R = 0.5: the series (numpy by hand)
    EXPECT_NEAR(circstat::rayleigh(0.5, 20), 0.0054339319960940565, 1e-14);
    EXPECT_NEAR(circstat::rayleigh(0.9, 6), 0.0027370048059363705, 1e-14);
    // n = 8, R = 0.95: the series gives -2.8e-5; Zar's value
    EXPECT_NEAR(circstat::rayleigh(0.95, 8), 8.381877956764538e-05, 1e-16);
}

TEST(CircularRoutines, VonMisesDistributionStaysFiniteAtKappa10000)
{
    EXPECT_NEAR(circstat::vonmises_cdf(2 * std::numbers::pi, 1.0, 10000), 1.0, 1e-3);
    EXPECT_NEAR(circstat::vonmises_cdf(2 * std::numbers::pi, 1.0, 0), 1.0, 1e-12);
}

TEST(CircularRoutines, WatsonCriticalValuesInterpolatedInKappa)
{
    // kappa 0.75: the 0.05 level lies halfway between 0.066 and 0.079
    EXPECT_EQ(circstat::watsonptext(0.0730, 0.75), QStringLiteral("0.025&lt;p&lt;0.05"));
    EXPECT_EQ(circstat::watsonptext(0.0720, 0.75), QStringLiteral("0.05&lt;p&lt;0.1"));
    EXPECT_EQ(circstat::watsonptext(0.0905, 0), QStringLiteral("&lt;0.005"));
    EXPECT_EQ(circstat::watsonptext(0.01, 0), QStringLiteral(">0.5"));
    // beyond kappa 4 the rows 4 and infinity: 0.047 + g 0.001 at 0.5, g = 1.0001
    EXPECT_EQ(circstat::watsonptext(0.0475, 10000), QStringLiteral(">0.5"));
    EXPECT_EQ(circstat::watsonptext(0.0485, 10000), QStringLiteral("0.25&lt;p&lt;0.5"));
}

TEST(CircularRoutines, ChiSquaredRefusesAnEmptyExpectation)
{
    double df = 0, chsq = 0, prob = 0;
    EXPECT_FALSE(circstat::chsone(numtest::vec({1, 2}), numtest::vec({0, 3}), 2, 1, df, chsq, prob));
}

// The entries the manual's examples quote, reproduced by the generated
// table within Monte Carlo error.
TEST(RaoTable, ReproducesThePublishedRows)
{
    const auto entry = [](int n, double u) {
        int r = 0;
        while (circstat::RaoSizes[r] != n)
            ++r;
        return circstat::raotable[r][int((u - 45) / 5)];
    };
    const struct {
        int n;
        double u, p;
    } rows[] = {{4, 45, 0.961},    {4, 90, 0.687},    {4, 220, 0.011},  {30, 45, 1},      {30, 80, 1},
                {30, 130, 0.498},  {30, 185, 0},      {30, 220, 0},     {1000, 120, 1},   {1000, 125, 0.996},
                {1000, 130, 0.804}, {1000, 135, 0.171}, {1000, 140, 0.003}, {1000, 145, 0}, {10, 100, 0.822},
                {10, 105, 0.768}};
    for (const auto &row : rows)
        EXPECT_NEAR(entry(row.n, row.u), row.p, 0.002) << "n " << row.n << ", U " << row.u;
}

TEST(RaoTable, ReadingInterpolatesBetweenColumns)
{
    const double *n10 = circstat::raotable[6], *n4 = circstat::raotable[0], *last = circstat::raotable[42];
    EXPECT_EQ(circstat::raoprobability(100, 10), n10[11]);
    EXPECT_NEAR(circstat::raoprobability(102.5, 10), 0.5 * (n10[11] + n10[12]), 1e-15);
    EXPECT_EQ(circstat::raoprobability(230, 10), n10[35]);
    EXPECT_NEAR(circstat::raoprobability(42, 10), 0.6 * n10[0] + 0.4 * n10[1], 1e-15);
    EXPECT_EQ(circstat::raoprobability(100, 2), n4[11]);
    EXPECT_EQ(circstat::raoprobability(100, 3), n4[11]);
    EXPECT_EQ(circstat::raoprobability(130, 5000), last[17]);
    EXPECT_EQ(circstat::raoprobability(0, 1), 1.0);
}

TEST(RaoTable, GeneratorWritesTheSameBytesEveryRun)
{
    const std::string once = raogen::raotablesource(300, 1);
    EXPECT_EQ(once, raogen::raotablesource(300, 3));
    EXPECT_NE(once.find("Master seed 20261213, 300 samples per row."), std::string::npos);
}

TEST(CircularTwo, WatsonWilliamsAndUniformScores)
{
    const TarrayD a = numtest::vec({10, 30, 45, 60, 25, 40, 15});
    const struct {
        TarrayD b;
        double mean2, r2, kappa, r, f, p, w, pw;
    } cases[] = {{numtest::vec({80, 100, 95, 120, 70, 110, 105, 90}), 96.28827549402054, 7.723616667263711,
                  8.974236378640523, 12.249317595855288, 53.77783197274349, 5.71992748510715e-06,
                  12.257562183184046, 0.002179235631120143},
                 {numtest::vec({200, 100, 295, 120, 70, 12, 105, 90}), 91.99394823812105, 3.718286758552235,
                  1.989767256447447, 9.170098974636277, 4.308290780566898, 0.05833138665741085, 10.23074819206647,
                  0.006003731442149283}};
    for (const auto &c : cases) {
        const CirctwoResult r = circtwosample(a, 7, c.b, 8, false, QStringLiteral("A"), QStringLiteral("B"));
        EXPECT_NEAR(r.mean1, 32.08393287309875, 1e-10);
        EXPECT_NEAR(r.r1, 6.723018529194124, 1e-12);
        EXPECT_NEAR(r.mean2, c.mean2, 1e-10);
        EXPECT_NEAR(r.r2, c.r2, 1e-12);
        EXPECT_NEAR(r.kappa, c.kappa, 1e-3);
        EXPECT_NEAR(r.r, c.r, 1e-12);
        ASSERT_TRUE(r.ftested);
        EXPECT_NEAR(r.f, c.f, 2e-5 * c.f);
        EXPECT_NEAR(r.pf, c.p, 1e-4 * c.p);
        EXPECT_NEAR(r.w, c.w, 1e-10);
        EXPECT_NEAR(r.pw, c.pw, 1e-12);
    }
}

// The text names the correction of U its overall R/N chose, and below a
// kappa of 2 says the test does not apply. R/N and kappa by scipy (brentq
// on i1e/i0e, with the small-sample factor): 0.9889 and 14.18; 0.8166 and
// 8.974; 0.6113 and 1.990; 0.2277 and 0.4714.
TEST(CircularTwo, WatsonWilliamsSaysItsCorrectionAndWhereItDoesNotApply)
{
    const TarrayD a = numtest::vec({10, 30, 45, 60, 25, 40, 15});
    const struct {
        TarrayD a, b;
        const char *correction;
        bool applies;
    } cases[] = {
        {numtest::vec({0, 10, 20}), numtest::vec({5, 15, 25}), "0.95 or above: none", true},
        {a, numtest::vec({80, 100, 95, 120, 70, 110, 105, 90}), "from 0.45 to 0.95: <i>U</i> times 1 + 3/(8 <i>kappa</i>)",
         true},
        {a, numtest::vec({200, 100, 295, 120, 70, 12, 105, 90}),
         "from 0.45 to 0.95: <i>U</i> times 1 + 3/(8 <i>kappa</i>)", false},
        {numtest::vec({0, 50, 100, 200, 300}), numtest::vec({20, 150, 250, 330, 60}),
         "below 0.45: <i>U</i> divided by 1 - <i>kappa</i><sup>2</sup>/8 + 1/(<i>N kappa</i><sup>2</sup>)", false},
    };
    for (const auto &c : cases) {
        const CirctwoResult r =
            circtwosample(c.a, int(c.a.size()) - 1, c.b, int(c.b.size()) - 1, false, QStringLiteral("A"), "B");
        ASSERT_TRUE(r.ftested);
        EXPECT_TRUE(r.markup.contains(QStringLiteral("<b>Correction:</b><ind x=\"100\"><i>R</i>/<i>N</i> ") +
                                      QString::fromUtf8(c.correction) + "<br>"))
            << r.markup.toStdString();
        EXPECT_EQ(r.markup.contains(QStringLiteral("<i>Kappa</i> below 2")), !c.applies) << r.markup.toStdString();
    }
}

// Axial means in [0, 180); the uniform scores on the doubled angles. Here the
// small-R/N correction at kappa 4.1 makes F negative: not a test result.
TEST(CircularTwo, AxialSamplesAndUndefinedF)
{
    const CirctwoResult r = circtwosample(numtest::vec({10, 190, 30, 200, 175}), 5,
                                          numtest::vec({100, 280, 95, 120, 300, 110}), 6, true, "A", "B");
    EXPECT_NEAR(r.mean1, 13.026624108398822, 1e-10);
    EXPECT_NEAR(r.mean2, 107.46010438757335, 1e-10);
    // 10 and 190 are one orientation: their scores are shared (numpy by hand
    // as below; the sort's order gave 9.0519, p 0.010824).
    EXPECT_NEAR(r.w, 9.46156098163062, 1e-10);
    EXPECT_NEAR(r.pw, 0.008819584747841974, 1e-12);
    EXPECT_FALSE(r.ftested);
    EXPECT_TRUE(r.markup.contains(QStringLiteral("<b><i>U</i> :</b><ind x=\"100\">NA<ind x=\"200\">")));

    // both samples at one direction each: N - R1 - R2 = 0
    const CirctwoResult tight =
        circtwosample(numtest::vec({30, 30, 30}), 3, numtest::vec({80, 80}), 2, false, "A", "B");
    EXPECT_FALSE(tight.ftested);
}

TEST(CircularTwo, NegativeAnglesRankWhereTheirDirectionLies)
{
    const CirctwoResult shifted = circtwosample(numtest::vec({-10, 20, 40}), 3, numtest::vec({350, 100, 200}),
                                                3, false, "A", "B");
    const CirctwoResult plain = circtwosample(numtest::vec({350, 20, 40}), 3, numtest::vec({350, 100, 200}), 3,
                                              false, "A", "B");
    EXPECT_NEAR(shifted.w, plain.w, 1e-12);
}

// Tied angles share the mean of their uniform scores' unit vectors and W is
// divided by the scores' mean squared length (numpy by hand, the angles
// wrapped in degrees, p from scipy.stats.chi2.sf). Identical samples give W
// = 0 and p = 1 (the scores in the sort's order gave 13.137, p 0.0014, for
// 10.1 x 8 against itself), and swapping the samples changes nothing (it
// changed W of identical compass-point samples from 0.12269 to 0.20445).
TEST(CircularTwo, TiedAnglesShareTheirScores)
{
    const TarrayD compass = numtest::vec({0, 45, 90, 90, 135, 180, 225, 270, 315, 315});
    const TarrayD same[][2] = {{numtest::vec({10.1, 10.1, 10.1, 10.1, 10.1, 10.1, 10.1, 10.1}),
                                numtest::vec({10.1, 10.1, 10.1, 10.1, 10.1, 10.1, 10.1, 10.1})},
                               {numtest::vec({10, 10, 10, 10, 10, 10, 10, 10}), numtest::vec({10, 10, 10, 10, 10, 10, 10, 10})},
                               {compass, compass},
                               {numtest::vec({-45, 0, 45, 90}), numtest::vec({315, 360, 405, 90})}};
    for (const auto &pair : same) {
        const int n1 = int(pair[0].size()) - 1, n2 = int(pair[1].size()) - 1;
        const CirctwoResult r = circtwosample(pair[0], n1, pair[1], n2, false, "A", "B");
        EXPECT_NEAR(r.w, 0, 1e-12) << n1;
        EXPECT_NEAR(r.pw, 1, 1e-12) << n1;
    }

    const TarrayD a = numtest::vec({0, 45, 45, 90, 90, 90, 180, 270, 315, 0});
    const TarrayD b = numtest::vec({45, 90, 135, 135, 180, 180, 225, 270, 270, 315, 0, 90});
    const CirctwoResult ab = circtwosample(a, 10, b, 12, false, "A", "B");
    const CirctwoResult ba = circtwosample(b, 12, a, 10, false, "B", "A");
    // 8 distinct angles among 22: p from random splits, beside the exact
    // share of the 646,646 splits whose W reaches the observed (enumerated
    // in Python), within 4 standard errors of 9,999 rounds.
    EXPECT_NEAR(ab.w, 3.1413535236790784, 1e-12);
    EXPECT_TRUE(ab.permuted);
    EXPECT_EQ(ab.distinct, 8);
    EXPECT_NEAR(ab.pw, 0.23083727418092742, 0.017);
    EXPECT_TRUE(ab.markup.contains("only 8 distinct angles among 22")) << ab.markup.toStdString();
    EXPECT_NEAR(ba.w, ab.w, 1e-12);
    // Orientations: 190 is 10 and 280 is 100; exactly 1200 of the 6435
    // splits reach W.
    const CirctwoResult axial = circtwosample(numtest::vec({10, 10, 100, 170, 190, 280, 10}), 7,
                                              numtest::vec({100, 100, 10, 55, 145, 145, 145, 280}), 8, true, "A", "B");
    EXPECT_NEAR(axial.w, 3.6426737370782605, 1e-12);
    EXPECT_TRUE(axial.permuted);
    EXPECT_NEAR(axial.pw, 1200.0 / 6435, 0.016);
}

// Closed form: 0, 90, 180, 270 and 45, 135, 225, 315 each have a resultant
// of 0 and no mean direction (atan2 of the rounding gave 118.88 and
// 206.57); eight distinct angles of eight keep the chi-squared p.
TEST(CircularTwo, SamplesThatCancelHaveNoMean)
{
    const CirctwoResult r = circtwosample(numtest::vec({0, 180, 90, 270}), 4, numtest::vec({45, 225, 135, 315}), 4,
                                          false, "A", "B");
    EXPECT_TRUE(std::isnan(r.mean1));
    EXPECT_TRUE(std::isnan(r.mean2));
    EXPECT_NEAR(r.r1, 0, 1e-12);
    EXPECT_TRUE(r.markup.contains("<b>Mean:</b><ind x=\"100\">NA<ind x=\"200\"><b>Mean:</b><ind x=\"310\">NA<br>"))
        << r.markup.toStdString();
    EXPECT_TRUE(r.markup.contains("no mean direction"));
    EXPECT_FALSE(r.permuted);
    EXPECT_NEAR(r.pw, std::exp(-r.w / 2), 1e-15);

    // The Watson-Williams test compares the means: NA where one sample has
    // none (it gave U = 0, p = 1 beside the NA mean).
    for (const CirctwoResult &one : {r, circtwosample(numtest::vec({0, 180, 0, 180}), 4,
                                                      numtest::vec({10, 20, 30}), 3, false, "A", "B")}) {
        EXPECT_FALSE(one.ftested);
        EXPECT_TRUE(one.markup.contains("<b><i>U</i> :</b><ind x=\"100\">NA<ind x=\"200\"><b><i>p</i> (same "
                                        "mean):</b><ind x=\"310\">NA<br>"))
            << one.markup.toStdString();
        EXPECT_TRUE(one.markup.contains("the Watson-Williams test, which compares the means, is NA"));
    }
}

// Sums of sines and cosines that cancel but for rounding are 0, by hand:
// the mean of 20 and 340 degrees is 0 (not 3.3847E-15), the four compass
// points and the four diagonals have a resultant of 0 (not 2.8818E-16), and
// their uniform scores, at the odd and even eighths of the circle, give W 0
// (not 4.9566E-32).
TEST(CircularTwo, CancellingSumsAreZero)
{
    const CirconeResult one = onesample({20, 340});
    EXPECT_EQ(one.theta, 0.0);
    EXPECT_TRUE(one.markup.contains("Circular mean:</b><ind x=\"130\">0<br>")) << one.markup.toStdString();
    const CirctwoResult r = circtwosample(numtest::vec({0, 90, 180, 270}), 4, numtest::vec({45, 135, 225, 315}), 4,
                                          false, "A", "B");
    EXPECT_EQ(r.r1, 0.0);
    EXPECT_EQ(r.r2, 0.0);
    EXPECT_EQ(r.r, 0.0);
    EXPECT_EQ(r.w, 0.0);
    EXPECT_TRUE(r.markup.contains("<b>Resultant <i>R</i>:</b><ind x=\"100\">0<ind x=\"200\">"))
        << r.markup.toStdString();
}

// Sums are 0 only within the rounding the angles carry, never by a share of
// the number of unit vectors summed. 10 and 190.00000001 degrees leave a
// resultant of 2 sin(1E-8 degrees / 2) (closed form: mean resultant length
// 8.7266E-11, mean 280.000000005), far below the two unit vectors but far
// above their rounding (2E-15), also ten turns further on (8E-15, which
// moves the mean by up to 5E-5 degrees); it was no mean direction.
TEST(CircularOne, ResultantFarBelowItsUnitVectorsHasADirection)
{
    for (const double turns : {0.0, 3600.0}) {
        const CirconeResult r = onesample({10 + turns, 190.00000001 + turns});
        ASSERT_TRUE(r.hasmean) << turns;
        EXPECT_NEAR(r.rbar, 8.726646259971648e-11, 1e-4 * 8.7e-11) << turns;
        EXPECT_NEAR(r.theta, 280.000000005, 1e-4) << turns;
    }
}

// Two samples within 1E-5 degrees of 10 (written to 5 decimals), and ten
// turns further on: their spreads, 1E-14 of n, are what the decimals hold.
// For deviations that small the Watson-Williams F is the one-way ANOVA F of
// the angles (1 - cos d = d^2 / 2 to a share of d^2, 3E-14), by
// scipy.stats.f_oneway: F 17.159853569249552, p 0.0025124733992780593. As
// n - R1 - R2 beside 1E-12 of n the spread was none (F "NA"), and one sample
// of them had "All angles are equal".
TEST(CircularTwo, ConcentratedSamplesKeepTheirSpread)
{
    for (const double turns : {0.0, 3600.0}) {
        const std::initializer_list<double> a = {10.00001, 10.00003, 9.99998, 10.00002, 10.0, 10.00001};
        const std::initializer_list<double> b = {10.00004, 10.00006, 10.00003, 10.00007, 10.00005};
        TarrayD va(1, 0.0), vb(1, 0.0);
        for (double v : a)
            va.push_back(v + turns);
        for (double v : b)
            vb.push_back(v + turns);
        const CirctwoResult r = circtwosample(va, 6, vb, 5, false, "A", "B");
        ASSERT_TRUE(r.ftested) << turns;
        EXPECT_NEAR(r.f, 17.159853569249552, 1e-6 * 17.16) << turns;
        EXPECT_NEAR(r.pf, 0.0025124733992780593, 1e-6 * 0.0025) << turns;
        setrandomseed(-2);
        const CirconeResult one = circonesample(va, 6, false, false);
        EXPECT_TRUE(one.vonmises) << turns;
        EXPECT_FALSE(one.markup.contains("All angles are equal")) << turns;
    }
}

// Two samples about one mean direction (10, 30 and 15, 25 degrees, and a
// turn further on; closed form: both means 20): the Watson-Williams F is 0
// and its p 1, not the rounding that R1 + R2 - R leaves (here negative:
// U and p were "NA").
TEST(CircularTwo, SameMeanDirectionsGiveFZero)
{
    for (const double turn : {0.0, 360.0}) {
        const CirctwoResult r = circtwosample(numtest::vec({10 + turn, 30 + turn}), 2, numtest::vec({15, 25}), 2, false,
                                              "A", "B");
        ASSERT_TRUE(r.ftested) << turn;
        EXPECT_EQ(r.f, 0.0) << turn;
        EXPECT_EQ(r.pf, 1.0) << turn;
    }
}

// Exact enumeration: over all 210 splits of ten tied angles into samples of
// 4 and 6, W averages 2N/(N - 1) = 20/9, as it does without ties (its
// permutation expectation is 2 sum |a_i|^2 / (N - 1) for scores a_i, which
// the division by their mean squared length restores).
TEST(CircularTwo, TiedScoresKeepTheExpectationOverSplits)
{
    const double pooled[] = {0, 0, 0, 90, 90, 180, 180, 180, 180, 270};
    double sum = 0;
    int splits = 0;
    for (int mask = 0; mask < 1 << 10; ++mask) {
        if (__builtin_popcount(unsigned(mask)) != 4)
            continue;
        TarrayD first(1, 0.0), second(1, 0.0);
        for (int i = 0; i < 10; ++i)
            (mask >> i & 1 ? first : second).push_back(pooled[i]);
        sum += circtwosample(first, 4, second, 6, false, "A", "B").w;
        ++splits;
    }
    ASSERT_EQ(splits, 210);
    EXPECT_NEAR(sum / splits, 20.0 / 9, 1e-12);
}

// Null simulations on rounded data (std::mt19937): pairs of samples from one
// distribution. With few distinct angles W has fewer degrees of freedom than
// exp(-W/2) assumes: 15 + 15 angles at 0 (80 %) or 90 (20 %) were rejected in
// 9.3 % of pairs at 5 % and 3.3 % at 1 %, four compass points (60/25/10/5 %)
// in 6.1 % and 2.1 %. The permutation p of a discrete statistic is at or
// below its level, so the rejections stay at most at the upper ends of the
// 99 % binomial intervals of 5 % and 1 %: of 400 pairs 31 and 9, of 100
// pairs 11 and 4 (R: qbinom(0.995, c(400, 100), ...)).
TEST(CircularTwo, FewDistinctAnglesHoldTheLevel)
{
    struct Design {
        std::vector<double> weights;
        int pairs, most5, most1;
    };
    for (const Design &d : {Design{{0.8, 0.2}, 400, 31, 9}, Design{{0.6, 0.25, 0.1, 0.05}, 100, 11, 4}}) {
        SCOPED_TRACE(d.weights.size());
        std::mt19937 engine(43);
        std::discrete_distribution<int> point(d.weights.begin(), d.weights.end());
        int at1 = 0, at5 = 0;
        TarrayD a(16, 0.0), b(16, 0.0);
        for (int pair = 0; pair < d.pairs; ++pair) {
            for (int i = 1; i <= 15; ++i) {
                a[size_t(i)] = 90 * point(engine);
                b[size_t(i)] = 90 * point(engine);
            }
            const CirctwoResult r = circtwosample(a, 15, b, 15, false, "A", "B");
            EXPECT_TRUE(r.permuted);
            at1 += r.pw <= 0.01;
            at5 += r.pw <= 0.05;
        }
        EXPECT_LE(at1, d.most1);
        EXPECT_LE(at5, d.most5);
    }
}

// Angles on a 10 degree grid, 20 + 20 of them, some tied but more than half
// distinct (24 on average), keep the chi-squared p of the shared scores:
// 4.2 % at 5 % and 0.6 % at 1 % in 4000 pairs (Python simulation). Here
// 2000 pairs: at most the upper ends of the 99 % binomial intervals, 32 and
// 126, and at 5 % at least the lower end, 76 (R: qbinom(c(0.005, 0.995),
// 2000, c(0.01, 0.05))).
TEST(CircularTwo, RoundedAnglesHoldTheLevel)
{
    std::mt19937 engine(43);
    std::uniform_int_distribution<int> point(0, 35);
    int at1 = 0, at5 = 0, permuted = 0;
    TarrayD a(21, 0.0), b(21, 0.0);
    for (int pair = 0; pair < 2000; ++pair) {
        for (int i = 1; i <= 20; ++i) {
            a[size_t(i)] = 10 * point(engine);
            b[size_t(i)] = 10 * point(engine);
        }
        const CirctwoResult r = circtwosample(a, 20, b, 20, false, "A", "B");
        permuted += r.permuted;
        at1 += r.pw < 0.01;
        at5 += r.pw < 0.05;
    }
    EXPECT_LE(permuted, 40);
    EXPECT_LE(at1, 32);
    EXPECT_GE(at5, 76);
    EXPECT_LE(at5, 126);
}

// A column within 1E-10 degrees of 10 (deviations k 1E-11, written to 11
// decimals) against spread angles: its deviations, 1.7E-13 radians, are what
// the decimals hold, far above their rounding (3E-17), and their sines are
// proportional to k less its mean. numpy on those (sin(y - mean y) for the
// other column): R 0.1365455725739096, T 0.42334048323068946, p
// 0.6720468616439572, within what the rounding leaves in a 1.7E-13 (2E-4 of
// it). Judged beside 1E-24 n, the column had no spread (R "NA").
TEST(CircularCorrelation, DeviationsFarBelowTheAnglesCount)
{
    const double k[] = {3, -1, 4, -1, 5, -9, 2, -6};
    TarrayD x(1, 0.0);
    for (double v : k)
        x.push_back(10 + v * 1e-11);
    const CirccorrResult r = circcorrelation(x, numtest::vec({30, 55, 70, 150, 160, 250, 240, 330}), 8, false, "x", "y");
    ASSERT_TRUE(r.defined);
    EXPECT_NEAR(r.r, 0.1365455725739096, 1e-4);
    EXPECT_NEAR(r.t, 0.42334048323068946, 2e-4);
    EXPECT_NEAR(r.p, 0.6720468616439572, 1e-4);
}

TEST(CircularCorrelation, CoefficientAndTest)
{
    const TarrayD x = numtest::vec({10, 40, 80, 120, 170, 220, 260, 300, 340, 20});
    const TarrayD y = numtest::vec({30, 55, 70, 150, 160, 250, 240, 330, 10, 35});
    const CirccorrResult r = circcorrelation(x, y, 10, false, "x", "y");
    EXPECT_NEAR(r.mean1, 10.469723987074678, 1e-10);
    EXPECT_NEAR(r.mean2, 40.53160562430601, 1e-10);
    EXPECT_NEAR(r.r, 0.8808602642028273, 1e-12);
    EXPECT_NEAR(r.t, 2.3774427919570345, 1e-11);
    EXPECT_NEAR(r.p, 0.017433146939193785, 1e-7);

    TarrayD turned = y;
    for (int i = 1; i <= 10; ++i)
        turned[i] += 77;
    const CirccorrResult same = circcorrelation(x, turned, 10, false, "x", "y");
    EXPECT_NEAR(same.r, r.r, 1e-12);
    EXPECT_NEAR(same.t, r.t, 1e-11);

    const CirccorrResult axial = circcorrelation(numtest::vec({10, 40, 80, 120, 170}),
                                                 numtest::vec({100, 130, 170, 200, 280}), 5, true, "x", "y");
    EXPECT_NEAR(axial.mean1, 18.458755582982537, 1e-10);
    EXPECT_NEAR(axial.mean2, 127.8779871443331, 1e-10);
    EXPECT_NEAR(axial.r, 0.665154695629889, 1e-12);
    EXPECT_NEAR(axial.t, 1.3997061366145143, 1e-11);

    // Deviations of +-10 degrees, two pairs on the same side and two on
    // opposite sides: the products cancel (closed form: r = 0, so T = 0 and
    // p = 1), also a turn further on, not leaving the 3E-17 of their rounding.
    for (const double turn : {0.0, 360.0}) {
        const CirccorrResult none = circcorrelation(numtest::vec({10 + turn, 30 + turn, 10 + turn, 30 + turn}),
                                                    numtest::vec({10, 10, 30, 30}), 4, false, "x", "y");
        ASSERT_TRUE(none.defined) << turn;
        EXPECT_EQ(none.r, 0) << turn;
        EXPECT_EQ(none.t, 0) << turn;
        EXPECT_NEAR(none.p, 1, 1e-7) << turn; // the p of T = 0, to the accuracy of erfc's series
    }

    // Deviations are measured from the means: a column whose angles cancel
    // has none (closed form: 0, 90, 180, 270 sum to 0), and the coefficient
    // is NA, not a figure about the direction atan2 made of the rounding.
    const CirccorrResult cancel = circcorrelation(numtest::vec({0, 90, 180, 270, 0, 90, 180, 270}),
                                                  numtest::vec({10, 100, 190, 280, 20, 95, 200, 260}), 8, false,
                                                  "x", "y");
    EXPECT_TRUE(std::isnan(cancel.mean1));
    EXPECT_FALSE(cancel.defined);
    EXPECT_TRUE(cancel.markup.contains("<b>Mean:</b><ind x=\"100\">NA<ind x=\"200\">")) << cancel.markup.toStdString();
    EXPECT_TRUE(cancel.markup.contains("the correlation, which measures deviations from the means, is NA"));

    const CirccorrResult flat = circcorrelation(x, numtest::vec({45, 45, 45, 45, 45, 45, 45, 45, 45, 45}), 10,
                                                false, "x", "y");
    EXPECT_FALSE(flat.defined);
    EXPECT_TRUE(flat.markup.contains(QStringLiteral("<ind x=\"250\">NA<br>")));
}

TEST(ColumnPairs, ChecksInOrderAndKeepsCompleteRows)
{
    const auto column = [](std::initializer_list<double> v) {
        Tcolumn c;
        c.vec = numtest::vec(v);
        c.nall = int(v.size());
        return c;
    };
    const auto take = [](std::vector<Tcolumn> list, ColumnPairs &pairs) {
        Tcolumns t;
        t.columnlist = std::move(list);
        QString message;
        takecolumnpairs(t, pairs, message);
        return message;
    };
    ColumnPairs pairs;
    EXPECT_EQ(take({column({1, 2})}, pairs), QStringLiteral("Two columns must be selected"));
    EXPECT_EQ(take({column({1, 2}), column({1, 2, 3})}, pairs),
              QStringLiteral("Equal number of values in the two columns required"));
    EXPECT_EQ(take({column({1, missingcode}), column({missingcode, 2})}, pairs),
              QStringLiteral("More than one value pair must be given"));
    EXPECT_EQ(take({column({1, missingcode, 3, 4}), column({5, 6, missingcode, 8})}, pairs), QString());
    ASSERT_EQ(pairs.n, 2);
    EXPECT_EQ(pairs.x[2], 4);
    EXPECT_EQ(pairs.y[1], 5);
    EXPECT_EQ(pairs.rows[2], 4);
}

} // namespace circular_test
