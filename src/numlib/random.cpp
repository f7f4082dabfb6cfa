#include "numlib/random.h"
#include "numlib/uniformbatch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A lock for sections of a few nanoseconds: one atomic exchange when nobody
// else holds it, a short spin and then yielding when somebody does.
class SpinLock {
public:
    void lock() noexcept
    {
        for (int spins = 0;; ++spins) {
            if (!locked_.exchange(true, std::memory_order_acquire))
                return;
            while (locked_.load(std::memory_order_relaxed)) {
                if (++spins > 64)
                    std::this_thread::yield();
            }
        }
    }
    void unlock() noexcept { locked_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> locked_{false};
};

constexpr int32_t Modulus = 2147483647;
constexpr double Cap = 0.9999999;

// The shared generator's state. All of it is zero when the program loads.
struct UniformState {
    int32_t uniformseed = 0;
    int32_t uniformlast = 0;
    int32_t shuffletable[32] = {};
    // The slot each table value picks once it is drawn (its top five bits),
    // kept beside the table: the walk from slot to slot, the one step of a
    // draw that must wait for the one before, is then one load.
    uint8_t nextslot[32] = {};
    int32_t gausscached = 0;
    double gaussvalue = 0;
};

SpinLock sharedLock;
UniformState shared;

constexpr uint32_t Multiplier = 16807;

// x c modulo 2^31 - 1 for x and c below the modulus: the product fits in 62
// bits, and as 2^31 is 1 modulo the modulus, folding the high bits onto the
// low 31 twice leaves at most one modulus too many.
constexpr uint32_t mulmod(uint32_t x, uint32_t c)
{
    const uint64_t product = uint64_t(x) * c;
    uint64_t r = (product & uint64_t(Modulus)) + (product >> 31);
    r = (r & uint64_t(Modulus)) + (r >> 31);
    return uint32_t(r >= uint64_t(Modulus) ? r - uint64_t(Modulus) : r);
}

// One step of the minimal-standard generator, seed := 16807 seed mod
// (2^31 - 1), for 0 < seed < 2^31 - 1.
inline void advance(int32_t &seed) { seed = int32_t(mulmod(uint32_t(seed), Multiplier)); }

// A state of 0 (or the modulus, which is 0 modulo it) would stay 0 for ever
// and fill the table with zeros: such a seed starts afresh from 1, as an
// unseeded generator does.
inline bool zeroState(int32_t seed) { return seed == 0 || seed == Modulus; }

// The table slot a value picks when it is drawn: one of 32 by its top five
// bits (the values are positive, below 2^31).
inline uint32_t slotOf(uint32_t value) { return value >> 26; }

inline void setSlot(UniformState &s, uint32_t j, uint32_t value)
{
    s.shuffletable[j] = int32_t(value);
    s.nextslot[j] = uint8_t(slotOf(value));
}

void rebuildShuffleTable(UniformState &s)
{
    // The negation is done in 64 bits. A zero state and the most negative
    // seed, which has no positive counterpart, start from 1.
    const int64_t negated = -int64_t(s.uniformseed);
    s.uniformseed = negated < 1 || negated >= Modulus ? 1 : int32_t(negated);
    for (int j = 39; j >= 0; --j) {
        advance(s.uniformseed);
        if (j < 32)
            setSlot(s, j, uint32_t(s.uniformseed));
    }
    s.uniformlast = s.shuffletable[0];
}

inline void readyToDraw(UniformState &s)
{
    if (s.uniformseed < 0 || zeroState(s.uniformseed) || s.uniformlast == 0)
        rebuildShuffleTable(s);
}

// The deviate of a value taken from the shuffle table.
inline double deviate(uint32_t picked)
{
    const double r = picked / 2147483647.0;
    return r > Cap ? Cap : r;
}

// A draw with the lock already held.
inline double drawUniform(UniformState &s)
{
    readyToDraw(s);
    advance(s.uniformseed);
    const uint32_t j = slotOf(uint32_t(s.uniformlast));
    s.uniformlast = s.shuffletable[j];
    setSlot(s, j, uint32_t(s.uniformseed));
    return deviate(uint32_t(s.uniformlast));
}

// The seeds of many draws are made in eight interleaved chains, each seed
// 16807^8 times the one eight draws before, which the processor runs side
// by side.
constexpr int Lanes = 8;
constexpr uint32_t multiplierAhead()
{
    uint32_t m = 1;
    for (int k = 0; k < Lanes; ++k)
        m = mulmod(m, Multiplier);
    return m;
}

// count draws exactly as drawUniform makes them one by one, each value
// picked from the table handed to use(k, picked) in order, with the lock
// already held. With the seeds made in interleaved chains, the only
// dependence from one draw to the next is the walk through the shuffle
// table, and the processor overlaps the rest (use's work too).
template <class Use> void drawPicked(UniformState &s, size_t count, Use use)
{
    if (count == 0)
        return;
    readyToDraw(s);
    uint32_t lane[Lanes];
    uint32_t seed = uint32_t(s.uniformseed);
    for (uint32_t &next : lane)
        next = seed = mulmod(seed, Multiplier);
    uint32_t last = uint32_t(s.uniformlast);
    uint32_t j = slotOf(last);
    const auto step = [&](size_t k, uint32_t &next) {
        seed = next;
        next = mulmod(seed, multiplierAhead());
        last = uint32_t(s.shuffletable[j]);
        const uint32_t following = s.nextslot[j];
        setSlot(s, j, seed);
        j = following;
        use(k, last);
    };
    size_t k = 0;
    for (; count - k >= Lanes; k += Lanes)
        for (int i = 0; i < Lanes; ++i)
            step(k + size_t(i), lane[i]);
    for (int i = 0; i < Lanes && k < count; ++i, ++k)
        step(k, lane[i]);
    s.uniformseed = int32_t(seed);
    s.uniformlast = int32_t(last);
}

// The same draws, each handed to use(k, deviate).
template <class Use> void drawUniforms(UniformState &s, size_t count, Use use)
{
    drawPicked(s, count, [&use](size_t k, uint32_t picked) { use(k, deviate(picked)); });
}

// The high-resolution clock's count when the program loads.
struct ClockSeeding {
    ClockSeeding() { runtimegenerator().seedFromClock(); }
} clockSeeding;

} // namespace

