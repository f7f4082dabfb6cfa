// Two-way repeated-measures ANOVA against statsmodels AnovaRM(d, 'y',
// 'subject', within=['A', 'B']), and its refusals.
#include "repmeasdesigns.h"
#include "univariate/twowayrepmeas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace twowayrepmeas_test {

namespace {

// 2 levels of A, 3 of B, 4 subjects: rows A outer, then B, then subject.
TwowayRepmeasData repmeasDesign()
{
    const double y[] = {5.1, 6.3, 7.2, 4.8, 6.0, 7.1, 8.4, 5.9, 7.5, 8.0, 9.9, 6.1,
                        4.2, 5.0, 6.6, 4.1, 6.8, 6.2, 9.0, 5.5, 8.8, 9.4, 11.2, 7.7};
    TwowayRepmeasData d;
    d.na = 2;
    d.nb = 3;
    d.ns = 4;
    d.x.assign(25, 0);
    d.a.assign(25, 0);
    d.b.assign(25, 0);
    d.s.assign(25, 0);
    for (int t = 1; t <= 24; ++t) {
        d.x[t] = y[t - 1];
        d.a[t] = (t - 1) / 12 + 1;
        d.b[t] = (t - 1) / 4 % 3 + 1;
        d.s[t] = (t - 1) % 4 + 1;
    }
    return d;
}

} // namespace

TEST(TwowayRepmeas, AgreesWithAnovaRM)
{
    const TwowayRepmeas t = twowayrepmeas(repmeasDesign());
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    const double F[] = {1.291814946619, 104.678027556200, 22.857315598549};
    const double p[] = {0.338287580730, 0.000021626313, 0.001561756980};
    for (int e = 0; e < 3; ++e) {
        EXPECT_NEAR(t.F[e] / F[e], 1, 1e-10) << e;
        EXPECT_NEAR(t.p[e] / p[e], 1, 1e-7) << e;
    }
    const int df[] = {1, 2, 2, 3, 6, 6, 3};
    double sum = 0;
    for (int e = 0; e < 7; ++e) {
        EXPECT_EQ(t.df[e], df[e]) << e;
        sum += t.ss[e];
    }
    EXPECT_EQ(t.dfT, 23);
    EXPECT_NEAR(sum, t.ssT, 1e-10) << "the shown sums and the subjects' add up to the total";
    EXPECT_NEAR(t.meang[1][2], (6.0 + 7.1 + 8.4 + 5.9) / 4, 1e-12);
    EXPECT_TRUE(t.markup.contains("<b>A x B x sub:</b>"));
    EXPECT_TRUE(t.markup.endsWith(QStringLiteral("<ind x=\"200\">23")));
}

// Random designs of repmeasdesigns.py whose subjects lie 1 to 1e6 times the
// noise apart, and eight subjects from 0 to 8000 m measured to the
// millimetre, against statsmodels AnovaRM (checked there against exact
// fractions). A relative band of the total sum of squares made every error
// term of the sites 0 and their F NA.
TEST(TwowayRepmeas, SubjectsFarApartAgainstAnovaRM)
{
    for (const repmeasdesigns::TwoWay &c : repmeasdesigns::twoway) {
        SCOPED_TRACE(c.kind);
        TwowayRepmeasData d;
        d.na = c.a;
        d.nb = c.b;
        d.ns = c.n;
        d.x = numtest::written(c.x);
        const int M = c.a * c.b * c.n;
        d.a.assign(size_t(M + 1), 0);
        d.b.assign(size_t(M + 1), 0);
        d.s.assign(size_t(M + 1), 0);
        for (int t = 1; t <= M; ++t) { // subject outer, then A, then B
            d.s[t] = (t - 1) / (c.a * c.b) + 1;
            d.a[t] = (t - 1) / c.b % c.a + 1;
            d.b[t] = (t - 1) % c.b + 1;
        }
        const TwowayRepmeas t = twowayrepmeas(d);
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        for (int e = 0; e < 3; ++e) {
            EXPECT_NEAR(t.F[e], c.F[e], 1e-8 * c.F[e]) << e;
            EXPECT_NEAR(t.p[e], c.p[e], 1e-6 * c.p[e]) << e;
        }
    }
}

TEST(TwowayRepmeas, ZeroDenominatorGivesNA)
{
    // Every subject shifts all its values by the same amount and A is the same
    // for every subject: A x subj is 0.
    TwowayRepmeasData d = repmeasDesign();
    for (int t = 1; t <= 24; ++t)
        d.x[t] = d.s[t] * 1.5 + d.a[t] + (d.b[t] == 2 ? d.s[t] : 0);
    const TwowayRepmeas t = twowayrepmeas(d);
    ASSERT_TRUE(t.ok);
    EXPECT_TRUE(std::isnan(t.F[0]) && std::isnan(t.p[0]));
    EXPECT_TRUE(t.markup.contains("<ind x=\"350\">NA<ind x=\"450\">NA"));
}

TEST(TwowayRepmeas, Refusals)
{
    const QString once = "Each subject must have exactly one entry for each combination of levels";
    TwowayRepmeasData twice = repmeasDesign();
    twice.s[2] = 1; // subject 1 twice in cell (1, 1), subject 2 never
    TwowayRepmeasData missing = repmeasDesign();
    missing.x[5] = missingcode;
    TwowayRepmeasData unknown = repmeasDesign();
    unknown.s[7] = missinggroup;
    TwowayRepmeasData extra = repmeasDesign();
    extra.x.push_back(3);
    extra.a.push_back(1);
    extra.b.push_back(1);
    extra.s.push_back(1);
    const struct {
        TwowayRepmeasData d;
        QString error;
    } cases[] = {{twice, once},
                 {extra, once},
                 {missing, "Missing values not supported"},
                 {unknown, "Group column can not contain unknown values"}};
    for (const auto &c : cases)
        EXPECT_EQ(twowayrepmeas(c.d).error, c.error);
}

} // namespace twowayrepmeas_test
