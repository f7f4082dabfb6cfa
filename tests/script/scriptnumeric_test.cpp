// The numeric routines of the script vocabulary against independent values
// (scipy.stats, scipy.special and numpy.linalg, or worked by hand), and the
// run-time errors that stand for undefined results.
#include "numlib/arrays.h"
#include "numlib/random.h"
#include "platform/scripter.h"
#include "script/scriptUnit.h"
#include "testsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace scriptnumeric_test {

namespace {

using Rows = std::vector<std::vector<double>>;

// A successful run leaves error empty, so tests check that first. kept then holds one entry for
// each keep() call reached, including calls whose argument has no value.
struct NumericRun {
    std::vector<script::Value> kept; // the values passed to keep(), in order
    QString error;                   // the run-time or compile error with its line
};

// Runs the script on the script window's vocabulary plus keep(value).
NumericRun runnumeric(const QString &source)
{
    // The callbacks registered below hold references to run. It is declared before the scripter so
    // that it is still alive for as long as they can be called.
    NumericRun run;
    TscriptForm form;
    TatScripter s;
    definevocabulary(s, form);
    // keep is a procedure with one argument and no result. It is the only way values leave the
    // script, so the order of the keep() calls in a source fixes the indices the tests use in
    // kept.
    s.DefineMethod(QStringLiteral("keep"), 1, tkNone,
                   [&run](TatVirtualMachine &vm) { run.kept.push_back(vm.GetInputArg(0)); });
    const auto record = [&run](QString &msg, int row, int, bool &show) {
        run.error = msg + QStringLiteral("; Line %1").arg(row);
        show = false;
    };
    s.OnCompileError = record;
    s.OnRuntimeError = record;
    s.SourceCode = source;
    s.Execute();
    return run;
}

// Statements that make the script matrix `name` from rows (a vector when
// asked).
QString literal(const QString &name, const Rows &rows, bool vector = false)
{
    // The column count comes from the first row alone, so the rows must be of equal length: a
    // shorter later row would be read past its end. No rows at all give 0 by 0 instead of touching
    // rows[0].
    const int m = int(rows.size()), n = m ? int(rows[0].size()) : 0;
    // For example, y with {1, 2, 3} as a vector becomes "y := vector(3); y[1] := 1; y[2] := 2;
    // y[3] := 3; ".
    QString s = vector ? QStringLiteral("%1 := vector(%2); ").arg(name).arg(n)
                       : QStringLiteral("%1 := array(%2, %3); ").arg(name).arg(m).arg(n);
    // Script indices start at 1, hence the + 1. Seventeen significant digits carry a double
    // through text and back unchanged, which missingcode needs to be recognised again in the
    // script.
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            s += vector ? QStringLiteral("%1[%2] := %3; ").arg(name).arg(j + 1).arg(rows[i][j], 0, 'g', 17)
                        : QStringLiteral("%1[%2, %3] := %4; ")
                              .arg(name)
                              .arg(i + 1)
                              .arg(j + 1)
                              .arg(rows[i][j], 0, 'g', 17);
    // The text ends in "; " and has no line break, so literals can be joined to each other and to
    // further statements while everything stays on one script line.
    return s;
}

// The vector travels as the single row of a matrix, which is why literal takes a vector's length
// from the column count.
QString vectorliteral(const QString &name, const std::vector<double> &v) { return literal(name, {v}, true); }

double number(const script::Value &v) { return v.toDouble(); }

// A tolerance of 0 demands exact equality, as used for missingcode. The ASSERT checks leave only
// this helper when they fail; the calling test goes on with its next expectation.
void expectvector(const script::Value &v, const std::vector<double> &expected, double tol)
{
    ASSERT_TRUE(v.isArray());
    const script::Array &a = v.arrayValue();
    ASSERT_EQ(a.dimensions(), 1);
    ASSERT_EQ(a.high(1), std::int64_t(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(a.number(std::int64_t(i) + 1), expected[i], tol) << "element " << i + 1;
}

// Columns compared up to their sign when `signfree`.
void expectmatrix(const script::Value &v, const Rows &expected, double tol, bool signfree = false)
{
    // The shape is checked before any element is read. expected needs at least one row, because
    // its width is taken from expected[0].
    ASSERT_TRUE(v.isArray());
    const script::Array &a = v.arrayValue();
    ASSERT_EQ(a.dimensions(), 2);
    ASSERT_EQ(a.high(1), std::int64_t(expected.size()));
    ASSERT_EQ(a.high(2), std::int64_t(expected[0].size()));
    for (size_t j = 0; j < expected[0].size(); ++j) {
        // The first row decides for the whole column: if -0.28 is expected there and 0.28 was
        // computed, the product is negative and every element of the column is negated before
        // comparing. An expected 0 in the first row gives no sign to go by, so such a column has
        // to match as it stands.
        const double sign = signfree && a.number(1, std::int64_t(j) + 1) * expected[0][j] < 0 ? -1 : 1;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(sign * a.number(std::int64_t(i) + 1, std::int64_t(j) + 1), expected[i][j], tol)
                << "element " << i + 1 << ", " << j + 1;
    }
}

} // namespace

TEST(ScriptNumeric, DescriptiveStatisticsSkipMissingValues)
{
    // scipy.stats.skew / kurtosis (bias=False) of the present values.
    const NumericRun run = runnumeric(vectorliteral("m", {1, missingcode, 3}) +
                                      vectorliteral("v", {2, 8, 0, missingcode, 4, 1, 9, 9, 0, 3.5}) +
                                      vectorliteral("t", {1, 2, 3}) +
                                      "keep(mean(m)); keep(median(m)); keep(skew(v)); keep(kurtosis(v));"
                                      "keep(skew(t)); keep(kurtosis(t)); keep(skew(vector(2)))");
    // These two checks must stop the test, since the lines below index kept directly and a failed
    // script would have left it too short.
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.kept.size(), 7u);
    // With the middle element skipped, the mean is (1 + 3) / 2 = 2, and the median of 1 and 3 is 2
    // as well.
    EXPECT_DOUBLE_EQ(number(run.kept[0]), 2);
    EXPECT_DOUBLE_EQ(number(run.kept[1]), 2);
    EXPECT_NEAR(number(run.kept[2]), 0.41028108171019856, 1e-12);
    EXPECT_NEAR(number(run.kept[3]), -1.6839863433270033, 1e-12);
    EXPECT_DOUBLE_EQ(number(run.kept[4]), 0);
    // The deviations -1, 0, 1 have a sample variance of 1 and fourth powers summing to 2, so the
    // result is 2 / 3 - 3. The bias-corrected form expected for v would divide by n - 3, which is
    // 0 for three values.
    EXPECT_NEAR(number(run.kept[5]), 2.0 / 3 - 3, 1e-12); // the small-sample form, by hand
    EXPECT_DOUBLE_EQ(number(run.kept[6]), 0);
}

// A number gives a number, a vector a vector, a matrix a matrix; a missing
// element stays missing.
TEST(ScriptNumeric, ElementWiseFamilyKeepsShapeAndMissingValues)
{
    // The logarithm is taken of arrabs(v) because v holds -2, which arrln would refuse. The
    // missing element thus has to survive two routines in a row.
    const NumericRun run = runnumeric(literal("a", {{4, 9}, {16, 25}}) +
                                      vectorliteral("v", {1, missingcode, -2}) +
                                      "keep(arrabs(-3)); keep(arrsqrt(a)); keep(arrabs(v)); keep(arrexp(v));"
                                      "keep(arrln(arrabs(v))); keep(arrcos(0)); keep(arrtan(v))");
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.kept.size(), 7u);
    // The argument is an integer literal, yet the result has to be a Double.
    EXPECT_EQ(run.kept[0].type(), script::Type::Double);
    EXPECT_DOUBLE_EQ(number(run.kept[0]), 3);
    expectmatrix(run.kept[1], {{2, 3}, {4, 5}}, 1e-15);
    expectvector(run.kept[2], {1, missingcode, 2}, 0);
    expectvector(run.kept[3], {std::exp(1.0), missingcode, std::exp(-2.0)}, 1e-15);
    expectvector(run.kept[4], {0, missingcode, std::log(2.0)}, 1e-15);
    EXPECT_DOUBLE_EQ(number(run.kept[5]), 1);
    expectvector(run.kept[6], {std::tan(1.0), missingcode, std::tan(-2.0)}, 1e-15);
}

