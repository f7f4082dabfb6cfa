// Canonical correspondence, redundancy analysis and two-block partial least
// squares against vegan's cca and rda and numpy's SVD of the cross-covariance;
// the refusals, the mystery rows and the permutation tests.
#include "../numlib/tiedtenths.h"
#include "numlib/random.h"
#include "ordination/cca.h"
#include "ordination/ordinationparts.h"
#include "ordination/pls.h"
#include "ordination/rda.h"
#include "ordinationtables.h"
#include "testsupport.h"
#include "varespec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace constrained_test {

namespace {

using ordtest::namedtable;

constexpr double NA = missingcode;

// Three environmental variables, then five species at eight sites.
std::vector<std::vector<double>> ccarows()
{
    return {{1.2, 7, 0.3, 12, 3, 0, 5, 7}, {2.5, 5, 0.9, 8, 6, 2, 4, 1}, {4.1, 2, 0.4, 0, 9, 11, 2, 3},
            {3.0, 6, 1.5, 4, 4, 6, 8, 2},  {0.8, 9, 0.2, 15, 1, 0, 3, 9}, {4.6, 3, 0.7, 2, 7, 9, 1, 4},
            {2.2, 4, 1.1, 6, 5, 3, 7, 5},  {5.0, 1, 0.6, 1, 10, 8, 0, 2}};
}

// Keeps the environmental columns, appends d = a + 2b after them, and keeps
// the first nspecies species.
std::vector<std::vector<double>> withcollinear(int nspecies)
{
    std::vector<std::vector<double>> rows;
    for (const auto &r : ccarows()) {
        std::vector<double> row{r[0], r[1], r[2], r[0] + 2 * r[1]};
        row.insert(row.end(), r.begin() + 3, r.begin() + 3 + nspecies);
        rows.push_back(row);
    }
    return rows;
}

void expectrelative(const TarrayD &got, const std::vector<double> &want, double tolerance, const char *what)
{
    for (size_t k = 0; k < want.size(); ++k)
        EXPECT_NEAR(got[k + 1], want[k], tolerance * want[k]) << what << " eigenvalue " << k + 1;
}

} // namespace

// R: vegan::cca(Y ~ ., data = X)$CCA$eig.
TEST(Cca, ConstrainedEigenvaluesAgainstVegan)
{
    struct Case {
        const char *name;
        std::vector<std::vector<double>> rows;
        int M, numaxes;
        std::vector<double> eig;
    };
    const std::vector<double> three{0.36263310802602583, 0.06452874507493633, 0.00569633776645859};
    // An environmental variable may be negative (only the species are
    // counts); a shift leaves the regression on it, so the axes, unchanged.
    std::vector<std::vector<double>> shifted = ccarows();
    for (auto &row : shifted)
        row[0] -= 3;
    // The third variable in sixteenths of a tenth (a change of unit) and
    // moved to 2^40 + 0.5, held exactly: a spread of 0.28 is 2000 units in
    // the last place there, no rounding, though below 1e-12 of the values.
    std::vector<std::vector<double>> far = ccarows();
    for (auto &row : far)
        row[2] = std::round(row[2] * 10) / 16 + std::ldexp(1.0, 40) + 0.5;
    const std::vector<Case> cases{
        {"three variables", ccarows(), 3, 3, three},
        {"variable shifted below 0", shifted, 3, 3, three},
        {"variable far from 0", far, 3, 3, three},
        // d = a + 2b adds nothing: the same three axes, none from rounding.
        {"collinear variable", withcollinear(5), 4, 3, three},
        // Four variables but three species: two axes.
        {"more variables than axes", withcollinear(3), 4, 2, {0.45111431930587031, 0.00938204986997188}},
    };
    for (const Case &c : cases) {
        const Ccaresult r = ccacompute(namedtable(c.rows), c.M, 0);
        ASSERT_TRUE(r.complete) << c.name << r.messages.join("; ").toStdString();
        EXPECT_EQ(r.numaxes, c.numaxes) << c.name;
        expectrelative(r.lambda, c.eig, 1e-9, c.name);
        for (int a = 1; a <= r.numaxes; ++a)
            for (int k = 1; k <= c.M; ++k)
                EXPECT_LE(std::fabs(r.Cor[k][a]), 1 + 1e-12) << c.name;
    }
}

