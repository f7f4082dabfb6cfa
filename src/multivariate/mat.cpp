/*
 * Reconstructs an environmental value from the modern rows most similar to each target row.
 * matproportions turns counts into proportions; a measure, chosen through matmeasure, fills a
 * matrix of dissimilarities by handing its pair function to fillpairs; matrecon sorts each
 * target's row of that matrix and averages the environment of the closest analogs. The matrix of
 * the modern rows against themselves serves twice: matpairdistances and matthreshold draw a
 * cut-off from it, and matrecon with leaveout predicts each modern row without itself, for
 * matrmsep to sum up. Rows, taxa and ranks count from 1, with entry 0 unused.
 */
#include "multivariate/mat.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace matcompute {

// The dissimilarity of two rows without a shared taxon: it sorts last and exceeds every finite
// threshold.
constexpr double Far = std::numeric_limits<double>::infinity();
constexpr int Blockrows = 8;

// Points at the unused column 0, so that index k is taxon k. This relies on the rows lying one
// after another in memory.
const double *matrow(const TarrayDD &a, int i) { return a.data() + size_t(i) * size_t(a.cols()); }

bool bothpresent(double a, double b) { return !ismissing(a) && !ismissing(b); }

// ntax S / u with S the sum of term(a_k, b_k, k) over the u taxa both rows hold.
template <class Term> double scaledsum(const double *a, const double *b, int ntax, const Term &term)
{
    double s = 0;
    int u = 0;
    for (int k = 1; k <= ntax; ++k)
        if (bothpresent(a[k], b[k])) {
            ++u;
            s += term(a[k], b[k], k);
        }
    // The factor makes up for taxa missing in either row: a sum of 0.4 over 8 shared taxa of 10
    // becomes 0.5.
    return u > 0 ? ntax * s / u : Far;
}

// Every pair of rows through pair(a, b), in blocks of rows over the cores;
// the modern-to-modern matrix (the same matrix twice) is computed once per
// pair and mirrored.
template <class Pair>
void fillpairs(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax, const Pair &pair)
{
    // Decided by address, so a caller must pass the same object twice; an equal copy is computed
    // in full. The pair function must give the same value in either order.
    const bool symmetric = &arr1 == &arr2 && M1 == M2;
    // Rounded up: 20 rows make 3 pieces, the last one holding rows 17 to 20.
    const int pieces = (M1 + Blockrows - 1) / Blockrows;
    parallelpieces(pieces, double(M1) * M2 * ntax, [&](int piece) {
        const int last = std::min(M1, (piece + 1) * Blockrows);
        for (int i = piece * Blockrows + 1; i <= last; ++i) {
            const double *a = matrow(arr1, i);
            // Each piece writes only its own rows of dist, so the pieces need no locking.
            double *out = dist.data() + size_t(i) * size_t(dist.cols());
            for (int j = 1; j <= (symmetric ? i : M2); ++j)
                out[j] = pair(a, matrow(arr2, j));
        }
    });
    // Must wait for all pieces, as it reads rows that other pieces have filled.
    if (symmetric)
        for (int i = 1; i <= M1; ++i)
            for (int j = i + 1; j <= M2; ++j)
                dist[i][j] = dist[j][i];
}

// The unused taxon number is there to fit the call in scaledsum.
double squareddifference(double a, double b, int) { return (a - b) * (a - b); }

// The rows with each present value replaced by its square root.
TarrayDD rootrows(const TarrayDD &a, int rows, int ntax)
{
    TarrayDD r(rows + 1, ntax + 1, 0.0);
    for (int i = 1; i <= rows; ++i)
        for (int k = 1; k <= ntax; ++k)
            r[i][k] = ismissing(a[i][k]) ? missingcode : std::sqrt(std::max(0.0, a[i][k]));
    return r;
}

// The standard deviation of each taxon over the present values of rows
// 1..rows: exactly 0 for a taxon of equal values (all 0.1 too), which then
// adds nothing to the distance instead of rounding blown up.
TarrayD taxonsd(const TarrayDD &a, int rows, int ntax)
{
    TarrayD sd(ntax + 1, 0), column(rows + 1);
    for (int k = 1; k <= ntax; ++k) {
        for (int i = 1; i <= rows; ++i)
            column[i] = a[i][k];
        sd[k] = stdevvec(column);
    }
    return sd;
}

