// Paired Hotelling: T^2, F, df and p against R's anova(lm(D ~ 1), test =
// "Hotelling-Lawley") on the differences (T^2 = (n - 1) times its
// statistic); the exact p by enumerating the 2^n sign patterns in numpy.
#include "../numlib/tiedtenths.h"
#include "multivariate/pairhotel.h"

#include "grouptable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pairhotel_test {

namespace {

const std::vector<std::vector<double>> firstset = {{5.1, 3.2, 1.4}, {4.8, 3.0, 1.6}, {5.5, 3.6, 1.2}, {6.0, 3.1, 1.9},
                                                   {5.2, 2.8, 1.5}, {4.9, 3.3, 1.1}, {5.7, 3.5, 1.8}, {5.3, 2.9, 1.3}};
const std::vector<std::vector<double>> secondset = {{4.6, 3.4, 1.0}, {4.9, 2.7, 1.2}, {5.0, 3.1, 1.3}, {5.4, 3.3, 1.5},
                                                    {5.0, 2.6, 1.6}, {4.2, 3.0, 0.9}, {5.1, 3.6, 1.2}, {5.3, 2.5, 1.0}};

// The two sets interleaved (a b a b ...), pairs in table order.
Tmyarray pairedtable(const std::vector<std::vector<double>> &a, const std::vector<std::vector<double>> &b,
                     int firstlabel = 1)
{
    std::vector<std::vector<double>> rows;
    std::vector<int> groups;
    for (size_t i = 0; i < a.size(); ++i) {
        rows.push_back(a[i]);
        rows.push_back(b[i]);
        groups.push_back(firstlabel);
        groups.push_back(3 - firstlabel);
    }
    return grouptable(rows, groups);
}

} // namespace

// Which set is the first changes nothing.
TEST(PairedHotelling, AgreesWithR)
{
    for (const Tmyarray &a : {pairedtable(firstset, secondset), pairedtable(secondset, firstset, 2)}) {
        ASSERT_TRUE(pairhotelrefusal(a).isEmpty());
        const PairhotelResult r = pairhotel(a);
        ASSERT_TRUE(r.error.isEmpty());
        EXPECT_NEAR(r.T2, 68.2838325704769, 1e-9);
        EXPECT_NEAR(r.F, 16.2580553739231, 1e-10);
        EXPECT_EQ(r.df1, 3);
        EXPECT_EQ(r.df2, 5);
        EXPECT_NEAR(r.p, 0.00518887868118822, 1e-12);
        ASSERT_TRUE(r.exact);
        EXPECT_DOUBLE_EQ(r.exactp, 6.0 / 256); // 6 of 256 patterns reach T^2
        EXPECT_EQ(r.markup, QStringLiteral("<b><i>T</i><sup>2</sup>:</b><ind x=\"120\">68.284<br><b><i>F</i>:</b>"
                                           "<ind x=\"120\">16.258<br><b>df1:</b><ind x=\"120\">3<br><b>df2:</b>"
                                           "<ind x=\"120\">5<br><b><i>p</i> (same):</b><ind x=\"120\">0.0051889<br>"
                                           "<b>Exact <i>p</i> (same):</b><ind x=\"120\">0.02344<br>"));
    }
}

// 16 pairs enumerate 2^16 patterns, 17 pairs none. Differences that are
// all of one sign and far from 0 leave only the observed pattern and its
// mirror at the top: p = 2 / 65536 (numpy).
TEST(PairedHotelling, ExactTestUpTo16Pairs)
{
    std::vector<std::vector<double>> a, b;
    for (int i = 0; i < 17; ++i) {
        a.push_back({10.0 + i % 5, 20.0 + i * i % 7});
        b.push_back({double(i % 3), double(i % 4)});
    }
    const PairhotelResult sixteen =
        pairhotel(pairedtable({a.begin(), a.end() - 1}, {b.begin(), b.end() - 1}));
    ASSERT_TRUE(sixteen.exact);
    EXPECT_DOUBLE_EQ(sixteen.exactp, 2.0 / 65536);
    const PairhotelResult seventeen = pairhotel(pairedtable(a, b));
    EXPECT_FALSE(seventeen.exact);
    EXPECT_FALSE(seventeen.markup.contains(QStringLiteral("Exact")));
}

