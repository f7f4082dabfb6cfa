/*
 * Turns a table with missing cells into a centred matrix, if asked standardised or based on
 * groups, and finds its principal axes, scores and correlations. pcaanalysedmatrix prepares the
 * matrices in a fixed order: copy, fill, group, centre, standardise. pcadecompose then takes one
 * of three routes by the matrix's shape; each gives eigenvalues over r - 1 and vectors in the
 * columns of V, by which the score functions multiply the rows. The routes themselves do not test
 * for the missing code, so its cells must be replaced beforehand, as pcazerofilled does. Arrays
 * count from 1, except in the QR helpers, which work on flat buffers counted from 0.
 */
#include "numlib/pcacore.h"

#include "numlib/densekernels.h"
#include "numlib/descriptive.h"
#include "numlib/eigen.h"
#include "numlib/geometry.h"
#include "numlib/parallel.h"
#include "numlib/powerscale.h"
#include "numlib/svd.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Three cells of 0.1 add up to slightly more than 0.3, and a third of that is not 0.1 again;
// returning the first value avoids the residue. The exact zero tests on the spread, in
// standardisecolumns and iterate_missing, depend on this. A column without present values gives 0
// with n = 0, so a caller that must tell this from a true mean of 0 has to look at n.
double pcacolumnmean(const TarrayDD &a, int r, int j, int &n)
{
    double sum = 0, first = 0;
    bool equal = true;
    n = 0;
    for (int i = 1; i <= r; ++i)
        if (!ismissing(a[i][j])) {
            if (n == 0)
                first = a[i][j];
            equal = equal && a[i][j] == first;
            sum += a[i][j];
            ++n;
        }
    if (n == 0)
        return 0;
    return equal ? first : sum / n;
}