// The reconstruction of one target from its sorted dissimilarities D and
// analog numbers I (ranks 1..).
double analogmean(const TarrayD &D, const TarrayD &I, const TarrayD &modenv, const Matoptions &o)
{
    const bool equal = o.weighting == Matweighting::Equal;
    // An exact match stands alone, since its inverse weight would be infinite; with equal weights
    // it is averaged like the others. If even the closest analog lies beyond the threshold its
    // value is used, because the loop would end with 0 / 0.
    if ((D[1] == 0 && !equal) || D[1] > o.threshold)
        return modenv[int(I[1])];
    double sum = 0, total = 0;
    // nretain must not exceed the filled ranks: Mmod, or Mmod - 1 when the target has been taken
    // out.
    for (int r = 1; r <= o.nretain; ++r) {
        if (D[r] > o.threshold)
            continue;
        // Dissimilarities 0.1 and 0.2 with environments 10 and 16 get inverse weights 10 and 5,
        // hence 180 / 15 = 12; equal weights give 13.
        const double w = equal ? 1 : o.weighting == Matweighting::Inversedistance ? 1 / D[r] : 1.0 / r;
        sum += w * modenv[int(I[r])];
        total += w;
        if (o.jump && r > 1) {
            // The rise over the previous rank in percent: 0.2 to 0.3 gives 50. A previous value of
            // 0 occurs only with equal weights, as the other weightings have returned above, and
            // counts as a rise of 100.
            const double J = D[r - 1] == 0 ? 100 : 100 * (D[r] / D[r - 1] - 1);
            if (J >= o.jumplevel)
                break;
        }
    }
    return sum / total;
}

} // namespace matcompute

using namespace matcompute;

// Works on columns 2 and up and leaves column 1 unchanged. All sums are taken and checked before
// the first division, so a refusal leaves the table as it was.
QString matproportions(Tmyarray &a)
{
    // A negative taxon value would make proportions of any sign and size.
    if (const QString negative = negativecountsrefusal(a, 2); !negative.isEmpty())
        return negative;
    TarrayD sums(a.numrows + 1, 0);
    for (int i = 1; i <= a.numrows; ++i) {
        for (int k = 2; k <= a.numcolumns; ++k)
            if (!ismissing(a.arr[i][k]))
                sums[i] += a.arr[i][k];
        // A row whose taxa are all missing ends here too.
        if (sums[i] == 0)
            return QStringLiteral("Row ") + a.rownames.value(i - 1) + QStringLiteral(" has sum zero - please remove");
    }
    for (int i = 1; i <= a.numrows; ++i)
        for (int k = 2; k <= a.numcolumns; ++k)
            if (!ismissing(a.arr[i][k]))
                a.arr[i][k] /= sums[i];
    return {};
}

const QStringList &matmeasurenames()
{
    // The order must match the function table in matmeasure, which is reached by the same index.
    static const QStringList names = {QStringLiteral("Manhattan"),          QStringLiteral("Squared Euclidean"),
                                      QStringLiteral("Squared cosine"),     QStringLiteral("Canberra"),
                                      QStringLiteral("Sqrd std Euclidean"), QStringLiteral("Squared chord"),
                                      QStringLiteral("Squared chi2"),       QStringLiteral("Bray-Curtis")};
    return names;
}

void mat_manhattan(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax)
{
    fillpairs(dist, arr1, arr2, M1, M2, ntax, [ntax](const double *a, const double *b) {
        return scaledsum(a, b, ntax, [](double x, double y, int) { return std::abs(x - y); });
    });
}

void mat_sqrdeuclid(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax)
{
    fillpairs(dist, arr1, arr2, M1, M2, ntax,
              [ntax](const double *a, const double *b) { return scaledsum(a, b, ntax, squareddifference); });
}

void mat_sqrdcosine(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax)
{
    fillpairs(dist, arr1, arr2, M1, M2, ntax, [ntax](const double *a, const double *b) {
        // The lengths cover the shared taxa only, so both rows are scaled on the same basis. The
        // sum then equals 2 - 2 cos: (3, 4) and (4, 3) give 0.04 + 0.04 = 0.08.
        double A = 0, B = 0;
        for (int k = 1; k <= ntax; ++k)
            if (bothpresent(a[k], b[k])) {
                A += a[k] * a[k];
                B += b[k] * b[k];
            }
        // A row of zeros cannot be scaled to unit length. The zero term gives 0 when taxa are
        // shared and still Far when none are.
        if (A == 0 || B == 0)
            return scaledsum(a, b, ntax, [](double, double, int) { return 0.0; });
        const double ra = std::sqrt(A), rb = std::sqrt(B);
        return scaledsum(a, b, ntax, [ra, rb](double x, double y, int) { return (x / ra - y / rb) * (x / ra - y / rb); });
    });
}

void mat_canberra(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax)
{
    fillpairs(dist, arr1, arr2, M1, M2, ntax, [ntax](const double *a, const double *b) {
        // A taxon at 0 in both rows adds 0 instead of 0 / 0; 0.2 against 0.6 adds 0.4 / 0.8 = 0.5.
        return scaledsum(a, b, ntax, [](double x, double y, int) { return x + y != 0 ? std::abs(x - y) / (x + y) : 0; });
    });
}

void mat_sqrdstdeuclid(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax)
{
    // The spread comes from the second set of rows alone, whichever rows are compared with it.
    const TarrayD s = taxonsd(arr2, M2, ntax);
    fillpairs(dist, arr1, arr2, M1, M2, ntax, [ntax, &s](const double *a, const double *b) {
        return scaledsum(a, b, ntax, [&s](double x, double y, int k) { return s[k] > 0 ? (x - y) * (x - y) / s[k] : 0; });
    });
}

