// The diversity t test: t and df by hand, p against scipy's
// 2 * stats.t.sf(abs(t), df), its refusals and the failed tests.
#include "diversity/divttest.h"

#include <gtest/gtest.h>

namespace divttest_test {

namespace {

Tcolumn countcolumn(const QString &name, TarrayD values)
{
    Tcolumn c;
    c.name = name;
    c.nall = int(values.size()) - 1;
    for (size_t i = 1; i < values.size(); ++i)
        c.n += !ismissing(values[i]);
    c.vec = std::move(values);
    return c;
}

Tcolumns twocolumns(TarrayD a, TarrayD b)
{
    Tcolumns columns;
    columns.columnlist = {countcolumn("A", std::move(a)), countcolumn("B", std::move(b))};
    columns.numcolumns = 2;
    return columns;
}

} // namespace

// numpy: H, Var(H) from sum x (ln x)^2 and sum x ln x, D = sum x^2 / N^2 and
// its variance; scipy for p. A missing cell is skipped.
TEST(DivTtest, ShannonAndSimpsonTests)
{
    const DivTtestSample a = divttestsample(TarrayD{0, 10, 20, 5, 0, 3, 12});
    EXPECT_NEAR(a.H, 1.4299749528951238, 1e-12);
    EXPECT_NEAR(a.varH, 0.006859409198864501, 1e-14);
    EXPECT_NEAR(a.D, 0.2712, 1e-14);
    EXPECT_NEAR(a.varD, 0.0012185667918367346, 1e-15);
    const DivTtestResult h = divttest(a.H, a.varH, 50, 1.7097580126667402, 0.008586243709258132, 47);
    EXPECT_NEAR(h.t, -2.25122176961, 1e-9);
    EXPECT_NEAR(h.df, 95.0616051039, 1e-7);
    EXPECT_NEAR(h.p, 0.0266748625018, 1e-8); // betai's continued fraction

    const TableText text =
        divttesttext(twocolumns({0, 10, 20, 5, 0, 3, 12}, {0, 8, 8, missingcode, 15, 2, 1, 9, 4}));
    ASSERT_TRUE(text.error.isEmpty());
    EXPECT_EQ(text.markup,
              "<b>Shannon index</b><br><br><b>A<ind x=\"200\"><b>B</b><br>"
              "<b><i>H</i>:</b><ind x=\"100\">1.43<ind x=\"200\"><b><i>H</i>:</b><ind x=\"300\">1.7098<br>"
              "<b>Variance:</b><ind x=\"100\">0.0068594<ind x=\"200\"><b>Variance:</b><ind x=\"300\">0.0085862<br><br>"
              "<b><i>t</i>:</b><ind x=\"100\">-2.2512<br><b>df:</b><ind x=\"100\">95.062<br>"
              "<b><i>p</i>(same):</b><ind x=\"100\">0.026675<br><br>"
              "<b>Simpson index</b><br><br>"
              "<b><i>D</i>:</b><ind x=\"100\">0.2712<ind x=\"200\"><b><i>D</i>:</b><ind x=\"300\">0.20598<br>"
              "<b>Variance:</b><ind x=\"100\">0.0012186<ind x=\"200\"><b>Variance:</b><ind x=\"300\">0.00078978<br><br>"
              "<b><i>t</i>:</b><ind x=\"100\">1.4554<br><b>df:</b><ind x=\"100\">93.868<br>"
              "<b><i>p</i>(same):</b><ind x=\"100\">0.14889<br>");
}

TEST(DivTtest, IdenticalSamplesGiveTZeroAndPOne)
{
    const DivTtestSample s = divttestsample(TarrayD{0, 4, 9, 1, 6});
    const DivTtestResult r = divttest(s.H, s.varH, s.N, s.H, s.varH, s.N);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.t, 0);
    EXPECT_DOUBLE_EQ(r.p, 1);
}

// All individuals in one taxon: both variances 0 and both tests fail; one
// individual: the variance of D is undefined ("NA").
TEST(DivTtest, ZeroAndUndefinedVariances)
{
    const TableText single = divttesttext(twocolumns({0, 0, 12, 0}, {0, 5, 0, 0}));
    ASSERT_TRUE(single.error.isEmpty());
    EXPECT_EQ(single.markup.count("t test failed due to zero variance<br><br>"), 2);
    const TableText one = divttesttext(twocolumns({0, 0, 1, 0}, {0, 5, 3, 2}));
    EXPECT_TRUE(one.markup.contains("<b>Variance:</b><ind x=\"100\">NA<ind x=\"200\">"));
    EXPECT_TRUE(one.markup.endsWith("t test failed due to zero variance<br><br>"));
}

