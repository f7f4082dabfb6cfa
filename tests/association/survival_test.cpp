// Kaplan-Meier estimates and the log-rank family against statsmodels
// (duration.SurvfuncRight and duration.survdiff).
#include "../numlib/numlibtesthelpers.h"
#include "association/survival.h"

#include <gtest/gtest.h>

namespace survival_test {

namespace {

Tcolumn column(const QString &name, std::initializer_list<double> values)
{
    Tcolumn c;
    c.name = name;
    c.vec = numtest::vec(values);
    c.nall = int(values.size());
    for (double v : values)
        c.n += ismissing(v) ? 0 : 1;
    return c;
}

Tcolumns pairs(std::initializer_list<Tcolumn> columns)
{
    Tcolumns t;
    t.columnlist = columns;
    t.numcolumns = int(columns.size());
    return t;
}

// Two groups of ten; group A censors at 5, where it also has an event.
Tcolumns twoGroups()
{
    return pairs({column("A", {3, 5, 5, 7, 8, 10, 12, 12, 15, 18}), column("cA", {1, 1, 0, 1, 0, 1, 1, 1, 0, 0}),
                  column("B", {2, 4, 5, 6, 9, 9, 11, 14, 16, 20}), column("cB", {1, 0, 1, 1, 1, 0, 1, 1, 0, 1})});
}

SurvivalResult computed(const Tcolumns &columns)
{
    SurvivalResult r;
    QString message;
    EXPECT_TRUE(computesurvival(columns, r, message)) << message.toStdString();
    return r;
}

QString refusal(const Tcolumns &columns)
{
    SurvivalResult r;
    QString message;
    EXPECT_FALSE(computesurvival(columns, r, message));
    return message;
}

} // namespace

TEST(Survival, KaplanMeierAndTestsAgainstStatsmodels)
{
    const SurvivalResult r = computed(twoGroups());
    ASSERT_EQ(r.groups.size(), 2u);
    const SurvivalGroup &a = r.groups[0], &b = r.groups[1];
    // Step 1 is (0, 1), then one step per distinct event time.
    const double ta[] = {0, 3, 5, 7, 10, 12}, sa[] = {1, 0.9, 0.8, 0.6857142857142857, 0.5485714285714287,
                                                       0.27428571428571435};
    ASSERT_EQ(a.nt, 6);
    for (int k = 1; k <= a.nt; ++k) {
        EXPECT_EQ(a.t[k], ta[k - 1]);
        EXPECT_NEAR(a.S[k], sa[k - 1], 1e-15);
    }
    const double tb[] = {0, 2, 5, 6, 9, 11, 14, 20}, sb[] = {1, 0.9, 0.7875, 0.675, 0.5625, 0.421875, 0.28125, 0};
    ASSERT_EQ(b.nt, 8);
    for (int k = 1; k <= b.nt; ++k) {
        EXPECT_EQ(b.t[k], tb[k - 1]);
        EXPECT_NEAR(b.S[k], sb[k - 1], 1e-15);
    }
    EXPECT_EQ(a.maxt, 18);
    EXPECT_EQ(b.maxt, 20);
    EXPECT_DOUBLE_EQ(a.averagetime, 9.5);
    EXPECT_DOUBLE_EQ(a.averagehazard, 6.0 / 95);
    EXPECT_DOUBLE_EQ(b.averagehazard, 7.0 / 96);

    ASSERT_TRUE(r.tested);
    struct Expected {
        const SurvivalTest &test;
        double chi2, p;
    };
    const Expected tests[] = {{r.logrank, 0.010907433395848931, 0.9168212453381092},
                              {r.wilcoxon, 0.031496062992125984, 0.8591382051891983},
                              {r.taroneware, 0.019718526701477907, 0.8883260459697037}};
    for (const Expected &e : tests) {
        EXPECT_FALSE(e.test.failed);
        EXPECT_NEAR(e.test.chi2, e.chi2, 1e-12);
        EXPECT_NEAR(e.test.p, e.p, 1e-7);
    }
    const QString text = survivalmarkup(r);
    EXPECT_TRUE(text.startsWith("<b>A</b><br><b>Average time:</b><ind x=\"100\">9.5<ind x=\"200\">"
                                "<b>Average hazard:</b><ind x=\"300\">0.063158<br><br><b>B</b><br>"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("<b>Log rank test</b><br><b>chi<sup>2</sup>:</b><ind x=\"100\">0.010907<ind "
                              "x=\"200\"><b><i>p</i> (same):</b><ind x=\"300\">0.91682<br><br>"))
        << text.toStdString();
}

TEST(Survival, EdgesOfTheRiskSet)
{
    // Group 1: no events; group 2: an event at time 0 opens its own step, and
    // a censored time equal to an event time stays at risk at it.
    const SurvivalResult r =
        computed(pairs({column("none", {4, 6, 9}), column("c", {0, 0, 0}), column("zero", {0, 3, 3, 5, 7}),
                        column("c2", {1, 1, 0, 1, 1})}));
    const SurvivalGroup &none = r.groups[0], &zero = r.groups[1];
    EXPECT_EQ(none.nt, 1);
    EXPECT_EQ(none.maxt, 9);
    EXPECT_EQ(survivalat(none, 5), 1);
    ASSERT_EQ(zero.nt, 5);
    EXPECT_EQ(zero.t[2], 0);
    EXPECT_DOUBLE_EQ(zero.S[2], 0.8);
    EXPECT_DOUBLE_EQ(zero.S[3], 0.8 * 3 / 4); // the censored 3 still at risk
    EXPECT_DOUBLE_EQ(zero.S[4], 0.6 * 1 / 2);
    EXPECT_EQ(zero.S[5], 0);
    // The censored level: at an event time, the level after the event.
    EXPECT_DOUBLE_EQ(survivalat(zero, 3), 0.6);
    EXPECT_DOUBLE_EQ(survivalat(zero, 4), 0.6);
    // Missing cells skip their row; spans must match, not fillings.
    const SurvivalResult skipped =
        computed(pairs({column("t", {1, missingcode, 3, 4}), column("c", {1, 1, missingcode, 0})}));
    EXPECT_EQ(skipped.groups[0].n, 2);
    EXPECT_FALSE(skipped.tested);
    EXPECT_FALSE(survivalmarkup(skipped).contains("test"));
}

TEST(Survival, FailedTestsWhenNoVarianceTerm)
{
    // No events at all: every variance sum is 0.
    const SurvivalResult r =
        computed(pairs({column("a", {1, 2}), column("ca", {0, 0}), column("b", {3, 4}), column("cb", {0, 0})}));
    EXPECT_TRUE(r.logrank.failed && r.wilcoxon.failed && r.taroneware.failed);
    EXPECT_TRUE(survivalmarkup(r).endsWith(
        "<b>Log rank test failed</b><br><b>Wilcoxon test failed</b><br><b>Tarone-Ware test failed</b><br>"));
}

TEST(Survival, LargeSamplesKeepTheirVariance)
{
    // 100000 per group: the products of the variance term overflow 32 bits.
    // Group B dies at the odd times, group A at every time: the log-rank
    // chi-square must be large and finite.
    Tcolumns big;
    for (int g = 0; g < 2; ++g) {
        Tcolumn t, c;
        t.name = g == 0 ? "A" : "B";
        t.nall = c.nall = 100000;
        t.vec.assign(100001, 0.0);
        c.vec.assign(100001, 0.0);
        for (int k = 1; k <= 100000; ++k) {
            t.vec[k] = k;
            c.vec[k] = g == 0 || k % 2 == 1 ? 1 : 0;
        }
        big.columnlist.push_back(t);
        big.columnlist.push_back(c);
    }
    const SurvivalResult r = computed(big);
    EXPECT_FALSE(r.logrank.failed);
    EXPECT_GT(r.logrank.chi2, 100);
    EXPECT_TRUE(std::isfinite(r.wilcoxon.chi2));
}

TEST(Survival, Refusals)
{
    struct Case {
        Tcolumns columns;
        const char *message;
    };
    const Case cases[] = {
        {pairs({}), "No data selected"},
        {pairs({column("t", {1, 2}), column("c", {1, 0}), column("u", {1, 2})}),
         "Even number of columns must be selected"},
        {pairs({column("t", {1}), column("c", {1})}), "More than one value must be given"},
        {pairs({column("t", {1, 2, 3}), column("c", {1, 0})}), "Unequal number of time and censor values"},
        {pairs({column("t", {1, 2, 3}), column("c", {1, 2, 0})}),
         "Censor values must be 0 (censored) or 1 (event) in group t"},
        {pairs({column("t", {1, -2, 3}), column("c", {1, 1, 0})}), "Times must not be negative in group t"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusal(c.columns), c.message);
}

} // namespace survival_test