namespace pcacore {

// Missing cells keep their code here, since subtracting the mean would turn it into an ordinary
// number that ismissing no longer recognises.
void centrecolumns(TarrayDD &a, int r, int p)
{
    for (int j = 1; j <= p; ++j) {
        int n;
        const double mean = pcacolumnmean(a, r, j, n);
        for (int i = 1; i <= r; ++i)
            if (!ismissing(a[i][j]))
                a[i][j] -= mean;
    }
}

// Divides each centred column by sqrt(sum of squares / (n - 1)); false at
// the first column that does not vary.
bool standardisecolumns(TarrayDD &a, int r, int p)
{
    for (int j = 1; j <= p; ++j) {
        double ss = 0;
        int n = 0;
        // The squares are taken of the cells as they stand, so the column must already be centred
        // or s is not its standard deviation.
        for (int i = 1; i <= r; ++i)
            if (!ismissing(a[i][j])) {
                ss += a[i][j] * a[i][j];
                ++n;
            }
        const double s = n > 1 ? std::sqrt(ss / (n - 1)) : 0;
        // A single present value also ends here, as s is then set to 0. Columns before the failing
        // one have already been divided, so after false the matrix is partly scaled.
        if (s == 0)
            return false;
        for (int i = 1; i <= r; ++i)
            if (!ismissing(a[i][j]))
                a[i][j] /= s;
    }
    return true;
}

// Means of column j of arr over the members of each group 1..ng; false
// (message given) for a group without a present value.
bool groupmeans(const Tmyarray &data, const TarrayDD &arr, int j, TarrayD &means, QStringList &messages)
{
    const int ng = data.numgroups1;
    TarrayD sum(ng + 1, 0);
    TarrayI count(ng + 1, 0);
    // Rows whose group number lies outside 1..ng belong to no group and add to no mean.
    for (int i = 1; i <= data.numrows; ++i) {
        const int g = data.group1nums[i];
        if (g >= 1 && g <= ng && !ismissing(arr[i][j])) {
            sum[g] += arr[i][j];
            ++count[g];
        }
    }
    means.assign(ng + 1, 0);
    for (int g = 1; g <= ng; ++g) {
        if (count[g] == 0) {
            // The name list counts from 0 and includes the supplementary columns in front. With 5
            // columns, 2 of them supplementary, arr.cols() is 4, so j = 1 gives 5 - 4 + 1 = 2, the
            // third name.
            messages << QStringLiteral("No values for variable ") + data.colnames.value(data.numcolumns - arr.cols() + j) +
                            QStringLiteral(" in group ") + data.group1names.value(g - 1);
            return false;
        }
        means[g] = sum[g] / count[g];
    }
    return true;
}

// The means come from arr while W is changed, so arr stays as it was for the caller. The centring
// at the end takes off whatever column mean is left after the group means are gone.
bool withingroups(const Tmyarray &data, const TarrayDD &arr, int p, TarrayDD &W, QStringList &messages)
{
    W = arr;
    TarrayD means;
    for (int j = 1; j <= p; ++j) {
        if (!groupmeans(data, arr, j, means, messages))
            return false;
        for (int i = 1; i <= data.numrows; ++i) {
            const int g = data.group1nums[i];
            if (g >= 1 && g <= data.numgroups1 && !ismissing(W[i][j]))
                W[i][j] -= means[g];
        }
    }
    centrecolumns(W, data.numrows, p);
    return true;
}

// Each group becomes one row and counts the same whatever its size: groups of 10 and 2 rows with
// means 4 and 8 are centred on 6, giving -2 and 2.
bool betweengroups(const Tmyarray &data, const TarrayDD &arr, int p, TarrayDD &G, QStringList &messages)
{
    const int ng = data.numgroups1;
    G = TarrayDD(ng + 1, p + 1);
    TarrayD means;
    for (int j = 1; j <= p; ++j) {
        if (!groupmeans(data, arr, j, means, messages))
            return false;
        for (int g = 1; g <= ng; ++g)
            G[g][j] = means[g];
    }
    centrecolumns(G, ng, p);
    return true;
}

// The r x r matrix a a' of the rows of a.
TarrayDD crossproduct(const TarrayDD &a, int r, int p)
{
    TarrayDD C(r + 1, r + 1);
    // The product is symmetric, so the upper half is computed and mirrored. The dot product runs
    // over p adjacent cells from index 1, which needs each row to be contiguous.
    for (int i = 1; i <= r; ++i)
        for (int k = i; k <= r; ++k)
            C[i][k] = C[k][i] = dense::dot(&a[i][1], &a[k][1], p);
    return C;
}

// Works on the small r x r matrix because a a' has the same nonzero eigenvalues as a'a. Centring
// makes the rows sum to zero, which costs one dimension, so at most r - 1 components carry
// variance and V gets that many columns. d still has p entries, the rest being 0.
bool decomposewide(const TarrayDD &a, int r, int p, TarrayD &d, TarrayDD &V, bool silent)
{
    TarrayDD C = crossproduct(a, r, p), U(r + 1, r + 1);
    TarrayD lambda;
    int iter = 0;
    eigensym(C, r, lambda, U, iter, silent);
    // Reaching this iteration count is how a lack of convergence is recognised.
    if (iter == 100000)
        return false;
    eigsort(lambda, U, r);
    d.assign(p + 1, 0);
    // Rounding can leave a true zero eigenvalue slightly negative; it is raised to 0 so that no
    // variance is negative and no root fails.
    for (int k = 1; k <= r; ++k)
        d[k] = std::max(lambda[k], 0.0) / (r - 1);
    // V' = U' a over the reported components, each scaled to unit length.
    const int q = r - 1;
    TarrayDD Vt(q + 1, p + 1);
    dense::addTransposedProduct(&Vt[1][1], Vt.cols(), &U[1][1], U.cols(), &a[1][1], a.cols(), r, q, p);
    V = TarrayDD(p + 1, q + 1);
    for (int k = 1; k <= q; ++k) {
        // The row a'u has squared length u'aa'u = lambda, so dividing by the root gives a unit
        // vector. A component with lambda 0 has no direction to recover and gets a column of
        // zeros.
        const double s = std::sqrt(std::max(lambda[k], 0.0));
        for (int j = 1; j <= p; ++j)
            V[j][k] = s > 0 ? Vt[k][j] / s : 0;
    }
    return true;
}

// The upper triangle of the QR factorisation (Householder reflections) of
// the m x p matrix w, held column after column; w is overwritten and the
// p x p triangle written row after row into R (rows below m stay 0).
void householdertriangle(std::vector<double> &w, int m, int p, double *R)
{
    std::fill(R, R + size_t(p) * p, 0.0);
    for (int k = 0; k < std::min(m, p); ++k) {
        double *v = w.data() + size_t(k) * m;
        double norm2 = 0;
        for (int i = k; i < m; ++i)
            norm2 += v[i] * v[i];
        // Alpha takes the sign opposite to v[k], so that v[k] - alpha adds magnitudes and loses no
        // digits. For v = (3, 4), norm2 is 25, alpha -5 and halfvv 25 + 15 = 40; v becomes (8, 4),
        // whose squared length is indeed 80.
        const double alpha = v[k] > 0 ? -std::sqrt(norm2) : std::sqrt(norm2);
        // v'v of the reflection's vector v - alpha e_k, halved.
        const double halfvv = norm2 - v[k] * alpha;
        // A column that is already zero from row k down needs no reflection, and halfvv would be 0
        // in the division below.
        if (norm2 > 0) {
            v[k] -= alpha;
            for (int j = k + 1; j < p; ++j) {
                double *c = w.data() + size_t(j) * m;
                double dotvc = 0;
                for (int i = k; i < m; ++i)
                    dotvc += v[i] * c[i];
                const double f = dotvc / halfvv;
                for (int i = k; i < m; ++i)
                    c[i] -= f * v[i];
            }
        }
        R[size_t(k) * p + k] = norm2 > 0 ? alpha : 0.0;
        // Row k is final at this point, since the later reflections start at row k + 1. Diagonal
        // entries may be negative, which changes neither the singular values nor the right
        // vectors.
        for (int j = k + 1; j < p; ++j)
            R[size_t(k) * p + j] = w[size_t(j) * m + k];
    }
}

// The triangle of a QR factorisation of a tall r x p matrix, found in
// parallel: each block of rows is reduced to its triangle, then the stacked
// triangles of a few blocks at a time, until one is left. The matrix is
// scaled by a power of two (exactly) so that no square overflows; scale
// receives the factor to take back.
std::vector<double> talltriangle(const TarrayDD &a, int r, int p, double &scale)
{
    scale = powerscale(a, r, p);
    const double down = 1 / scale;
    // A block has at least twice as many rows as its triangle, so each reduction shrinks the data.
    // The last block may be shorter: 5000 rows of 40 variables make 10 blocks of 512, the last
    // holding 392 rows.
    const int rowsperblock = std::max(2 * p, 512);
    const int blocks = (r + rowsperblock - 1) / rowsperblock;
    const size_t square = size_t(p) * p;
    std::vector<double> triangles(blocks * square);
    // Each piece writes to its own p x p slot of triangles, so the pieces need no lock.
    parallelpieces(blocks, 2.0 * r * p * p, [&](int b) {
        const int first = 1 + b * rowsperblock, m = std::min(r, first + rowsperblock - 1) - first + 1;
        std::vector<double> w(size_t(m) * p);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < p; ++j)
                w[size_t(j) * m + i] = a[first + i][j + 1] * down;
        householdertriangle(w, m, p, triangles.data() + b * square);
    });
    // Stacks of a few triangles, reduced level by level.
    constexpr int group = 8;
    // Stacking triangles loses nothing: the sum of their R'R equals a'a, and a further QR keeps
    // that sum. Ten triangles become two, then one. A level reads triangles and writes reduced,
    // and the swap waits until its pieces are done.
    for (int count = blocks; count > 1;) {
        const int next = (count + group - 1) / group;
        std::vector<double> reduced(next * square);
        parallelpieces(next, 2.0 * count * p * double(p) * p, [&](int g) {
            const int first = g * group, n = std::min(count, first + group) - first, m = n * p;
            std::vector<double> w(size_t(m) * p);
            for (int t = 0; t < n; ++t)
                for (int i = 0; i < p; ++i)
                    for (int j = 0; j < p; ++j)
                        w[size_t(j) * m + t * p + i] = triangles[(first + t) * square + size_t(i) * p + j];
            householdertriangle(w, m, p, reduced.data() + g * square);
        });
        triangles.swap(reduced);
        count = next;
    }
    triangles.resize(square);
    return triangles;
}

