/*
 * Checks the symmetric eigenvalue routines on matrices indexed from 1, against reference numbers,
 * hand results and the defining equations A v = d v and V'V = I. Most tests go through eigensymOf,
 * which returns the values, the vectors and the iteration report of one eigensym run together. The
 * order and signs that eigensym leaves are compared as they stand, and eigsort comes in where
 * descending order is wanted. Failure messages land in a shared modal recorder, which a test must
 * clear before it can expect silence after a reported failure.
 */
#include "numlib/densekernels.h"
#include "numlib/eigen.h"
#include "numlibtesthelpers.h"
#include "platform/events.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace eigen_test {

using numtest::mat;
using numtest::vec;

namespace {

QStringList messages() { return testsupport::modal().messages(); }

// Column j of v is the vector of d[j]. iter starts at -1, so a test that expects 0 also proves
// that eigensym has set it.
struct Decomposition {
    TarrayD d;
    TarrayDD v;
    int iter = -1;
};

// Takes the matrix by value, so the caller's copy stays intact for a later residual check. v is
// sized here, while d goes in empty and comes back with n + 1 elements, element 0 being unused.
Decomposition eigensymOf(TarrayDD a, int n, bool silent = false)
{
    Decomposition r;
    r.v = TarrayDD(n + 1, n + 1);
    eigensym(a, n, r.d, r.v, r.iter, silent);
    return r;
}

// Largest |A v_j - d_j v_j| and largest deviation of V'V from the identity.
std::pair<double, double> residuals(const TarrayDD &a, const TarrayD &d, const TarrayDD &v, int n)
{
    double res = 0;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            // Element i of A v_j, which d_j v_ij must match; one maximum is kept over all pairs,
            // so a single bad vector shows.
            double s = 0;
            for (int k = 1; k <= n; ++k)
                s += a[i][k] * v[k][j];
            res = std::max(res, std::fabs(s - d[j] * v[i][j]));
        }
    // distanceFromIdentity takes both factors of the product, so V' has to be formed first.
    TarrayDD vt(n + 1, n + 1);
    dense::transposeInto(v, n, n, vt);
    return {res, numtest::distanceFromIdentity(vt, v, n)};
}

} // namespace

TEST(Eigen, SignTransfer)
{
    // The result has the size of the first argument and the sign of the second, and a zero counts
    // as positive. The next case shows that no tolerance applies: -1e-300 still makes the result
    // negative.
    EXPECT_EQ(signtransfer(-3, 0), 3);
    EXPECT_EQ(signtransfer(3, -1e-300), -3);
    EXPECT_EQ(signtransfer(-2, 5), 2);
}

// The orders in which eigensym leaves the eigenvalues of two 2 x 2 matrices
// are those of the method's worked examples.
TEST(Eigen, TwoByTwoInTheMethodsOrder)
{
    // By hand the eigenvalues are 0.5 + 2 and 0.5 - 2, and the vector of 2.5 is (1, -1) / sqrt(2).
    Decomposition r = eigensymOf(mat({{0.5, -2}, {-2, 0.5}}), 2);
    EXPECT_EQ(r.iter, 0);
    EXPECT_NEAR(r.d[1], 2.5, 1e-14);
    EXPECT_NEAR(r.d[2], -1.5, 1e-14);
    EXPECT_NEAR(r.v[1][1], std::sqrt(0.5), 1e-14);
    EXPECT_NEAR(r.v[2][1], -std::sqrt(0.5), 1e-14);

    // Here the eigenvalues are 2 - 1 and 2 + 1 and the smaller comes first, so the order is not a
    // sorted one.
    r = eigensymOf(mat({{2, 1}, {1, 2}}), 2);
    EXPECT_NEAR(r.d[1], 1, 1e-14);
    EXPECT_NEAR(r.d[2], 3, 1e-14);
    EXPECT_NEAR(r.v[1][2], std::sqrt(0.5), 1e-14);
    EXPECT_NEAR(r.v[2][2], std::sqrt(0.5), 1e-14);
}