// Samples of 1e12 individuals: df near 2e12. t, df and p computed with
// mpmath at 50 digits (p = betainc(df/2, 1/2, 0, df/(df + t^2), regularized)).
TEST(DivTtest, LargeSamplesKeepTheirP)
{
    const DivTtestSample a = divttestsample(TarrayD{0, 400000000000, 350000000000, 250000000000});
    const DivTtestSample b = divttestsample(TarrayD{0, 400000300000, 349999700000, 250000000000});
    const DivTtestResult h = divttest(a.H, a.varH, a.N, b.H, b.varH, b.N);
    EXPECT_NEAR(h.t, 0.15252029664286185, 1e-8);
    EXPECT_NEAR(h.df, 1999999999996.7508, 1e3);
    EXPECT_NEAR(h.p, 0.87877658330357373, 1e-8);
    const DivTtestResult d = divttest(a.D, a.varD, a.N, b.D, b.varD, b.N);
    EXPECT_NEAR(d.t, -0.17992895380961728, 1e-8);
    EXPECT_NEAR(d.p, 0.85720834428777215, 1e-8);
}

// Variances near the largest double: by hand df = (2e300)^2 / (2 (1e300)^2 /
// 10) = 20 and t = 2e150 / sqrt(2e300) = 1.4142, scipy's p 0.17267830398717185
// (the squares overflowed: df NaN, and p 1 beside it). Counts of 1e-320 make
// the variance of H overflow: no t, df or p.
TEST(DivTtest, HugeAndOverflowingVariances)
{
    const DivTtestResult huge = divttest(3e150, 1e300, 10, 1e150, 1e300, 10);
    EXPECT_NEAR(huge.df, 20, 1e-12);
    EXPECT_NEAR(huge.t, 1.414213562373095, 1e-12);
    EXPECT_NEAR(huge.p, 0.17267830398717185, 1e-10);

    const TableText tiny = divttesttext(twocolumns({0, 1.5e-320, 2.25e-320, 4e-321}, {0, 3e-320, 1e-320, 2e-320}));
    ASSERT_TRUE(tiny.error.isEmpty());
    EXPECT_TRUE(tiny.markup.contains("<b><i>t</i>:</b><ind x=\"100\">NA<br><b>df:</b><ind x=\"100\">NA<br>"
                                     "<b><i>p</i>(same):</b><ind x=\"100\">NA<br><br>"))
        << tiny.markup.toStdString();
}

TEST(DivTtest, Refusals)
{
    Tcolumns three = twocolumns({0, 1, 2, 3}, {0, 1, 2, 3});
    three.columnlist.push_back(countcolumn("C", {0, 1, 2, 3}));
    three.numcolumns = 3;
    // Column B starts a row below the selection's top: its third value
    // stands in the selection's fourth row.
    Tcolumns lower = twocolumns({0, 1, 2, 3, 4}, {0, 5, 3, -1});
    lower.rownames = QStringList{"s1", "s2", "s3", "s4"};
    lower.columnlist[1].firstrow = 1;
    const struct {
        Tcolumns columns;
        const char *error;
    } cases[] = {
        {three, "Two columns must be selected"},
        {twocolumns({0, 1, missingcode, 2}, {0, 1, 2, 3, 4, 5, 6}), "At least three values must be given"},
        {twocolumns({0, 1, 2, 3}, {0, 0, 0, 0}), "A column contains all zero or negative values"},
        {twocolumns({0, 1, 2, 3}, {0, 2, -1, -3}), "A column contains all zero or negative values"},
        {twocolumns({0, 1, 2, 3}, {0, 5, -1, 3}), "Negative counts are not allowed (-1 in row 2, column B)"},
        {lower, "Negative counts are not allowed (-1 in row s4, column B)"},
        {twocolumns({0, 1e308, 2, 3}, {0, 5, 1, 3}),
         "Counts too large: a sample may hold at most 9007199254740992 individuals"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(divttesttext(c.columns).error, c.error);
}

} // namespace divttest_test
