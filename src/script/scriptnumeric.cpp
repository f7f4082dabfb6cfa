/*
 * Each routine here answers one script call: it copies the arguments into numeric arrays, checks
 * them, runs the computation and hands back a new script value. The arrays count from 1 and slot 0
 * is unused, so a vector of n values has size n + 1, and every loop and size test here relies on
 * that. Input that has no answer goes to fail with the reason, while the matrix routines return
 * without a result when an argument is no array. The missing code is an ordinary number to the
 * arithmetic, so it has to be filtered out, passed through or refused before any computation.
 */
#include "script/scriptnumeric.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/eigen.h"
#include "numlib/geometry.h"
#include "numlib/linsolve.h"
#include "numlib/numericmessage.h"
#include "numlib/random.h"
#include "numlib/svd.h"
#include "script/scriptarrays.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace scriptnumeric {

using namespace scriptarrays;

namespace {

// The present elements of the vector argument; with `needed`, none present
// is an error.
TarrayD presentargument(TatVirtualMachine &vm, bool needed)
{
    // Dropping the missing values shortens the vector: 4, missing, 6 leaves size 3 with slot 0.
    // Nothing present leaves size 1, hence the test against 2.
    TarrayD present = presentvalues(vectorof(vm, arrayarg(vm, 0)));
    if (needed && present.size() < 2)
        fail(vm, QStringLiteral("no value present"));
    return present;
}

void returnreal(TatVirtualMachine &vm, double v) { vm.ReturnOutputArg(script::Value::real(v)); }

// One element of the element-wise family: the missing code stays missing.
using ElementFunction = double (*)(const TatVirtualMachine &vm, double v);

double elementvalue(const TatVirtualMachine &vm, ElementFunction f, double v)
{
    // Without this test the missing code would be computed with: its square root would come back
    // as about 46340.95, looking like a real result.
    return ismissing(v) ? v : f(vm, v);
}

// A number gives a number, a vector a vector and a matrix a matrix.
void elementwise(TatVirtualMachine &vm, ElementFunction f)
{
    // The shape of the argument decides the shape of the answer. The values are changed in local
    // arrays, so the script's own array is not written to.
    const script::Value &x = vm.GetInputArg(0);
    if (!x.isArray()) {
        returnreal(vm, elementvalue(vm, f, vm.GetInputArgAsFloat(0)));
        return;
    }
    const script::Array &a = x.arrayValue();
    if (a.dimensions() == 1) {
        const int n = rowsof(a);
        TarrayD v = vectorof(vm, a);
        for (int i = 1; i <= n; ++i)
            v[i] = elementvalue(vm, f, v[i]);
        vm.ReturnOutputArg(vectorvalue(v, n));
        return;
    }
    // Any array that is not one-dimensional is handled as a matrix.
    const int m = rowsof(a), n = colsof(a);
    TarrayDD b = matrixof(vm, a, m, n);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j)
            b[i][j] = elementvalue(vm, f, b[i][j]);
    vm.ReturnOutputArg(matrixvalue(b, m, n));
}

// An exponential beyond the doubles has no value either.
double finiteexp(const TatVirtualMachine &vm, double v)
{
    // The doubles end near exp(709.78), so 710 gives infinity and is refused. A large negative
    // argument such as -1000 gives 0, which is finite and accepted.
    const double e = std::exp(v);
    if (!std::isfinite(e))
        fail(vm, QStringLiteral("the exponential of %1 is too large").arg(v));
    return e;
}

double checkedsqrt(const TatVirtualMachine &vm, double v)
{
    if (v < 0)
        fail(vm, QStringLiteral("square root of a negative number"));
    return std::sqrt(v);
}

double checkedln(const TatVirtualMachine &vm, double v)
{
    // Zero is refused along with the negative numbers, since its logarithm is minus infinity.
    // checkedsqrt differs here and accepts 0.
    if (v <= 0)
        fail(vm, QStringLiteral("logarithm of a number that is not positive"));
    return std::log(v);
}

// The square leading block of a matrix argument, refused with a missing value.
TarrayDD squareblock(TatVirtualMachine &vm, const script::Array &a, int n)
{
    // The caller chooses n: invProc passes the number of rows, eigProc the number of columns. The
    // missing check covers just this block, so values outside it do not matter.
    TarrayDD block = matrixof(vm, a, n, n);
    refusemissing(vm, block, n, n);
    return block;
}