// ---- The shared generator ----

void setrandomseed(int32_t seed)
{
    std::lock_guard guard(sharedLock);
    shared.uniformseed = seed;
}

void resetgausscache(int32_t flag)
{
    std::lock_guard guard(sharedLock);
    shared.gausscached = flag;
}

double randomuniform()
{
    std::lock_guard guard(sharedLock);
    return drawUniform(shared);
}

// The generator's state before the block in hand and after it.
struct CategoryLookahead::States {
    UniformState before, ahead;
};

CategoryLookahead::CategoryLookahead(const DeviateBins &bins)
    : bins_(bins), block_(Block), states_(std::make_unique<States>())
{
    sharedLock.lock();
    states_->ahead = shared;
}

CategoryLookahead::~CategoryLookahead()
{
    if (position_) {
        // The draws of the block in hand that were taken, made again.
        UniformState &s = states_->before;
        drawPicked(s, size_t(position_ - block_.data()), [](size_t, uint32_t) {});
        shared = s;
    }
    sharedLock.unlock();
}

void CategoryLookahead::takeblock()
{
    states_->before = states_->ahead;
    int *out = block_.data();
    const DeviateBins &to = bins_;
    drawPicked(states_->ahead, Block, [out, &to](size_t k, uint32_t picked) { out[k] = to.ofpicked(picked); });
    position_ = out;
    end_ = out + Block;
}