// numpy: Qb from the active rows, the mystery rows' from their own totals
// (their row totals, column totals over all rows, the grand total of all
// rows); scores Qb U / sqrt(f_i / f) / sqrt(lambda), signs taken from site 1.
TEST(Cca, MysteryRowsFromTheirOwnTotalsAndTheScalingSwitch)
{
    auto rows = ccarows();
    rows.push_back({NA, NA, NA, 3, 4, 5, 2, 6});
    rows.push_back({NA, NA, NA, 9, 0, 1, 6, 2});
    const Ccaresult r = ccacompute(namedtable(rows), 3, 2);
    ASSERT_TRUE(r.complete);
    const double site1[3] = {1.132348579237, 0.320863301519, 0.855368963413};
    const double mystery[2][3] = {{-0.256911969553, 0.856920248426, -0.457345467155},
                                  {1.198451920138, -1.412081679369, -3.007551435491}};
    const double species1[3] = {1.185975020326, 0.478716695537, -0.362009304985};
    for (int a = 1; a <= 3; ++a) {
        const double sign = r.Vhat[1][a] > 0 ? 1 : -1;
        EXPECT_NEAR(sign * r.sitescore(1, a, true), site1[a - 1], 1e-9);
        EXPECT_NEAR(sign * r.sitescore(9, a, true), mystery[0][a - 1], 1e-9);
        EXPECT_NEAR(sign * r.sitescore(10, a, true), mystery[1][a - 1], 1e-9);
        EXPECT_NEAR(sign * r.speciesscore(1, a, false), species1[a - 1], 1e-9);
        // Type 1 multiplies sites by sqrt(lambda), type 2 species.
        const double root = std::sqrt(r.lambda[a]);
        EXPECT_NEAR(r.sitescore(9, a, false), r.sitescore(9, a, true) * root, 1e-12);
        EXPECT_NEAR(r.speciesscore(2, a, true), r.speciesscore(2, a, false) * root, 1e-12);
    }
}

TEST(Cca, RefusalsNameTheRowColumnOrVariable)
{
    struct Case {
        const char *name;
        int row, column;
        double value;
        const char *message;
    };
    const std::vector<Case> cases{
        {"zero row total", 3, 0, 0, "Zero row total for row r3"},
        {"zero column total", 0, 5, 0, "Zero column total for column \"c5\""},
        {"constant variable", 0, 2, 4, "Zero standard deviation in envir. variable 2"},
        {"variable without values", 0, 1, NA, "Zero standard deviation in envir. variable 1"},
        {"negative count", 2, 4, -1, "Negative counts are not allowed (-1 in row r2, column c4)"},
    };
    for (const Case &c : cases) {
        Tmyarray t = namedtable(ccarows());
        for (int i = 1; i <= t.numrows; ++i)
            for (int j = 1; j <= t.numcolumns; ++j) {
                const bool rowhit = c.row == i && (c.column == 0 ? j > 3 : j == c.column);
                const bool columnhit = c.row == 0 && j == c.column;
                if (rowhit || columnhit)
                    t.arr[i][j] = c.value;
            }
        const Ccaresult r = ccacompute(t, 3, 0);
        EXPECT_FALSE(r.complete) << c.name;
        EXPECT_EQ(r.messages, QStringList{c.message}) << c.name;
    }
}

// A constant environmental variable, and sites that all hold the species in
// the same proportions (vegan::cca(Y ~ ., data = X) on the latter, in each
// unit: total inertia below 1e-32, constrained rank 0, no eigenvalues), are
// refused with the same words whether the table is in whole numbers, tenths
// or millionths: in decimals the weighted mean of a constant and the
// chi-square contributions of proportional rows leave rounding errors.
TEST(Cca, DegenerateTablesRefusedAlikeInEveryUnit)
{
    struct Case {
        const char *name;
        std::vector<std::vector<double>> rows;
        int M;
        const char *message;
    };
    std::vector<std::vector<double>> constant = ccarows(), proportional;
    const double multiple[8] = {2, 5, 1, 3, 4, 6, 2, 7};
    for (size_t i = 0; i < constant.size(); ++i) {
        constant[i][1] = 2;
        const double m = multiple[i];
        proportional.push_back({ccarows()[i][0], ccarows()[i][1], 7 * m, 3 * m, 5 * m});
    }
    const std::vector<Case> cases{
        {"constant variable", constant, 3, "Zero standard deviation in envir. variable 2"},
        {"proportional sites", proportional, 2, "Zero standard deviation in site scores, axis 1"},
    };
    for (const Case &c : cases)
        for (const double unit : {1.0, 0.1, 1e-6}) {
            std::vector<std::vector<double>> rows = c.rows;
            for (std::vector<double> &row : rows)
                for (double &v : row)
                    v *= unit;
            const Ccaresult r = ccacompute(namedtable(rows), c.M, 0);
            EXPECT_FALSE(r.complete) << c.name << " " << unit;
            EXPECT_EQ(r.messages, QStringList{c.message}) << c.name << " " << unit;
        }
}

// The permutation test's short route against the eigenanalysis of the P x P
// cross-product, on permuted environmental rows.
TEST(Cca, ShortRouteEqualsTheFullEigenanalysis)
{
    const Ccaresult r = ccacompute(namedtable(withcollinear(5)), 4, 0);
    ASSERT_TRUE(r.complete);
    const Ccaeigenroute route(r.X, r.fi, r.fpp, r.Qb, r.N, r.M, r.P);
    for (const std::vector<int> &order : {std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}, {3, 8, 1, 6, 2, 7, 5, 4},
                                          {8, 7, 6, 5, 4, 3, 2, 1}}) {
        TarrayDD X(r.N + 1, r.M + 1, 0.0);
        for (int i = 1; i <= r.N; ++i)
            for (int k = 1; k <= r.M; ++k)
                X[i][k] = r.X[order[i - 1]][k];
        TarrayD lambda;
        TarrayDD U;
        QString message;
        ASSERT_TRUE(ccaconstrainedfit(X, r.fi, r.fpp, r.Qb, r.N, r.M, r.P, lambda, U, message));
        const TarrayD shortroute = route.eigenvalues(order.data(), 3);
        for (int a = 1; a <= 3; ++a)
            EXPECT_NEAR(shortroute[a], lambda[a], 1e-9 * lambda[1]) << a;
    }
}

