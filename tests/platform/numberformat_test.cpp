#include "platform/numberformat.h"
#include "platform/resultnumber.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <random>
#include <limits>
#include <string>
#include <vector>

namespace numberformat_test {

using numfmt::SeparatorGuard;

struct GeneralCase {
    double v;
    int precision;
    int expDigits;
    const char *point;
    const char *comma;
};

TEST(NumberFormat, GeneralFormatInBothLocales)
{
    const GeneralCase cases[] = {
        {0, 15, 0, "0", "0"},
        {1, 15, 0, "1", "1"},
        {-2.5, 15, 0, "-2.5", "-2,5"},
        {0.1, 15, 0, "0.1", "0,1"},
        {1.0 / 3.0, 15, 0, "0.333333333333333", "0,333333333333333"},
        {0.0001, 4, 2, "0.0001", "0,0001"},
        {0.00009999, 4, 2, "9.999E-05", "9,999E-05"},
        {12345.67, 4, 2, "1.235E04", "1,235E04"},
        {1234.4, 4, 2, "1234", "1234"},
        {1e-5, 15, 0, "1E-5", "1E-5"},
        {1.5e20, 15, 0, "1.5E20", "1,5E20"},
        {-1.5e-7, 6, 0, "-1.5E-7", "-1,5E-7"},
        {123456789012345.0, 15, 0, "123456789012345", "123456789012345"},
        {1234567890123456.0, 15, 0, "1.23456789012346E15", "1,23456789012346E15"},
        {9999.5, 4, 0, "1E4", "1E4"},           // rounds up to five digits before the point
        {0.000099996, 4, 0, "0.0001", "0,0001"}, // rounds up into fixed notation
        {2147483647.0, 15, 0, "2147483647", "2147483647"},
        {-1e100, 6, 0, "-1E100", "-1E100"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(numfmt::general(c.v, c.precision, c.expDigits, '.'), c.point) << c.v;
        EXPECT_EQ(numfmt::general(c.v, c.precision, c.expDigits, ','), c.comma) << c.v;
    }
}

TEST(NumberFormat, ComputedFiguresShowNoRoundingNoise)
{
    numfmt::SeparatorGuard point('.');
    // Differences of data whose 15-digit form ends in noise, and figures
    // with more true digits than shown; expected texts by hand.
    struct Case { double v; const char *text; };
    const Case cases[] = {{100.3 - 99.9, "0.4"},           // 15 digits: 0.399999999999991
                          {1000.7 - 1000.3, "0.4"},        // 0.400000000000091
                          {1010.6 - 1006.5, "4.1"},        // 4.10000000000002
                          {1.0 / 3, "0.333333333333"},
                          {-2.0 / 3 * 1e-7, "-6.66666666667E-8"},
                          {123456789012.4, "123456789012"},
                          {0, "0"}};
    for (const Case &c : cases)
        EXPECT_EQ(numfmt::figure(c.v), QString::fromLatin1(c.text)) << c.text;
}

// The fewest digits from the given ones whose text reads back within the
// tolerance; with none, the shortest text that reads back as the value
// itself (Python's repr of the same doubles), up to 17 digits.
TEST(NumberFormat, ShortestTextReadsBack)
{
    struct Case {
        double v;
        int precision;
        double tolerance;
        const char *point, *comma;
    };
    const Case cases[] = {
        {0.1 + 0.2, 1, 0, "0.30000000000000004", "0,30000000000000004"},
        {0.1 + 0.2, 12, 1e-12, "0.3", "0,3"}, // noise within the tolerance is not written
        {2.0 / 3, 1, 0, "0.6666666666666666", "0,6666666666666666"},
        {2.0 / 3, 1, 1e-3, "0.667", "0,667"},
        {1702707651.0000005, 12, 0, "1702707651.0000005", "1702707651,0000005"},
        {1702707651.0000005, 12, 5e-10, "1702707651.0000005", "1702707651,0000005"},
        {1990.75, 12, 0, "1990.75", "1990,75"},
        {1e-20 / 3, 1, 0, "3.3333333333333333E-21", "3,3333333333333333E-21"},
        {-1.5e20, 1, 0, "-1.5E20", "-1,5E20"},
        {0, 5, 0, "0", "0"},
        {std::numeric_limits<double>::quiet_NaN(), 1, 0, "NA", "NA"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(numfmt::shortest(c.v, c.precision, c.tolerance, 0, '.'), c.point) << c.point;
        EXPECT_EQ(numfmt::shortest(c.v, c.precision, c.tolerance, 0, ','), c.comma) << c.point;
    }
}

// Values that differ print differently: as many significant digits as that
// takes beyond the usual ones, none where those already tell them apart.
// Expected precisions from Python's "%.*g" of the same values.
TEST(NumberFormat, DistinctPrecisionTellsDifferingValuesApart)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> values;
        int from, expected;
    };
    const Case cases[] = {
        {{1000000, 1000000.3}, 5, 8},           // "1e+06" up to 7 digits
        {{1000000.3, 2, 1000000}, 5, 8},        // in any order, beside a value far away
        {{1e9, 1e9 + 2, 1e9 + 1}, 5, 10},
        {{1, 1 + 3e-12}, 5, 13},
        {{0.12345, 0.12346, 7}, 5, 5},          // already apart
        {{1e-16, 2e-16}, 3, 3},
        {{3, 3, nan}, 5, 5},                    // equal values, and one that is not a number
        {{1, 1 + 4e-16}, 5, 5},                 // rounding noise of 1
        {{0x1p40 + 0.25, 0x1p40 + 0.75}, 5, 13}, // far from 0, 2048 units in the last place apart
        {{}, 4, 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numfmt::distinctprecision(c.values, c.from), c.expected) << c.values.size() << " from " << c.from;
    // A format of its own: texts that keep 2 decimals never tell 1.001 from 1.002.
    const auto twodecimals = [](double v, int) { return numfmt::fixed(v, 2, 15, '.'); };
    EXPECT_EQ(numfmt::distinctprecision({1.001, 1.002}, 5, twodecimals), 15);
}

TEST(NumberFormat, SpreadPrecisionShowsFourDigitsOfTheSpread)
{
    // Closed form: ceil(log10(|magnitude| / spread)) + 4, between the usual
    // digits and 15, or 16 where the place of the 16th digit is no finer than
    // the step between doubles there (2 at 9.99e15), or every decimal of a
    // step of 2^-1 to 2^-4 (2^-3 at 1e15: 16 + 3).
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double magnitude, spread;
        int usual, expected;
    };
    const Case cases[] = {
        {-1e8, 0.03, 7, 14},        // log10(3.3e9) = 9.52
        {1e9, 0.03, 7, 15},         // 10.52 + 4, at the cap
        {1700000023, 1039.2, 7, 11}, // unix times over an hour: 6.21
        {1000, 1, 5, 7},            // a power of ten exactly: 3 + 4
        {5, 1, 5, 5},               // the usual digits suffice
        {1e20, 1, 5, 16},           // capped: its 16th digit 1e5, the doubles' step 16384
        {1e15, 0.7, 5, 19},         // means 0.625 apart read to the step, 0.125
        {3e14, 0.7, 5, 19},         // 15 whole digits and the 4 decimals of 2^-4
        {9.99e15, 1, 5, 15},        // the 16th digit (1) finer than the step (2)
        {1e8, 0.03, 17, 17},        // never fewer than asked
        {1, 0, 5, 15},              // no spread: the value with the digits data are shown with
        {0, 0, 5, 5},
        {1, nan, 5, 5},             // a spread not known
        {1, inf, 5, 5},
        {0, 1, 5, 5},
        {inf, 1, 5, 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numfmt::spreadprecision(c.magnitude, c.spread, c.usual), c.expected)
            << c.magnitude << " spread " << c.spread;
    // Each figure of a column at the digits its own size asks, and at least
    // those that tell the column's figures apart (9 for -100000000 beside
    // -99999999.9).
    EXPECT_EQ(numfmt::spreadtexts({-100000000.0425, -99999999.91, 0.0012345678}, 0.03, 7, 2, '.'),
              (QStringList{"-100000000.0425", "-99999999.91", "0.0012345678"}));
    EXPECT_EQ(numfmt::spreadtexts({5.0001, 5.0002}, 1, 4, 2, '.'), (QStringList{"5.0001", "5.0002"}));
    EXPECT_EQ(numfmt::spreadresult(1700000023, 1039.2, 7), "1700000023");
    EXPECT_EQ(numfmt::spreadresult(37000005.9, 2), "37000005.9");
    // Values that do not vary show their value as the data hold it, not its
    // first digits ("3.7E07", "1E09").
    EXPECT_EQ(numfmt::spreadresult(37000005.9, 0), "37000005.9");
    EXPECT_EQ(numfmt::spreadresult(1e9 + 0.1, 0), "1000000000.1");
    EXPECT_EQ(numfmt::spreadtexts({1700000023, -0.000123456789012}, 0, 7, 2, '.'),
              (QStringList{"1700000023", "-0.000123456789012"}));
    EXPECT_EQ(numfmt::spreadresult(37000005.9, numfmt::unknownspread), "3.7E07");
    // Means of 1e15 + 2.125 and 1e15 + 2.75, held exactly (the doubles there
    // are multiples of 0.125), beside their difference of 0.625.
    EXPECT_EQ(numfmt::spreadresult(1e15 + 2.125, 1), "1000000000000002.125");
    EXPECT_EQ(numfmt::spreadresult(1e15 + 2.75, 1), "1000000000000002.75");
    // Means of samples side by side: the smallest spread of those that vary.
    EXPECT_EQ(numfmt::jointspread({0, 2.5, 0.5}), 0.5);
    EXPECT_EQ(numfmt::jointspread({0, 0}), 0);
}

TEST(NumberFormat, SpreadTextsKeepTheFigureToAThousandthOfTheSpread)
{
    // The bound the closed form guarantees: the last digit shown is at most a
    // thousandth of the spread, so rounding moves a figure by at most half
    // of that, wherever it lies.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), decade(-6.0, 6.0);
    for (int i = 0; i < 5000; ++i) {
        const double spread = std::pow(10.0, decade(random));
        const double offset = unit(random) * std::pow(10.0, 10.0 * std::fabs(unit(random))) * spread;
        const double v = offset + unit(random) * spread;
        double shown = 0;
        ASSERT_TRUE(numfmt::parse(numfmt::spreadtexts({v}, spread, 5, 2, '.').front(), shown, '.'));
        if (numfmt::spreadprecision(v, spread, 5) < 15) {
            ASSERT_LE(std::fabs(shown - v), 5e-4 * spread * (1 + 1e-9)) << v << " spread " << spread;
        }
    }
}

TEST(NumberFormat, UndefinedValuesAreNA)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {nan, inf, -inf}) {
        EXPECT_EQ(numfmt::general(v), "NA");
        EXPECT_EQ(numfmt::fixed(v, 2), "NA");
        EXPECT_EQ(numfmt::exponent(v, 3, 2), "NA");
    }
}