DeviateBins::DeviateBins(const TarrayD &upper, int n) : upper_(size_t(n) + 1), n_(n)
{
    for (int k = 1; k <= n; ++k)
        upper_[size_t(k)] = upper[k];
    // Values drawn lie in 1 .. 2^31 - 2, so 2^(31 - shift) slices cover them.
    while (shift_ > 15 && (1 << (31 - shift_)) < 128 * n)
        --shift_;
    slice_.resize(size_t(1) << (31 - shift_));
    int first = 1;
    for (size_t s = 0; s < slice_.size(); ++s) {
        const uint32_t lo = std::max(uint32_t(s) << shift_, 1u);
        const uint32_t hi = std::min(((uint32_t(s) + 1) << shift_) - 1, uint32_t(Modulus) - 1);
        // Deviates grow with the value picked and categories with the
        // deviate: a slice whose ends share a category lies within it.
        first = scan(lo, first);
        slice_[s] = scan(hi, first) == first ? first : -first;
    }
}

int DeviateBins::scan(uint32_t picked, int from) const
{
    const double u = deviate(picked);
    int c = from;
    while (c < n_ && !(u <= upper_[size_t(c)]))
        ++c;
    return c;
}

void randomuniforms(double *out, size_t count)
{
    std::lock_guard guard(sharedLock);
    drawUniforms(shared, count, [out](size_t k, double u) { out[k] = u; });
}

UniformBatch::UniformBatch() { sharedLock.lock(); }

UniformBatch::~UniformBatch() { sharedLock.unlock(); }

double lockeduniform() { return drawUniform(shared); }

namespace {

// A normal deviate with the lock already held.
double drawNormal(UniformState &s)
{
    if (s.gausscached != 0) {
        s.gausscached = 0;
        return s.gaussvalue;
    }
    double a, b, r;
    do {
        a = 2 * drawUniform(s) - 1;
        b = 2 * drawUniform(s) - 1;
        r = a * a + b * b;
    } while (r >= 1 || r == 0);
    const double f = std::sqrt(-2 * std::log(r) / r);
    s.gaussvalue = a * f;
    s.gausscached = 1;
    return b * f;
}

} // namespace

// The polar pair and the cache are handled under one lock, so a deviate
// cached by one thread is never overwritten halfway by another.
double randomnormal()
{
    std::lock_guard guard(sharedLock);
    return drawNormal(shared);
}

void randomnormals(double *out, size_t count)
{
    std::lock_guard guard(sharedLock);
    for (size_t i = 0; i < count; ++i)
        out[i] = drawNormal(shared);
}

double randomgamma(int order)
{
    if (order < 1)
        return 0;
    if (order < 6) {
        double x = 1;
        for (int j = 0; j < order; ++j)
            x *= randomuniform();
        return -std::log(x);
    }
    // Rejection from a Cauchy-shaped envelope.
    const double am = order - 1;
    const double s = std::sqrt(2 * am + 1);
    for (;;) {
        double a, b;
        do {
            a = 2 * randomuniform() - 1;
            b = 2 * randomuniform() - 1;
        } while (a * a + b * b > 1);
        const double y = b / a;
        const double x = s * y + am;
        if (x <= 0)
            continue;
        const double e = (1 + y * y) * std::exp(am * std::log(x / am) - s * y);
        if (randomuniform() <= e)
            return x;
    }
}

namespace {

// One Fisher-Yates pass over positions 1..n: swap(k, j) for j = n down to 2.
template <class Swap> void fisheryatespass(int n, Swap swap)
{
    if (n < 2)
        return;
    // The pass's n - 1 uniforms under one lock, each swap made as its
    // uniform is drawn: the same sequence, and no array of uniforms.
    std::lock_guard guard(sharedLock);
    drawUniforms(shared, size_t(n - 1), [&](size_t k, double u) {
        const int j = n - int(k);
        swap(int(u * j) + 1, j);
    });
}

} // namespace

void shufflevec(int n, TarrayD &v)
{
    fisheryatespass(n, [&](int k, int j) { std::swap(v[k], v[j]); });
}

void shuffleints(int *v, int n)
{
    fisheryatespass(n, [&](int k, int j) { std::swap(v[k - 1], v[j - 1]); });
}