// The eigenvalues (squared singular values, times scale, over r - 1) and
// vectors of the rows x p matrix work (overwritten), in descending order.
bool eigenbysvd(TarrayDD &work, int rows, int p, double scale, int r, TarrayD &d, TarrayDD &V, bool silent)
{
    // r is the row count of the original data and sets the divisor, while rows is that of work;
    // the two differ when work is a triangle. A singular value of 3 with scale 4 and r = 10 gives
    // 12 * 12 / 9 = 16.
    d.assign(p + 1, 0);
    V = TarrayDD(p + 1, p + 1);
    int err = 0;
    svd(work, rows, p, d, V, err, false, silent);
    if (err)
        return false;
    for (int j = 1; j <= p; ++j)
        d[j] = (d[j] * scale) * (d[j] * scale) / (r - 1);
    // Sorting moves the columns of V along with d, so column k still belongs to d[k].
    eigsort(d, V, p);
    return true;
}

// A tall matrix (many more rows than columns) is reduced to its triangle
// first: the triangle has the matrix's singular values and right vectors,
// and its decomposition costs nothing beside the reduction.
bool decomposetall(const TarrayDD &a, int r, int p, TarrayD &d, TarrayDD &V, bool silent)
{
    double scale = 1;
    const std::vector<double> R = talltriangle(a, r, p, scale);
    TarrayDD work(p + 1, p + 1);
    for (int i = 1; i <= p; ++i)
        std::copy_n(R.data() + size_t(i - 1) * p, p, &work[i][1]);
    // Passes r rather than p for the divisor, because the triangle stands for all r rows.
    return eigenbysvd(work, p, p, scale, r, d, V, silent);
}

} // namespace pcacore

