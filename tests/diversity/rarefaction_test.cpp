// Individual rarefaction against vegan's rarefy(x, n, se = TRUE), exp(H) and
// 1/D against sums over R's dhyper per taxon, the unconditional standard
// error by hand (Python, exact binomials), and the sums over classes of
// counts against the direct sums over taxa and pairs.
#include "diversity/rarefaction.h"
#include "numlib/specfunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rarefaction_test {

namespace {

// One sample with a zero count, singletons and one doubleton (u = a1^2 / (2 a2)).
const std::vector<int64_t> X{1, 1, 2, 3, 8, 0, 5, 12};
// No doubletons: u = a1 (a1 - 1) / 2.
const std::vector<int64_t> Z{1, 1, 1, 5, 9, 4, 0, 3};

double near(double expected) { return 1e-12 * std::max(1.0, std::abs(expected)); }

struct StepCase {
    int n;
    double rich, se, expH, invD, seopen;
};

// rarefy(x, n, se = TRUE); exp(-sum dhyper(k, v, N - v, n) (k/n) log(k/n)) and
// 1 / sum dhyper(k, v, N - v, n) (k/n)^2 summed over the taxa; the
// unconditional standard error by hand.
const StepCase XSteps[] = {
    {1, 1, 0, 1, 1, 0},
    {5, 3.326170943905927, 0.789994821344423, 2.99015543360654, 2.67241379310345, 0.8357267765693424},
    {10, 4.684754831021212, 0.898636196670705, 3.93140973870623, 3.37874659400545, 1.0428104400749123},
    {20, 6.068600638532203, 0.758318522629327, 4.66820152830665, 3.89324960753532, 1.1443439811888196},
    {31, 6.9375, 0.242061459137964, 5.01262878964326, 4.11563169164882, 1.2358331642430245},
    {32, 7, 0, 5.03414776180123, 4.12903225806452, 1.247219128924647},
};

TEST(Rarefaction, StepsOfOneSampleAgainstVegan)
{
    const Rarefaction r = rarefy({X}, false);
    ASSERT_EQ(r.step, 1);
    ASSERT_EQ(r.veclens[1], 32);
    for (const StepCase &c : XSteps) {
        SCOPED_TRACE(c.n);
        ASSERT_EQ(r.nv[size_t(c.n)], c.n);
        EXPECT_NEAR(r.rfv[c.n][1], c.rich, near(c.rich));
        EXPECT_NEAR(r.sdv[c.n][1], c.se, 1e-12);
        EXPECT_NEAR(r.hrfv[c.n][1], c.expH, 1e-12);
        EXPECT_NEAR(r.drfv[c.n][1], c.invD, 1e-12);
        EXPECT_NEAR(r.sdvopen[c.n][1], c.seopen, 1e-12);
    }
}

// Without doubletons; a second, larger sample sets the step width of both.
TEST(Rarefaction, NoDoubletonsAndAStepWidthOfTen)
{
    std::vector<int64_t> big(40, 30); // 1200 individuals: step 10
    const Rarefaction r = rarefy({Z, big}, false);
    ASSERT_EQ(r.step, 10);
    EXPECT_EQ(r.veclens[1], 2);
    EXPECT_EQ(r.veclens[2], 120);
    EXPECT_EQ(r.smallestindx, 2);
    EXPECT_EQ(r.nv[2], 11);
    EXPECT_EQ(r.nv[120], 1191);
    // rarefy(z, 11, se = TRUE) and the unconditional error by hand.
    EXPECT_NEAR(r.rfv[2][1], 5.135581520937897, 1e-12);
    EXPECT_NEAR(r.sdv[2][1], 0.872530026171863, 1e-12);
    EXPECT_NEAR(r.sdvopen[2][1], 1.1984726665827217, 1e-12);
    EXPECT_EQ(r.rfv[3][1], 0); // above the sample's own steps
    const Rarefaction one = rarefy({Z}, false);
    EXPECT_NEAR(one.rfv[23][1], 6.875, 1e-12);
    EXPECT_NEAR(one.sdv[23][1], 0.330718913883074, 1e-12);
    EXPECT_NEAR(one.sdvopen[23][1], 1.424252394525447, 1e-12);
    EXPECT_NEAR(one.sdvopen[24][1], 1.4491376746189437, 1e-12);
}

TEST(Rarefaction, StepWidths)
{
    const struct {
        int64_t nmax;
        int step;
    } cases[] = {{1000, 1},      {1001, 10},     {10000, 10},      {10001, 100},
                 {100000, 100},  {100001, 1000}, {1000000, 1000},  {1000001, 10000}};
    for (const auto &c : cases) {
        EXPECT_EQ(rarefactionstep(c.nmax, false), c.step) << c.nmax;
        EXPECT_EQ(rarefactionstep(c.nmax, true), 1) << c.nmax;
    }
}

// Step 10 and a total of 1234: sizes 1, 11, ..., 1221; a sample below the
// step width has no steps, and the smallest step count is then 0.
TEST(Rarefaction, LastSizeAndASampleWithoutSteps)
{
    std::vector<int64_t> a(1, 1234);
    a.push_back(0);
    const Rarefaction r = rarefy({a, {3, 4, 1}}, false);
    EXPECT_EQ(r.veclens[1], 123);
    EXPECT_EQ(r.nv[123], 1221);
    EXPECT_EQ(r.veclens[2], 0);
    EXPECT_EQ(r.smallestindx, 0);
    EXPECT_EQ(r.rfv[123][1], 1);
}

// The direct sums: q_i and the pair terms over taxa, F_k for k = 1..n over
// the taxa whose counts allow k, all through lngamma9.
double lnpermute(double n, double r) { return lngamma9(n + 1) - lngamma9(n - r + 1); }
double bico(double n, double k) { return lngamma9(n + 1) - lngamma9(k + 1) - lngamma9(n - k + 1); }

struct Direct {
    double rich = 0, var = 0, expH = 0, invD = 0;
};

Direct direct(const std::vector<int64_t> &x, int n)
{
    double N = 0;
    for (int64_t v : x)
        N += double(v);
    const double L = lnpermute(N, n);
    std::vector<double> q;
    Direct d;
    for (int64_t v : x)
        if (v >= 1) {
            q.push_back(N - double(v) < n ? 0 : std::exp(lnpermute(N - double(v), n) - L));
            d.rich += 1 - q.back();
            d.var += q.back() * (1 - q.back());
        }
    std::vector<double> present;
    for (int64_t v : x)
        if (v >= 1)
            present.push_back(double(v));
    for (size_t i = 0; i < present.size(); ++i)
        for (size_t j = i + 1; j < present.size(); ++j) {
            const double rest = N - present[i] - present[j];
            d.var += (rest >= n ? 2 * std::exp(lnpermute(rest, n) - L) : 0) - 2 * q[i] * q[j];
        }
    double H = 0, D = 0;
    for (int k = 1; k <= n; ++k) {
        double F = 0;
        for (double v : present)
            if (v >= k && N - v >= n - k)
                F += std::exp(bico(v, k) + bico(N - v, n - k) - bico(N, n));
        const double p = double(k) / n;
        H -= p * std::log(p) * F;
        D += p * p * F;
    }
    d.expH = std::exp(H);
    d.invD = 1 / D;
    return d;
}

// The conditional variance against its exact value (Python, fractions over
// exact binomials): the direct sums lose the last digits of the variance to
// cancellation when n is small (2.8e-12 of it at n = 2).
TEST(Rarefaction, ClassSumsAgreeWithTheDirectSums)
{
    // Repeated counts, a dominant taxon and singletons; small, so that the
    // direct sums through lngamma9 keep 12 digits.
    const std::vector<int64_t> w{7, 7, 7, 1, 1, 2, 2, 2, 20, 0, 4, 5, 5, 1, 12};
    const Rarefaction r = rarefy({w}, true);
    const struct {
        int n;
        double var;
    } cases[] = {{1, 0},
                 {2, 0.10719556786703602},
                 {17, 1.5758870136824645},
                 {30, 1.4614011043188926},
                 {50, 0.9270542001455293},
                 {70, 0.22558700785542526},
                 {74, 0.07570526315789473},
                 {75, 0.03791551246537396},
                 {76, 0}};
    const auto rel = [](double a) { return 1e-12 * std::max(1.0, std::abs(a)); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        const Direct d = direct(w, c.n);
        EXPECT_NEAR(r.rfv[c.n][1], d.rich, rel(d.rich));
        EXPECT_NEAR(r.hrfv[c.n][1], d.expH, rel(d.expH));
        EXPECT_NEAR(r.drfv[c.n][1], d.invD, rel(d.invD));
        EXPECT_NEAR(r.sdv[c.n][1] * r.sdv[c.n][1], c.var, 1e-12 * c.var);
    }
}

TEST(Rarefaction, CountsFromTheSelection)
{
    Tmyarray a;
    a.numrows = 3;
    a.numcolumns = 2;
    a.arr = TarrayDD(4, 3);
    const double cells[3][2] = {{2, missingcode}, {0, 4}, {5, 1}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            a.arr[i][j] = cells[i - 1][j - 1];
    QString error;
    EXPECT_EQ(rarefactioncounts(a, error), (RarefactionCounts{{2, 0, 5}, {0, 4, 1}}));
    EXPECT_TRUE(error.isEmpty());
    // A subsample draws whole individuals: 2.7 was cut to 2, and a taxon of
    // 0.5 left out unseen. Refused, as a negative count is.
    const struct {
        double cell;
        const char *error;
    } refused[] = {{2.7, "Counts must be whole numbers"}, {0.5, "Counts must be whole numbers"},
                   {-1, "Negative counts are not allowed (-1 in row 2, column 2)"}};
    for (const auto &r : refused) {
        a.arr[2][2] = r.cell;
        error.clear();
        EXPECT_TRUE(rarefactioncounts(a, error).empty()) << r.cell;
        EXPECT_EQ(error, r.error);
    }
}

} // namespace

} // namespace rarefaction_test
