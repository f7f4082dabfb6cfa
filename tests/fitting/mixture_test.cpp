// Mixture analysis against textbook EM scripts in R run from the same starts
// to convergence, and its faults, the information criterion and the
// parallel starts. The log likelihoods are the full ones, by scipy 1.10 at
// the converged parameters: sum(log(sum_j a_j norm.pdf(x, m_j, s_j))) and
// the same with poisson.pmf.
#include "fitting/mixture.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mixture_test {

namespace {

// R: round(c(rnorm(12, 2, 0.5), rnorm(8, 8, 1)), 2) with set.seed(7).
const TarrayD twogroups{0,    3.14, 1.4,  1.65, 1.79, 1.51, 1.53, 2.37, 1.94, 2.08, 3.09,
                        2.18, 3.36, 10.28, 8.32, 9.9, 8.47, 7.11, 7.69, 8,    8.99};

MixtureParameters parameters(TarrayD alpha, TarrayD mu, TarrayD sigma) { return {alpha, mu, sigma}; }

} // namespace

TEST(MixtureTest, DistinctValuesWithTheirFrequencies)
{
    const MixtureSample s = mixturesample({0, 3, 0, 1, 0, 3});
    EXPECT_EQ(s.m, 3);
    EXPECT_EQ(s.x, (TarrayD{0, 0, 1, 3}));
    EXPECT_EQ(s.n, (TarrayD{0, 2, 1, 2}));
    EXPECT_EQ(s.N, 5);
}

// R: mean(v) and sqrt(mean((v - mean(v))^2)).
TEST(MixtureTest, OneGroupIsTheSampleMeanAndTheSdWithDivisorN)
{
    const MixtureSample s = mixturesample(twogroups);
    MixtureParameters p = parameters({0, 1}, {0, 3}, {0, 1});
    const MixtureRun run = mixtureem(s, MixtureKind::Normal, 1, p, 1e-10);
    EXPECT_EQ(run.ifault, 0);
    EXPECT_LT(run.counter, 20);
    EXPECT_DOUBLE_EQ(p.alpha[1], 1);
    EXPECT_NEAR(p.mu[1], 4.74, 1e-12);
    EXPECT_NEAR(p.sigma[1], 3.25170878154856, 1e-8);
}

// R: the normal-mixture EM from lambda (.5, .5), mu (3, 7), sigma sd/2.
TEST(MixtureTest, TwoNormalGroupsAsTheTextbookEM)
{
    const MixtureSample s = mixturesample(twogroups);
    MixtureParameters p = parameters({0, 0.5, 0.5}, {0, 3, 7}, {0, s.sd / 2, s.sd / 2});
    const MixtureRun run = mixtureem(s, MixtureKind::Normal, 2, p, 1e-12);
    ASSERT_EQ(run.ifault, 0);
    EXPECT_NEAR(p.alpha[1], 0.599999782056, 1e-9);
    EXPECT_NEAR(p.mu[1], 2.16999958858, 1e-8);
    EXPECT_NEAR(p.mu[2], 8.59499711641, 1e-8);
    EXPECT_NEAR(p.sigma[1], 0.655578385289, 1e-8);
    EXPECT_NEAR(p.sigma[2], 1.010440354977, 1e-8);
    EXPECT_NEAR(run.logl, -36.85518741866217, 1e-8);
}

// R: the corrected Poisson EM on 0 0 1 3 3 4 7 8 9 12 12 13 (gaps between
// the distinct values) from alpha (.5, .5), mu (2, 10).
TEST(MixtureTest, PoissonKernelAtEveryDistinctValue)
{
    const MixtureSample s = mixturesample({0, 0, 0, 1, 3, 3, 4, 7, 8, 9, 12, 12, 13});
    MixtureParameters p = parameters({0, 0.5, 0.5}, {0, 2, 10}, {0, 1, 1});
    const MixtureRun run = mixtureem(s, MixtureKind::Poisson, 2, p, 1e-12);
    ASSERT_EQ(run.ifault, 0);
    EXPECT_NEAR(p.alpha[1], 0.467753575012, 1e-8);
    EXPECT_NEAR(p.mu[1], 1.71768287253, 1e-8);
    EXPECT_NEAR(p.mu[2], 9.76342433067, 1e-8);
    EXPECT_NEAR(run.logl, -33.029053255243554, 1e-8);
}

