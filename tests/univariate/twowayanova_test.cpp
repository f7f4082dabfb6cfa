// Two-way ANOVA against R anova(lm(y ~ A * B)) and anova(lm(y ~ A / B))
// (balanced, nested), statsmodels anova_lm(typ=2) (unbalanced), the random
// effects' F, p and components by hand from R's mean squares with pf, and
// Tukey's comparisons against ptukey.
#include "markuprows.h"
#include "univariate/twowayanova.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace twowayanova_test {

namespace {

// Eighteen values, three per cell, shared by the tests and paired with labels by position. The
// cell totals are 37.3, 46.4, 31.5, 51.7, 40.8 and 43.6, from which the expected sums can be
// redone by hand: the two Depth totals are 109.6 and 141.7, so ssB = 32.1² / 18 = 57.245. Changing
// a value or the order invalidates the expected numbers below.
const std::vector<double> twowayValues = {12.1, 13.4, 11.8, 15.2, 14.9, 16.3, 10.2, 11.5, 9.8,
                                          17.4, 18.1, 16.2, 13.3, 12.7, 14.8, 13.9, 15.5, 14.2};

// Rows of (value, A label, B label), level numbers by first appearance.
TwowayData twowayData(const std::vector<double> &x, const QStringList &a, const QStringList &b)
{
    TwowayData d;
    d.aname = QStringLiteral("Site");
    d.bname = QStringLiteral("Depth");
    // The data arrays are 1-based: element 0 is a filler, and value t of the input lands in row t
    // + 1. Tests that later blank rows of d.x therefore count from 1, while the label lists count
    // from 0.
    d.x.assign(x.size() + 1, 0);
    d.a.assign(x.size() + 1, 0);
    d.b.assign(x.size() + 1, 0);
    // Returns the 1-based level number, adding a label to names when first met, so b2, b1, b2
    // gives 1, 2, 1. A "?" becomes missinggroup and is not added to names, so it does not count as
    // a level.
    const auto level = [](QStringList &names, const QString &label) {
        if (label == "?")
            return missinggroup;
        if (!names.contains(label))
            names << label;
        return int(names.indexOf(label)) + 1;
    };
    for (size_t t = 0; t < x.size(); ++t) {
        d.x[t + 1] = x[t];
        d.a[t + 1] = level(d.anames, a[int(t)]);
        d.b[t + 1] = level(d.bnames, b[int(t)]);
    }
    return d;
}

// Repeats each label in turn, not the list as a whole: {"b1", "b2"} with 3 gives b1 b1 b1 b2 b2
// b2, which matches values stored cell by cell.
QStringList repeatEach(const QStringList &labels, int times)
{
    QStringList out;
    for (const QString &l : labels)
        for (int i = 0; i < times; ++i)
            out << l;
    return out;
}

// A 3 x 2 design with 3 values per cell, rows cell by cell.
TwowayData balanced()
{
    return twowayData(twowayValues, repeatEach({"a1", "a2", "a3"}, 6), repeatEach({"b1", "b2", "b1", "b2", "b1", "b2"}, 3));
}

} // namespace

TEST(TwowayAnova, FixedAndRandomEffectsOfABalancedDesign)
{
    const TwowayAnova f = twowayanova(balanced(), TwowayDesign::Fixed);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_TRUE(f.balanced && !f.typeII);
    EXPECT_NEAR(f.ssA, 0.12111111111, 1e-9);
    EXPECT_NEAR(f.ssB, 57.245, 1e-9);
    EXPECT_NEAR(f.ssAB, 25.87, 1e-9);
    EXPECT_NEAR(f.ssW, 9.74666666667, 1e-9);
    EXPECT_EQ(f.dfW, 12);
    EXPECT_NEAR(f.pA, 0.928582549051, 1e-8);
    // A p value this small is compared as a ratio to 1; an absolute tolerance like the others
    // would hardly test its digits.
    EXPECT_NEAR(f.pB / 2.287255e-06, 1, 1e-5);
    EXPECT_NEAR(f.pAB, 0.000419968823, 1e-10);
    using markuprows::row;
    // mid(1) drops the label cell, leaving sum of squares, df, mean square, F and p: 57.245 / 1
    // over 9.74667 / 12 = 0.81222 gives 70.48.
    EXPECT_EQ(row(f.markup, "Depth:").mid(1), QStringList({"57.245", "1", "57.245", "70.48", "2.287E-06"}));
    EXPECT_FALSE(f.markup.contains("Components")) << "fixed effects have none";

    const TwowayAnova r = twowayanova(balanced(), TwowayDesign::Random);
    ASSERT_TRUE(r.ok);
    // With random effects both main effects are tested against the interaction mean square, 25.87
    // / 2 = 12.935, instead of the within mean square: FB = 57.245 / 12.935 = 4.4256. The
    // interaction is still tested against the within mean square, so FAB equals the fixed-effects
    // value.
    EXPECT_NEAR(r.FA, 0.00468152729459, 1e-10);
    EXPECT_NEAR(r.pA, 0.995340287278, 1e-8);
    EXPECT_NEAR(r.FB, 4.42558948589, 1e-9);
    EXPECT_NEAR(r.pB, 0.170093673589, 1e-8);
    EXPECT_NEAR(r.FAB, f.FAB, 1e-12);
    // A component is the difference of two mean squares over the number of values behind each
    // mean: (0.06056 - 12.935) / 6 = -2.1457 for A. A negative estimate is reported as it is, not
    // cut off at zero.
    EXPECT_NEAR(r.varA, -2.14574074074, 1e-9);
    EXPECT_NEAR(r.varB, 4.92333333333, 1e-9);
    EXPECT_NEAR(r.varAB, 4.04092592593, 1e-9);
    EXPECT_NEAR(r.varE, 0.812222222222, 1e-9);
    EXPECT_EQ(row(r.markup, "Var(Site x Depth):").value(1), "4.04093");
    EXPECT_TRUE(r.markup.startsWith("<b>RANDOM-EFFECTS TWO-WAY ANOVA</b>"));
}