// Orders and signs from a line-by-line transcription of the reduction and the
// QL steps in Python; the eigenvalues agree with R's eigen().
TEST(Eigen, ThreeAndFourByFourOrderAndSigns)
{
    Decomposition r = eigensymOf(mat({{4, 1, 2}, {1, 3, 0}, {2, 0, 5}}), 3);
    const double d3[] = {1.8548973087995775, 3.476023602918134, 6.669079088282288};
    // Stored as the matrix V itself, one vector per column and counted from 0, hence the i - 1 and
    // j - 1 below.
    const double v3[3][3] = {{-0.679313061986337, 0.37436195478307144, 0.631178968776483},
                             {0.5932333119173847, 0.7864356987513786, 0.17202653679290814},
                             {0.431981482758553, -0.49129626351156835, 0.7563200248659911}};
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(r.d[j], d3[j - 1], 1e-13);
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(r.v[i][j], v3[i - 1][j - 1], 1e-13) << i << "," << j;
    }

    r = eigensymOf(mat({{4, -2, 1, 0.5}, {-2, 5, 0, 1}, {1, 0, 3, -1}, {0.5, 1, -1, 2}}), 4);
    // Again unsorted: 3.5 stands before 3.2155... and the largest value is third. The sum is 14,
    // the trace of the matrix.
    const double d4[] = {3.5, 3.2155891423282563, 6.754974750200503, 0.5294361074712421};
    const double v4[4][4] = {{-0.21320071635561122, 0.6381573144423034, 0.600056566347683, -0.43270407179996623},
                             {-0.4264014327112211, 0.3382412565509895, -0.7628769032132108, -0.34898925641407275},
                             {-0.8528028654224418, -0.16047164234044978, 0.19674516753094143, 0.456363302408348},
                             {0.21320071635560986, 0.6727532581824883, -0.13871656995497136, 0.6947706250052809}};
    for (int j = 1; j <= 4; ++j) {
        EXPECT_NEAR(r.d[j], d4[j - 1], 1e-13);
        for (int i = 1; i <= 4; ++i)
            EXPECT_NEAR(r.v[i][j], v4[i - 1][j - 1], 1e-13) << i << "," << j;
    }
}

// A matrix larger than the blocks in which the transformations are gathered:
// the same transcription gives the order and signs, numpy the extremes.
TEST(Eigen, FortyByFortyMatchesTheStepByStepMethod)
{
    const int n = 40;
    const TarrayDD a = numtest::patternMatrix(n, n);
    const Decomposition r = eigensymOf(a, n);
    EXPECT_EQ(r.iter, 0);
    const double first[] = {-1.0912078570172543, -1.059583203445289, -1.1608033964166256,
                            -0.8868822042746537, -0.7569012226687879, -1.3114504839483745};
    const double row1[] = {-0.15534260032253436, 0.15123231045379187, -0.032144861931076914,
                           -0.31618030916135026, 0.22104850542626509, -0.021364683455312054};
    const double row40[] = {-0.06065594393787855, -0.043135415251873935, -0.02417781826495237,
                            0.218386790049515,    -0.03568685783362693,  0.18074084080696384};
    for (int j = 1; j <= 6; ++j) {
        EXPECT_NEAR(r.d[j], first[j - 1], 1e-12);
        EXPECT_NEAR(r.v[1][j], row1[j - 1], 1e-11);
        EXPECT_NEAR(r.v[40][j], row40[j - 1], 1e-11);
    }
    // The two extremes stand in the last two places, the positive one before the negative one.
    EXPECT_NEAR(r.d[39], 2.9808036146660757, 1e-12);
    EXPECT_NEAR(r.d[40], -3.2205826468563923, 1e-12);
    // This check needs no reference numbers, so it also covers the columns between the sixth and
    // the last, which are not compared above.
    const auto [res, orth] = residuals(a, r.d, r.v, n);
    EXPECT_LT(res, 1e-13);
    EXPECT_LT(orth, 1e-13);
}

// The eigenvalues alone are the full decomposition's, in the same order.
TEST(Eigen, ValuesAloneMatchTheDecomposition)
{
    const int n = 40;
    const TarrayDD a = numtest::patternMatrix(n, n);
    const Decomposition r = eigensymOf(a, n);
    TarrayDD copy = a;
    TarrayD d;
    int iter = -1;
    eigenvaluessym(copy, n, d, iter, false);
    EXPECT_EQ(iter, 0);
    for (int j = 1; j <= n; ++j)
        EXPECT_NEAR(d[j], r.d[j], 1e-12);
}

