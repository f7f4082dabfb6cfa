// One-way ANCOVA against R: anova(lm(y ~ x + g)) for the adjusted means,
// anova(lm(y ~ x * g)) for the slopes, and the adjusted means by hand from
// the common slope of lm(y ~ x + g).
#include "../linear/farfromzero.h"
#include "univariate/ancova.h"

#include <gtest/gtest.h>

namespace ancova_test {

namespace {

Tcolumn ancovaColumn(const QString &name, std::initializer_list<double> values)
{
    Tcolumn c;
    c.name = name;
    c.nall = int(values.size());
    c.vec.assign(1, 0);
    c.vec.insert(c.vec.end(), values);
    return c;
}

Tcolumns ancovaColumns(std::vector<Tcolumn> list)
{
    Tcolumns c;
    c.columnlist = std::move(list);
    c.numcolumns = int(c.columnlist.size());
    return c;
}

constexpr double gap = missingcode;

// Three groups; the last row of the third has no y.
Tcolumns threeGroups()
{
    return ancovaColumns({ancovaColumn("x1", {1, 2, 3, 4, 5, 6}), ancovaColumn("y1", {2.1, 3.9, 6.2, 7.8, 10.1, 12.2}),
                          ancovaColumn("x2", {2, 3, 4, 5, 6, 7}), ancovaColumn("y2", {5.0, 6.1, 8.9, 9.7, 12.5, 13.1}),
                          ancovaColumn("x3", {1.5, 2.5, 3.5, 4.5, 5.5, 9}),
                          ancovaColumn("y3", {4.2, 4.9, 7.1, 7.0, 9.8, gap})});
}

} // namespace

TEST(Ancova, AdjustedMeansAndSlopesAgreeWithR)
{
    const Ancova a = ancova(threeGroups());
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_NEAR(a.ssM, 1.91673646209, 1e-9);
    EXPECT_NEAR(a.ssE, 6.18533333333, 1e-9);
    EXPECT_EQ(a.dfM, 2);
    EXPECT_EQ(a.dfE, 13) << "the pair without y is not counted";
    EXPECT_NEAR(a.F, 2.01424665935, 1e-9);
    EXPECT_NEAR(a.p, 0.172976194631, 1e-8);
    EXPECT_NEAR(a.FS, 5.34092323101, 1e-9);
    EXPECT_NEAR(a.pS, 0.0239403399272, 1e-8);
    const double mean[] = {7.05, 9.21666666667, 6.6}, adjusted[] = {7.66882352941, 8.08215686275, 7.21882352941},
                 slope[] = {2.02, 1.72857142857, 1.33};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.groups[size_t(i)].meany, mean[i], 1e-10) << i;
        EXPECT_NEAR(a.groups[size_t(i)].adjustedmean, adjusted[i], 1e-10) << i;
        EXPECT_NEAR(a.groups[size_t(i)].slope, slope[i], 1e-10) << i;
    }
    EXPECT_EQ(a.groups[2].xmax, 9) << "the line spans the rows whose x is present";
    EXPECT_TRUE(a.markup.contains("<b>Adj. total:</b><ind x=\"100\">8.10207<ind x=\"200\">15<br>"));
}

TEST(Ancova, EqualSlopesShiftTheAdjustedMeansByTheIntercepts)
{
    // By hand: both least-squares lines have slope 1.8, intercepts 1.5 and 4.7.
    const Ancova a = ancova(ancovaColumns({ancovaColumn("x1", {1, 2, 3, 4}), ancovaColumn("y1", {3.5, 4.5, 7.5, 8.5}),
                                           ancovaColumn("x2", {2, 3, 4, 5}), ancovaColumn("y2", {8.5, 9.5, 12.5, 13.5})}));
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_NEAR(a.FS, 0, 1e-12);
    EXPECT_NEAR(a.pS, 1, 1e-12);
    EXPECT_NEAR(a.groups[1].adjustedmean - a.groups[0].adjustedmean, 4.7 - 1.5, 1e-12);
}