TEST(NumberFormat, FixedAndExponentFormats)
{
    EXPECT_EQ(numfmt::fixed(3.14159, 2, 15, '.'), "3.14");
    EXPECT_EQ(numfmt::fixed(3.14159, 2, 15, ','), "3,14");
    // Exact halves round away from zero; 2.675 is 2.67499999... in binary.
    EXPECT_EQ(numfmt::fixed(2.5, 0, 15, '.'), "3");
    EXPECT_EQ(numfmt::fixed(-2.5, 0, 15, '.'), "-3");
    EXPECT_EQ(numfmt::fixed(1.25, 1, 15, '.'), "1.3");
    EXPECT_EQ(numfmt::fixed(0.125, 2, 15, '.'), "0.13");
    EXPECT_EQ(numfmt::fixed(2.675, 2, 15, '.'), "2.67");
    EXPECT_EQ(numfmt::fixed(9.995, 2, 15, '.'), "9.99"); // 9.99499999... in binary
    EXPECT_EQ(numfmt::fixed(99.5, 0, 15, '.'), "100");
    EXPECT_EQ(numfmt::fixed(0.5, 0, 15, '.'), "1");
    EXPECT_EQ(numfmt::fixed(0.4, 0, 15, '.'), "0");
    EXPECT_EQ(numfmt::fixed(0.06, 1, 15, '.'), "0.1");
    EXPECT_EQ(numfmt::fixed(0.004, 2, 15, '.'), "0.00");
    EXPECT_EQ(numfmt::fixed(0.0001, 6, 15, '.'), "0.000100");
    EXPECT_EQ(numfmt::fixed(123.456, 5, 15, '.'), "123.45600");
    EXPECT_EQ(numfmt::general(0.125, 2, 0, '.'), "0.13");
    EXPECT_EQ(numfmt::general(2.5, 1, 0, '.'), "3");
    EXPECT_EQ(numfmt::general(9.5, 1, 0, '.'), "1E1");
    EXPECT_EQ(numfmt::fixed(-0.001, 2, 15, '.'), "0.00");
    EXPECT_EQ(numfmt::fixed(1500, 0, 15, '.'), "1500");
    EXPECT_EQ(numfmt::fixed(12345678.9, 1, 7, '.'), "1.234568E+007");
    EXPECT_EQ(numfmt::exponent(150000, 2, 2, '.'), "1.5E+05");
    EXPECT_EQ(numfmt::exponent(-0.000123, 3, 2, '.'), "-1.23E-04");
    EXPECT_EQ(numfmt::exponent(0, 2, 2, '.'), "0.0E+00");
}