using namespace pcacore;

// Skipping a missing cell amounts to counting it as 0, which is the column mean once arr is
// centred.
double pcascore(const TarrayDD &arr, const TarrayDD &V, int p, int i, int k)
{
    double s = 0;
    for (int j = 1; j <= p; ++j)
        if (!ismissing(arr[i][j]))
            s += arr[i][j] * V[j][k];
    return s;
}

TarrayDD pcascorematrix(const TarrayDD &arr, const TarrayDD &V, int M, int p, int count)
{
    TarrayDD S(M + 1, count + 1);
    constexpr int rowsperpiece = 64;
    const int pieces = (M + rowsperpiece - 1) / rowsperpiece;
    // 150 rows make three pieces, the last covering rows 129 to 150. A row of S belongs to one
    // piece, so the threads never write to the same score.
    parallelpieces(pieces, double(M) * p * count, [&](int piece) {
        const int first = 1 + piece * rowsperpiece, last = std::min(M, first + rowsperpiece - 1);
        for (int i = first; i <= last; ++i) {
            double *s = &S[i][0];
            // Each score sums over the variables in order, as pcascore does.
            for (int j = 1; j <= p; ++j) {
                if (ismissing(arr[i][j]))
                    continue;
                const double x = arr[i][j];
                // Going through the variables outside and the components inside reads V row by row
                // along adjacent memory.
                const double *v = &V[j][0];
                for (int k = 1; k <= count; ++k)
                    s[k] += x * v[k];
            }
        }
    });
    return S;
}