// Whether a times x is the identity to within 1e-6 in every entry: Gauss-
// Jordan lets nearly singular matrices through with an inverse of rounding
// noise.
bool inverseholds(const TarrayDD &a, const TarrayDD &x, int n)
{
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double sum = 0;
            for (int l = 1; l <= n; ++l)
                sum += a[i][l] * x[l][j];
            // The comparison is written negated so that a NaN sum, for which every comparison is
            // false, counts as a failure too.
            if (!(std::fabs(sum - (i == j ? 1.0 : 0.0)) <= 1e-6))
                return false;
        }
    return true;
}

// The n by (n + 1) answer of svd and eig: vectors in columns 1..n, values
// (largest first) in column n + 1.
void returnvectorsvalues(TatVirtualMachine &vm, TarrayD &values, TarrayDD &vectors, int n)
{
    // Sorting comes before copying, because values and columns must move together. In the answer
    // the value in row i belongs to the vector in column i, not to the numbers beside it: for n =
    // 2, element (2, 3) goes with column 2.
    eigsort(values, vectors, n);
    script::Value out = script::Array::matrix(n, n + 1);
    script::Array &o = out.mutableArray();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            o.setNumber(i, j, vectors[i][j]);
        o.setNumber(i, n + 1, values[i]);
    }
    vm.ReturnOutputArg(out);
}

// Column means over each column's present values.
TarrayD presentcolumnmeans(const TarrayDD &x, int m, int n)
{
    TarrayD means(size_t(n) + 1, 0.0);
    for (int j = 1; j <= n; ++j) {
        double sum = 0;
        int count = 0;
        for (int i = 1; i <= m; ++i)
            if (!ismissing(x[i][j])) {
                sum += x[i][j];
                ++count;
            }
        // A column with nothing present gets 0 to avoid dividing by zero. That 0 never reaches a
        // result, because covProc finds fewer than two shared rows for such a column and fails.
        means[j] = count > 0 ? sum / count : 0.0;
    }
    return means;
}

} // namespace

void meanProc(TatVirtualMachine &vm) { returnreal(vm, meanvec(presentargument(vm, true))); }
void medianProc(TatVirtualMachine &vm) { returnreal(vm, medianvec(presentargument(vm, true))); }
// Unlike mean and median, skewness and kurtosis pass false and so hand even an empty selection on
// to the library function.
void skewProc(TatVirtualMachine &vm) { returnreal(vm, skewvec(presentargument(vm, false))); }
void kurtosisProc(TatVirtualMachine &vm) { returnreal(vm, kurtvec(presentargument(vm, false))); }

void arrabsProc(TatVirtualMachine &vm)
{
    // A lambda without captures converts to the plain function pointer that elementwise takes. The
    // interpreter argument stays unnamed where the function has no error to raise.
    elementwise(vm, [](const TatVirtualMachine &, double v) { return std::fabs(v); });
}
void arrcosProc(TatVirtualMachine &vm)
{
    elementwise(vm, [](const TatVirtualMachine &, double v) { return std::cos(v); });
}
void arrsinProc(TatVirtualMachine &vm)
{
    elementwise(vm, [](const TatVirtualMachine &, double v) { return std::sin(v); });
}
void arrtanProc(TatVirtualMachine &vm)
{
    elementwise(vm, [](const TatVirtualMachine &, double v) { return std::tan(v); });
}
void arrsqrtProc(TatVirtualMachine &vm) { elementwise(vm, checkedsqrt); }
void arrlnProc(TatVirtualMachine &vm) { elementwise(vm, checkedln); }
void arrexpProc(TatVirtualMachine &vm) { elementwise(vm, finiteexp); }

void invProc(TatVirtualMachine &vm)
{
    const script::Value &x = vm.GetInputArg(0);
    if (!x.isArray() || x.arrayValue().dimensions() != 2)
        return; // no result, as for any argument that is no matrix
    const int n = rowsof(x.arrayValue());
    const TarrayDD a = squareblock(vm, x.arrayValue(), n);
    // The elimination overwrites its matrix with the inverse, so a is kept for the check
    // afterwards. The right-hand side is a single column of zeros that the call needs and whose
    // solution is not used.
    TarrayDD inverse = a, rhs(n + 1, 2, 0.0);
    int err = 0;
    {
        // The capture has to exist before the call and still be alive when its first message
        // becomes the error text.
        NumericMessageCapture message;
        gaussjordan(inverse, n, rhs, 1, err, false);
        if (err)
            fail(vm, message.first());
    }
    if (!inverseholds(a, inverse, n))
        fail(vm, QStringLiteral("Error in Gauss - ill conditioned matrix"));
    vm.ReturnOutputArg(matrixvalue(inverse, n, n));
}