TEST(Cca, PermutationTestRepeatsWithTheSeedAndCountsTies)
{
    const Ccaresult r = ccacompute(namedtable(ccarows()), 3, 0);
    ASSERT_TRUE(r.complete);
    setrandomseed(-11);
    const Ccapermutation first = ccapermutation(r, 199);
    setrandomseed(-11);
    const Ccapermutation again = ccapermutation(r, 199);
    ASSERT_TRUE(first.complete);
    // Slot 0 is no axis (NaN).
    EXPECT_TRUE(std::equal(first.pvec.begin() + 1, first.pvec.end(), again.pvec.begin() + 1, again.pvec.end()));
    EXPECT_EQ(first.tracep, again.tracep);
    EXPECT_NEAR(first.trace, 0.36263310802602583 + 0.06452874507493633 + 0.00569633776645859, 1e-12);
    for (double p : {first.pvec[1], first.pvec[2], first.pvec[3], first.tracep}) {
        EXPECT_GE(p, 1.0 / 200);
        EXPECT_LE(p, 1.0);
    }
    // With two sites every order spans the same axis: each permuted trace
    // equals the observed one up to rounding and counts. The axis fits the
    // sites exactly and leaves no residual inertia to compare it with: NA.
    const Ccaresult tied = ccacompute(namedtable({{1, 5, 4, 2, 3}, {2, 1, 1, 6, 2}}), 2, 0);
    ASSERT_TRUE(tied.complete);
    EXPECT_EQ(tied.numaxes, 1);
    const Ccapermutation t = ccapermutation(tied, 9);
    EXPECT_TRUE(std::isnan(t.pvec[1]));
    EXPECT_DOUBLE_EQ(t.tracep, 1.0);
}

// vegan's varespec ~ N + P + K (R 4.2.2, vegan 2.6-4, the fixture's
// source): cca(...)$CCA$eig 0.193085936938, 0.162711093072, 0.090602277287;
// anova(m, permutations = 99999) 0.00801 and anova(m, by = "axis",
// permutations = 99999) 0.10490, 0.12919, 0.33941. vegan's test of the axes
// shuffles the reduced model's residuals of the species table; ours shuffles
// the free axes' site scores (ccapermutation). An independent numpy
// implementation of ours (np.linalg.svd of the weighted variables' residuals
// on sqrt(w) and the held axes, unweighted, rows shuffled by
// rng.permutation, weighted again; np.linalg.eigvalsh of the fit) gives over
// 99999 permutations 0.11899, 0.14139, 0.33566 and the trace 0.00984. Our
// 9999 permutations lie within 4 standard errors of those, and within 0.03
// of vegan's (the two nulls differ by 0.014 on axis 1); the eigenvalues
// compared with the same-rank eigenvalues of fully shuffled tables gave
// 0.181, 0.007 and 0.007.
TEST(Cca, AxisTestsOnVarespecAgainstNumpyAndVegan)
{
    const Ccaresult r = ccacompute(namedtable(varechemNPKspecies()), 3, 0);
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.numaxes, 3);
    expectrelative(r.lambda, {0.193085936938, 0.162711093072, 0.090602277287}, 1e-9, "varespec");
    const int R = 9999;
    setrandomseed(-5);
    const Ccapermutation t = ccapermutation(r, R);
    ASSERT_TRUE(t.complete);
    const double numpy[] = {0.11899, 0.14139, 0.33566}, vegan[] = {0.10490, 0.12919, 0.33941};
    for (int a = 1; a <= 3; ++a) {
        const double p = numpy[a - 1];
        EXPECT_NEAR(t.pvec[a], p, 4 * std::sqrt(p * (1 - p) / R)) << a;
        EXPECT_NEAR(t.pvec[a], vegan[a - 1], 0.03) << a;
    }
    EXPECT_NEAR(t.tracep, 0.00984, 4 * std::sqrt(0.00984 * (1 - 0.00984) / R));
}