// Scores on component k have variance d[k], so this factor brings them to variance 1: an
// eigenvalue of 4 gives 0.5.
double pcascalefactor(const TarrayD &d, int k, bool eigenscale)
{
    if (!eigenscale)
        return 1;
    return d[k] > 0 ? 1 / std::sqrt(d[k]) : 0;
}

TarrayD pcascores(const TarrayDD &arr, const TarrayDD &V, int M, int p, int k, double factor)
{
    TarrayD s(M + 1, 0);
    for (int i = 1; i <= M; ++i)
        s[i] = factor * pcascore(arr, V, p, i, k);
    return s;
}

TarrayDD pcazerofilled(const TarrayDD &a)
{
    TarrayDD z = a;
    // Walks the whole storage in one run, the unused row and column 0 included.
    for (double *x = z.data(), *end = x + size_t(z.rows()) * z.cols(); x != end; ++x)
        if (ismissing(*x))
            *x = 0;
    return z;
}

// The supplementary columns count too, so the result can be above 0 when the analysed columns are
// complete.
int countmissing(const Tmyarray &data)
{
    int n = 0;
    for (int i = 1; i <= data.numrows; ++i)
        for (int j = 1; j <= data.numcolumns; ++j)
            n += ismissing(data.arr[i][j]);
    return n;
}

// Both passes use the same rows, those where both values are present, so the means belong to the
// pairs and not to the whole columns. zerovariance is set but never cleared here; the caller must
// start it at false.
double corrvec(const TarrayDD &u, const TarrayDD &v, int M, int un, int vn, bool &zerovariance)
{
    double n = 0, sx = 0, sy = 0;
    // Decided on the values: equal decimals leave rounding errors in Sxx.
    bool equalx = true, equaly = true;
    double firstx = 0, firsty = 0;
    for (int i = 1; i <= M; ++i)
        if (!ismissing(u[i][un]) && !ismissing(v[i][vn])) {
            if (n == 0)
                firstx = u[i][un], firsty = v[i][vn];
            equalx = equalx && u[i][un] == firstx;
            equaly = equaly && v[i][vn] == firsty;
            ++n;
            sx += u[i][un];
            sy += v[i][vn];
        }
    if (n < 2 || equalx || equaly) {
        zerovariance = true;
        return NaN;
    }
    // The products of the centred values: variables far from 0 (a year, a
    // coordinate) keep the digits of their spread.
    const double mx = sx / n, my = sy / n;
    double Sxx = 0, Syy = 0, Sxy = 0;
    for (int i = 1; i <= M; ++i)
        if (!ismissing(u[i][un]) && !ismissing(v[i][vn])) {
            const double dx = u[i][un] - mx, dy = v[i][vn] - my;
            Sxx += dx * dx;
            Syy += dy * dy;
            Sxy += dx * dy;
        }
    // Two separate roots keep the product in range: with both sums at 1e200, Sxx * Syy would
    // overflow.
    return Sxy / (std::sqrt(Sxx) * std::sqrt(Syy));
}