TEST(Ancova, Refusals)
{
    const auto two = [](Tcolumn x1, Tcolumn y1) {
        return ancovaColumns({std::move(x1), std::move(y1), ancovaColumn("x2", {1, 2, 3, 4}), ancovaColumn("y2", {1, 3, 2, 5})});
    };
    const struct {
        Tcolumns columns;
        const char *error;
    } cases[] = {
        {ancovaColumns({ancovaColumn("x", {1, 2, 3}), ancovaColumn("y", {1, 2, 4})}), "At least four columns required"},
        {ancovaColumns({ancovaColumn("x", {1, 2, 3}), ancovaColumn("y", {1, 2, 4}), ancovaColumn("z", {1, 2, 3})}),
         "Even number of columns required"},
        {two(ancovaColumn("x1", {1, 2, 3}), ancovaColumn("y1", {1, 2, 4, 5})), "Unequal number of points in x/y columns"},
        {two(ancovaColumn("x1", {1, 2, 3, 4}), ancovaColumn("y1", {1, gap, 4, gap})),
         "At least three points are required in each group"},
        {two(ancovaColumn("x1", {2, 2, 2}), ancovaColumn("y1", {1, 2, 4})), "Group contains all equal x values"},
        {two(ancovaColumn("x1", {1, 2, 3}), ancovaColumn("y1", {5, 5, 5})), "Group contains all equal y values"},
        {two(ancovaColumn("x1", {1, 2, 3}), ancovaColumn("y1", {0.1, 0.2, 0.3})), "Group contains all equal y values"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ancova(c.columns).error, c.error) << c.error;
    // Equal y in a later group passes once the earlier groups scatter.
    EXPECT_TRUE(ancova(ancovaColumns({ancovaColumn("x1", {1, 2, 3, 4}), ancovaColumn("y1", {1, 3, 2, 5}),
                                      ancovaColumn("x2", {1, 2, 3}), ancovaColumn("y2", {5, 5, 5})}))
                    .ok);
}

// A first group of equal y, or of points on a line, leaves no residual about
// any common line (by hand), so the test is refused in whole numbers, tenths
// and millionths alike; the tenths of equal y were computed.
TEST(Ancova, DegenerateFirstGroupRefusedInAnyUnit)
{
    const auto scaled = [](const QString &name, std::initializer_list<double> values, double unit) {
        Tcolumn c = ancovaColumn(name, values);
        for (size_t i = 1; i < c.vec.size(); ++i)
            c.vec[i] *= unit;
        return c;
    };
    for (const double unit : {1.0, 0.1, 1e-6})
        for (const auto &y1 : {std::initializer_list<double>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                               std::initializer_list<double>{1, 172, 67, 238, 121, 16, 187, 82, 241, 136}}) {
            const Ancova a = ancova(ancovaColumns({scaled("x1", {0, 57, 22, 79, 40, 5, 62, 27, 80, 45}, unit),
                                                   scaled("y1", y1, unit),
                                                   scaled("x2", {88, 61, 34, 7, 68, 41, 14, 79, 48, 21}, unit),
                                                   scaled("y2", {42, 19, 84, 61, 38, 15, 80, 57, 34, 11}, unit)}));
            EXPECT_EQ(a.error, "Group contains all equal y values") << unit << " " << *y1.begin();
        }
}

// The three groups moved by 1e6 and 1e9 in x and y, and in units of 1e6 and
// 1e9, give the figures of the groups themselves (AdjustedMeansAndSlopesAgreeWithR),
// the sums of squares times the unit squared. From raw sums less their
// squared totals + 1e6 moved F in its second digit and + 1e9 gave the slopes
// F 0 and p 1.
TEST(Ancova, FreeOfOffsetAndUnit)
{
    const struct {
        double offset, unit, tolerance;
    } cases[] = {{1e6, 1, 1e-9}, {1e9, 1, 1e-6}, {0, 1e6, 1e-10}, {0, 1e9, 1e-10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " unit " << c.unit);
        Tcolumns columns = threeGroups();
        for (Tcolumn &column : columns.columnlist)
            for (size_t l = 1; l < column.vec.size(); ++l)
                if (!ismissing(column.vec[l]))
                    column.vec[l] = (column.vec[l] + c.offset) * c.unit;
        const Ancova a = ancova(columns);
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        EXPECT_NEAR(a.ssM / (1.91673646209 * c.unit * c.unit), 1, c.tolerance + 1e-9);
        EXPECT_NEAR(a.ssE / (6.18533333333 * c.unit * c.unit), 1, c.tolerance + 1e-9);
        EXPECT_NEAR(a.F / 2.01424665935, 1, c.tolerance + 1e-9);
        EXPECT_NEAR(a.p / 0.172976194631, 1, c.tolerance + 1e-8);
        EXPECT_NEAR(a.FS / 5.34092323101, 1, c.tolerance + 1e-9);
        EXPECT_NEAR(a.pS / 0.0239403399272, 1, c.tolerance + 1e-8);
        EXPECT_NEAR(a.groups[1].adjustedmean / ((8.08215686275 + c.offset) * c.unit), 1, 1e-10);
    }
}

// Eclipse times of two stars on their cycle numbers, y spanning 5000 days
// (farfromzero.h), as they are and less 2455000. Reference: R 4.2.2 on the
// values less 2455000, from the residual sums of squares of lm(y ~ x), lm(y
// ~ x + g) and lm(y ~ x * g): F 770.802001805, p 2.24462586826e-26; slopes F
// 0.420824957856, p 0.520642703038. Judged against the sum of y^2 the first
// group was refused as "all equal y values".
TEST(Ancova, ScatterFarFromZeroIsNotAnExactFit)
{
    for (const double offset : {0.0, -2455000.0}) {
        std::vector<Tcolumn> list;
        for (const auto &[first, times] : {std::pair{0, &farfromzero::minima}, std::pair{6000, &farfromzero::laterminima}}) {
            Tcolumn x = ancovaColumn("x", {}), y = ancovaColumn("y", {});
            for (int i = 0; i < 20; ++i) {
                x.vec.push_back(first + i);
                y.vec.push_back((*times)[size_t(i)] + offset);
            }
            x.nall = y.nall = 20;
            list.push_back(x);
            list.push_back(y);
        }
        const Ancova a = ancova(ancovaColumns(list));
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        EXPECT_NEAR(a.F / 770.802001805, 1, 1e-5) << offset;
        EXPECT_NEAR(a.p / 2.24462586826e-26, 1, 1e-3) << offset;
        EXPECT_NEAR(a.FS / 0.420824957856, 1, 1e-4) << offset;
        EXPECT_NEAR(a.pS / 0.520642703038, 1, 1e-4) << offset;
    }
}

} // namespace ancova_test