// The k largest eigenpairs alone: the values are eigensym's, sorted; each
// vector solves A v = d v and the k vectors are orthonormal, also for an
// eigenvalue of multiplicity three (built as V diag V' from the orthonormal
// vectors of another matrix).
TEST(Eigen, LargestEigenpairsAloneMatchTheFullDecomposition)
{
    const int n = 40, k = 5;
    const TarrayDD pattern = numtest::patternMatrix(n, n);
    Decomposition full = eigensymOf(pattern, n);
    // Puts the values in descending order, the order in which eigensymlargest returns them, and
    // moves the vectors along.
    eigsort(full.d, full.v, n);
    // Must start at zero, since the loops add up the terms d_q v_q v_q'. The eigenvalues are 5, 5,
    // 5, then 2/4 = 0.5, 2/5 = 0.4 and so on, so k = 5 covers the triple value and two single
    // ones.
    TarrayDD repeated(n + 1, n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            for (int q = 1; q <= n; ++q)
                repeated[i][j] += full.v[i][q] * full.v[j][q] * (q <= 3 ? 5.0 : 2.0 / q);
    // The cast only adds const, because both pointers in the braced list must have the same type.
    for (const TarrayDD *a : {&pattern, const_cast<const TarrayDD *>(&repeated)}) {
        // The routine gets a copy, as the untouched matrix is needed below to form A v.
        TarrayDD work = *a;
        TarrayD d;
        // v has room for k vectors only, whereas d receives all n values.
        TarrayDD v(n + 1, k + 1, 0.0);
        int iter = -1;
        eigensymlargest(work, n, k, d, v, iter, false);
        EXPECT_EQ(iter, 0);
        // Only the pattern matrix has its sorted values in full.d, so the repeated one skips this
        // loop.
        for (int j = 1; j <= n && a == &pattern; ++j)
            EXPECT_NEAR(d[j], full.d[j], 1e-12) << j;
        for (int j = 1; j <= k; ++j) {
            // At j = k this reads the first value that has no vector, which exists because d holds
            // all n.
            EXPECT_GE(d[j], d[j + 1]);
            for (int i = 1; i <= n; ++i) {
                double av = 0;
                for (int c = 1; c <= n; ++c)
                    av += (*a)[i][c] * v[c][j];
                EXPECT_NEAR(av, d[j] * v[i][j], 1e-12) << i << "," << j;
            }
            // q up to j visits each pair of vectors once, and q == j checks the length.
            for (int q = 1; q <= j; ++q) {
                double dot = 0;
                for (int i = 1; i <= n; ++i)
                    dot += v[i][j] * v[i][q];
                EXPECT_NEAR(dot, q == j ? 1.0 : 0.0, 1e-12) << j << "," << q;
            }
        }
    }
}

// A diagonal matrix in any unit: its largest eigenpairs are its diagonal
// entries with the unit vectors (by hand), also in units of 1e-30, where an
// eigenvalue met exactly by the inverse iteration must not be judged against
// a rounding of fixed size.
TEST(Eigen, LargestEigenpairsOfADiagonalInAnyUnit)
{
    for (const double unit : {1.0, 1e-30, 1e-150, 1e30}) {
        SCOPED_TRACE(unit);
        TarrayDD a = mat({{3 * unit, 0, 0}, {0, unit, 0}, {0, 0, 2 * unit}});
        TarrayD d;
        TarrayDD v(4, 4, 0.0);
        int iter = -1;
        eigensymlargest(a, 3, 3, d, v, iter, false);
        // The diagonal is 3, 1, 2 units, so the values in descending order belong to rows 1, 3 and
        // 2.
        const int row[] = {1, 3, 2}; // the unit vector of each eigenvalue, largest first
        for (int j = 1; j <= 3; ++j) {
            // A relative comparison: a fixed tolerance such as 1e-12 would accept any tiny value
            // when the unit is 1e-30.
            EXPECT_DOUBLE_EQ(d[j], (4 - j) * unit) << j;
            // The sign of an eigenvector is free, hence the absolute value.
            for (int i = 1; i <= 3; ++i)
                EXPECT_NEAR(std::fabs(v[i][j]), i == row[j - 1] ? 1 : 0, 1e-12) << i << "," << j;
        }
    }
}

// Results are compared exactly, and a diagonal matrix keeps its own order 3, -1, 2 with the
// identity as vectors.
TEST(Eigen, OneByOneAndDiagonal)
{
    Decomposition r = eigensymOf(mat({{-7.5}}), 1);
    EXPECT_EQ(r.iter, 0);
    EXPECT_EQ(r.d.size(), 2u);
    EXPECT_EQ(r.d[1], -7.5);
    EXPECT_EQ(r.v[1][1], 1);

    r = eigensymOf(mat({{3, 0, 0}, {0, -1, 0}, {0, 0, 2}}), 3);
    EXPECT_EQ(r.d[1], 3);
    EXPECT_EQ(r.d[2], -1);
    EXPECT_EQ(r.d[3], 2);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(r.v[i][j], i == j ? 1.0 : 0.0);
}

// The matrix of equal elements that the Jacobi method decomposes too.
TEST(Eigen, AllEqualMatrixBothMethods)
{
    // The eigenvalues are 1 - 1 and 1 + 1; min and max leave their order open for eigensym, while
    // for Jacobi it is fixed below.
    Decomposition r = eigensymOf(mat({{1, 1}, {1, 1}}), 2);
    EXPECT_NEAR(std::min(r.d[1], r.d[2]), 0, 1e-15);
    EXPECT_NEAR(std::max(r.d[1], r.d[2]), 2, 1e-15);

    // Unlike eigensymOf, the calls of jacobieigen pass d as well as v already sized to n + 1.
    TarrayDD a = mat({{1, 1}, {1, 1}}), v(3, 3);
    TarrayD d(3);
    int nrot = -1;
    jacobieigen(a, 2, d, v, nrot, false);
    // A 2 x 2 matrix has one element above the diagonal, and a single rotation removes it.
    EXPECT_EQ(nrot, 1);
    EXPECT_NEAR(d[1], 0, 1e-15);
    EXPECT_NEAR(d[2], 2, 1e-15);
    EXPECT_NEAR(v[1][2], std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(v[2][2], std::sqrt(0.5), 1e-15);

    TarrayDD zero(4, 4);
    // The 9s would show up in the result if the routine left any element of v or d unwritten. nrot
    // still holds 1 from the call above and must come back as 0.
    v = TarrayDD(4, 4, 9.0);
    d = TarrayD(4, 9.0);
    jacobieigen(zero, 3, d, v, nrot, false);
    EXPECT_EQ(nrot, 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(d[i], 0);
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(v[i][j], i == j ? 1.0 : 0.0);
    }
    EXPECT_TRUE(messages().isEmpty());
}

// Values from R's eigen(symmetric = TRUE); Jacobi's vectors agree up to sign.
TEST(Eigen, JacobiThreeByThree)
{
    TarrayDD a = mat({{4, 1, 2}, {1, 3, 0}, {2, 0, 5}}), v(4, 4);
    TarrayD d(4);
    int nrot = 0, pumps = 0;
    // Counts the calls made while the routine runs; with the last argument true at least one is
    // expected.
    platform::setPendingMessageHandler([&] { ++pumps; });
    jacobieigen(a, 3, d, v, nrot, true);
    // The handler refers to the local pumps, so it must be removed before the test returns.
    platform::setPendingMessageHandler({});
    EXPECT_GT(pumps, 0);
    EXPECT_GT(nrot, 0);
    eigsort(d, v, 3);
    const double values[] = {6.66907908828229, 3.47602360291814, 1.85489730879958};
    const double vectors[3][3] = {{-0.631178968776483, 0.374361954783070, 0.679313061986337},
                                  {-0.172026536792908, 0.786435698751379, -0.593233311917383},
                                  {-0.756320024865991, -0.491296263511568, -0.431981482758554}};
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(d[j], values[j - 1], 1e-13);
        // Aligns each vector with the reference by its first component, which is well away from
        // zero in all three.
        const double sign = v[1][j] * vectors[0][j - 1] < 0 ? -1 : 1;
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(sign * v[i][j], vectors[i - 1][j - 1], 1e-12);
    }
    // The diagonal and the lower triangle are kept.
    EXPECT_EQ(a[1][1], 4);
    EXPECT_EQ(a[3][1], 2);
    EXPECT_EQ(a[3][2], 0);
    // The upper triangle is used up: a[1][3] was 2 on entry.
    EXPECT_EQ(a[1][3], 0);
}

// Equal values fix which column moves: for 1, 3, 3 the last 3 changes places with the 1, giving
// the columns 3, 2, 1. A sort that kept equal values in their order would give 2, 3, 1.
TEST(Eigen, EigsortTakesTheLastOfEqualValues)
{
    TarrayD d = vec({1, 3, 3});
    TarrayDD v = mat({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    eigsort(d, v, 3);
    EXPECT_EQ(d, vec({3, 3, 1}));
    EXPECT_EQ(v, mat({{3, 2, 1}, {6, 5, 4}, {9, 8, 7}}));

    d = vec({3, 3});
    v = mat({{1, 2}, {3, 4}});
    eigsort(d, v, 2);
    EXPECT_EQ(v, mat({{2, 1}, {4, 3}}));

    d = vec({5, 2, 1});
    v = mat({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // w has a single row, the last argument of eigsort2, and its columns move together with those
    // of v.
    TarrayDD w = mat({{1, 2, 3}});
    eigsort2(d, v, w, 3, 1);
    EXPECT_EQ(v, mat({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));

    // The 4 changes places with the 1, then the 2 with the 1, so the columns end as 2, 3, 1.
    d = vec({1, 4, 2});
    eigsort2(d, v, w, 3, 1);
    EXPECT_EQ(d, vec({4, 2, 1}));
    EXPECT_EQ(v, mat({{2, 3, 1}, {5, 6, 4}, {8, 9, 7}}));
    EXPECT_EQ(w, mat({{2, 3, 1}}));
}

TEST(Eigen, UndefinedEntriesFailWithTheIterationLimit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Decomposition r = eigensymOf(mat({{1, nan}, {nan, 2}}), 2);
    // iter is the failure signal: 0 after success, the limit of 100000 here.
    EXPECT_EQ(r.iter, 100000);
    EXPECT_EQ(messages(), QStringList{"Eigenanalysis did not converge"});

    // The first message is still recorded and would defeat the check for silence below. With the
    // flag set, iter alone reports the failure.
    testsupport::modal().clear();
    r = eigensymOf(mat({{1, nan}, {nan, 2}}), 2, true);
    EXPECT_EQ(r.iter, 100000);
    EXPECT_TRUE(messages().isEmpty());
}

// Rotations gathered in batches (more than one flush) give exactly the
// results of carrying them out one by one.
TEST(Eigen, BatchedRotationsEqualSequentialOnes)
{
    const int rows = 7, cols = 45;
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> pick(1, rows);
    TarrayDD batched(rows + 1, cols + 1);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            batched[i][j] = unit(gen);
    // Copied before any rotation, so both matrices start from the same elements.
    TarrayDD plain = batched;
    {
        // The inner block ends the life of this object before the comparison, so no gathered
        // rotation is still outstanding then.
        dense::RowRotations rotations(batched, 1, cols);
        for (int o = 0; o < 300000; ++o) {
            const int p = pick(gen), q = pick(gen);
            const double angle = unit(gen);
            const double c = std::cos(angle), s = std::sin(angle);
            // A rotation needs two different rows, so an equal pair, about one draw in seven,
            // tests negate in between the rotations instead.
            if (p == q) {
                rotations.negate(p);
                for (int j = 1; j <= cols; ++j)
                    plain[p][j] = -plain[p][j];
                continue;
            }
            rotations.rotate(p, q, c, s);
            for (int j = 1; j <= cols; ++j) {
                // Both old values are read first, since the new element of row q needs the old one
                // of row p.
                const double x = plain[p][j], y = plain[q][j];
                plain[p][j] = x * c + y * s;
                plain[q][j] = y * c - x * s;
            }
        }
    }
    // Exact equality, without a tolerance: batching may not change the rounding of any element,
    // not even after 300000 steps.
    EXPECT_EQ(batched, plain);
}

} // namespace eigen_test