namespace {

// The binomial routines take their uniform source as a template parameter,
// so that a source drawing straight from the generator's state inlines.

// Inversion for binomial means up to 30: successes of n trials of pp <= 0.5.
template <class Uniform>
int64_t binomialInversion(int64_t n, double pp, double q, Uniform &uniform)
{
    const double qn = std::pow(q, double(n));
    const double r = pp / q;
    const double g = r * double(n + 1);
    for (;;) {
        int64_t ix = 0;
        double f = qn;
        double u = uniform();
        bool restart = false;
        while (u >= f) {
            if (ix > 110) {
                restart = true;
                break;
            }
            u -= f;
            ++ix;
            f *= g / double(ix) - r;
        }
        if (!restart)
            return ix;
    }
}

// The BTPE method of Kachitvichyanukul and Schmeiser for means above 30.
template <class Uniform>
int64_t binomialBtpe(int64_t n, double pp, double q, Uniform &uniform)
{
    const double dn = double(n);
    const double np = dn * pp;
    const double ffm = np + pp;
    const int64_t m = int64_t(ffm);
    const double fm = double(m);
    const double npq = np * q;
    const double p1 = std::trunc(2.195 * std::sqrt(npq) - 4.6 * q) + 0.5;
    const double xm = fm + 0.5;
    const double xl = xm - p1;
    const double xr = xm + p1;
    const double c = 0.134 + 20.5 / (15.3 + fm);
    double a = (ffm - xl) / (ffm - xl * pp);
    const double lambdal = a * (1 + 0.5 * a);
    a = (xr - ffm) / (xr * q);
    const double lambdar = a * (1 + 0.5 * a);
    const double p2 = p1 * (1 + c + c);
    const double p3 = p2 + c / lambdal;
    const double p4 = p3 + c / lambdar;

    for (;;) {
        const double u = uniform() * p4;
        double v = uniform();
        int64_t ix;
        if (u <= p1)
            return int64_t(xm - p1 * v + u); // triangle
        if (u <= p2) {                       // parallelogram
            const double x = xl + (u - p1) / c;
            v = v * c + 1 - std::fabs(xm - x) / p1;
            if (v > 1 || v <= 0)
                continue;
            ix = int64_t(x);
        } else if (u <= p3) { // left exponential tail
            ix = int64_t(xl + std::log(v) / lambdal);
            if (ix < 0)
                continue;
            v = v * (u - p2) * lambdal;
        } else { // right exponential tail
            ix = int64_t(xr - std::log(v) / lambdar);
            if (ix > n)
                continue;
            v = v * (u - p3) * lambdar;
        }

        const int64_t k = ix > m ? ix - m : m - ix;
        if (k <= 20 || double(k) >= npq / 2 - 1) {
            // Explicit evaluation of f(ix) / f(m).
            double f = 1;
            const double r = pp / q;
            const double g = (dn + 1) * r;
            if (m < ix)
                for (int64_t i = m + 1; i <= ix; ++i)
                    f *= g / double(i) - r;
            else if (m > ix)
                for (int64_t i = ix + 1; i <= m; ++i)
                    f /= g / double(i) - r;
            if (v > f)
                continue;
            return ix;
        }

        // Squeeze with the normal bounds of ln(f(ix) / f(m)).
        const double dk = double(k);
        const double amaxp = (dk / npq) * ((dk * (dk / 3 + 0.625) + 0.1666666666666) / npq + 0.5);
        const double ynorm = -(dk * dk) / (2 * npq);
        const double alv = std::log(v);
        if (alv < ynorm - amaxp)
            return ix;
        if (alv > ynorm + amaxp)
            continue;

        // Final test with Stirling's series.
        const double x1 = double(ix) + 1;
        const double f1 = fm + 1;
        const double z = dn + 1 - fm;
        const double w = dn - double(ix) + 1;
        const auto stirling = [](double t) {
            const double t2 = t * t;
            return (13860 - (462 - (132 - (99 - 140 / t2) / t2) / t2) / t2) / t / 166320;
        };
        const double bound = xm * std::log(f1 / x1) + (dn - fm + 0.5) * std::log(z / w) +
                             double(ix - m) * std::log(w * pp / (x1 * q)) + stirling(f1) + stirling(z) +
                             stirling(x1) + stirling(w);
        if (alv > bound)
            continue;
        return ix;
    }
}

template <class Uniform>
int64_t drawBinomial(int64_t n, double p, Uniform &uniform)
{
    if (p >= Cap)
        return n;
    if (p <= 1e-7 || n == 0)
        return 0;
    const double pp = std::min(p, 1 - p);
    const double q = 1 - pp;
    const int64_t ix = double(n) * pp > 30 ? binomialBtpe(n, pp, q, uniform) : binomialInversion(n, pp, q, uniform);
    return p > 0.5 ? n - ix : ix;
}

} // namespace