int iterate_missing(TarrayDD &arr, int M, int p, Pcamatrix matrix, QStringList &messages)
{
    // Filled cells no longer hold the missing code, so their places are remembered here. previous
    // has one entry per missing cell, row by row, and the loop that measures the change must visit
    // them in that same order.
    std::vector<char> mask(size_t(M + 1) * (p + 1), 0);
    std::vector<double> previous;
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= p; ++j)
            if (ismissing(arr[i][j])) {
                mask[size_t(i) * (p + 1) + j] = 1;
                previous.push_back(0);
            }
    auto missingcell = [&](int i, int j) { return mask[size_t(i) * (p + 1) + j] != 0; };
    const bool correlation = matrix == Pcamatrix::Correlation;
    TarrayD mean(p + 1, 0), sd(p + 1, 1);
    // The iterations end when the filled cells move by less than 1e-5 of the
    // data's spread (the root of the columns' mean variance), in any unit: as
    // close as 1e-4 of data units for a spread of up to 10.
    double spread = 0;
    for (int j = 1; j <= p; ++j) {
        int n;
        mean[j] = pcacolumnmean(arr, M, j, n);
        double ss = 0;
        for (int i = 1; i <= M; ++i)
            if (!missingcell(i, j))
                ss += (arr[i][j] - mean[j]) * (arr[i][j] - mean[j]);
        const double variance = n > 1 ? ss / (n - 1) : 0;
        spread += variance / p;
        if (correlation) {
            sd[j] = std::sqrt(variance);
            // This return comes before arr is touched, so its missing cells still hold their code.
            if (sd[j] == 0) {
                messages << QStringLiteral("Zero variance in column");
                return 0;
            }
        }
    }
    const double settled = 1e-5 * (spread > 0 ? std::sqrt(spread) : 1);
    // A missing cell starts at 0, which is its column's mean in centred units.
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= p; ++j)
            arr[i][j] = missingcell(i, j) ? 0 : (arr[i][j] - mean[j]) / sd[j];

    TarrayD d(p + 1), order(p + 1);
    TarrayDD V(p + 1, p + 1), work;
    for (int counter = 0;; ++counter) {
        // svd overwrites its input with the left vectors that the reconstruction reads, so it gets
        // a copy.
        work = arr;
        int err = 0;
        svd(work, M, p, d, V, err, false, false);
        if (err)
            return counter + 1;
        for (int j = 1; j <= p; ++j)
            order[j] = j;
        // Sorts d upwards and carries the original column numbers along. From d = (2, 7, 4) come d
        // = (2, 4, 7) and order = (1, 3, 2), so the two largest values sit at the end and order
        // tells which columns of work and V go with them.
        sortvec2(p, d, order);
        for (int i = 1; i <= M; ++i)
            for (int j = 1; j <= p; ++j)
                if (missingcell(i, j)) {
                    double x = 0;
                    for (int c = 1; c <= 2; ++c) {
                        const int col = int(order[p - c + 1]);
                        x += work[i][col] * d[p - c + 1] * V[j][col];
                    }
                    arr[i][j] = x;
                }
        // Back to data units, so that the change below can be compared with settled and the next
        // means and deviations include the new fills.
        for (int i = 1; i <= M; ++i)
            for (int j = 1; j <= p; ++j)
                arr[i][j] = arr[i][j] * sd[j] + mean[j];
        double change = 0;
        size_t cell = 0;
        for (int i = 1; i <= M; ++i)
            for (int j = 1; j <= p; ++j)
                if (missingcell(i, j)) {
                    change += (previous[cell] - arr[i][j]) * (previous[cell] - arr[i][j]);
                    previous[cell++] = arr[i][j];
                }
        // The test uses the root of the summed squares over all filled cells, not the largest
        // single move. Without missing cells the change is 0 and one iteration is enough.
        if (std::sqrt(change) < settled || counter == 100)
            return counter + 1;
        for (int j = 1; j <= p; ++j) {
            int n;
            mean[j] = pcacolumnmean(arr, M, j, n);
            if (correlation) {
                double ss = 0;
                for (int i = 1; i <= M; ++i)
                    ss += (arr[i][j] - mean[j]) * (arr[i][j] - mean[j]);
                // Every cell has a value by now, so the divisor is M - 1 and no longer the count
                // of present cells.
                sd[j] = std::sqrt(ss / (M - 1));
                if (sd[j] == 0) {
                    messages << QStringLiteral("Zero variance in column");
                    return counter + 1;
                }
            }
        }
        for (int i = 1; i <= M; ++i)
            for (int j = 1; j <= p; ++j)
                arr[i][j] = (arr[i][j] - mean[j]) / sd[j];
    }
}

