#include "numlib/distsequence.h"
#include "numlib/distances.h"
#include "numlib/distpairs.h"

#include <cmath>

namespace {

// The nucleotide of a code: 1 to 4, or 0 for any other value.
int nucleotide(double v) { return v == 1 || v == 2 || v == 3 || v == 4 ? int(v) : 0; }

// A <-> G (1 + 4) and T <-> C (2 + 3) are the transitions.
bool istransition(int a, int b) { return a != 0 && b != 0 && a + b == 5; }

// True when every cell holds 1 to 4 or is missing.
bool onlynucleotides(const TarrayDD &data, int nrows, int ncols)
{
    for (int i = 1; i <= nrows; ++i)
        for (int k = 1; k <= ncols; ++k)
            if (!ismissing(data[i][k]) && nucleotide(data[i][k]) == 0)
                return false;
    return true;
}

// For the measures that accept nucleotides only: false, with the failure
// reported and dist sized, when the data hold another code.
bool acceptnucleotides(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    if (onlynucleotides(data, nrows, ncols))
        return true;
    dist.setlength(nrows + 1, nrows + 1);
    reportdistfailure(distfailure::unknowncodes, err, silent);
    return false;
}

// Over the sites known in both rows: their number, how many differ, and
// among those the transitions and the other changes (transversions). A
// change to or from a code outside 1 to 4 counts neither way, in whichever
// row it stands.
struct sitecounts {
    int n = 0, diff = 0, transitions = 0, transversions = 0;
};

sitecounts countsites(const double *x, const double *y, int ncols)
{
    sitecounts s;
    for (int k = 1; k <= ncols; ++k) {
        if (ismissing(x[k]) || ismissing(y[k]))
            continue;
        ++s.n;
        if (x[k] == y[k])
            continue;
        ++s.diff;
        const int a = nucleotide(x[k]), b = nucleotide(y[k]);
        if (a == 0 || b == 0)
            continue;
        if (istransition(a, b))
            ++s.transitions;
        else
            ++s.transversions;
    }
    return s;
}

} // namespace

void disthamming(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    const distfailure f = fillpairs(dist, nrows, pairshape::symmetric, ncols, [&](int i, int j) -> pairvalue {
        const sitecounts s = countsites(data[i], data[j], ncols);
        if (s.n == 0)
            return {0, distfailure::nocommon};
        return {double(s.diff) / s.n};
    });
    reportdistfailure(f, err, silent);
}

void distjukescantor(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    const distfailure f = fillpairs(dist, nrows, pairshape::symmetric, ncols, [&](int i, int j) -> pairvalue {
        const sitecounts s = countsites(data[i], data[j], ncols);
        if (s.n == 0)
            return {0, distfailure::nocommon};
        const double p = double(s.diff) / s.n;
        if (p >= 0.75)
            return {0, distfailure::jukescantor};
        return {-0.75 * std::log(1.0 - 4.0 * p / 3.0)};
    });
    reportdistfailure(f, err, silent);
}

void distkimura(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    const distfailure f = fillpairs(dist, nrows, pairshape::symmetric, ncols, [&](int i, int j) -> pairvalue {
        const sitecounts s = countsites(data[i], data[j], ncols);
        if (s.n == 0)
            return {0, distfailure::nocommon};
        // 1 - 2P - Q and 1 - 2Q times n, decided on the counts: P = Q = 1/3
        // leave 6e-17 in doubles, a distance of 19 where there is none.
        const int n1 = s.n - 2 * s.transitions - s.transversions, n2 = s.n - 2 * s.transversions;
        if (n1 <= 0 || n2 <= 0)
            return {0, distfailure::kimura}; // saturated: the logarithm is undefined
        return {-0.5 * std::log(double(n1) / s.n) - 0.25 * std::log(double(n2) / s.n)};
    });
    reportdistfailure(f, err, silent);
}

void disttajimanei(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    if (!acceptnucleotides(data, dist, nrows, ncols, err, silent))
        return;
    const distfailure f = fillpairs(dist, nrows, pairshape::symmetriczerodiag, 3.0 * ncols, [&](int i, int j) -> pairvalue {
        const double *x = data[i], *y = data[j];
        int n = 0, diff = 0;
        double g[5] = {}, pairs[5][5] = {};
        for (int k = 1; k <= ncols; ++k) {
            if (ismissing(x[k]) || ismissing(y[k]))
                continue;
            const int a = int(x[k]), b = int(y[k]);
            ++n;
            diff += a != b;
            g[a] += 1;
            g[b] += 1;
            pairs[std::min(a, b)][std::max(a, b)] += 1;
        }
        if (n == 0)
            return {0, distfailure::nocommon};
        double sumg2 = 0;
        for (int r = 1; r <= 4; ++r) {
            g[r] /= 2.0 * n;
            if (g[r] == 0)
                return {0, distfailure::missingnucleotides};
            sumg2 += g[r] * g[r];
        }
        double h = 0;
        for (int r = 1; r <= 4; ++r)
            for (int c = r + 1; c <= 4; ++c) {
                const double xrc = pairs[r][c] / n;
                h += xrc * xrc / (2.0 * g[r] * g[c]);
            }
        if (h == 0)
            h = 1e-10;
        const double p = double(diff) / n;
        const double b = 0.5 * (1.0 - sumg2 + p * p / h);
        if (p / b >= 1)
            return {0, distfailure::tajimanei};
        return {-b * std::log(1.0 - p / b)};
    });
    reportdistfailure(f, err, silent);
}

void disttamura(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    if (!acceptnucleotides(data, dist, nrows, ncols, err, silent))
        return;
    const distfailure f = fillpairs(dist, nrows, pairshape::symmetriczerodiag, 2.0 * ncols, [&](int i, int j) -> pairvalue {
        const double *x = data[i], *y = data[j];
        const sitecounts s = countsites(x, y, ncols);
        if (s.n == 0)
            return {0, distfailure::nocommon};
        int gc = 0;
        for (int k = 1; k <= ncols; ++k)
            if (!ismissing(x[k]) && !ismissing(y[k]))
                gc += (x[k] == 3 || x[k] == 4) + (y[k] == 3 || y[k] == 4);
        const int n = s.n, at = 2 * n - gc;
        if (gc == 0 || at == 0)
            return {0, distfailure::nocg};
        // C = gc at / (2 n^2), so 1 - P/C - Q times n gc at is the whole
        // number n gc at - 2 n^2 P n - gc at Q n, and 1 - 2Q times n is
        // n - 2 Q n: saturation decided on the counts, where in doubles an
        // exact 0 comes out as rounding either side of it.
        const __int128 gcat = __int128(gc) * at, w1 = n * gcat - __int128(2) * n * n * s.transitions -
                                                       gcat * s.transversions;
        const int n2 = n - 2 * s.transversions;
        if (w1 <= 0 || n2 <= 0)
            return {0, distfailure::tamura}; // saturated: the logarithm is undefined
        const double C = double(gcat) / (2.0 * n * n);
        return {-C * std::log(double(w1) / (double(n) * double(gcat))) - 0.5 * (1 - C) * std::log(double(n2) / n)};
    });
    reportdistfailure(f, err, silent);
}

void simhamming(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::hamming, data, dist, nrows, ncols, err, silent);
}

void simjukescantor(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::jukescantor, data, dist, nrows, ncols, err, silent);
}

void simkimura(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::kimura, data, dist, nrows, ncols, err, silent);
}

void simtajimanei(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::tajimanei, data, dist, nrows, ncols, err, silent);
}