void arrmultProc(TatVirtualMachine &vm)
{
    if (!vm.GetInputArg(0).isArray() || !vm.GetInputArg(1).isArray())
        return;
    const script::Array &a = vm.GetInputArg(0).arrayValue(), &b = vm.GetInputArg(1).arrayValue();
    // The inner size k is the number of columns of a, and b is read as k by p to match it.
    const int m = rowsof(a), k = colsof(a), p = colsof(b);
    const TarrayDD left = matrixof(vm, a, m, k), right = matrixof(vm, b, k, p);
    refusemissing(vm, left, m, k);
    refusemissing(vm, right, k, p);
    script::Value out = script::Array::matrix(m, p);
    // The products are added straight into the new array's storage, which therefore has to start
    // at zero.
    double *c = out.mutableArray().doubles();
    // Row by row, each element summed over l in order: contiguous in b and c.
    for (int i = 1; i <= m; ++i, c += p)
        for (int l = 1; l <= k; ++l) {
            const double ail = left[i][l];
            // The row pointer starts at the unused slot 0, so brow[1] is column 1, while c is
            // packed without spare slots, hence c[j - 1]. With p = 3, the second row of the result
            // starts three doubles after the first.
            const double *brow = &right[l][0];
            for (int j = 1; j <= p; ++j)
                c[j - 1] += ail * brow[j];
        }
    vm.ReturnOutputArg(out);
}

void svdProc(TatVirtualMachine &vm)
{
    if (!vm.GetInputArg(0).isArray())
        return;
    const script::Array &x = vm.GetInputArg(0).arrayValue();
    const int m = rowsof(x), n = colsof(x);
    TarrayDD a = matrixof(vm, x, m, n), v(n + 1, n + 1, 0.0);
    refusemissing(vm, a, m, n);
    TarrayD w(size_t(n) + 1, 0.0);
    int err = 0;
    // The answer is built from w and v alone, so its size depends on the columns: a 10 by 3 matrix
    // gives a 3 by 4 result.
    svd(a, m, n, w, v, err, false, true);
    if (err)
        fail(vm, QStringLiteral("SVD did not converge"));
    returnvectorsvalues(vm, w, v, n);
}

void eigProc(TatVirtualMachine &vm)
{
    if (!vm.GetInputArg(0).isArray())
        return;
    const script::Array &x = vm.GetInputArg(0).arrayValue();
    const int n = colsof(x);
    TarrayDD a = squareblock(vm, x, n), v(n + 1, n + 1, 0.0);
    TarrayD d;
    int iter = 0;
    eigensym(a, n, d, v, iter, true);
    // The iteration count doubles as the failure signal: reaching 100000 is taken as no
    // convergence.
    if (iter >= 100000)
        fail(vm, QStringLiteral("Eigenanalysis did not converge"));
    returnvectorsvalues(vm, d, v, n);
}

// Pairwise deletion: each pair of columns over the rows where both are
// present, about the means of all present values of each column.
void covProc(TatVirtualMachine &vm)
{
    if (!vm.GetInputArg(0).isArray())
        return;
    const script::Array &a = vm.GetInputArg(0).arrayValue();
    const int m = rowsof(a), n = colsof(a);
    const TarrayDD x = matrixof(vm, a, m, n);
    const TarrayD means = presentcolumnmeans(x, m, n);
    TarrayDD c(n + 1, n + 1, 0.0);
    // The matrix is symmetric, so just the pairs with l >= j are computed and each is stored
    // twice. The pair (j, j) is the variance of column j.
    for (int j = 1; j <= n; ++j)
        for (int l = j; l <= n; ++l) {
            double sum = 0;
            int count = 0;
            for (int i = 1; i <= m; ++i)
                if (!ismissing(x[i][j]) && !ismissing(x[i][l])) {
                    sum += (x[i][j] - means[j]) * (x[i][l] - means[l]);
                    ++count;
                }
            // The divisor count - 1 needs at least two shared rows. For columns 1, 2, missing and
            // 2, 4, 9 the means are 1.5 and 5, the two shared rows add 1.5 and -0.5, and the
            // covariance is 1 / 1 = 1.
            if (count < 2)
                fail(vm, QStringLiteral("columns %1 and %2 share fewer than two rows").arg(j).arg(l));
            c[j][l] = c[l][j] = sum / (count - 1);
        }
    vm.ReturnOutputArg(matrixvalue(c, n, n));
}

