// Outlier tests. Grubbs' p from scipy 1.10 as 2 N t.sf(t_G, N - 2), t_G the
// t value whose critical G is the observed one; the ESD critical values are
// Rosner's, from scipy's t.ppf; Dixon's p from a numpy simulation of 4e6
// normal samples.
#include "association/outliertests.h"

#include "numlib/random.h"
#include "platform/resulttext.h"

#include <cmath>
#include <gtest/gtest.h>

namespace outliertests_test {

namespace {

constexpr double M = missingcode;

TarrayD column(std::initializer_list<double> values)
{
    TarrayD v{0};
    v.insert(v.end(), values);
    return v;
}

QString rowName(int position) { return QStringLiteral("R%1").arg(position); }

Tcolumns selection(std::initializer_list<std::pair<const char *, TarrayD>> columns)
{
    Tcolumns s;
    for (const auto &[type, values] : columns) {
        Tcolumn c;
        c.datatype = QString::fromLatin1(type);
        c.vec = values;
        s.columnlist.push_back(c);
    }
    return s;
}

} // namespace

TEST(Grubbs, PAgainstScipy)
{
    struct Case {
        TarrayD v;
        double g, p;
        int position;
        double value;
    };
    const Case cases[] = {
        {column({2.1, 2.4, M, 2.2, 2.6, 2.3, 3.4, 2.5, 2.0, 2.7, 2.4}), 2.3799375126466167, 0.025701737316157165, 7, 3.4},
        {column({2.1, 2.4, 2.2, 2.6, 2.3, 3.1, 2.5, 2.0, 2.7, 2.4}), 2.094431892218046, 0.15251120395346193, 6, 3.1},
        {column({10.2, 9.8, 10.1, 10.4, 9.9, 10.0, 11.2, 10.3}), 2.2008985093288618, 0.02493050224414592, 7, 11.2},
        {column({3.1, 3.5, 2.8, 3.3, 4.9, 3.0, 3.2, 3.4, 2.9, 3.6, 3.3, 3.1, 3.0, 3.5, 3.2, 2.7, 3.8, 3.4, 3.3, 3.1,
                 3.2, 3.6, 3.0, 3.3, 5.6}),
         3.5359318653314045, 0.0006701454771211856, 25, 5.6},
    };
    for (const Case &c : cases) {
        const GrubbsResult r = grubbstest(c.v);
        EXPECT_NEAR(r.g, c.g, 1e-12);
        EXPECT_NEAR(r.p, c.p, 1e-9 * c.p) << c.g;
        EXPECT_EQ(r.suspect.position, c.position);
        EXPECT_EQ(r.suspect.value, c.value);
    }
}

TEST(Grubbs, EndsOfTheSearchAndTies)
{
    // Nine equal values and one apart: G = 9/sqrt(10), the largest G of ten
    // values, beyond the critical value at 1e-4.
    GrubbsResult r = grubbstest(column({1, 1, 1, 1, 7, 1, 1, 1, 1, 1}));
    EXPECT_NEAR(r.g, 9 / std::sqrt(10.0), 1e-12);
    EXPECT_EQ(r.p, 0);
    EXPECT_EQ(r.suspect.position, 5);
    // A G below the critical value at 0.999999 gives 1.
    r = grubbstest(column({1, 1, 1, 2, 2, 2}));
    EXPECT_LT(r.g, grubbscritical(0.999999, 6));
    EXPECT_EQ(r.p, 1);
    // Two values as far from the mean: the first in row order.
    EXPECT_EQ(grubbstest(column({5, 1, 3, 3, 3})).suspect.position, 1);
}

TEST(Dixon, RatiosByEndAndSize)
{
    struct Case {
        TarrayD v;
        const char *ratio;
        double q;
        int position;
    };
    const Case cases[] = {
        {column({1, 2, 10}), "r10", 8.0 / 9, 3},
        {column({1, 2, 3}), "r10", 0.5, 3},                                   // equal gaps: the high end
        {column({0, 4, 5, 6, 7, 8, 9, 10}), "r11", 4.0 / 9, 1},               // low end, 8 values
        {column({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20}), "r21", 10.0 / 18, 12}, // 12 values
    };
    for (const Case &c : cases) {
        const DixonResult r = dixontest(c.v, 99);
        EXPECT_EQ(r.ratio, QString::fromLatin1(c.ratio));
        EXPECT_NEAR(r.q, c.q, 1e-12) << c.ratio;
        EXPECT_EQ(r.suspect.position, c.position) << c.ratio;
    }
    // Thirty values are tested with r22, thirty-one are too many.
    TarrayD v{0};
    for (int i = 1; i <= 30; ++i)
        v.push_back(i * i % 31);
    EXPECT_EQ(dixontest(v, 9).ratio, QStringLiteral("r22"));
    v.push_back(40);
    EXPECT_TRUE(dixontest(v, 9).tooLarge);
    // Two low equal values and the rest equal: r22 at the high end is 0/0.
    const DixonResult flat = dixontest(column({1, 1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}), 9);
    EXPECT_TRUE(std::isnan(flat.q));
    EXPECT_TRUE(std::isnan(flat.p));
}

TEST(Dixon, MonteCarloPAgainstNumpy)
{
    setrandomseed(-2);
    struct Case {
        TarrayD v;
        double q, p;
    };
    const Case cases[] = {
        {column({10.2, 9.8, 10.1, 10.4, M, 9.9, 10.0, 11.2, 10.3}), 0.6153846153846151, 0.04574675},
        {column({5.2, 6.1, 6.3, 6.0, 6.4, 5.9, 6.2, 6.6, 6.1, 6.5, 6.0, 6.3, 6.2, 5.8}), 0.5833333333333334, 0.04877775},
    };
    for (const Case &c : cases) {
        const DixonResult r = dixontest(c.v);
        EXPECT_NEAR(r.q, c.q, 1e-12);
        // Four standard errors of 199999 rounds.
        EXPECT_NEAR(r.p, c.p, 0.002) << c.q;
    }
}

TEST(GeneralizedEsd, AgainstRosnersCriticalValues)
{
    // Three high values mask each other: only the third step exceeds its
    // critical value, and the two before it are outliers as well.
    const TarrayD v = column({9.6, 10.3, 9.9, 10.8, 10.1, 9.4, 10.5, 9.8, 10.0, 10.2, 9.7, 10.6, 9.5, 10.4, 10.1, 9.9,
                              10.0, 10.3, 12.0, 12.1, 12.3});
    const std::vector<EsdStep> steps = esdtest(v);
    struct Expected {
        int position;
        double r, rcrit;
        bool exceeds, outlier;
    };
    const Expected expected[] = {
        {21, 2.356803164626078, 2.7337803566976806, false, true},
        {20, 2.584797843542451, 2.708245645436111, false, true},
        {19, 3.16461544682492, 2.6809310962388024, true, true},
        {4, 1.925716942916274, 2.6515991193366935, false, false},
    };
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].suspect.position, expected[i].position) << i;
        EXPECT_NEAR(steps[i].r, expected[i].r, 1e-12) << i;
        EXPECT_NEAR(steps[i].rcrit, expected[i].rcrit, 1e-9) << i;
        EXPECT_EQ(steps[i].exceeds, expected[i].exceeds) << i;
        EXPECT_EQ(steps[i].outlier, expected[i].outlier) << i;
    }
    // Four values give one step, ten give two. Once the values left are all
    // equal R is not defined and the step is not significant.
    EXPECT_EQ(esdtest(column({1, 2, 3, 9})).size(), 1u);
    // So too when the values left are equal decimals.
    for (const double value : {4.0, 0.1}) {
        const std::vector<EsdStep> flat = esdtest(
            column({value, value, value, value, value, value, value, value, value, 9}));
        ASSERT_EQ(flat.size(), 2u);
        EXPECT_TRUE(flat[0].exceeds) << value;
        EXPECT_TRUE(std::isnan(flat[1].r)) << value;
        EXPECT_FALSE(flat[1].exceeds) << value;
        EXPECT_EQ(flat[1].suspect.position, 1) << value;
    }
}