namespace {

// A Poisson count of mean mu: by inversion, or by its normal approximation
// above a mean of 50 (rounded, at least 0).
double poissoncount(double mu)
{
    if (mu > 50)
        return std::max(0.0, std::round(mu + std::sqrt(mu) * randomnormal()));
    const double limit = std::exp(-mu);
    double k = 0, product = randomuniform();
    while (product > limit) {
        product *= randomuniform();
        ++k;
    }
    return k;
}

// 30 sites, three environmental variables of N(0, 1), 20 species of Poisson
// counts with log mean ln 5 + b x1 + c g: b, c of N(0, 1) per species for a
// real gradient x1 and an unmeasured one g, both 0 for none. Species never
// seen are dropped.
std::vector<std::vector<double>> gradientsites(bool gradients)
{
    const int N = 30, P = 20;
    std::vector<double> b(P), c(P), g(N);
    std::vector<std::vector<double>> rows(N, std::vector<double>(3));
    for (int j = 0; j < P; ++j) {
        b[size_t(j)] = gradients ? randomnormal() : 0;
        c[size_t(j)] = gradients ? randomnormal() : 0;
    }
    for (int i = 0; i < N; ++i) {
        for (double &x : rows[size_t(i)])
            x = randomnormal();
        g[size_t(i)] = randomnormal();
    }
    std::vector<std::vector<double>> counts(N);
    std::vector<double> totals(P, 0);
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < P; ++j) {
            const double y = poissoncount(std::exp(std::log(5.0) + b[size_t(j)] * rows[size_t(i)][0] + c[size_t(j)] * g[size_t(i)]));
            counts[size_t(i)].push_back(y);
            totals[size_t(j)] += y;
        }
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < P; ++j)
            if (totals[size_t(j)] > 0)
                rows[size_t(i)].push_back(counts[size_t(i)][size_t(j)]);
    return rows;
}

} // namespace

// The level of each axis's test at 5 %, over 300 simulated tables of 99
// permutations each: with one real gradient and an unmeasured one, axes 2
// and 3 are noise; with neither, every axis and the trace are. Each rejects
// at most 25 times (the upper end of the 99 % binomial interval of 5 % of
// 300, R: qbinom(0.995, 300, 0.05)). The real axis is found (numpy
// simulation of the same design: 90 % of 400 sets). Before, axis 2 rejected
// in a quarter of the sets (the 25 %; numpy: 26 %), as it does with
// vegan's anova.cca(by = "axis") (R: 34.5 % of 200 sets).
TEST(Cca, NoiseAxesHoldTheirLevel)
{
    const int sets = 300, R = 99, upper = 25;
    for (const bool gradients : {true, false}) {
        SCOPED_TRACE(gradients ? "one real and one unmeasured gradient" : "no relation");
        setrandomseed(gradients ? -7 : -8);
        int rejected[4] = {}, trace = 0, done = 0;
        for (int set = 0; set < sets; ++set) {
            const Ccaresult r = ccacompute(namedtable(gradientsites(gradients)), 3, 0);
            if (!r.complete || r.numaxes < 3)
                continue;
            ++done;
            const Ccapermutation t = ccapermutation(r, R);
            ASSERT_TRUE(t.complete);
            for (int a = 1; a <= 3; ++a)
                rejected[a] += t.pvec[a] <= 0.05;
            trace += t.tracep <= 0.05;
        }
        ASSERT_GE(done, sets - 5);
        for (int a = gradients ? 2 : 1; a <= 3; ++a)
            EXPECT_LE(rejected[a], upper) << "axis " << a;
        if (gradients)
            EXPECT_GE(rejected[1], done * 3 / 4);
        else
            EXPECT_LE(trace, upper);
    }
}

// R: vegan::rda(Y ~ ., data = X): $CCA$eig, $CA$eig, RsquareAdj, anova.cca's F.
// Six sites leave residuals of rank 6 - 1 - 2 = 3: vegan lists 3 residual
// axes, and the other two (about 1E-31) are no axes.
TEST(Rda, EigenvaluesAndFitAgainstVegan)
{
    const std::vector<std::vector<double>> rows{
        {1.0, 3.2, 2.1, 5.3, 1.0, 7.7}, {2.1, 1.1, 3.4, 4.1, 2.2, 6.5}, {2.9, 4.5, 3.9, 6.2, 1.5, 8.1},
        {4.2, 2.2, 5.2, 3.3, 3.1, 5.9}, {5.1, 5.9, 6.1, 6.8, 2.7, 7.0}, {5.8, 3.3, 6.8, 4.4, 3.9, 4.8},
        {7.2, 6.1, 8.3, 7.1, 3.3, 6.6}, {8.1, 2.8, 8.9, 3.9, 4.8, 3.9}, {8.8, 7.4, 9.7, 8.0, 4.1, 6.9},
        {10.3, 4.0, 11.2, 5.1, 5.5, 3.1}};
    struct Case {
        const char *name;
        std::vector<std::vector<double>> rows;
        std::vector<double> eig, residual;
        double R2, R2adj, F;
    };
    // Six sites and seven responses: more responses than sites.
    std::vector<std::vector<double>> wide;
    for (int i = 0; i < 6; ++i) {
        std::vector<double> r = rows[i];
        r.push_back(r[2] * r[3]);
        r.push_back(r[4] * r[4]);
        r.push_back(r[5] - r[2]);
        wide.push_back(r);
    }
    const std::vector<Case> cases{
        {"ten sites", rows, {12.14360196948891, 3.35292938459209},
         {0.22668662660881855, 0.11058500677644861, 0.02509069383938662, 0.00488409647211952}, 0.976850002008272,
         0.970235716867778, 147.687918083217},
        {"wide", wide, {133.5736927654647, 25.8884178883699}, {10.92363752064330, 1.60696011369431, 0.03849504516113},
         0.926937134450287, 0.878228557417145, 19.0302651177755},
    };
    for (const Case &c : cases) {
        setrandomseed(-3);
        const Rdaresult r = rdacompute(namedtable(c.rows), 2, 0);
        ASSERT_TRUE(r.complete) << c.name;
        EXPECT_EQ(r.numaxes, 2) << c.name;
        expectrelative(r.d, c.eig, 1e-9, c.name);
        expectrelative(r.dnon, c.residual, 1e-8, c.name);
        EXPECT_EQ(r.numnon, int(c.residual.size())) << c.name;
        EXPECT_NEAR(r.R2, c.R2, 1e-12) << c.name;
        EXPECT_NEAR(r.R2adj, c.R2adj, 1e-12) << c.name;
        EXPECT_NEAR(r.Fstat, c.F, 1e-9 * c.F) << c.name;
        EXPECT_GE(r.p, 0.001);
        EXPECT_LE(r.p, 1.0);
        EXPECT_TRUE(r.markup.contains("Perm <i>p</i>, n=999:")) << c.name;
    }
}