TEST(TwowayAnova, UnbalancedDesignTakesTypeIISums)
{
    // Four values dropped: cells of 2, 3, 1, 3, 3 and 2 values.
    TwowayData d = balanced();
    // Marking the value as missing while keeping the labels leaves both factors with all their
    // levels; only the cell counts change, and M counts the 14 values left.
    for (int row : {2, 8, 9, 16})
        d.x[row] = missingcode;
    const TwowayAnova f = twowayanova(d, TwowayDesign::Fixed);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_TRUE(f.typeII);
    EXPECT_EQ(f.M, 14);
    EXPECT_NEAR(f.ssA, 2.141619047619, 1e-9);
    EXPECT_NEAR(f.ssB, 38.377785714286, 1e-9);
    EXPECT_NEAR(f.ssAB, 15.438380952381, 1e-9);
    EXPECT_NEAR(f.ssW, 6.163333333333, 1e-9);
    EXPECT_NEAR(f.pAB, 0.006626889902, 1e-9);
    EXPECT_TRUE(f.markup.contains("<br>Unbalanced design: Type II sums of squares<br>"));
    const TwowayAnova r = twowayanova(d, TwowayDesign::Random);
    EXPECT_TRUE(r.markup.endsWith("<br>Unbalanced design (unequal N), components of variance not available<br>"));
    EXPECT_FALSE(r.hascomponents);
}

TEST(TwowayAnova, NestedDesignWhateverTheSubgroupLabels)
{
    // R anova(lm(y ~ A / B)): B(A) 83.115 on 3 df, F 34.11012.
    const QStringList a = repeatEach({"a1", "a2", "a3"}, 6);
    // Three labelings of the same six subgroups. Only the split within each level of A may matter,
    // so labels shared between levels of A and labels that are unique must give one result.
    const struct {
        const char *what;
        QStringList b;
    } codings[] = {
        {"repeated in each level", repeatEach({"b1", "b2", "b1", "b2", "b1", "b2"}, 3)},
        {"running on", repeatEach({"1", "2", "3", "4", "5", "6"}, 3)},
        {"in another order", repeatEach({"x", "y", "y", "x", "z", "w"}, 3)},
    };
    for (const auto &coding : codings) {
        const TwowayAnova t = twowayanova(twowayData(twowayValues, a, coding.b), TwowayDesign::NestedFixed);
        ASSERT_TRUE(t.ok) << coding.what << t.error.toStdString();
        // c is the number of subgroups within a level of A, so it is 2 even when the labels run on
        // to six distinct names.
        EXPECT_EQ(t.c, 2) << coding.what;
        // Nesting pools B with the interaction: 57.245 + 25.87 = 83.115, on 1 + 2 = 3 df.
        EXPECT_NEAR(t.ssB, 83.115, 1e-9) << coding.what;
        EXPECT_EQ(t.dfB, 3);
        EXPECT_NEAR(t.FB, 34.11012, 1e-5) << coding.what;
        EXPECT_NEAR(t.ssA, 0.12111111111, 1e-9);
        EXPECT_EQ(t.bnames.value(0), coding.b.value(0)) << "subgroups named from the first level of A";
        EXPECT_TRUE(markuprows::row(t.markup, "Depth(Site):").size() == 6) << t.markup.toStdString();
        EXPECT_FALSE(t.markup.contains("Interaction"));
    }
    // Interleaved rows: the same table.
    std::vector<double> x;
    QStringList ia, ib;
    const QStringList b = codings[0].b;
    // Takes the first value of each cell, then the second, then the third (rows 0, 3, ..., 15, 1,
    // 4, ...), so no cell's values are adjacent and grouping must rest on the labels.
    for (int start : {0, 1, 2})
        for (int row = start; row < 18; row += 3) {
            x.push_back(twowayValues[size_t(row)]);
            ia << a[row];
            ib << b[row];
        }
    const TwowayAnova interleaved = twowayanova(twowayData(x, ia, ib), TwowayDesign::NestedRandom);
    ASSERT_TRUE(interleaved.ok);
    EXPECT_NEAR(interleaved.ssB, 83.115, 1e-9);
    EXPECT_NEAR(interleaved.pA, 0.997818247807, 1e-8) << "random: A over B(A)";

    // A level of A with three subgroups.
    QStringList uneven = b;
    // Row 17 is the last value of a3, which then holds b1, b2 and b3 while a1 and a2 hold two
    // subgroups each; the nested design is refused.
    uneven[17] = "b3";
    EXPECT_FALSE(twowayanova(twowayData(twowayValues, a, uneven), TwowayDesign::NestedFixed).ok);
}