TEST(OutlierSelection, Refusals)
{
    QString error;
    const struct {
        Tcolumns columns;
        const char *message;
    } cases[] = {
        {selection({}), "One column must be selected"},
        {selection({{"-", column({1, 2, 3})}, {"-", column({1, 2, 3})}}), "One column must be selected"},
        {selection({{"-", column({1, M, 3})}}), "At least 3 values must be given"},
        {selection({{"-", column({2, 2, M, 2})}}), "All values are equal"},
        {selection({{"-", column({0.1, 0.1, M, 0.1, 0.1, 0.1})}}), "All values are equal"},
        {selection({{"String", column({})}, {"-", column({1, 2, 3})}}), ""},
    };
    for (const auto &c : cases) {
        const Tcolumn *col = outliercolumn(c.columns, error);
        EXPECT_EQ(error, QString::fromLatin1(c.message));
        EXPECT_EQ(col == nullptr, !error.isEmpty());
    }
}

TEST(SingleOutlierText, VerdictsAndRowNames)
{
    const TarrayD v = column({1, 1, 1, 1, 7, 1, 1, 1, 1, 1});
    const QString text = htmltotext(singleoutliermarkup(grubbstest(v), dixontest(v, 99), rowName));
    EXPECT_EQ(text, QStringLiteral("Grubbs test\r\n\r\nG:\t2.846\r\np(no outlier):\t0\r\n\r\n"
                                   "The value 7 in row R5 is an outlier at p<0.05\r\n"
                                   "\r\nDixon Q test\r\n\r\nQ (r11):\t1\r\np(no outlier):\t0.01\r\n\r\n"
                                   "The value 7 in row R5 is an outlier at p<0.05\r\n"));
    // A row name is text, not markup.
    EXPECT_TRUE(singleoutliermarkup(grubbstest(v), dixontest(v, 9), [](int) { return QStringLiteral("<b>"); })
                    .contains(QStringLiteral("in row &lt;b> is an outlier")));
    // A 0/0 ratio gets no verdict.
    const TarrayD flat = column({1, 1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    EXPECT_TRUE(singleoutliermarkup(grubbstest(flat), dixontest(flat, 9), rowName)
                    .endsWith(QStringLiteral("<b><i>Q (r22)</i>:</b><ind x=\"100\">NA<br>"
                                             "<b><i>p(no outlier)</i>:</b><ind x=\"100\">NA<br><br>")));
    TarrayD large{0};
    for (int i = 1; i <= 31; ++i)
        large.push_back(i % 7);
    EXPECT_TRUE(singleoutliermarkup(grubbstest(large), dixontest(large), rowName)
                    .endsWith(QStringLiteral("Sample size too large for Dixon test (n>30)<br>")));
}

} // namespace outliertests_test