// numpy.linalg.inv, dot, svd and eigh (vectors up to their sign, values
// largest first); cov with a missing value by the pairwise rule, by hand.
TEST(ScriptNumeric, MatrixAlgebraAgreesWithNumpy)
{
    const NumericRun run = runnumeric(
        literal("a", {{4, 7, 2}, {3, 6, 1}, {2, 5, 3}}) + literal("b", {{1, 2, 3}, {4, 5, 6}}) +
        literal("c", {{7, 8}, {9, 10}, {11, 12}}) + literal("m", {{2, 0, 1}, {1, 3, 0}, {0, 1, 4}, {1, 1, 1}}) +
        literal("s", {{4, 1, 0.5}, {1, 3, 0.2}, {0.5, 0.2, 2}}) +
        literal("x", {{1, 2}, {2, missingcode}, {3, 7}, {4, 5}}) + literal("d", {{2, 0}, {0, 3}}) +
        "keep(inv(a)); keep(arrmult(b, c)); keep(svd(m)); keep(eig(s)); keep(cov(x)); keep(eig(d));"
        "keep(inv(vector(2))); " + literal("w", {{1, 2, 0}, {0, 1, 3}}) + "keep(svd(w))");
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.kept.size(), 8u);
    expectmatrix(run.kept[0],
                 {{1.4444444444444442, -1.222222222222222, -0.5555555555555556},
                  {-0.7777777777777777, 0.8888888888888888, 0.22222222222222224},
                  {0.3333333333333333, -0.6666666666666666, 0.3333333333333333}},
                 1e-13);
    // The first element is 1*7 + 2*9 + 3*11 = 58. Whole numbers this small are exact in a double,
    // so no tolerance is given.
    expectmatrix(run.kept[1], {{58, 64}, {139, 154}}, 0);
    // The vectors stand in the columns and the values in one extra column at the right: the 4 by 3
    // matrix m gives three vectors of length 3 and so a 3 by 4 result. eig uses the same layout.
    expectmatrix(run.kept[2],
                 {{-0.2779576183234901, 0.3850001074969663, -0.8800650428481167, 4.680722868313052},
                  {-0.48259185067338517, 0.7361889755231448, 0.4744796075510722, 3.051490258834983},
                  {-0.8305688822003687, -0.5565974393989848, 0.01883141988601017, 1.9440269108956394}},
                 1e-12, true);
    expectmatrix(run.kept[3],
                 {{-0.8388647614682253, -0.48194966042618, -0.25304236163525456, 4.72157007774795},
                  {-0.5095210652088138, 0.8587971746720289, 0.05343872082877615, 2.3983430193369966},
                  {-0.1915572918876562, -0.1737582734445472, 0.9659781914382108, 1.8800869029150529}},
                 1e-12, true);
    // Each entry uses the rows where both of its columns are present. The variance of column 1
    // takes all four rows, 5 / 3; the covariance takes rows 1, 3 and 4, giving 5.667 / 2 = 2.833.
    expectmatrix(run.kept[4], {{1.6666666666666667, 2.833333333333333}, {2.833333333333333, 6.333333333333333}},
                 1e-13);
    // The larger eigenvalue 3 belongs to the second axis, so the first column is (0, 1) and the
    // second (1, 0), with 3 and 2 at the right.
    expectmatrix(run.kept[5], {{0, 1, 3}, {1, 0, 2}}, 1e-15, true);
    // keep() is still called with the empty value, which is why kept counts eight entries and
    // error stays empty.
    EXPECT_TRUE(run.kept[6].isEmpty()); // inv of a vector gives no result
    // A wide matrix: the third singular value is 0, its vector spans the null space.
    expectmatrix(run.kept[7],
                 {{0.10118439, 0.45514066, 0.88465174, 3.27132421},
                  {0.49082332, 0.7506266, -0.44232587, 2.07326744},
                  {0.86536362, -0.47896417, 0.14744196, 0}},
                 1e-7, true);
}