TEST(MixtureTest, FaultsEndTheRun)
{
    const MixtureSample s = mixturesample(twogroups);
    const struct {
        MixtureParameters p;
        int fault;
    } cases[] = {{parameters({0, 0.5, 0.5}, {0, 4, 4}, {0, 1, 1}), 9},
                 {parameters({0, 0.5, 0.5}, {0, 4, 4}, {0, 1, 2}), 8},
                 {parameters({0, 0.5, 0.5}, {0, 4, 20}, {0, 1, 1}), 3},
                 {parameters({0, 1.5, -0.5}, {0, 3, 7}, {0, 1, 1}), 2},
                 {parameters({0, 0.5, 0.5}, {0, 3, 7}, {0, 1, 0}), 4}};
    for (auto c : cases) {
        const MixtureRun run = mixtureem(s, MixtureKind::Normal, 2, c.p, 1e-5);
        EXPECT_EQ(run.ifault, c.fault);
        EXPECT_EQ(run.counter, 1);
    }
    // A run still changing at the cap is marked.
    MixtureParameters p = parameters({0, 0.5, 0.5}, {0, 3, 7}, {0, 1, 1});
    EXPECT_TRUE(mixtureem(s, MixtureKind::Normal, 2, p, 0, 3).capped);
}

// All values equal: every start has sd 0 (fault 4) and the fit fails,
// keeping the held parameters and zeros for new groups.
TEST(MixtureTest, AFailedFitKeepsTheHeldParameters)
{
    MixtureFit held;
    held.pk = {0, 0.25};
    held.mk = {0, 6};
    held.sk = {0, 2};
    const MixtureFit fit = mixturefit({0, 5, 5, 5, 5, 5}, MixtureKind::Normal, 2, held);
    EXPECT_TRUE(fit.failed);
    EXPECT_EQ(fit.pk, (TarrayD{0, 0.25, 0}));
    EXPECT_EQ(fit.mk, (TarrayD{0, 6, 0}));
    EXPECT_TRUE(std::isnan(mixturedensity(MixtureKind::Poisson, 0.5, 0, 0, 2)));
    EXPECT_EQ(mixturedensity(MixtureKind::Normal, 0.5, 3, 0, 2), 0);
}

// The five starts in parallel choose what one start after the other chooses
// from the same draws; AICc with k = 3 groups, NA when N - k - 1 <= 0.
TEST(MixtureTest, ParallelStartsAsSequentialOnes)
{
    runtimegenerator().seed(12345);
    const MixtureFit fit = mixturefit(twogroups, MixtureKind::Normal, 2, {});
    ASSERT_FALSE(fit.failed);

    runtimegenerator().seed(12345);
    const MixtureSample s = mixturesample(twogroups);
    std::vector<MixtureParameters> starts(5, parameters({0, 0.5, 0.5}, {0, 0, 0}, {0, s.sd / 2, s.sd / 2}));
    for (MixtureParameters &p : starts)
        for (int j = 1; j <= 2; ++j)
            p.mu[j] = s.min + runtimerandom() * (s.max - s.min);
    double best = -INFINITY;
    MixtureParameters chosen;
    for (MixtureParameters &p : starts) {
        const MixtureRun run = mixtureem(s, MixtureKind::Normal, 2, p, 1e-5);
        if (run.ifault == 0 && run.logl > best) {
            best = run.logl;
            chosen = p;
        }
    }
    EXPECT_EQ(fit.logl, best);
    EXPECT_EQ(fit.mk, chosen.mu);
    EXPECT_EQ(fit.sk, chosen.sigma);
    EXPECT_DOUBLE_EQ(fit.aicc, 12 - 2 * best + 2 * 6 * 7 / 13.0);

    runtimegenerator().seed(1);
    EXPECT_TRUE(std::isnan(mixturefit({0, 1, 2, 3, 9, 10, 11}, MixtureKind::Normal, 2, {}).aicc));
}

} // namespace mixture_test