TEST(NumberFormat, ParsesWithTheLocaleSeparator)
{
    struct Case {
        const char *text;
        char sep;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", '.', true, 1.5},   {"1,5", ',', true, 1.5},   {"1,5", '.', false, 0},
        {" -2e3 ", '.', true, -2000}, {"+.5", '.', true, 0.5}, {"5.", '.', true, 5},
        {"1E-2", '.', true, 0.01}, {"1e+2", '.', true, 100},  {"1,000.5", '.', false, 0},
        {"", '.', false, 0},       {"-", '.', false, 0},      {"1e", '.', false, 0},
        {"abc", '.', false, 0},    {"INF", '.', false, 0},    {"NAN", '.', false, 0},
        {"1e999", '.', false, 0},  {"1.2.3", '.', false, 0},  {"0x10", '.', false, 0},
        // Below the smallest double: zero, as R and scipy read them.
        {"1e-400", '.', true, 0},  {"-2.5E-330", '.', true, 0}, {"0.00001e-320", '.', true, 0},
        {"12345e-330", '.', true, 0}, {"1000e306", '.', false, 0}, {"0.01e311", '.', false, 0},
    };
    for (const auto &c : cases) {
        double v = -99;
        EXPECT_EQ(numfmt::parse(std::string_view(c.text), v, c.sep), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

// Numbers written out with many digits by other programs; the values as
// Python's float() reads the same texts.
TEST(NumberFormat, ParsesNumbersOfAnyLength)
{
    const std::string pi = "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803"
                           "4825342117067982148086513282306647093844609550582231725359408128481117450284102701938521"
                           "10555964462294895493038196";
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {pi, 3.141592653589793},
        {" 0," + std::string(150, '0') + "1 ", 1e-151},
        {"-" + std::string(200, '9'), -1e200},
    };
    for (const auto &c : cases) {
        double v = 0;
        ASSERT_TRUE(numfmt::parse(c.text, v, '.', ',')) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    double v = 0;
    EXPECT_FALSE(numfmt::parse(pi + "x", v, '.'));
}

TEST(NumberFormat, DefaultSeparatorFollowsTheSetting)
{
    SeparatorGuard comma(',');
    EXPECT_EQ(numfmt::floattostr(0.25), QStringLiteral("0,25"));
    double v = 0;
    EXPECT_TRUE(numfmt::parse(QStringLiteral("0,25"), v));
    EXPECT_EQ(v, 0.25);
}

// A number too wide for a table cell is rounded to the digits that fit, never
// cut: "2460310.51" of the Julian day 2460310.519886 reads as another day's
// time. The expected texts are rounded by hand.
TEST(NumberFormat, RoundedToFitNeverCutsDigits)
{
    const struct {
        const char *text;
        int width;
        const char *shown;
    } cases[] = {
        {"2460310.519886", 10, "2460310.52"}, {"2460310.519886", 7, "2460311"}, {"2460310.519886", 6, "2.46E6"},
        {"2460310.519886", 3, "2E6"},         {"2460310.519886", 2, "#"},       {"1234,5678", 6, "1234,6"},
        {"-0.000123456", 8, "-0.00012"},      {"9.99996", 4, "10"},             {"1.75E-300", 6, "2E-300"},
        {"abc", 2, ""},                       {"?", 0, ""},
    };
    for (const auto &c : cases) {
        const auto fits = [&](const QString &t) { return t.size() <= c.width; };
        EXPECT_EQ(numfmt::roundedToFit(QString::fromUtf8(c.text), fits), QString::fromUtf8(c.shown))
            << c.text << " in " << c.width;
    }
    // A whole number is rounded with the locale's separator.
    const SeparatorGuard comma(',');
    EXPECT_EQ(numfmt::roundedToFit(QStringLiteral("123456789"), [](const QString &t) { return t.size() <= 7; }),
              QStringLiteral("1,235E8"));
}

TEST(NumberFormat, PlainNeverUsesAnExponent)
{
    EXPECT_EQ(numfmt::plain(1e-14, 15, '.'), "0.00000000000001");
    EXPECT_EQ(numfmt::plain(-2.5e-7, 15, ','), "-0,00000025");
    EXPECT_EQ(numfmt::plain(1.5e20, 15, '.'), "150000000000000000000");
    EXPECT_EQ(numfmt::plain(1234567890123456.0, 15, '.'), "1234567890123460");
    EXPECT_EQ(numfmt::plain(311.655352, 15, '.'), "311.655352");
    EXPECT_EQ(numfmt::plain(0, 15, '.'), "0");
    EXPECT_EQ(numfmt::plain(-0.0, 15, '.'), "0");
    EXPECT_EQ(numfmt::plain(std::numeric_limits<double>::infinity(), 15, '.'), "NA");
}

TEST(NumberFormat, GeneralAgreesWithPrintfInPositionalRange)
{
    // The C library's %g is an independent implementation of the same
    // rounding for every value that is not an exact half (printf rounds those
    // to even); in the range where no exponent is written the texts agree.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    char buf[64];
    for (int i = 0; i < 20000; ++i) {
        const int precision = 1 + i % 15;
        const int decade = -4 + static_cast<int>(random() % static_cast<unsigned>(precision + 3));
        const double v = (i % 3 == 0 ? -1 : 1) * mantissa(random) * std::pow(10.0, decade);
        // An exact half shows as the digit 5 and zeros only after the kept
        // digits (exact within 40 places for these values).
        char longer[80];
        std::snprintf(longer, sizeof longer, "%.*e", precision + 40, std::fabs(v));
        const std::string digits = std::string(longer, 1) + std::string(longer + 2, precision + 40);
        if (digits[precision] == '5' && digits.find_first_not_of('0', precision + 1) == std::string::npos)
            continue;
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        const std::string expected = buf;
        if (expected.find('e') != std::string::npos)
            continue;
        ASSERT_EQ(numfmt::general(v, precision, 0, '.'), expected) << v << " at " << precision;
        ASSERT_EQ(numfmt::plain(v, precision, '.'), expected) << v << " at " << precision;
    }
}

TEST(NumberFormat, ExactHalvesRoundAwayFromZeroInEveryForm)
{
    // Each value is exact in binary and lies halfway between its two
    // neighbours of the precision asked for.
    EXPECT_EQ(numfmt::general(0.125, 2, 0, '.'), "0.13");
    EXPECT_EQ(numfmt::general(-0.125, 2, 0, '.'), "-0.13");
    EXPECT_EQ(numfmt::general(2.5, 1, 0, '.'), "3");
    EXPECT_EQ(numfmt::general(0.0625, 3, 0, '.'), "0.0625");
    EXPECT_EQ(numfmt::general(0.0625, 2, 0, '.'), "0.063");
    EXPECT_EQ(numfmt::general(12345678901234.25, 15, 0, '.'), "12345678901234.3");
    EXPECT_EQ(numfmt::plain(12345678901234.25, 15, '.'), "12345678901234.3");
    EXPECT_EQ(numfmt::general(76713004055489.25, 15, 0, '.'), "76713004055489.3");
    EXPECT_EQ(numfmt::general(311.65625, 7, 0, '.'), "311.6563");
}

} // namespace numberformat_test

TEST(NumberFormat, FiguresThatAreDataValuesPrintAsTheDataHoldThem)
{
    // Daily Unix seconds over a year: their spread asks 7 digits, which
    // would write the minimum 1682942400 as 1.682942E09, 400 s off.
    std::vector<double> days;
    for (int d = 0; d < 365; d += 7)
        days.push_back(1682942400.0 + 86400.0 * d);
    const double sd = 9.1e6;
    EXPECT_EQ(numfmt::locationresult(days.front(), sd, days, 7), "1682942400");
    EXPECT_EQ(numfmt::locationresult(days.back(), sd, days, 7), "1714392000");
    // A figure between the values keeps the digits of the spread.
    EXPECT_EQ(numfmt::locationresult(1682942400.5, sd, days, 7), "1.682942E09");
    // Values as the data are shown: 15 digits, no noise of a 16th (9.2 is
    // 9.19999999999999929 as a double), and the step's decimals near 1e15.
    const std::vector<double> decimals{0.0001234, 9.2, 1e15 + 2.125};
    EXPECT_EQ(numfmt::locationresult(9.2, 1e-3, decimals), "9.2");
    EXPECT_EQ(numfmt::locationresult(0.0001234, 1, decimals), "0.0001234");
    EXPECT_EQ(numfmt::locationresult(1e15 + 2.125, 1e6, decimals), "1000000000000002.125");
}