// scipy.special.fresnel (the continued fraction above 1.5 stops at a
// relative 6e-8), scipy.stats.norm.ppf and chi2.isf; the normal quantile
// within its rational approximation, the chi-squared one to full precision,
// far tails included.
TEST(ScriptNumeric, FresnelAndQuantiles)
{
    const NumericRun run = runnumeric("keep(fresnel(0.5)); keep(fresnel(1.2)); keep(fresnel(2)); keep(fresnel(-1.7));"
                                      "keep(fresnel(0)); keep(invnorm(0.975)); keep(invnorm(0.1)); keep(invnorm(0.5));"
                                      "keep(invchi2(0.05, 3)); keep(invchi2(0.9, 2)); keep(invchi2(0.01, 40));"
                                      "keep(tan(1)); keep(arctan2(1, -1)); keep(invchi2(1e-300, 1))");
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.kept.size(), 14u);
    // The sine integral comes first and the cosine integral second, the order scipy returns them
    // in.
    expectvector(run.kept[0], {0.06473243285999929, 0.4923442258714464}, 1e-8);
    expectvector(run.kept[1], {0.6234009185462498, 0.7154377229230735}, 1e-8);
    expectvector(run.kept[2], {0.34341567836369824, 0.48825340607534073}, 1e-8);
    // Both integrals are odd functions, so a negative argument yields two negative values.
    expectvector(run.kept[3], {-0.5491959403215687, -0.32382687600390025}, 1e-8);
    expectvector(run.kept[4], {0, 0}, 0);
    EXPECT_NEAR(number(run.kept[5]), 1.959963984540054, 5e-4);
    EXPECT_NEAR(number(run.kept[6]), -1.2815515655446004, 5e-4);
    EXPECT_DOUBLE_EQ(number(run.kept[7]), 0);
    EXPECT_NEAR(number(run.kept[8]), 7.814727903251178, 1e-11);
    // The first argument is the upper tail probability. With 2 degrees of freedom that tail is
    // exp(-x / 2), so 0.9 gives -2 * ln(0.9) = 0.2107.
    EXPECT_NEAR(number(run.kept[9]), 0.21072103131565256, 1e-12);
    EXPECT_NEAR(number(run.kept[10]), 63.690739751564465, 1e-10);
    EXPECT_DOUBLE_EQ(number(run.kept[11]), std::tan(1.0));
    EXPECT_DOUBLE_EQ(number(run.kept[12]), 3 * std::atan(1.0));
    // In a double, 1 - 1e-300 is just 1, so this value can only be reached by working from the
    // upper tail itself.
    EXPECT_NEAR(number(run.kept[13]), 1373.8726312223944, 1e-8);
}

