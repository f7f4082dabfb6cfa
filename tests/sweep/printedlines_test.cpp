// The checks of printed equations against the fits drawn beside them, on
// the faults once shown far from x = 0: each must be found, and the sound
// equations beside them not.
#include "printedlines.h"

#include <gtest/gtest.h>

namespace printedlines_test {

using namespace sweepchecks;

// Points of y = 3 + 2u - 0.25u^2, u = x - 2460320, along six days of
// Julian dates by the quarter: y spans -7.0625 to 6.4375 (13.5).
DrawnFit parabola(const QString &equation)
{
    DrawnFit fit{QStringLiteral("w PaintBox1"), equation};
    for (int h = 0; h <= 24; ++h) {
        const double x = 2460316.5 + h / 4.0, u = x - 2460320;
        fit.x.push_back(x);
        fit.y.push_back(3 + 2 * u - 0.25 * u * u);
    }
    return fit;
}

TEST(PrintedLines, EquationsThatMissTheirFitAreFound)
{
    // The line y = 1.23456789x - 271604.9358 at x = 2.2e5 + t: its fitted
    // values run from 0 to 12.3457 (t from 0 to 10).
    DrawnFit line{QStringLiteral("w PaintBox1")};
    for (int t = 0; t <= 10; ++t) {
        line.x.push_back(2.2e5 + t);
        line.y.push_back(1.23456789 * (2.2e5 + t) - 271604.9358);
    }
    const auto withLine = [&line](const char *equation) {
        DrawnFit fit = line;
        fit.equation = QString::fromUtf8(equation);
        return fit;
    };
    struct Case {
        DrawnFit fit;
        double yspread;
        bool found;
    };
    const Case cases[] = {
        // In u about a centre: exact.
        {parabola("y = -0.25u^2 + 2u + 3, u = x-2460320"), 13.5, false},
        // Expanded by hand to raw x, every digit written: exact too.
        {parabola("y = -0.25x^2 + 1230162x - 1513298546237"), 13.5, false},
        // The same to 5 digits: it misses by 1.45e6 (mpmath).
        {parabola("y = -0.25x^2 + 1.2302E6x - 1.5133E12"), 13.5, true},
        // The centre written with fewer digits than it has.
        {parabola("y = -0.25u^2 + 2u + 3, u = x-2460300"), 13.5, true},
        // The slope to the digits the line needs, the intercept to those of
        // the y spread.
        {withLine("1.23456789x + -271604.9358"), 12.35, false},
        // The slope to 5 digits: off by 3.21e-5 times 2.2e5, 7.06.
        {withLine("1.2346x + -271604.9358"), 12.35, true},
        // A missing slope beside a drawn line.
        {withLine("NAx + 5"), 12.35, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fit.equation.toStdString());
        const std::vector<Finding> found = printedLineFindings({c.fit}, c.yspread);
        ASSERT_EQ(found.size(), size_t(c.found));
        if (c.found)
            EXPECT_EQ(found[0].check, "equations");
    }
}

TEST(PrintedLines, TwinsOfXAndYDrawTheBaseFit)
{
    const DrawnFit fit = parabola("y = -0.25u^2 + 2u + 3, u = x-2460320");
    DrawnFit moved = fit, off = fit, up = fit;
    for (double &x : moved.x)
        x -= 7.3e9;
    off.y[12] += 0.02; // above a thousandth of the spread 13.5
    const double y40 = std::ldexp(1.0, 40);
    for (double &y : up.y)
        y += y40;
    const FitRecord base{true, "Base", false, {}, {fit}, 0.9531};
    struct Case {
        FitRecord twin;
        const char *found; // a word of the finding, empty for none
    };
    const Case cases[] = {
        {{true, "Moved", false, {}, {moved}, 0.9531}, ""},
        // y moved by 2^40 and said so; a curve that did not move with y.
        {{true, "Up", false, {}, {up}, 0.9531, y40}, ""},
        {{true, "NotUp", false, {}, {fit}, 0.9531, y40}, "point 0"},
        {{true, "Off", false, {}, {off}, 0.9531}, "point 12"},
        {{true, "OtherR2", false, {}, {moved}, 0.9412}, "R^2"},
        {{true, "Refused", true, "The model does not fit the data", {}, std::nan("")}, "refuses Refused"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.twin.table);
        const std::vector<Finding> found = fitTwinFindings({base, c.twin}, 13.5);
        if (!*c.found) {
            EXPECT_TRUE(found.empty()) << found[0].text.toStdString();
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(found[0].text.contains(QString::fromUtf8(c.found))) << found[0].text.toStdString();
    }
}

} // namespace printedlines_test
