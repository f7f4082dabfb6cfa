// A table and its twins (the same table as texts beside 3.3e9, -7.3e8 and
// 1e13, scaled by 0.3048, and steps no power of ten holds written to 17
// digits: tiedtenths::alltwins) give the same p in the permutation
// two-sample tests, the paired tests and the repeated-measures tests, over
// seeded random designs of small whole numbers, rich in ties. The twins
// differ in their readings only: every value is held to far less than the
// data's step, and nothing in the data tells the tables apart.
#include "../numlib/tiedtenths.h"
#include "markuprows.h"
#include "numlib/random.h"
#include "univariate/pairedtests.h"
#include "univariate/repmeas.h"
#include "univariate/twosampletests.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>

#include <random>
#include <vector>

namespace twins_test {

using markuprows::row;
using tiedtenths::Twin;

namespace {

constexpr int designs = 6;

TarrayD vec(std::vector<double>::const_iterator from, std::vector<double>::const_iterator to)
{
    TarrayD v{0};
    v.insert(v.end(), from, to);
    return v;
}

// A p shown with five significant digits.
void expectShown(double shown, double expected)
{
    EXPECT_NEAR(shown, expected, 0.51 * std::pow(10.0, std::floor(std::log10(expected)) - 4));
}

// Each twin's figures against the first twin's.
template <typename Figures>
void expectTwinsAlike(const std::vector<Twin> &twins, int design, Figures figures)
{
    const auto first = figures(twins[0].values);
    for (size_t t = 1; t < twins.size(); ++t)
        EXPECT_EQ(figures(twins[t].values), first)
            << "design " << design << ", " << twins[0].name << " and " << twins[t].name;
}

// The share of the splits of units into two halves, or of the sign
// patterns of the differences of their halves (paired), whose sum is as far
// from its middle as the observed one, by counting over whole numbers.
double countedp(const std::vector<long long> &units, bool paired)
{
    const size_t half = units.size() / 2;
    long long observed = 0, total = 0;
    for (size_t i = 0; i < units.size(); ++i)
        total += units[i];
    for (size_t i = 0; i < half; ++i)
        observed += paired ? units[i] - units[half + i] : 2 * units[i];
    observed = std::llabs(paired ? observed : observed - total);
    double reach = 0, all = 0;
    for (unsigned mask = 0; mask < (1u << (paired ? half : units.size())); ++mask) {
        long long sum = 0;
        if (paired) {
            for (size_t i = 0; i < half; ++i)
                sum += (mask >> i & 1 ? 1 : -1) * (units[i] - units[half + i]);
        } else {
            if (std::popcount(mask) != int(half))
                continue;
            for (size_t i = 0; i < units.size(); ++i)
                sum += mask >> i & 1 ? 2 * units[i] : 0;
            sum -= total;
        }
        all += 1;
        reach += std::llabs(sum) >= observed;
    }
    return reach / all;
}

} // namespace

// Six and six values: the p of the difference of means and of the ratio of
// variances, exact over the 924 splits and of 999 rounds of one seed.
TEST(Twins, TwoSamplePermutation)
{
    std::mt19937 draw(147);
    std::vector<long long> units;
    for (int design = 0; design < designs; ++design)
        for (const std::vector<Twin> &twins : tiedtenths::alltwins(draw, 12, 8, units)) {
            const double exact = countedp(units, false);
            expectTwinsAlike(twins, design, [exact](const std::vector<double> &v) {
                const TwoSamples s{QStringLiteral("A"), QStringLiteral("B"), vec(v.begin(), v.begin() + 6),
                                   vec(v.begin() + 6, v.end())};
                setrandomseed(-2);
                const QString t = ttests(s, 0, 999);
                setrandomseed(-2);
                const QString f = Ftests(s, 999);
                expectShown(markuprows::value(t, "Exact permutation:", 2), exact);
                return QStringList{row(t, "Monte Carlo permutation:").join(' '), row(t, "Exact permutation:").join(' '),
                                   row(f, "Monte Carlo permutation:").join(' '), row(f, "Exact permutation:").join(' ')};
            });
        }
}

// Ten pairs: the exact sign-flip p of the mean difference, the sign test
// and the Wilcoxon signed-rank test (W, its normal and exact p).
TEST(Twins, PairedTests)
{
    std::mt19937 draw(1471);
    std::vector<long long> units;
    for (int design = 0; design < designs; ++design)
        for (const std::vector<Twin> &twins : tiedtenths::alltwins(draw, 20, 6, units)) {
            const double exact = countedp(units, true);
            expectTwinsAlike(twins, design, [exact](const std::vector<double> &v) {
                const PairedSamples s{QStringLiteral("x"), QStringLiteral("y"), vec(v.begin(), v.begin() + 10),
                                      vec(v.begin() + 10, v.end())};
                TarrayD rounding;
                const TarrayD d = s.nonzerodifferences(&rounding);
                const QString t = pairedttest(s), w = wilcoxontest(d, rounding);
                expectShown(markuprows::value(t, "Exact:", 2), exact);
                return QStringList{row(t, "Exact:").join(' '), row(signtest(d), "r :").join(' '), row(w, "W :").join(' '),
                                   row(w, "Exact:").join(' ')};
            });
        }
}

// Six subjects by three treatments: the permutation p of F (999 rounds of
// one seed) and the pairwise Wilcoxon signed-rank tests.
TEST(Twins, RepeatedMeasures)
{
    std::mt19937 draw(14700);
    std::vector<long long> units;
    for (int design = 0; design < designs; ++design)
        for (const std::vector<Twin> &twins : tiedtenths::alltwins(draw, 18, 6, units))
            expectTwinsAlike(twins, design, [](const std::vector<double> &v) {
                TarrayDD x(7, 4, 0.0);
                for (int r = 1; r <= 6; ++r)
                    for (int j = 1; j <= 3; ++j)
                        x[r][j] = v[size_t((r - 1) * 3 + j - 1)];
                setrandomseed(-2);
                std::vector<double> figures{repmeaspermp(x, 6, 3, 999)};
                const PairwiseTests w = pairwisewilcoxon(x, 6, 3);
                for (int i = 2; i <= 3; ++i)
                    for (int j = 1; j < i; ++j) {
                        figures.push_back(w.stat[i][j]);
                        figures.push_back(w.p[i][j]);
                    }
                return figures;
            });
}

} // namespace twins_test
