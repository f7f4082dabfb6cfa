// The spiral fit: the worked logarithmic spiral, a clockwise one, an
// Archimedes spiral, the start centre of nearly straight data and a trial
// centre on a data point.
#include "fitting/logspiral.h"

#include <gtest/gtest.h>

#include <cmath>

namespace logspiral_test {

namespace {

constexpr double pi = 3.14159265358979323846;

struct Points {
    TarrayD x{0}, y{0};
    int n() const { return int(x.size()) - 1; }
};

// r(theta) about (xc, yc) for theta from 0 to 3 pi in 31 steps; sense -1
// turns clockwise.
template <class Radius> Points spiral(Radius r, double xc, double yc, int sense = 1)
{
    Points p;
    for (int i = 0; i <= 30; ++i) {
        const double t = 3 * pi * i / 30;
        p.x.push_back(xc + r(t) * std::cos(sense * t));
        p.y.push_back(yc + r(t) * std::sin(sense * t));
    }
    return p;
}

} // namespace

// By hand: r = 2 e^(0.2 theta) about (1, 1) over 540 degrees, W = e^(0.4 pi).
TEST(LogSpiral, WorkedSpiral)
{
    const Points p = spiral([](double t) { return 2 * std::exp(0.2 * t); }, 1, 1);
    const LogSpiralFit f = logspiralfit(p.x, p.y, p.n(), SpiralType::Logarithmic);
    EXPECT_NEAR(f.afit, 2, 1e-3);
    EXPECT_NEAR(f.bfit, 0.2, 1e-4);
    EXPECT_NEAR(f.xfit, 1, 1e-3);
    EXPECT_NEAR(f.yfit, 1, 1e-3);
    EXPECT_LT(f.rms, 1e-3);
    EXPECT_NEAR(spiralexpansion(f), 3.5136, 1e-3);
    EXPECT_NEAR((f.th_max - f.th_min) * 180 / pi, 540, 0.1);
    // a and b belong to the reported centre (found in the points' own frame,
    // so alike to rounding).
    double a, b;
    EXPECT_NEAR(eval_logspiral(p.x, p.y, p.n(), SpiralType::Logarithmic, f.xfit, f.yfit, a, b), f.rms, 1e-12);
    EXPECT_NEAR(a, f.afit, 1e-12);
    EXPECT_NEAR(b, f.bfit, 1e-12);
    const QString text = logspiraltext(f);
    EXPECT_TRUE(text.startsWith("<b>Scale <i>a</i>:</b><ind x=\"130\">")) << text.toStdString();
    EXPECT_TRUE(text.contains("<b>Angle (degrees):</b><ind x=\"130\">540<br>")) << text.toStdString();
}

TEST(LogSpiral, ClockwiseSpiralHasANegativeExponent)
{
    const Points p = spiral([](double t) { return 2 * std::exp(0.2 * t); }, 1, 1, -1);
    const LogSpiralFit f = logspiralfit(p.x, p.y, p.n(), SpiralType::Logarithmic);
    EXPECT_NEAR(f.bfit, -0.2, 1e-4);
    EXPECT_NEAR(spiralexpansion(f), 3.5136, 1e-3);
    EXPECT_TRUE(logspiraltext(f).contains("<b>Exponent <i>b</i>:</b><ind x=\"130\">0.2")) << logspiraltext(f).toStdString();
}

// A centre far from 0 shows a thousandth of the points' spread: 11 digits
// for 5.3e6 beside a spread of 3 (ceil(log10(5.3e6 / 3)) + 4, by hand), not
// "5.3E06"; the other figures keep their 5.
TEST(LogSpiral, CentreFarFromZeroShowsThePointsResolution)
{
    LogSpiralFit f;
    f.afit = 2.123456;
    f.xfit = 5300001.2345;
    f.yfit = -2.5;
    f.spread = 3;
    const QString text = logspiraltext(f);
    EXPECT_TRUE(text.contains("<b>Center <i>x</i>:</b><ind x=\"130\">5300001.2345<br>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<b>Center <i>y</i>:</b><ind x=\"130\">-2.5<br>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<b>Scale <i>a</i>:</b><ind x=\"130\">2.1235<br>")) << text.toStdString();
}

TEST(LogSpiral, ArchimedesSpiral)
{
    const Points p = spiral([](double t) { return 1 + 0.5 * t; }, 2, -1);
    const LogSpiralFit f = logspiralfit(p.x, p.y, p.n(), SpiralType::Archimedes);
    EXPECT_NEAR(f.afit, 1, 1e-3);
    EXPECT_NEAR(f.bfit, 0.5, 1e-4);
    EXPECT_NEAR(f.xfit, 2, 1e-3);
    EXPECT_NEAR(f.yfit, -1, 1e-3);
    EXPECT_NEAR(spiralexpansion(f), 0.5, 1e-4);
    EXPECT_TRUE(logspiraltext(f).startsWith("<b>Inner radius <i>a</i>:</b>"));
}

TEST(LogSpiral, StartCentreAndDegenerateCentres)
{
    // Collinear points: the curvature centre lies at infinity, so the
    // search starts from the mean of the points.
    const TarrayD x{0, 1, 2, 3, 4, 5}, y{0, 2, 4, 6, 8, 10};
    double xc, yc;
    spiralstartcentre(x, y, 5, xc, yc);
    EXPECT_DOUBLE_EQ(xc, 3);
    EXPECT_DOUBLE_EQ(yc, 6);
    // A trial centre on a data point cannot carry a logarithmic spiral.
    double a, b;
    EXPECT_EQ(eval_logspiral(x, y, 5, SpiralType::Logarithmic, 2, 4, a, b), HUGE_VAL);
    // A spiral about the origin.
    const Points p = spiral([](double t) { return 2 * std::exp(0.2 * t); }, 0, 0);
    const LogSpiralFit f = logspiralfit(p.x, p.y, p.n(), SpiralType::Logarithmic);
    EXPECT_NEAR(f.xfit, 0, 1e-3);
    EXPECT_NEAR(f.yfit, 0, 1e-3);
    // The same spiral about (1e7, -3e7) starts from the same curvature centre
    // moved with it (a cut-off of 1e6 in the coordinates threw it away).
    double x0, y0;
    spiralstartcentre(p.x, p.y, p.n(), x0, y0);
    const Points far = spiral([](double t) { return 2 * std::exp(0.2 * t); }, 1e7, -3e7);
    spiralstartcentre(far.x, far.y, far.n(), xc, yc);
    EXPECT_NEAR(xc - 1e7, x0, 1e-5);
    EXPECT_NEAR(yc + 3e7, y0, 1e-5);
}

// Times of events (s) against a wavy level, 24 points spanning 8e4 by 6e4:
// no spiral, but a best one has a centre all the same, which the search found
// elsewhere beside an offset of 3e9 (its first simplex a tenth of the
// coordinates wide). scipy's Nelder-Mead (xatol 1e-9) from the curvature
// centre: centre (41081.553, 55226.580), a 29690.37, b 0.0234798, rms
// 7287.0652, angle 208.611 degrees; the centre is read to a thousandth of
// the points' spread (13854), and b to the 5e-5 that a simplex stopped on
// rms values alike to 1e-8 leaves it.
TEST(LogSpiral, BestSpiralOfAWaveMovesWithOffsetAndUnit)
{
    Points base;
    for (int r = 0; r < 24; ++r) {
        base.x.push_back(std::round(10 * (3600 * r + 900 * std::sin(1.3 * r))) / 10);
        base.y.push_back(std::round(10 * (40000 + 20000 * std::sin(0.4 * r) + 3000 * std::sin(2.1 * r))) / 10);
    }
    const struct {
        double unit, shift;
    } frames[] = {{1, 0}, {1, 3e9}, {1e-4, -5e6}};
    for (const auto &m : frames) {
        SCOPED_TRACE(testing::Message() << m.unit << " " << m.shift);
        Points p;
        for (int i = 1; i <= base.n(); ++i) {
            p.x.push_back(m.shift + m.unit * base.x[i]);
            p.y.push_back(m.shift + m.unit * base.y[i]);
        }
        const LogSpiralFit f = logspiralfit(p.x, p.y, p.n(), SpiralType::Logarithmic);
        ASSERT_TRUE(f.centred);
        EXPECT_NEAR((f.xfit - m.shift) / m.unit, 41081.553, 14);
        EXPECT_NEAR((f.yfit - m.shift) / m.unit, 55226.580, 14);
        EXPECT_NEAR(f.afit / m.unit, 29690.37, 20);
        EXPECT_NEAR(f.bfit, 0.0234798, 5e-5);
        EXPECT_NEAR(f.rms / m.unit, 7287.0652, 0.01);
        EXPECT_NEAR((f.th_max - f.th_min) * 180 / pi, 208.611, 0.05);
    }
}

// Points in order along a straight line turn about no centre: by hand, a
// circle through them grows flatter, and its radial error smaller, the
// farther its centre lies, so the search runs off without end and stopped
// wherever its steps left it, in another place for each unit. Every figure
// reads NA, in any unit and beside any offset.
TEST(LogSpiral, StraightPointsHaveNoCentre)
{
    for (const double unit : {1.0, 1e-5, 1e9})
        for (const double offset : {0.0, 1e9}) {
            SCOPED_TRACE(testing::Message() << unit << " " << offset);
            Points p;
            for (int i = 0; i < 12; ++i) {
                p.x.push_back(offset + unit * i);
                p.y.push_back(offset + unit * (1 + 0.5 * i));
            }
            for (const SpiralType type : {SpiralType::Logarithmic, SpiralType::Archimedes}) {
                const LogSpiralFit f = logspiralfit(p.x, p.y, p.n(), type);
                EXPECT_FALSE(f.centred);
                EXPECT_TRUE(std::isnan(spiralexpansion(f)));
                const QString text = logspiraltext(f);
                EXPECT_EQ(text.count("NA<br>"), type == SpiralType::Logarithmic ? 7 : 6) << text.toStdString();
            }
        }
}

} // namespace logspiral_test