int64_t randombinomial(int64_t n, double p, UniformSource uniform) { return drawBinomial(n, p, uniform); }

int64_t randombinomial(int64_t n, double p, RuntimeSequence &sequence)
{
    const auto uniform = [&sequence] { return (double(sequence.next()) + 0.5) / 4294967296.0; };
    return drawBinomial(n, p, uniform);
}

void lockedmultinomial(const TarrayD &q, int64_t n, int *k)
{
    // The draws work on a copy of the generator's state, which the compiler
    // keeps at hand, and store it back at the end.
    UniformState local = shared;
    const auto uniform = [&local] { return drawUniform(local); };
    int64_t drawn = 0;
    for (size_t i = 1; i < q.size(); ++i) {
        k[i - 1] = int(drawBinomial(n - drawn, q[i], uniform));
        drawn += k[i - 1];
    }
    shared = local;
}

// ---- The run-time generator ----

void RuntimeRandom::seedFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    seed(uint32_t(uint64_t(ticks)));
}

uint32_t RuntimeRandom::next()
{
    uint32_t current = state_.load(std::memory_order_relaxed);
    uint32_t advanced;
    do
        advanced = RuntimeSequence(current).next();
    while (!state_.compare_exchange_weak(current, advanced, std::memory_order_relaxed));
    return advanced;
}

int32_t RuntimeRandom::integer(int32_t range) { return range < 1 ? 0 : RuntimeSequence::inrange(next(), range); }

// A step is the affine map s -> a s + c modulo 2^32; the map of 2k steps is
// that of k steps applied twice, so steps are composed by their binary digits.
uint32_t RuntimeSequence::advanced(uint32_t state, uint64_t steps)
{
    uint32_t a = Multiplier, c = 1u; // the map of 2^bit steps
    for (; steps > 0; steps >>= 1) {
        if (steps & 1)
            state = a * state + c;
        c = a * c + c;
        a = a * a;
    }
    return state;
}

RuntimeRandom &runtimegenerator()
{
    static RuntimeRandom generator;
    return generator;
}

double runtimerandom() { return runtimegenerator().uniform(); }

// ---- Random contingency tables ----

