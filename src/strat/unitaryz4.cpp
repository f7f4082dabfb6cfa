// The Z4 enumeration on neighbour rows held as bit sets: the candidates for
// the fourth taxon are one intersection of rows, read in ascending order, so
// that the cycles come in the order of the nested walk over neighbour lists.
#include "strat/unitaryz4.h"

#include "numlib/arrays.h"

#include <bit>

namespace {

// One bit row per taxon 0..N.
class Z4BitRows {
public:
    explicit Z4BitRows(int N) : words_(N / 64 + 1), bits_(size_t(N + 1) * size_t(words_), 0) {}
    int words() const { return words_; }
    uint64_t *row(int x) { return bits_.data() + size_t(x) * size_t(words_); }
    const uint64_t *row(int x) const { return bits_.data() + size_t(x) * size_t(words_); }
    void set(int x, int y) { row(x)[y >> 6] |= uint64_t(1) << (y & 63); }

private:
    int words_;
    std::vector<uint64_t> bits_;
};

bool z4has(const uint64_t *row, int y) { return (row[y >> 6] >> (y & 63)) & 1; }

// Calls visit(y) for every y > from in row, ascending.
template <class F> void z4eachabove(const uint64_t *row, int words, int from, F visit)
{
    const int first = (from + 1) >> 6;
    for (int w = first; w < words; ++w) {
        uint64_t bits = row[w];
        if (w == first)
            bits &= ~uint64_t(0) << ((from + 1) & 63);
        for (; bits; bits &= bits - 1)
            visit(w * 64 + std::countr_zero(bits));
    }
}

class Z4Walk {
public:
    Z4Walk(const TarrayII &BGD, int N, const std::function<bool()> &truncateList)
        : N_(N), neighbours_(N), chords_(N), truncateList_(truncateList)
    {
        for (int x = 1; x <= N; ++x)
            for (int y = 1; y <= N; ++y) {
                if (BGD[x][y] == -1)
                    neighbours_.set(x, y);
                if (BGD[x][y] < 0)
                    chords_.set(x, y);
            }
        found_.pertaxon.assign(size_t(N) + 1, 0);
    }

    Z4Cycles walk(const TarrayII &BGD)
    {
        const int words = neighbours_.words();
        std::vector<uint64_t> closing(size_t(words), 0), candidates(size_t(words), 0);
        for (int a = 1; a <= N_; ++a) {
            // The taxa that close a cycle at a: co-occurring with a either way.
            std::fill(closing.begin(), closing.end(), 0);
            for (int d = a + 1; d <= N_; ++d)
                if (BGD[d][a] == -1 || BGD[a][d] == -1)
                    closing[size_t(d >> 6)] |= uint64_t(1) << (d & 63);
            z4eachabove(neighbours_.row(a), words, a, [&](int b) {
                const uint64_t *chordb = chords_.row(b);
                z4eachabove(neighbours_.row(b), words, a, [&](int c) {
                    // A chord a-c rules out every fourth taxon.
                    if (c == b || z4has(chords_.row(a), c))
                        return;
                    const uint64_t *nc = neighbours_.row(c);
                    for (int w = 0; w < words; ++w)
                        candidates[size_t(w)] = nc[w] & closing[size_t(w)] & ~chordb[w];
                    z4eachabove(candidates.data(), words, b, [&](int d) {
                        if (d != c)
                            add({a, b, c, d});
                    });
                });
            });
        }
        return std::move(found_);
    }

private:
    void add(const std::array<int, 4> &cycle)
    {
        ++found_.count;
        for (int t : cycle)
            ++found_.pertaxon[size_t(t)];
        if (found_.count == z4ListLimit)
            truncated_ = truncateList_ && truncateList_();
        if (!truncated_)
            found_.listed.push_back(cycle);
    }

    int N_;
    Z4BitRows neighbours_, chords_;
    const std::function<bool()> &truncateList_;
    bool truncated_ = false;
    Z4Cycles found_;
};

} // namespace

Z4Cycles enumerateZ4(const TarrayII &BGD, int N, const std::function<bool()> &truncateList)
{
    return Z4Walk(BGD, N, truncateList).walk(BGD);
}

std::int64_t z4maxcycles(int N)
{
    if (N < 4)
        return 0;
    const std::int64_t half = N / 2, rest = N - half;
    return (half * (half - 1) / 2) * (rest * (rest - 1) / 2);
}

double z4saturation(std::int64_t count, int N)
{
    const std::int64_t most = z4maxcycles(N);
    return most > 0 ? double(count) / double(most) : NaN;
}