void tanProc(TatVirtualMachine &vm) { returnreal(vm, std::tan(vm.GetInputArgAsFloat(0))); }

void arctan2Proc(TatVirtualMachine &vm)
{
    // The first argument is y and the second x, so arctan2(1, 0) is pi/2. The signs of both pick
    // the quadrant.
    returnreal(vm, std::atan2(vm.GetInputArgAsFloat(0), vm.GetInputArgAsFloat(1)));
}

void fresnelProc(TatVirtualMachine &vm)
{
    double s = 0, c = 0;
    fresnel(vm.GetInputArgAsFloat(0), s, c);
    // The leading 0.0 fills the unused slot; the script sees s as element 1 and c as element 2.
    vm.ReturnOutputArg(vectorvalue({0.0, s, c}, 2));
}

void gaussProc(TatVirtualMachine &vm)
{
    const double mean = vm.GetInputArgAsFloat(0), sd = vm.GetInputArgAsFloat(1);
    // A deviate of 1.5 with mean 10 and sd 2 gives 13.
    returnreal(vm, randomnormal() * sd + mean);
}

void gammaProc(TatVirtualMachine &vm)
{
    const std::int64_t order = vm.GetInputArgAsInteger(0);
    // An order below 1 answers 0 instead of raising an error. Larger orders are capped at INT_MAX
    // before the cast, which could otherwise change the value.
    returnreal(vm, order < 1 ? 0.0 : randomgamma(static_cast<int>(std::min<std::int64_t>(order, INT_MAX))));
}

void invnormProc(TatVirtualMachine &vm)
{
    const double p = vm.GetInputArgAsFloat(0);
    // The ends are excluded because the quantile is infinite there, and the negated form refuses
    // NaN as well.
    if (!(p > 0 && p < 1))
        fail(vm, QStringLiteral("p must lie between 0 and 1"));
    double z = 0;
    normalinv2(p, z);
    returnreal(vm, z);
}

void invchi2Proc(TatVirtualMachine &vm)
{
    const double p = vm.GetInputArgAsFloat(0), df = vm.GetInputArgAsFloat(1);
    if (!(p > 0 && p < 1))
        fail(vm, QStringLiteral("p must lie between 0 and 1"));
    if (!(df > 0))
        fail(vm, QStringLiteral("the degrees of freedom must be above 0"));
    NumericMessageCapture message;
    int err = 0;
    const double chi2 = GETCHI2(df, p, err);
    // Failure can show in three ways, as an error flag, a captured message or a result that is not
    // finite, and each one stops the call. The captured text is preferred when there is one.
    if (err || !message.first().isEmpty() || !std::isfinite(chi2))
        fail(vm, message.first().isEmpty() ? QStringLiteral("no value") : message.first());
    returnreal(vm, chi2);
}

void linfitProc(TatVirtualMachine &vm)
{
    if (!vm.GetInputArg(0).isArray() || !vm.GetInputArg(1).isArray())
        return;
    const script::Array &xa = vm.GetInputArg(0).arrayValue();
    const int n = rowsof(xa);
    // y is read to the length of x, so both can be indexed by the same row.
    const TarrayD x = vectorof(vm, xa), y = vectorof(vm, vm.GetInputArg(1).arrayValue(), n);
    int present = 0;
    for (int i = 1; i <= n; ++i)
        present += !ismissing(x[i]) && !ismissing(y[i]);
    // Two points always lie on a line and leave nothing to estimate the standard errors from, so
    // three complete rows are the minimum.
    if (present < 3)
        fail(vm, QStringLiteral("fewer than three rows present"));
    double intercept = 0, slope = 0, seintercept = 0, seslope = 0, chi2 = 0, q = 0;
    bool failed = false;
    linefit(x, y, n, {}, 0, intercept, slope, seintercept, seslope, chi2, q, false, failed);
    if (failed)
        fail(vm, QStringLiteral("all x are equal"));
    // The slope comes before the intercept here, the reverse of linefit's argument order, and
    // their standard errors follow in the same order. chi2 and q are dropped.
    vm.ReturnOutputArg(vectorvalue({0.0, slope, intercept, seslope, seintercept}, 4));
}

} // namespace scriptnumeric
