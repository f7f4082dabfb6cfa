// Multivariate normality: Mardia's statistics by hand in numpy (divisor
// n - 1, D = Xc S^-1 Xc'), Doornik and Hansen's Ep from the published
// formulas with |chi| (scipy's chi2 and norm tails), and the stops.
#include "multivariate/multinorm.h"

#include "grouptable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace multinorm_test {

namespace {

const std::vector<std::vector<double>> twelverows = {
    {2.1, 5.0, 1.0}, {3.4, 4.1, 1.4}, {1.9, 5.6, 0.7}, {2.8, 4.8, 1.9}, {3.0, 5.2, 1.2}, {4.2, 4.9, 2.2},
    {5.1, 5.5, 1.8}, {3.9, 6.1, 2.9}, {4.8, 5.0, 2.4}, {4.4, 5.8, 2.0}, {3.1, 7.2, 1.1}, {2.2, 6.5, 0.6}};
const std::vector<int> twelvegroups = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3};

struct MultinormExpected {
    bool withingroups;
    double b1p, A, pA, Ac, pAc, b2p, zK, pK, Ep, pE;
};

} // namespace

TEST(Multinorm, AgreesWithHandComputation)
{
    const MultinormExpected cases[] = {
        {false, 2.631396491834407, 5.262792983668814, 0.8729460290312097, 7.436555303010281, 0.6836880113407295,
         10.502907153416983, -1.42210562444525, 0.15499559025230342, 6.267284524176039, 0.3939244711507517},
        {true, 1.5474246326324708, 3.094849265264942, 0.9791029193453209, 4.37315657048307, 0.9289472897271817,
         9.49925695393309, -1.739487684890395, 0.08194901656844862, 8.145042624679913, 0.22766858376476312},
    };
    const Tmyarray a = grouptable(twelverows, twelvegroups);
    for (const MultinormExpected &e : cases) {
        const MultinormResult r = multinorm(a, e.withingroups);
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_TRUE(r.notes.isEmpty());
        EXPECT_NEAR(r.b1p, e.b1p, 1e-10);
        EXPECT_NEAR(r.A, e.A, 1e-10);
        EXPECT_NEAR(r.pA, e.pA, 1e-7); // GAMMQ's series and fraction stop near 1e-7
        EXPECT_NEAR(r.Ac, e.Ac, 1e-10);
        EXPECT_NEAR(r.pAc, e.pAc, 1e-7);
        EXPECT_DOUBLE_EQ(r.df, 10);
        EXPECT_NEAR(r.b2p, e.b2p, 1e-10);
        EXPECT_NEAR(r.zK, e.zK, 1e-10);
        EXPECT_NEAR(r.pK, e.pK, 1e-7); // erfcc is a Chebyshev fit
        ASSERT_TRUE(r.omnibus);
        EXPECT_NEAR(r.Ep, e.Ep, 1e-9);
        EXPECT_NEAR(r.pE, e.pE, 1e-7);
    }
}

// Heavy tails: the kurtosis p far below 1E-16 keeps its digits (numpy by
// hand as above; p = 2 * scipy.stats.norm.sf(zK)).
TEST(Multinorm, KurtosisPFarInTheTail)
{
    std::vector<std::vector<double>> rows;
    for (int i = 1; i <= 60; ++i)
        rows.push_back({std::pow((i - 30.5) / 10, 7), std::pow(((i * 7) % 60 - 30.5) / 10, 7)});
    const MultinormResult r = multinorm(onegroup(rows), false);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_NEAR(r.zK, 11.314675216100007, 1e-9);
    EXPECT_NEAR(r.pK, 1.1101264700630748e-29, 1e-6 * 1.1101264700630748e-29); // erfcc's relative 1.2e-7
}

// Up to 7 rows the omnibus transform is undefined: its lines read N/A and
// Mardia's are written.
TEST(Multinorm, OmnibusNeedsEightRows)
{
    const std::vector<std::vector<double>> seven(twelverows.begin(), twelverows.begin() + 7);
    const MultinormResult r = multinorm(onegroup(seven), false);
    ASSERT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.notes, QStringList{QStringLiteral("Omnibus test failed")});
    EXPECT_FALSE(r.omnibus);
    EXPECT_TRUE(r.markup.contains(QStringLiteral("<b>Skewness:</b><ind x=\"100\">")));
    EXPECT_TRUE(r.markup.endsWith(QStringLiteral("<b><i>E<sub>p</sub></i>:</b><ind x=\"100\">N/A<br>"
                                                 "<b><i>p</i> (normal):</b><ind x=\"100\">N/A<br>")));
}

TEST(Multinorm, Stops)
{
    std::vector<std::vector<double>> dependent = twelverows, constant = twelverows;
    for (auto &r : dependent)
        r.push_back(r[0] + r[1]);
    for (auto &r : constant)
        r[1] = 3;
    Tmyarray missing = onegroup(twelverows);
    missing.arr[3][3] = missingcode;
    std::vector<int> unknown = twelvegroups;
    unknown[4] = missinggroup;
    EXPECT_EQ(multinorm(onegroup(dependent), false).error,
              QStringLiteral("Data do not have full rank. Suggest run test on PCA scores, first 3 axes"));
    EXPECT_EQ(multinorm(onegroup(constant), false).error, QStringLiteral("Data contains column with zero variance"));
    // Constant within each group, centred within groups: five 3456.789
    // summed in order and divided by 5 miss it by 4.5E-13 (by hand), so the
    // centred column is rounding, not 0.
    const double levels[3] = {3456.789, 1234.567, 100.1};
    for (size_t i = 0; i < constant.size(); ++i)
        constant[i][1] = levels[twelvegroups[i] - 1];
    EXPECT_EQ(multinorm(grouptable(constant, twelvegroups), true).error,
              QStringLiteral("Data contains column with zero variance"));
    EXPECT_EQ(multinorm(grouptable(twelverows, unknown), true).error,
              QStringLiteral("Group column can not contain unknown values"));
    EXPECT_TRUE(multinorm(grouptable(twelverows, unknown), false).error.isEmpty());
    EXPECT_EQ(multinormrefusal(onegroup({{1, 2}, {2, 1}, {3, 3}})), QStringLiteral("At least 4 rows and 2 columns required"));
    EXPECT_EQ(multinormrefusal(onegroup({{1}, {2}, {3}, {4}})), QStringLiteral("At least 4 rows and 2 columns required"));
    EXPECT_EQ(multinormrefusal(missing), QStringLiteral("Missing values not supported in this analysis"));
    EXPECT_TRUE(multinormrefusal(onegroup(twelverows)).isEmpty());
}

} // namespace multinorm_test