void mat_sqrdchord(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax)
{
    const TarrayDD root2 = rootrows(arr2, M2, ntax);
    // For a matrix of rows against themselves root2 is passed twice, which keeps the addresses
    // equal and lets fillpairs compute each pair once.
    const TarrayDD root1 = &arr1 == &arr2 ? TarrayDD() : rootrows(arr1, M1, ntax);
    mat_sqrdeuclid(dist, &arr1 == &arr2 ? root2 : root1, root2, M1, M2, ntax);
}

void mat_sqrdchi2(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax)
{
    fillpairs(dist, arr1, arr2, M1, M2, ntax, [ntax](const double *a, const double *b) {
        // Here 0.2 against 0.6 adds 0.16 / 0.8 = 0.2.
        return scaledsum(a, b, ntax, [](double x, double y, int) { return x + y != 0 ? (x - y) * (x - y) / (x + y) : 0; });
    });
}

void mat_braycurtis(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax)
{
    fillpairs(dist, arr1, arr2, M1, M2, ntax, [ntax](const double *a, const double *b) {
        double num = 0, den = 0;
        int u = 0;
        for (int k = 1; k <= ntax; ++k)
            if (bothpresent(a[k], b[k])) {
                ++u;
                num += std::abs(a[k] - b[k]);
                den += a[k] + b[k];
            }
        if (u == 0)
            return Far;
        // Missing taxa need no ntax / u factor, as both sums run over the same shared taxa. The
        // cap removes rounding above 1, and two rows of zeros count as identical.
        return den != 0 ? std::min(1.0, num / den) : 0.0;
    });
}

Matmeasure matmeasure(int index)
{
    static const Matmeasure measures[] = {mat_manhattan, mat_sqrdeuclid,    mat_sqrdcosine, mat_canberra,
                                          mat_sqrdstdeuclid, mat_sqrdchord, mat_sqrdchi2,   mat_braycurtis};
    // An index outside the table, such as the -1 of an empty choice, takes the nearest end.
    return measures[std::clamp(index, 0, 7)];
}

TarrayD matpairdistances(const TarrayDD &moddist, int nmod)
{
    const int ndist = nmod * (nmod - 1) / 2;
    TarrayD v(ndist + 1, 0);
    int i = 0;
    // Below the diagonal only, so each pair enters once and the rows' zero distances to themselves
    // stay out.
    for (int l = 1; l <= nmod; ++l)
        for (int m = 1; m < l; ++m)
            v[++i] = moddist[l][m];
    sortvec(ndist, v);
    return v;
}

double matthreshold(const TarrayD &sortedpairs)
{
    const int ndist = int(sortedpairs.size()) - 1;
    // The lowest tenth of the pairs: 45 pairs give index 4, the fourth smallest. Fewer than 10
    // pairs would give index 0, which is unused.
    return ndist >= 10 ? sortedpairs[int(0.1 * ndist)] : 0;
}

// The rows of dist are the targets and its columns the modern rows. With leaveout, target p must
// be modern row p.
TarrayD matrecon(const TarrayDD &dist, const TarrayD &modenv, int Mmod, int Mpal, bool leaveout, const Matoptions &o)
{
    TarrayD recon(Mpal + 1, 0);
    const int pieces = (Mpal + Blockrows - 1) / Blockrows;
    parallelpieces(pieces, double(Mpal) * Mmod * 12, [&](int piece) {
        // Local to the piece, so that pieces running together do not share buffers.
        TarrayD D(Mmod + 1), I(Mmod + 1);
        const int last = std::min(Mpal, (piece + 1) * Blockrows);
        for (int p = piece * Blockrows + 1; p <= last; ++p) {
            for (int i = 1; i <= Mmod; ++i) {
                D[i] = dist[p][i];
                // The row number travels with its dissimilarity through the sort, and analogmean
                // uses it to look up the environment.
                I[i] = i;
            }
            sortvec2(Mmod, D, I);
            // The target itself leaves the list, wherever equal dissimilarities put it.
            if (leaveout) {
                const int self = int(std::find(I.begin() + 1, I.end(), double(p)) - I.begin());
                // Closing the gap leaves a repeated entry at rank Mmod, so only Mmod - 1 ranks are
                // valid afterwards.
                for (int i = self; i < Mmod; ++i) {
                    D[i] = D[i + 1];
                    I[i] = I[i + 1];
                }
            }
            recon[p] = analogmean(D, I, modenv, o);
        }
    });
    return recon;
}

// Errors of 1, 2 and 2 give sqrt(9 / 3) = 1.73; n must be above 0.
double matrmsep(const TarrayD &env, const TarrayD &recon, int n)
{
    double ss = 0;
    for (int i = 1; i <= n; ++i)
        ss += (recon[i] - env[i]) * (recon[i] - env[i]);
    return std::sqrt(ss / n);
}