TEST(Rda, MysteryRowsAreScoredFromTheirResponsesAlone)
{
    const std::vector<std::vector<double>> rows{{1, 4, 2, 5, 3}, {2, 1, 3, 5, 1}, {3, 5, 5, 5, 4}, {4, 2, 4, 5, 2},
                                                {5, 6, 7, 5, 6}, {NA, NA, 1, 5, 2}};
    const Rdaresult r = rdacompute(namedtable(rows), 2, 1);
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.N, 5);
    // The mystery row's scores come from its centred responses alone.
    for (int k = 1; k <= r.numaxes; ++k) {
        double s = 0;
        const double means[3] = {4.2, 5, 3.2};
        const double y[3] = {1, 5, 2};
        for (int j = 1; j <= 3; ++j)
            s += (y[j - 1] - means[j - 1]) * r.U[j][k];
        EXPECT_NEAR(r.Fmyst[1][k], s, 1e-12);
    }
}

TEST(Rda, PermutationPRepeatsWithTheSeed)
{
    const std::vector<std::vector<double>> rows{{1, 2, 3, 1}, {2, 1, 1, 2}, {3, 3, 2, 2}, {4, 1, 5, 3}, {5, 2, 4, 6}};
    setrandomseed(-5);
    const double p = rdacompute(namedtable(rows), 2, 0).p;
    setrandomseed(-5);
    EXPECT_EQ(rdacompute(namedtable(rows), 2, 0).p, p);
}

// A constant explanatory variable makes X'X singular in any unit (by hand:
// its centred column is 0); its rounding errors about a mean of summed tenths
// or tenths of ones were taken for a variable in some units and not others.
// The same table with the constant as a response is fitted in every unit
// alike (vegan::rda(Y ~ ., data = X): R2 0.468741781970917, F of anova.cca
// 2.20580955768507, one constrained eigenvalue 415.439145049652 in whole
// numbers: the constant response adds nothing).
TEST(Rda, ConstantExplanatoryVariableRefusedInAnyUnit)
{
    const std::vector<std::vector<double>> rows{{0, 7, 42, 88}, {57, 7, 19, 61}, {22, 7, 84, 34}, {79, 7, 61, 7},
                                                {40, 7, 38, 68}, {5, 7, 15, 41},  {62, 7, 80, 14}, {27, 7, 57, 79}};
    for (const double divisor : {1.0, 10.0, 1e6}) {
        const double unit = 1 / divisor;
        std::vector<std::vector<double>> scaled = rows, swapped = rows;
        for (size_t i = 0; i < rows.size(); ++i)
            for (size_t j = 0; j < 4; ++j) {
                scaled[i][j] /= divisor;
                swapped[i][j] = scaled[i][std::array{0, 2, 1, 3}[j]];
            }
        testsupport::modal().clear();
        runtimegenerator().seed(3);
        EXPECT_FALSE(rdacompute(namedtable(scaled), 2, 0).complete) << unit;
        EXPECT_EQ(testsupport::modal().messages(), QStringList{"Error in Gauss - ill conditioned matrix"}) << unit;

        const Rdaresult r = rdacompute(namedtable(swapped), 2, 0);
        ASSERT_TRUE(r.complete) << unit;
        EXPECT_NEAR(r.R2, 0.468741781970917, 1e-12) << unit;
        EXPECT_NEAR(r.Fstat, 2.20580955768507, 1e-11) << unit;
        EXPECT_NEAR(r.d[1], 415.439145049652 * unit * unit, 1e-10 * unit * unit) << unit;
        EXPECT_LT(r.d[2], 1e-12 * r.d[1]) << unit;
    }
}