TEST(TwowayAnova, Refusals)
{
    const QStringList a = repeatEach({"a1", "a2", "a3"}, 6), b = balanced().bnames;
    QStringList unknown = repeatEach({"b1", "b2", "b1", "b2", "b1", "b2"}, 3);
    unknown[4] = "?";
    std::vector<double> same = twowayValues;
    // Integer division makes the value constant within each cell (0, 0, 0, 1, 1, 1, ...), so the
    // cell means differ but the within-cell variance is zero.
    for (size_t i = 0; i < same.size(); ++i)
        same[i] = double(i / 3);
    const struct {
        TwowayData d;
        const char *error;
    } cases[] = {
        {twowayData(twowayValues, a, unknown), "Group column can not contain unknown values"},
        {twowayData(twowayValues, a, repeatEach({"b"}, 18)), "Each factor must have at least two levels"},
        {twowayData({1, 2, 3, 4}, {"a", "a", "b", "b"}, {"x", "y", "x", "y"}),
         "Need more than one value for each level combination (use 2-way ANOVA without replication)"},
        {twowayData(same, a, repeatEach({"b1", "b2", "b1", "b2", "b1", "b2"}, 3)), "Zero variance - ANOVA failed"},
    };
    for (const auto &c : cases) {
        const TwowayAnova t = twowayanova(c.d, TwowayDesign::Fixed);
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(t.error, c.error);
    }
    // An empty cell: the text is "FAIL" and its mean undefined.
    TwowayData d = balanced();
    // Rows 4 to 6 are the whole a1, b2 cell, hence the undefined mean at meang[1][2]. Unlike the
    // refusals above, ok stays true here, so a caller has to look at emptycell as well.
    for (int row : {4, 5, 6})
        d.x[row] = missingcode;
    const TwowayAnova t = twowayanova(d, TwowayDesign::Fixed);
    EXPECT_TRUE(t.ok && t.emptycell);
    EXPECT_EQ(t.markup, "FAIL");
    EXPECT_TRUE(std::isnan(t.meang[1][2]));
}

TEST(TwowayAnova, TukeyComparisons)
{
    const TwowayAnova t = twowayanova(balanced(), TwowayDesign::Fixed);
    TarrayDD Q, p;
    // The flag picks the factor: true compares the levels of B, false those of A. For B, Q is the
    // difference of means 32.1 / 9 = 3.5667 over sqrt(0.81222 / 9) = 0.30041, which is 11.8726. Q
    // and p are reused, so the second call has to replace their contents.
    twowayleveltukey(t, true, Q, p);
    EXPECT_NEAR(Q[1][2], 11.8726138794, 1e-8);
    EXPECT_NEAR(p[2][1] / 2.28730035101e-06, 1, 1e-4);
    twowayleveltukey(t, false, Q, p);
    EXPECT_NEAR(Q[1][2], 0.226494127083, 1e-9);
    EXPECT_NEAR(p[1][2], 0.985975330641, 1e-6);
    const std::vector<CellComparison> cells = twowaycelltukey(t);
    // Only cells sharing a level of one factor are compared: 3 levels of A with one pair of B
    // levels each, plus 2 levels of B with three pairs of A levels each, 9 in all.
    ASSERT_EQ(cells.size(), 3u * 2 * 1 / 2 + 2u * 3 * 2 / 2);
    EXPECT_NEAR(cells[0].Q, 5.82966140701, 1e-8);
    EXPECT_NEAR(cells[0].p, 0.0100804268118, 1e-6) << "m = 5 for a 3 x 2 design";

    // The 2 x 2 order and m; a 3 x 8 design lies outside the table.
    const std::vector<CellPair> pairs = unconfoundedpairs(2, 2);
    // Each entry is two cells as (i, j) and (k, l). Of the six possible pairs, (1,1)-(2,2) and
    // (1,2)-(2,1) are left out because they differ in both factors.
    const std::vector<std::array<int, 4>> order = {{1, 1, 1, 2}, {1, 1, 2, 1}, {1, 2, 2, 2}, {2, 1, 2, 2}};
    ASSERT_EQ(pairs.size(), order.size());
    for (size_t q = 0; q < pairs.size(); ++q)
        EXPECT_EQ((std::array<int, 4>{pairs[q].i, pairs[q].j, pairs[q].k, pairs[q].l}), order[q]) << q;
    EXPECT_EQ(interactionmeans(2, 2), 3);
    // Outside the table the result is the full number of cells, 8 x 3 = 24, whereas the 5 x 4
    // design below gets 12 rather than 20.
    EXPECT_EQ(interactionmeans(8, 3), 24);
    EXPECT_EQ(interactionmeans(5, 4), 12);
}

} // namespace twowayanova_test