// scipy.stats.linregress: slope, intercept and their standard errors; the
// row with a missing y is left out.
TEST(ScriptNumeric, LinfitAgreesWithLinregress)
{
    // y has one element more than x. The expected figures come from the first six pairs only: the
    // seventh lacks its y, and the trailing 99 has no x to go with it.
    const NumericRun run = runnumeric(vectorliteral("x", {1, 2, 3, 4, 5, 6, 7}) +
                                      vectorliteral("y", {2.1, 3.9, 6.2, 7.8, 10.1, 12.2, missingcode, 99}) +
                                      vectorliteral("p", {1, 2, 3}) + vectorliteral("q", {2, 4, 6}) +
                                      "keep(linfit(x, y)); keep(linfit(p, q))");
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.kept.size(), 2u);
    expectvector(run.kept[0], {2.0199999999999996, -0.019999999999998685, 0.042761798705987404, 0.16653327995728867},
                 1e-12);
    // Three points exactly on y = 2x: the fewest rows linfit accepts, with both standard errors 0.
    expectvector(run.kept[1], {2, 0, 0, 0}, 1e-12);
}

TEST(ScriptNumeric, RandomDeviatesRepeatFromTheSeed)
{
    const QString script = "keep(normal(10, 2)); keep(normal(10, 2)); keep(gamma(3)); keep(gamma(8)); keep(gamma(0));"
                           "keep(normal(5, 0))";
    std::vector<NumericRun> runs;
    for (int i = 0; i < 2; ++i) {
        // Both resets are needed before each run: the generator's state lives outside the
        // scripter, and the second run has to start from the same point as the first.
        setrandomseed(-2);
        resetgausscache(0);
        runs.push_back(runnumeric(script));
        ASSERT_EQ(runs.back().error, "");
        ASSERT_EQ(runs.back().kept.size(), 6u);
    }
    // The comparison is exact, since the same seed must give the same bits and not just close
    // values.
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(number(runs[0].kept[k]), number(runs[1].kept[k])) << k;
    // Without this check, a generator that returned one constant would pass the comparison above.
    EXPECT_NE(number(runs[0].kept[0]), number(runs[0].kept[1]));
    EXPECT_GT(number(runs[0].kept[3]), 0);
    EXPECT_EQ(number(runs[0].kept[4]), 0);
    // A spread of 0 leaves exactly the mean.
    EXPECT_EQ(number(runs[0].kept[5]), 5);
}