// Seven sites of one explanatory and two response variables, with sites of
// equal responses: R2 = 13/44 and, of all 5040 orders of the response rows,
// 912 reach it (enumeration with numpy). The same seed gives the same p for
// the table in whole numbers, tenths and millionths, and in tenths beside
// 1e9, within four standard errors of 999 rounds of 912/5040. Beside 1e9 the
// orders whose fits tie with the observed one came out 1e-7 apart and were
// judged apart.
TEST(Rda, PermutationPIsTheSameInEveryUnit)
{
    const std::vector<std::vector<double>> whole{{1, 2, 0}, {2, 2, 0}, {3, 1, 3}, {4, 2, 0},
                                                 {5, 0, 1}, {6, 1, 3}, {7, 0, 1}};
    const struct {
        double unit, offset;
    } cases[] = {{1, 0}, {10, 0}, {1e6, 0}, {10, 1e9}};
    std::vector<double> ps;
    for (const auto &c : cases) {
        std::vector<std::vector<double>> rows = whole;
        for (std::vector<double> &row : rows)
            for (double &v : row)
                v = c.offset + v / c.unit;
        setrandomseed(-2);
        const Rdaresult r = rdacompute(namedtable(rows), 1, 0);
        ASSERT_TRUE(r.complete) << c.unit << " " << c.offset;
        EXPECT_NEAR(r.R2, 13.0 / 44, c.offset > 0 ? 1e-6 : 1e-12) << c.unit << " " << c.offset;
        ps.push_back(r.p);
    }
    for (size_t k = 1; k < ps.size(); ++k)
        EXPECT_EQ(ps[k], ps[0]) << k;
    const double exact = 912.0 / 5040;
    EXPECT_NEAR(ps[0], exact, 4 * std::sqrt(exact * (1 - exact) / 999));
}

// numpy: np.linalg.svd(np.cov(X1, X2)[:p1, p1:]), % covar = 100 s^2 / sum s^2,
// squared covar % = 100 sum s^2 / sum (sd_i sd_j)^2 (p1 p2 with correlations).
TEST(Pls, SingularValuesAgainstNumpy)
{
    const std::vector<std::vector<double>> rows{
        {2.1, 3.4, 1.2, 7.7, 0.5}, {3.5, 2.9, 2.8, 6.1, 1.1}, {1.7, 4.4, 0.9, 8.3, 0.2}, {4.2, 2.2, 3.9, 5.0, 1.9},
        {3.3, 3.7, 2.5, 6.9, 0.8}, {5.1, 1.8, 4.4, 4.2, 2.3}, {2.8, 3.1, 1.9, 7.4, 0.9}, {4.6, 2.6, 3.1, 5.5, 1.4}};
    struct Case {
        int p1;
        bool correlation;
        double s1, s2, share1, sqcovar, u1, v1;
    };
    const std::vector<Case> cases{
        {2, false, 2.780400160354525, 0.032303358556098, 99.98650346990321, 90.5438895970751, -0.829401919415231,
         -0.606771944546139},
        {2, true, 2.314811715383501, 0.040178265818084, 99.96988241024131, 89.33279284534758, -0.715964378633516,
         -0.570981462311466},
        {3, false, 2.92867381207368, 0.024322365711758, 99.99310332647249, 93.57385501054196, -0.623416306568955,
         0.899282047042159},
        {3, true, 2.35218191942552, 0.028506791340396, 99.98531442093895, 92.22620698708083, -0.573612777828936,
         0.709396608565918},
    };
    for (const Case &c : cases) {
        const Plsresult r = plscompute(namedtable(rows), c.p1, c.correlation, 0);
        ASSERT_TRUE(r.complete);
        EXPECT_EQ(r.pmin, 2);
        EXPECT_NEAR(r.D[1], c.s1, 1e-12) << c.p1;
        EXPECT_NEAR(r.D[2], c.s2, 1e-12) << c.p1;
        // In units of 1e150 and 1e-150 the covariances' singular values
        // scale by the unit squared, and the shares stay (the squared
        // covariances overflowed and vanished: "SVD did not converge").
        for (const double unit : {1e150, 1e-150}) {
            std::vector<std::vector<double>> scaled = rows;
            for (std::vector<double> &row : scaled)
                for (double &v : row)
                    v *= unit;
            const Plsresult u = plscompute(namedtable(scaled), c.p1, c.correlation, 0);
            ASSERT_TRUE(u.complete) << unit;
            EXPECT_NEAR(u.D[1] / (c.correlation ? 1 : unit * unit), c.s1, 1e-12) << c.p1 << " at " << unit;
            EXPECT_NEAR(u.share[1], c.share1, 1e-10) << c.p1 << " at " << unit;
            EXPECT_NEAR(u.sqcovar, c.sqcovar, 1e-10) << c.p1 << " at " << unit;
        }
        EXPECT_NEAR(r.share[1], c.share1, 1e-10) << c.p1;
        EXPECT_NEAR(r.sqcovar, c.sqcovar, 1e-10) << c.p1;
        // The first pair of singular vectors up to a common sign.
        const double sign = (r.F1[1][1] > 0) == (c.u1 > 0) ? 1 : -1;
        EXPECT_NEAR(sign * r.F1[1][1], c.u1, 1e-10) << c.p1;
        EXPECT_NEAR(sign * r.F2[1][1], c.v1, 1e-10) << c.p1;
        EXPECT_TRUE(r.p.empty());
    }
}