// Pairs of tenths whose differences tie, as they are, beside 1e9 and in a
// unit of 1e-9: the exact p is that of an enumeration of the 128 sign
// patterns over exact fractions (Python itertools), 18 reaching T^2 =
// 1320/137, 12 of them ties: 18 / 128. Beside 1e9 and 3e9 the differences
// carry the rounding of the readings (1e-7), which judged the ties apart.
TEST(PairedHotelling, ExactTestCountsTiesAtAnOffsetAndInAnyUnit)
{
    const std::vector<std::vector<double>> a = {{1.2, 2.1}, {1.5, 2.3}, {1.1, 2.2}, {1.7, 2.4},
                                                {1.3, 2.1}, {1.4, 2.2}, {1.6, 2.5}};
    const std::vector<std::vector<double>> b = {{1.0, 2.0}, {1.3, 2.2}, {1.2, 2.3}, {1.5, 2.2},
                                                {1.1, 2.0}, {1.3, 2.1}, {1.5, 2.3}};
    for (const tiedtenths::Placement &c : tiedtenths::placements) {
        const auto moved = [&](std::vector<std::vector<double>> rows) {
            for (auto &row : rows)
                for (double &v : row)
                    v = c(v);
            return rows;
        };
        const PairhotelResult r = pairhotel(pairedtable(moved(a), moved(b)));
        ASSERT_TRUE(r.exact) << c.offset;
        // Steps of a third or a root far from zero are held to half a unit
        // in the last place of the offset: T^2 of the doubles moves by up to
        // four such shares of a step (two values to a difference, squared).
        const double step = c.step == 0 ? 0.1 : c.step;
        EXPECT_NEAR(r.T2, 1320.0 / 137, 1e-4 + 4 * 1320.0 / 137 * std::ldexp(std::fabs(c.offset), -53) / step)
            << c.offset << " " << c.unit;
        EXPECT_DOUBLE_EQ(r.exactp, 18.0 / 128) << c.offset << " " << c.unit;
    }
}

// Eight pairs in two variables, whole numbers of 64ths (below), near 0 and
// beside 1e13, where each value is held to 1/512: the differences are 64ths
// of at most 2. The exact p of the 256 sign patterns (numpy): differences
// whose means are 0 give T^2 0, which every pattern reaches, p 1;
// with the first variable's differences 2, 1, 2, -1, 2, 1, 1, -2 T^2 is
// 4.2 and 64 patterns reach it, p 64/256. Beside 1e13 the first set came
// out 248/256.
TEST(PairedHotelling, SixtyFourthsBeside1e13GiveTheExactP)
{
    const std::vector<std::vector<double>> a = {{8, -8},   {-10, 2},  {-12, -17}, {20, 12},
                                                {-16, -9}, {-11, -7}, {-13, 19},  {-4, 9}};
    const struct {
        std::vector<std::vector<double>> b;
        double T2, exactp;
    } cases[] = {{{{10, -9}, {-12, 2}, {-11, -16}, {22, 10}, {-18, -7}, {-10, -5}, {-14, 19}, {-5, 7}}, 0, 1},
                 {{{6, -9}, {-11, 2}, {-14, -16}, {21, 10}, {-18, -7}, {-12, -5}, {-14, 19}, {-2, 7}}, 4.2, 64.0 / 256}};
    for (const auto &c : cases)
        for (const double offset : {0.0, 1e13}) {
            const auto placed = [offset](std::vector<std::vector<double>> rows) {
                for (auto &row : rows)
                    for (double &v : row)
                        v = offset + v / 64;
                return rows;
            };
            const PairhotelResult r = pairhotel(pairedtable(placed(a), placed(c.b)));
            ASSERT_TRUE(r.exact) << offset;
            EXPECT_NEAR(r.T2, c.T2, 1e-9) << offset;
            EXPECT_DOUBLE_EQ(r.exactp, c.exactp) << c.T2 << " " << offset;
        }
}

// Pairs that differ in one variable only, and a third variable that is the
// sum of the others up to rounding: the covariance of the differences is
// refused.
TEST(PairedHotelling, SingularDifferences)
{
    std::vector<std::vector<double>> shifted = firstset;
    for (auto &r : shifted)
        r[0] += 0.5 + r[2];
    EXPECT_EQ(pairhotel(pairedtable(firstset, shifted)).error, QStringLiteral("Error in Gauss - ill conditioned matrix"));
    std::vector<std::vector<double>> a = firstset, b = secondset;
    for (auto *set : {&a, &b})
        for (auto &r : *set)
            r[2] = r[0] * 0.1 + r[1] * 0.7;
    EXPECT_EQ(pairhotel(pairedtable(a, b)).error, QStringLiteral("Error in Gauss - ill conditioned matrix"));
}

TEST(PairedHotelling, EntryRefusals)
{
    Tmyarray missing = pairedtable(firstset, secondset);
    missing.arr[4][1] = missingcode;
    const std::vector<std::vector<double>> six(firstset.begin(), firstset.begin() + 6);
    struct Case {
        Tmyarray a;
        const char *message;
    };
    const Case cases[] = {
        {grouptable({{1, 2}, {2, 1}, {3, 5}}, {1, 2, 1}), "At least 4 rows and 2 columns required"},
        {grouptable(six, {1, 2, 3, 1, 2, 3}), "Two groups not properly marked"},
        {grouptable(six, {1, 2, 2, 2, 2, 2}), "Two groups not properly marked"},
        {grouptable(firstset, {1, 1, 1, 2, 2, 2, 2, 2}), "The two groups have unequal number of rows"},
        {grouptable(six, {1, 1, 1, 2, 2, 2}), "Need more cases than variables"},
        {missing, "Missing values not supported in this analysis"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pairhotelrefusal(c.a), QLatin1String(c.message));
}

} // namespace pairhotel_test