// Undefined results and missing values in the matrix routines are run-time
// errors on the line of the call.
TEST(ScriptNumeric, UndefinedResultsAreRunTimeErrors)
{
    const QString setup = vectorliteral("none", {missingcode, missingcode}) +
                          literal("sing", {{1, 2}, {2, 4}}) + literal("near", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}) + literal("gap", {{1, missingcode}, {2, 3}}) +
                          literal("apart", {{1, missingcode}, {missingcode, 2}, {3, missingcode}}) +
                          vectorliteral("same", {2, 2, 2}) + vectorliteral("two", {1, 2}) +
                          vectorliteral("y", {1, 2, 3}) + "\n";
    // near has linearly dependent rows, but elimination in floating point may leave a tiny pivot
    // instead of 0, so it tests more than sing does. The exponential overflows a double from about
    // 710 on, well below 1000. Two points determine a line without residual degrees of freedom,
    // hence the limit of three rows.
    const std::pair<const char *, const char *> cases[] = {
        {"keep(mean(none))", "mean: no value present"},
        {"keep(median(none))", "median: no value present"},
        {"keep(arrln(0))", "arrln: logarithm of a number that is not positive"},
        {"keep(arrsqrt(-1))", "arrsqrt: square root of a negative number"},
        {"keep(arrexp(1000))", "arrexp: the exponential of 1000 is too large"},
        {"keep(invnorm(0))", "invnorm: p must lie between 0 and 1"},
        {"keep(invnorm(1))", "invnorm: p must lie between 0 and 1"},
        {"keep(cov(apart))", "cov: columns 1 and 2 share fewer than two rows"},
        {"keep(linfit(same, y))", "linfit: all x are equal"},
        {"keep(linfit(two, two))", "linfit: fewer than three rows present"},
        {"keep(inv(sing))", "inv: Error in Gauss - ill conditioned matrix"},
        {"keep(inv(near))", "inv: Error in Gauss - ill conditioned matrix"},
        {"keep(inv(gap))", "inv: missing value"},
        {"keep(arrmult(gap, sing))", "arrmult: missing value"},
        {"keep(svd(gap))", "svd: missing value"},
        {"keep(eig(gap))", "eig: missing value"},
        {"keep(ncols(y))", "ncols: a vector has no columns"},
    };
    for (const auto &[call, message] : cases) {
        const NumericRun run = runnumeric(setup + call);
        EXPECT_EQ(run.error, QString::fromLatin1(message) + "; Line 2") << call;
        // The error has to end the run while the argument is being evaluated, before keep()
        // receives anything.
        EXPECT_TRUE(run.kept.empty()) << call;
    }
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

} // namespace scriptnumeric_test