// A constant block has no covariance with the other, in whole numbers as in
// decimals and millionths (whose centred values were rounding, and their
// singular value of 1e-33 a share of 100 %): singular values 0 (by hand),
// shares and their p values undefined. A block with one constant column has
// one axis (rank 1 by hand), the other's singular value 0.
TEST(Pls, RefusesConstantColumnWithCorrelationAndUndefinedShare)
{
    const std::vector<std::vector<double>> rows{{1, 2, 3, 4}, {2, 2, 1, 3}, {3, 2, 2, 5}, {4, 2, 5, 1}};
    const Plsresult correlation = plscompute(namedtable(rows), 2, true, 0);
    EXPECT_FALSE(correlation.complete);
    EXPECT_EQ(correlation.messages, QStringList{"Zero variance in column"});
    const std::vector<double> varying{3, 1, 2, 5, 4, 2.5, 1.5, 6, 3.5, 0.5};
    for (const double unit : {1.0, 0.1, 1e-6}) {
        std::vector<std::vector<double>> flat, onecolumn;
        for (size_t i = 0; i < varying.size(); ++i) {
            const double a = varying[i], b = varying[(i * 3) % varying.size()];
            flat.push_back({unit, 7 * unit, a * unit, b * unit});
            onecolumn.push_back({unit, varying[(i * 7) % varying.size()] * unit, a * unit, b * unit});
        }
        setrandomseed(-2);
        const Plsresult none = plscompute(namedtable(flat), 2, false, 99);
        ASSERT_TRUE(none.complete);
        EXPECT_EQ(none.D[1], 0) << unit;
        EXPECT_EQ(none.D[2], 0) << unit;
        EXPECT_TRUE(std::isnan(none.sqcovar));
        ASSERT_EQ(none.R, 99);
        for (int k = 1; k <= 2; ++k)
            EXPECT_TRUE(std::isnan(none.p[k])) << unit;
        const Plsresult one = plscompute(namedtable(onecolumn), 2, false, 0);
        EXPECT_GT(one.D[1], 0);
        EXPECT_EQ(one.D[2], 0) << unit;
    }
}

TEST(Pls, PermutationPRepeatsWithTheSeedAndStaysInRange)
{
    const std::vector<std::vector<double>> rows{{2.1, 3.4, 1.2, 7.7}, {3.5, 2.9, 2.8, 6.1}, {1.7, 4.4, 0.9, 8.3},
                                                {4.2, 2.2, 3.9, 5.0}, {3.3, 3.7, 2.5, 6.9}, {5.1, 1.8, 4.4, 4.2}};
    setrandomseed(-2);
    const Plsresult first = plscompute(namedtable(rows), 2, false, 99);
    setrandomseed(-2);
    const Plsresult again = plscompute(namedtable(rows), 2, false, 99);
    ASSERT_TRUE(first.complete);
    EXPECT_EQ(first.R, 99);
    EXPECT_TRUE(std::equal(first.p.begin() + 1, first.p.end(), again.p.begin() + 1, again.p.end()));
    for (int k = 1; k <= 2; ++k) {
        EXPECT_GE(first.p[k], 0.01);
        EXPECT_LE(first.p[k], 1.0);
    }
}

// One variable in each block, tenths whose covariances tie (tiedtenths),
// as they are, beside 1e9 and 3e9 and in a unit of 1e-9: the singular value is
// |cov(x, y)|, and the exact p is that of an enumeration of the 720 orders
// of the rows over exact fractions (Python itertools), 616/720, 120 of them
// ties with the observed covariance; the p of 9999 permutations lies within
// four standard errors of it. Beside 1e9 and 3e9 the ties came out 1e-7 apart and
// were judged apart.
TEST(Pls, PermutationCountsTiesAtAnOffsetAndInAnyUnit)
{
    using namespace tiedtenths;
    for (const Placement &c : placements) {
        std::vector<std::vector<double>> rows;
        for (int k = 0; k < 6; ++k)
            rows.push_back({c(crossx[k]), c(crossy[k])});
        setrandomseed(-2);
        const Plsresult r = plscompute(namedtable(rows), 1, false, 9999);
        ASSERT_TRUE(r.complete) << c.offset;
        EXPECT_NEAR(r.p[1], crossexactp, montecarloband(crossexactp, 9999)) << c.offset << " " << c.unit;
    }
}

