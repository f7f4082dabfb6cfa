/*
 * Builds presence-absence distances by packing each row into bits once and counting a, b and c of
 * a pair with popcounts. Each dist function supplies only its formula; presencematrix does the
 * negative check, the packing, the pair loop and the report. A formula gives 1 where its
 * denominator would be 0, and since the diagonal is computed like other pairs, a row without
 * presences is at distance 1 even from itself.
 */
#include "numlib/distpresence.h"
#include "numlib/distances.h"
#include "numlib/distpairs.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// The rows as bit sets of 64 columns a word: the known presences and the
// known cells. The counts a, b and c of a pair are then a few popcounts.
class presencebits {
public:
    // words_ rounds up, so 64 columns take one word and 65 take two. Members are initialized in
    // the order of their declaration, and known_ takes its size from present_, so that order must
    // stay.
    presencebits(const TarrayDD &data, int nrows, int ncols)
        : words_((ncols + 63) / 64), present_(size_t(nrows + 1) * words_, 0), known_(present_.size(), 0)
    {
        for (int i = 1; i <= nrows; ++i)
            for (int k = 1; k <= ncols; ++k) {
                const double v = data[i][k];
                if (ismissing(v))
                    continue;
                const size_t w = size_t(i) * words_ + (k - 1) / 64;
                // Column 64 is bit 63 of word 0, column 65 bit 0 of word 1. The 1 must be 64 bits
                // wide, as an int can't be shifted that far.
                const std::uint64_t bit = std::uint64_t(1) << ((k - 1) % 64);
                // A known 0 sets only this bit and a missing cell sets neither, so a presence bit
                // implies a known bit.
                known_[w] |= bit;
                if (v > 0)
                    present_[w] |= bit;
            }
    }

    struct counts {
        int a = 0, b = 0, c = 0;
    };

    counts pair(int i, int j) const
    {
        // Pointer arithmetic, not indexing: without columns the vectors are empty.
        const std::uint64_t *pi = present_.data() + size_t(i) * words_, *pj = present_.data() + size_t(j) * words_;
        const std::uint64_t *ki = known_.data() + size_t(i) * words_, *kj = known_.data() + size_t(j) * words_;
        counts n;
        for (int w = 0; w < words_; ++w) {
            n.a += std::popcount(pi[w] & pj[w]);
            // Without the known mask a missing cell would count as an absence. With pi = 0111, pj
            // = 0001 and kj = 0011, b is 1: the third column is unknown in row j and drops out.
            n.b += std::popcount(pi[w] & ~pj[w] & kj[w]);
            n.c += std::popcount(pj[w] & ~pi[w] & ki[w]);
        }
        return n;
    }

    int words() const { return words_; }

private:
    int words_;
    std::vector<std::uint64_t> present_, known_;
};

// Fills dist with index(a, b, c) for every pair of rows. Fails on a
// negative value and when the matrix does not fit in memory.
template <class Index>
void presencematrix(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent, Index index)
{
    if (refusednegativecounts(data, nrows, ncols, err, silent))
        return;
    const presencebits bits(data, nrows, ncols);
    // The loop computes one triangle and mirrors it, so index must give the same value when b and
    // c are swapped. The threads share bits, which they only read.
    const distfailure f = fillpairs(dist, nrows, pairshape::symmetric, 3.0 * bits.words(), [&](int i, int j) -> pairvalue {
        const presencebits::counts n = bits.pair(i, j);
        return {index(n.a, n.b, n.c)};
    });
    reportdistfailure(f, err, silent);
}

} // namespace

void distdice(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    presencematrix(data, dist, nrows, ncols, err, silent, [](int a, int b, int c) {
        // For a = 2, b = 1, c = 3 this is 8, and the distance 1 - 4/8 = 0.5.
        const int den = 2 * a + b + c;
        return den == 0 ? 1.0 : 1.0 - 2.0 * a / den;
    });
}

void distjaccard(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    presencematrix(data, dist, nrows, ncols, err, silent, [](int a, int b, int c) {
        const int den = a + b + c;
        return den == 0 ? 1.0 : 1.0 - double(a) / den;
    });
}

void distkulczynski(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    presencematrix(data, dist, nrows, ncols, err, silent, [](int a, int b, int c) {
        // Either row without presences in the shared columns would give 0/0 below.
        if (a + b == 0 || a + c == 0)
            return 1.0;
        return 1.0 - (double(a) / (a + b) + double(a) / (a + c)) / 2.0;
    });
}

void distochiai(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    presencematrix(data, dist, nrows, ncols, err, silent, [](int a, int b, int c) {
        // The cast comes before the multiplication, since two row totals of 50000 already overflow
        // a 32-bit int.
        const std::int64_t product = std::int64_t(a + b) * (a + c);
        return product == 0 ? 1.0 : 1.0 - a / std::sqrt(double(product));
    });
}

void distsimpson(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    presencematrix(data, dist, nrows, ncols, err, silent, [](int a, int b, int c) {
        // This is a + min(b, c), the presences of the poorer row, so a row contained in the other
        // is at distance 0.
        const int smaller = b < c ? a + b : a + c;
        return smaller == 0 ? 1.0 : 1.0 - double(a) / smaller;
    });
}

void simdice(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::dice, data, dist, nrows, ncols, err, silent);
}

void simjaccard(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::jaccard, data, dist, nrows, ncols, err, silent);
}

void simkulczynski(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::kulczynski, data, dist, nrows, ncols, err, silent);
}

void simochiai(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::ochiai, data, dist, nrows, ncols, err, silent);
}

void simsimpson(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::simpson, data, dist, nrows, ncols, err, silent);
}