namespace {

// The margins' checks and the log-factorial table of the first call of a run.
int prepareRcont2(int nrow, int ncol, const TarrayI &nrowt, const TarrayI &ncolt, int &ntotal, int &nrowm,
                  int &ncolm, TarrayD &fact)
{
    if (nrow <= 1)
        return 1;
    if (ncol <= 1)
        return 2;
    nrowm = nrow - 1;
    ncolm = ncol - 1;
    for (int i = 1; i <= nrow; ++i)
        if (nrowt[i] <= 0)
            return 3;
    int64_t total = 0;
    for (int j = 1; j <= ncol; ++j) {
        if (ncolt[j] <= 0)
            return 4;
        total += ncolt[j];
    }
    if (total > Rcont2MaxTotal)
        return 5;
    ntotal = int(total);
    // The table serves the usual totals; lgamma those of large counts.
    fact.assign(size_t(std::min(ntotal, 1000000)) + 2, 0.0);
    for (size_t i = 1; i + 1 < fact.size(); ++i)
        fact[i + 1] = fact[i] + std::log(double(i));
    return 0;
}

// One cell of the table: a draw from the hypergeometric distribution of the
// cell given what is left of its row (ia) and column (id) of the remaining
// total ie, searching outward from the mode; ib = ie - ia, ic = ie - id, ii
// = ib - id. ln k! from fact where it reaches, else lgamma.
template <class Uniform>
int64_t drawCell(int64_t ia, int64_t id, int64_t ie, int64_t ib, int64_t ic, int64_t ii, const TarrayD &fact,
                 Uniform uniform)
{
    const auto lf = [&fact](int64_t i) {
        return size_t(i + 1) < fact.size() ? fact[size_t(i + 1)] : std::lgamma(double(i) + 1);
    };
    double dum = uniform();
    for (;;) {
        int64_t nlm = int64_t(double(ia) * double(id) / double(ie) + 0.5);
        double x = std::exp(lf(ia) + lf(ib) + lf(ic) + lf(id) - lf(ie) - lf(nlm) - lf(id - nlm) - lf(ia - nlm) -
                            lf(ii + nlm));
        if (x >= dum)
            return nlm;
        double sumprb = x, y = x;
        int64_t nll = nlm;
        bool upOpen = true, downOpen = true;
        while (upOpen || downOpen) {
            if (upOpen) {
                const int64_t j = (id - nlm) * (ia - nlm);
                if (j == 0) {
                    upOpen = false;
                } else {
                    ++nlm;
                    x = x * double(j) / (double(nlm) * double(ii + nlm));
                    sumprb += x;
                    if (sumprb >= dum)
                        return nlm;
                }
            }
            // Downward steps: one after each upward step, or all the way
            // down once the upward direction has closed.
            while (downOpen) {
                const int64_t j = nll * (ii + nll);
                if (j == 0) {
                    downOpen = false;
                    break;
                }
                --nll;
                y = y * double(j) / (double(id - nll) * double(ia - nll));
                sumprb += y;
                if (sumprb >= dum)
                    return nll;
                if (upOpen)
                    break;
            }
        }
        dum = sumprb * uniform();
    }
}

} // namespace

int64_t randomhypergeometric(int64_t draws, int64_t successes, int64_t population, UniformSource uniform)
{
    if (draws <= 0 || successes <= 0)
        return 0;
    if (draws >= population)
        return successes;
    static const TarrayD lgammaonly;
    return drawCell(draws, successes, population, population - draws, population - successes,
                    population - draws - successes, lgammaonly, uniform);
}

void rcont2(int nrow, int ncol, const TarrayI &nrowt, const TarrayI &ncolt, TarrayI &jwork, TarrayII &matrix,
            bool &key, int &ifault, int &ntotal, int &nrowm, int &ncolm, TarrayD &fact)
{
    ifault = 0;
    if (!key) {
        key = true;
        ifault = prepareRcont2(nrow, ncol, nrowt, ncolt, ntotal, nrowm, ncolm, fact);
        if (ifault != 0)
            return;
    }

    for (int j = 1; j <= ncolm; ++j)
        jwork[j] = ncolt[j];
    int jc = ntotal;
    int ib = 0;
    for (int l = 1; l <= nrowm; ++l) {
        int ia = nrowt[l];
        int ic = jc;
        jc -= ia;
        bool rowFull = false;
        for (int m = 1; m <= ncolm; ++m) {
            const int id = jwork[m];
            const int ie = ic;
            ic -= id;
            ib = ie - ia;
            const int ii = ib - id;
            if (ie == 0) {
                for (int j = m; j <= ncol; ++j)
                    matrix[l][j] = 0;
                rowFull = true;
                break;
            }
            const int value = int(drawCell(ia, id, ie, ib, ic, ii, fact, runtimerandom));
            matrix[l][m] = value;
            ia -= value;
            jwork[m] -= value;
        }
        if (!rowFull)
            matrix[l][ncol] = ia;
    }
    for (int m = 1; m <= ncolm; ++m)
        matrix[nrow][m] = jwork[m];
    matrix[nrow][ncol] = ib - matrix[nrow][ncolm];
}