// 3000 rows of 100 variables pass both row limits and go through the triangle; with 400 variables
// 3200 rows would be needed, so the matrix is decomposed directly. A square matrix also goes
// directly.
bool pcadecompose(const TarrayDD &a, int r, int p, TarrayD &d, TarrayDD &V, bool silent)
{
    if (p > r)
        return decomposewide(a, r, p, d, V, silent);
    if (r >= pcatallrows && r >= 8 * p)
        return decomposetall(a, r, p, d, V, silent);
    TarrayDD work = a;
    return eigenbysvd(work, r, p, 1, r, d, V, silent);
}

int pcanonzerocount(TarrayD &d, int count) { return std::max(1, zeronegligible(d, count, d[1])); }

// An axis and its negative describe the same component, so the sum settles which one is reported:
// (0.2, -0.9, 0.3) sums to -0.4 and is turned. Scores take their sign from V, so those computed
// before this call no longer match it.
void pcasignrule(TarrayDD &V)
{
    const int p = V.rows() - 1;
    for (int k = 1; k < V.cols(); ++k) {
        double sum = 0;
        for (int j = 1; j <= p; ++j)
            sum += V[j][k];
        if (sum < 0)
            for (int j = 1; j <= p; ++j)
                V[j][k] = -V[j][k];
    }
}

bool pcaanalysedmatrix(const Tmyarray &data, int nmiss, const Pcaoptions &o, Pcamatrices &m, QStringList &messages)
{
    const int M = data.numrows, p = data.numcolumns - o.envn;
    TarrayDD &arr = m.arr;
    arr = TarrayDD(M + 1, p + 1);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= p; ++j)
            arr[i][j] = data.arr[i][o.envn + j];
    // Checked before filling, because a column with nothing present offers no mean to start from.
    for (int j = 1; j <= p; ++j) {
        int n;
        pcacolumnmean(arr, M, j, n);
        if (n == 0) {
            messages << QStringLiteral("No values for variable ") + data.colnames.value(o.envn + j - 1);
            return false;
        }
    }
    if (nmiss > 0 && o.missing == Pcamissing::Mean)
        fillcolmeans(arr);
    else if (nmiss > 0 && o.missing == Pcamissing::Iterative)
        iterate_missing(arr, M, p, o.matrix, messages);
    // The copy must be taken before centring, as the bootstrap wants uncentred rows.
    if (o.bootn > 0)
        m.bootfrom = arr;
    m.groups = data.numgroups1 >= 2 && o.groups != Pcagroups::Disregard;
    // Both group matrices are built from arr while it is filled but still uncentred and unscaled.
    if (m.groups && o.groups == Pcagroups::Within && !withingroups(data, arr, p, m.grouped, messages))
        return false;
    if (m.groups && o.groups == Pcagroups::Between && !betweengroups(data, arr, p, m.grouped, messages))
        return false;
    // Must run before centrecolumns, after which these means would be about 0.
    m.means.assign(p + 1, 0);
    for (int j = 1; j <= p; ++j) {
        int n;
        m.means[j] = pcacolumnmean(arr, M, j, n);
    }
    centrecolumns(arr, M, p);
    // arr and grouped are each divided by their own standard deviations, and both are centred by
    // now, as standardisecolumns needs. grouped has M rows within groups and one per group between
    // them, hence the row count from the matrix itself.
    if (o.matrix == Pcamatrix::Correlation &&
        (!standardisecolumns(arr, M, p) || (m.groups && !standardisecolumns(m.grouped, m.grouped.rows() - 1, p)))) {
        messages << QStringLiteral("Zero variance in column");
        return false;
    }
    return true;
}