// The test of each singular value given the axes before it, over 200
// simulated tables of 30 rows and 4 + 4 columns with 99 permutations each:
// two latent variables of N(0, 1) carried with weights 2 and 1.6 by columns 1
// and 2 of block 1 and 2 and 3 of block 2, plus N(0, 1) noise in every
// column. Both real axes are found in at least 90 % of the sets (numpy
// simulation of the same design: 100 % and 97.5 %; testing each axis's share
// of squared covariance, as before, found them in 3.5 % and 7 %), and axes 3
// and 4, noise, reject at most 19 times (the upper end of the 99 % binomial
// interval of 5 % of 200, R: qbinom(0.995, 200, 0.05)). Without the latent
// variables every axis holds that level.
TEST(Pls, SequentialTestFindsTwoRealAxesAndHoldsItsLevel)
{
    const int sets = 200, R = 99, M = 30, upper = 19;
    for (const double strength : {1.0, 0.0}) {
        SCOPED_TRACE(strength > 0 ? "two real axes" : "none");
        setrandomseed(strength > 0 ? -9 : -10);
        int rejected[5] = {};
        for (int set = 0; set < sets; ++set) {
            std::vector<std::vector<double>> rows(M, std::vector<double>(8));
            for (std::vector<double> &row : rows) {
                const double t1 = 2 * strength * randomnormal(), t2 = 1.6 * strength * randomnormal();
                for (double &v : row)
                    v = randomnormal();
                row[0] += t1;
                row[1] += t2;
                row[5] += t1;
                row[6] += t2;
            }
            const Plsresult r = plscompute(namedtable(rows), 4, false, R);
            ASSERT_TRUE(r.complete);
            for (int k = 1; k <= 4; ++k)
                rejected[k] += r.p[k] <= 0.05;
        }
        for (int k = strength > 0 ? 3 : 1; k <= 4; ++k)
            EXPECT_LE(rejected[k], upper) << "axis " << k;
        if (strength > 0) {
            EXPECT_GE(rejected[1], sets * 9 / 10);
            EXPECT_GE(rejected[2], sets * 9 / 10);
        }
    }
}

TEST(OrdinationParts, MysteryRowsMustBeAtTheBottom)
{
    const Tmyarray bottom = namedtable({{1, 2, 3}, {2, 1, 4}, {NA, NA, 5}, {NA, NA, 6}});
    EXPECT_EQ(ordparts::countmysteryrows(bottom, 2), 2);
    // A missing value in one column only is not a mystery row.
    const Tmyarray partial = namedtable({{1, 2, 3}, {NA, 1, 4}, {2, 2, 5}});
    EXPECT_EQ(ordparts::countmysteryrows(partial, 2), 0);
    const Tmyarray middle = namedtable({{1, 2, 3}, {NA, NA, 4}, {2, 2, 5}, {NA, NA, 6}});
    EXPECT_EQ(ordparts::countmysteryrows(middle, 2), -1);
    EXPECT_EQ(ordparts::countmysteryrows(middle, 0), 4);
}

// Tied tenths beside 3.3e9 (each value off by up to 2.4e-7): with the same
// seed the p of RDA (twelve sites, one explanatory and three response
// variables) and of PLS (eight rows, two variables in each block) are those
// of the tenths themselves. Judged within moved values' R2 and singular
// values, 0.674 came out for 0.675 and 0.528 for 0.527.
TEST(Constrained, TiedTenthsBesideAnOffsetGiveTheirOwnP)
{
    const std::vector<std::vector<double>> sites = {
        {0.2, 0.2, 0, 0.3},   {0.1, 0.2, 0.3, 0.1}, {0.1, 0, 0.2, 0.2}, {0.2, 0.1, 0.1, 0.1},
        {0.1, 0.2, 0.1, 0.1}, {0.2, 0.2, 0, 0.1},   {0.2, 0, 0.1, 0.1}, {0.3, 0, 0, 0.1},
        {0.1, 0.3, 0.1, 0},   {0.3, 0.1, 0.2, 0},   {0.2, 0, 0.2, 0.2}, {0.3, 0.2, 0.3, 0}};
    const std::vector<std::vector<double>> blocks = {{0.1, 0, 0.1, 0.3}, {0.2, 0.2, 0.2, 0.1}, {0.2, 0.2, 0.1, 0},
                                                     {0.1, 0, 0.1, 0.3}, {0.1, 0.3, 0, 0.3},   {0, 0.3, 0.3, 0.2},
                                                     {0.3, 0, 0, 0.3},   {0, 0.1, 0, 0.2}};
    double rda[2], pls[2];
    for (const double offset : {0.0, 3.3e9}) {
        setrandomseed(-2);
        const Rdaresult r = rdacompute(namedtable(tiedtenths::shifted(sites, offset)), 1, 0);
        setrandomseed(-2);
        const Plsresult s = plscompute(namedtable(tiedtenths::shifted(blocks, offset)), 2, false, 999);
        ASSERT_TRUE(r.complete && s.complete) << offset;
        rda[offset > 0] = r.p;
        pls[offset > 0] = s.p[1];
    }
    EXPECT_EQ(rda[1], rda[0]);
    EXPECT_EQ(pls[1], pls[0]);
}

} // namespace constrained_test
