/*
 * Runs a principal components analysis of a selection and answers questions about its result.
 * landpcacompute prepares the matrix, decomposes it, counts the components worth reporting, fixes
 * their signs and then bootstraps, leaving early with complete still false when a step fails. The
 * member functions of the result later derive scores, row distances and displacements from the
 * stored centred data, eigenvalues and coefficients, so these must stay together in one record.
 */
#include "landmarks/landpca.h"

#include <cmath>

namespace landpcacalc {

// Whether some two rows share no present column.
bool rowswithoutcommon(const TarrayDD &a, int M, int N)
{
    for (int r = 1; r <= M; ++r)
        for (int s = r + 1; s <= M; ++s) {
            int j = 1;
            // Stops at the first column present in both rows; j ends at N + 1 only when there is
            // none.
            while (j <= N && (ismissing(a[r][j]) || ismissing(a[s][j])))
                ++j;
            if (j > N)
                return true;
        }
    return false;
}

// The reported components - those with variance -, the named ones and
// their total; false (message given) when no component has variance.
bool reportcomponents(Landpcaresult &res, int rows)
{
    // The eigenvalues that are rounding beside the largest are 0 now: in any
    // unit they name no component.
    res.numcomp = pcanonzerocount(res.d, std::min(res.N, rows - 1));
    // The numcomp test comes first and bounds the index into d. Counting stops at the first
    // eigenvalue not above 0, so namedcomp never exceeds numcomp.
    while (res.namedcomp < res.numcomp && res.d[res.namedcomp + 1] > 0)
        ++res.namedcomp;
    for (int c = 1; c <= res.numcomp; ++c)
        res.total += std::fabs(res.d[c]);
    if (res.namedcomp == 0 || res.total == 0) {
        res.messages << QStringLiteral("Total variance is zero");
        res.err = 1;
        return false;
    }
    return true;
}

} // namespace landpcacalc

using namespace landpcacalc;

double Landpcaresult::scalefactor(int c, bool eigenscale) const { return pcascalefactor(d, c, eigenscale); }

TarrayD Landpcaresult::scores(int c, bool eigenscale) const
{
    return pcascores(arr, V, M, N, c, scalefactor(c, eigenscale));
}

double Landpcaresult::rowdistance(int a, int b) const
{
    // The squared sum is scaled by N / common before the root, so rows with gaps compare with full
    // ones: N = 4, two shared columns and a sum of 8 give sqrt(4 * 8 / 2) = 4.
    double sum = 0;
    int common = 0;
    for (int j = 1; j <= N; ++j)
        if (!ismissing(arr[a][j]) && !ismissing(arr[b][j])) {
            sum += (arr[a][j] - arr[b][j]) * (arr[a][j] - arr[b][j]);
            ++common;
        }
    return common > 0 ? std::sqrt(N * sum / common) : NaN;
}

double Landpcaresult::displacement(int j, int c, bool eigenscale) const
{
    if (!eigenscale)
        return V[j][c];
    // Multiplies by the root where scalefactor divides by it: a coefficient of 0.5 with eigenvalue
    // 4 moves the coordinate by 1.
    return d[c] > 0 ? V[j][c] * std::sqrt(d[c]) : 0;
}

Landpcaresult landpcacompute(const Tmyarray &data, int nmiss, const Pcaoptions &options,
                             const Pcaprogress &progress, const Pcacancelled &cancelled)
{
    Landpcaresult res;
    res.options = options;
    // Both settings are overwritten before the options reach the shared core, so a caller's choice
    // of matrix has no effect.
    res.options.matrix = Pcamatrix::VarCovar;
    res.options.envn = 0;
    res.M = data.numrows;
    res.N = data.numcolumns;
    const int M = res.M, N = res.N;
    Pcamatrices m;
    if (!pcaanalysedmatrix(data, nmiss, res.options, m, res.messages))
        return res;
    const bool pairwise = nmiss > 0 && options.missing == Pcamissing::Pairwise;
    // Tested before decomposing, since rowdistance has no value for such a pair of rows.
    if (pairwise && rowswithoutcommon(m.arr, M, N)) {
        res.messages << QStringLiteral("Matrix contains pairs of rows with no common known values");
        res.err = 1;
        return res;
    }
    const int rows = m.rows();
    const bool decomposed = pairwise ? pcadecompose(pcazerofilled(m.analysed()), rows, N, res.d, res.V, false)
                                     : pcadecompose(m.analysed(), rows, N, res.d, res.V, false);
    if (!decomposed) {
        res.err = 1;
        return res;
    }
    // The means and the data are moved out only now, because the steps above still read m.
    res.meanshape = std::move(m.means);
    res.arr = std::move(m.arr);
    m.grouped = TarrayDD();
    if (!reportcomponents(res, rows))
        return res;
    // The signs are settled before V goes to the bootstrap, so the replicates are compared with
    // the axes as reported.
    pcasignrule(res.V);
    if (options.bootn > 0 && m.groups) {
        res.messages << QStringLiteral("Bootstrapping not yet supported for within- or between-group PCA");
        res.options.bootn = 0;
        // Keeps bootcolumns() true although bootn has just become 0.
        res.bootreset = true;
    } else if (options.bootn > 0) {
        pcabootstrapdata(m.bootfrom, M, N, res.V, res.numcomp, res.options, res.boot, res.messages, progress,
                         cancelled, Pcabootkind{false, false, 500});
    }
    res.complete = true;
    return res;
}
