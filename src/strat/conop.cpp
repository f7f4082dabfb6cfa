#include "strat/conop.h"

#include "platform/entries.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>

namespace conop {

namespace {

int conopinteger(const QString &text)
{
    int n = 0;
    return platform::toInteger(text, n) ? n : -1;
}

double conopdecimal(const QString &text)
{
    double v = 0;
    return numfmt::parse(text, v) ? v : -1;
}

} // namespace

Options readoptions(const QString &coolsteps, const QString &trials, const QString &temperature,
                    const QString &ratio, QStringList &messages)
{
    Options o;
    const Options fallback;
    o.NBIG = conopinteger(coolsteps);
    if (o.NBIG < 2) {
        messages << QStringLiteral("Invalid cooling steps, using 300");
        o.NBIG = fallback.NBIG;
    }
    o.NSMALL = conopinteger(trials);
    if (o.NSMALL < 1) {
        messages << QStringLiteral("Invalid trials per step, using 100");
        o.NSMALL = 100;
    }
    o.T = conopdecimal(temperature);
    if (!(o.T > 0)) {
        messages << QStringLiteral("Invalid initial temperature, using 400");
        o.T = fallback.T;
    }
    const double percent = conopdecimal(ratio);
    o.R = percent / 100;
    if (!(percent > 0 && o.R <= 1)) {
        messages << QStringLiteral("Invalid cooling ratio, using 95");
        o.R = fallback.R;
    }
    return o;
}

QString readtable(const Tmyarray &arr, Table &table)
{
    if (arr.numcolumns % 2 != 0)
        return QStringLiteral("The table needs an even number of columns: a FAD and a LAD column for each taxon");
    const int NSPC = arr.numcolumns / 2, NSCT = arr.numrows;
    if (NSPC < 2)
        return QStringLiteral("At least two taxa (four columns) are needed");
    table.NSCT = NSCT;
    table.NSPC = NSPC;
    table.A = TarrayDD(NSPC + 1, NSCT + 1, 0.0);
    table.B = TarrayDD(NSPC + 1, NSCT + 1, 0.0);
    table.sections = arr.rownames.mid(0, NSCT);
    table.taxa.clear();
    for (int t = 1; t <= NSPC; ++t)
        table.taxa << arr.colnames.value(2 * t - 2);
    for (int i = 1; i <= NSCT; ++i)
        for (int c = 1; c <= arr.numcolumns; ++c) {
            const double v = ismissing(arr.arr[i][c]) ? 0 : arr.arr[i][c];
            if (v < 0)
                return QStringLiteral("Negative level in section ") + arr.rownames.value(i - 1);
            const int t = (c - 1) / 2 + 1;
            (c % 2 == 1 ? table.A : table.B)[t][i] = v;
        }
    for (int t = 1; t <= NSPC; ++t)
        for (int kind = 1; kind <= 2; ++kind) {
            const TarrayDD &levels = kind == 1 ? table.A : table.B;
            bool seen = false;
            for (int j = 1; j <= NSCT; ++j)
                seen = seen || levels[t][j] != 0;
            if (!seen)
                return QStringLiteral("The %1 of taxon %2 is observed in no section")
                    .arg(kind == 1 ? QStringLiteral("FAD") : QStringLiteral("LAD"), table.taxa[t - 1]);
        }
    return {};
}

template <class Key> void ASORT(const std::vector<Key> &X, TarrayI &L, int N)
{
    for (int i = 1; i <= N; ++i)
        L[i] = i;
    if (N < 1)
        return;
    int m = (1 << int(std::floor(std::log(double(N)) / std::log(2.0) + 1e-12))) - 1;
    while (m > 0) {
        for (int j = 1; j <= N - m; ++j) {
            if (!(X[L[j]] > X[L[j + m]]))
                continue;
            const int t = L[j + m];
            L[j + m] = L[j];
            if (j <= m) {
                L[j] = t;
                continue;
            }
            int i = j - m;
            for (;;) {
                if (X[t] > X[L[i]]) {
                    L[i + m] = t;
                    break;
                }
                L[i + m] = L[i];
                i -= m;
                if (i < 1) {
                    L[i + m] = t;
                    break;
                }
            }
        }
        m /= 2;
    }
}

template void ASORT<double>(const std::vector<double> &, TarrayI &, int);
template void ASORT<int>(const std::vector<int> &, TarrayI &, int);

Run::Run(const Table &table, const Hooks &hooks)
    : NSCT(table.NSCT), NSPC(table.NSPC), TWOSPC(2 * table.NSPC), A(table.A), B(table.B), sections(table.sections),
      hooks_(hooks)
{
    EXIST = TarrayII(NSPC + 1, 3, 0);
    for (int t = 1; t <= NSPC; ++t)
        for (int j = 1; j <= NSCT; ++j) {
            EXIST[t][1] |= A[t][j] != 0;
            EXIST[t][2] |= B[t][j] != 0;
        }
    for (int kind = 1; kind <= 2; ++kind) {
        W[kind] = TarrayDD(NSPC + 1, NSCT + 1, 0.0);
        for (int t = 1; t <= NSPC; ++t)
            for (int j = 1; j <= NSCT; ++j)
                W[kind][t][j] = (kind == 1 ? A : B)[t][j] != 0 ? 1.0 : 0.0;
    }
    NOBS = 0;
    for (int t = 1; t <= NSPC; ++t)
        NOBS += EXIST[t][1] + EXIST[t][2];
    scratch_ = 3 * NSCT + 1;
    BLDSCT = TarrayDD(TWOSPC + 1, scratch_ + 1, 0.0);
    EVENTS = TarrayDD(TWOSPC + 1, 5 + NSCT + 1, 0.0);
    NSE = HOFROW = LOLROW = TarrayI(NSCT + 1, 0);
    HOF = LOL = TarrayD(NSCT + 1, 0.0);
    ROWREF = TarrayII(NSPC + 1, 2 * NSCT + 1, 0);
    COEXST = TarrayII(NSPC + 1, NSPC + 1, 0);
    order_ = NXTPRM_ = BSTPRM = TarrayI(TWOSPC + 1, 0);
    bucket_ = TarrayI(TWOSPC + 2, 0);
    link_ = blockstart_ = blockrow_ = targetrow_ = TarrayI(TWOSPC + 1, 0);
    blockslope_ = blockbase_ = weight_ = TarrayD(TWOSPC + 1, 0.0);
    BBSCT();
    FTGTS();
    BROREF();
    BCOXST();
    nexthigher_ = TarrayII(TWOSPC + 2, NSCT + 1, 0);
    for (int j = 1; j <= NSCT; ++j) {
        nexthigher_[NSE[j]][j] = NSE[j] + 1;
        for (int r = NSE[j] - 1; r >= 1; --r)
            nexthigher_[r][j] = level(r + 1, j) > level(r, j) ? r + 1 : nexthigher_[r + 1][j];
    }
}

// A section without an observed event is left out: it keeps no rows and
// adds nothing to the penalty.
void Run::BBSCT()
{
    TarrayD levels(TWOSPC + 1, 0.0);
    TarrayI L(TWOSPC + 1, 0);
    for (int j = 1; j <= NSCT; ++j) {
        for (int t = 1; t <= NSPC; ++t) {
            levels[t] = A[t][j];
            levels[NSPC + t] = B[t][j];
        }
        ASORT(levels, L, TWOSPC);
        int first = 1;
        while (first <= TWOSPC && levels[L[first]] == 0)
            ++first;
        if (first > TWOSPC) {
            if (hooks_.message)
                hooks_.message(QStringLiteral("No event observed in section ") + sections.value(j - 1));
            continue;
        }
        NSE[j] = TWOSPC - first + 1;
        for (int k = first, row = 1; k <= TWOSPC; ++k, ++row) {
            const int e = L[k];
            const bool fad = e <= NSPC;
            BLDSCT[row][3 * j - 2] = fad ? e : e - NSPC;
            BLDSCT[row][3 * j - 1] = fad ? 1 : 2;
            BLDSCT[row][3 * j] = levels[e];
        }
    }
}

void Run::FTGTS()
{
    for (int j = 1; j <= NSCT; ++j) {
        if (NSE[j] == 0)
            continue;
        LOLROW[j] = 1;
        for (int r = 1; r <= NSE[j]; ++r)
            if (BLDSCT[r][3 * j - 1] == 2) {
                LOLROW[j] = r;
                break;
            }
        LOL[j] = level(LOLROW[j], j);
        HOFROW[j] = NSE[j];
        for (int r = NSE[j]; r >= 1; --r)
            if (BLDSCT[r][3 * j - 1] == 1) {
                HOFROW[j] = r;
                break;
            }
        HOF[j] = level(HOFROW[j], j);
    }
}

void Run::BROREF()
{
    ROWREF.fill(0);
    for (int t = 1; t <= NSPC; ++t)
        for (int j = 1; j <= NSCT; ++j) {
            if (EXIST[t][1] == 1)
                ROWREF[t][2 * j - 1] = HOFROW[j];
            if (EXIST[t][2] == 1)
                ROWREF[t][2 * j] = LOLROW[j];
        }
    for (int j = 1; j <= NSCT; ++j)
        for (int r = 1; r <= NSE[j]; ++r) {
            const int t = int(BLDSCT[r][3 * j - 2]), kind = int(BLDSCT[r][3 * j - 1]);
            ROWREF[t][kind == 1 ? 2 * j - 1 : 2 * j] = r;
        }
}

void Run::BCOXST()
{
    COEXST.fill(0);
    for (int k = 1; k <= NSCT; ++k)
        for (int l = 1; l <= NSPC; ++l) {
            const double al = A[l][k], bl = B[l][k];
            for (int j = 1; j <= NSPC; ++j) {
                const double aj = A[j][k], bj = B[j][k];
                const bool mark = (al > 0 && (al == aj || al == bj || (al < aj && aj <= bl) || (al < bj && bj <= bl) ||
                                              (bl == 0 && (aj > al || bj > al)))) ||
                                  (bl > 0 && bl == bj) ||
                                  (bl > 0 && al == 0 && ((bj > 0 && bj < bl) || (aj > 0 && aj < bl)));
                if (mark)
                    COEXST[l][j] = COEXST[j][l] = 1;
            }
        }
    // Two taxa whose order is reversed between two sections coexisted.
    const auto above = [this](int upper, int lower) {
        for (int k = 1; k <= NSCT; ++k)
            if (B[lower][k] > 0 && A[upper][k] > B[lower][k])
                return true;
        return false;
    };
    for (int l = 1; l <= NSPC; ++l)
        for (int j = l + 1; j <= NSPC; ++j)
            if (COEXST[l][j] == 0 && above(j, l) && above(l, j))
                COEXST[l][j] = COEXST[j][l] = 1;
}

// Positions are distinct, so the events' order is the inverse of the
// sequence: the order the shell sort would give, without a sort.
void Run::BVENT(const TarrayI &PERM)
{
    for (int k = 1; k <= TWOSPC; ++k)
        std::fill_n(&EVENTS[k][1], 5 + NSCT, 0.0);
    for (int e = 1; e <= TWOSPC; ++e)
        order_[PERM[e]] = e;
    for (int k = 1; k <= NOBS; ++k) {
        const int e = order_[TWOSPC - k + 1];
        EVENTS[k][1] = e <= NSPC ? e : e - NSPC;
        EVENTS[k][2] = e <= NSPC ? 1 : 2;
    }
}

double Run::FNABR(const TarrayI &PERM)
{
    BVENT(PERM);
    double PRMPEN = 0;
    for (int j = 1; j <= NSCT; ++j)
        PRMPEN += SCTPEN(j);
    return PRMPEN;
}

double Run::SCTPEN(int JOPT)
{
    if (NSE[JOPT] == 0)
        return 0;
    BTGT(JOPT);
    return PLACES(JOPT);
}

void Run::BTGT(int JOPT)
{
    for (int k = 1; k <= NOBS; ++k) {
        const int t = int(EVENTS[k][1]), kind = int(EVENTS[k][2]);
        const int r = ROWREF[t][kind == 1 ? 2 * JOPT - 1 : 2 * JOPT];
        EVENTS[k][3] = level(r, JOPT);
        EVENTS[k][4] = r;
        EVENTS[k][5] = 0;
        targetrow_[k] = r;
        weight_[k] = W[kind][t][JOPT];
    }
}

double Run::EPEN(int INOW, double ZPOS, int JOPT) const
{
    const int t = int(EVENTS[INOW][1]), kind = int(EVENTS[INOW][2]);
    const double target = EVENTS[INOW][3];
    double f;
    if (kind == 1)
        f = target >= ZPOS ? -1.0 : double(LARGE);
    else
        f = target < ZPOS ? 1.0 : -double(LARGE);
    return W[kind][t][JOPT] * f * (ZPOS - target);
}

// A member's cost at a level Z below or at its target is (target - Z) w for
// a FAD and LARGE (target - Z) w for a LAD; above it, LARGE (Z - target) w
// and (Z - target) w. It changes side at the first row of a higher level.
void Run::joinblock(int k, int JOPT)
{
    if (weight_[k] == 0)
        return;
    const double factor = EVENTS[k][2] == 1 ? weight_[k] : LARGE * weight_[k];
    blockslope_[blocks_] -= factor;
    blockbase_[blocks_] += factor * EVENTS[k][3];
    const int side = nexthigher_[targetrow_[k]][JOPT];
    link_[k] = bucket_[side];
    bucket_[side] = k;
}

void Run::pushblock(int k, int row)
{
    ++blocks_;
    blockstart_[blocks_] = k;
    blockrow_[blocks_] = row;
    blockslope_[blocks_] = blockbase_[blocks_] = 0;
}

// The top block's cost at the level of row ITRIAL, its members that lie
// below that level moved to the other side first.
double Run::DPPEN(int ITRIAL, int JOPT)
{
    for (int k = bucket_[ITRIAL]; k != 0; k = link_[k]) {
        const double w = weight_[k];
        blockslope_[blocks_] += (LARGE + 1) * w;
        blockbase_[blocks_] -= (LARGE + 1) * w * EVENTS[k][3];
    }
    bucket_[ITRIAL] = 0;
    return blockslope_[blocks_] * level(ITRIAL, JOPT) + blockbase_[blocks_];
}

// Once lifted, a block whose cost does not rise with the level goes on up
// to the row before the next one where a member changes side, or to the
// next block or the top: the row a lift at a time would reach.
int Run::lastfalling(int c, int top) const
{
    const int limit = blocks_ > 1 ? std::min(top, blockrow_[blocks_ - 1]) : top;
    int t = c + 1;
    while (t < limit && bucket_[t] == 0)
        ++t;
    return bucket_[t] != 0 && t > c + 1 ? t - 1 : t;
}

// The top block moves up to row t, joining the block already there.
void Run::liftblock(int t)
{
    if (blocks_ > 1 && blockrow_[blocks_ - 1] == t) {
        blockslope_[blocks_ - 1] += blockslope_[blocks_];
        blockbase_[blocks_ - 1] += blockbase_[blocks_];
        --blocks_;
    } else {
        blockrow_[blocks_] = t;
    }
}

// The sequence's events from the top down on the section's rows: an event
// whose row lies above the rows passed stays at the current row, and its
// block is lifted a row at a time while that costs no more. The events
// placed at one row form one block (placed rows only fall down the
// sequence), whose cost is kept as a line in the level, so a lift costs
// the members that change side instead of a sum over the block.
double Run::PLACES(int JOPT)
{
    for (int r = 1; r <= TWOSPC; ++r)
        BLDSCT[r][scratch_] = 0;
    const int top = NSE[JOPT];
    std::fill_n(bucket_.begin(), top + 2, 0);
    blocks_ = 0;
    int c = top;
    for (int k = 1; k <= NOBS; ++k) {
        const int r = targetrow_[k];
        const bool passed = r > c;
        if (passed)
            BLDSCT[c][scratch_] += EPEN(k, level(c, JOPT), JOPT);
        else
            c = r;
        if (blocks_ == 0 || blockrow_[blocks_] != c)
            pushblock(k, c);
        joinblock(k, JOPT);
        for (int t = c + 1, from = c; passed && t <= top; t = c + 1) {
            if (c != from && blockslope_[blocks_] <= 0)
                t = lastfalling(c, top);
            const double D = DPPEN(t, JOPT);
            if (BLDSCT[c][scratch_] < D)
                break;
            liftblock(t);
            BLDSCT[t][scratch_] += D;
            BLDSCT[c][scratch_] = 0;
            c = t;
        }
    }
    for (int b = 1; b <= blocks_; ++b) {
        const int end = b < blocks_ ? blockstart_[b + 1] - 1 : NOBS;
        for (int k = blockstart_[b]; k <= end; ++k) {
            EVENTS[k][5] = blockrow_[b];
            EVENTS[k][5 + JOPT] = level(blockrow_[b], JOPT);
        }
    }
    double PENJ = 0;
    for (int r = 1; r <= top; ++r)
        PENJ += BLDSCT[r][scratch_];
    return PENJ;
}

void Run::START(int JSTART, TarrayI &INIPRM, RuntimeRandom &random) const
{
    std::fill(INIPRM.begin(), INIPRM.end(), 0);
    TarrayD levels(TWOSPC + 1, 0.0);
    int nF = 0, nL = 0;
    for (int t = 1; t <= NSPC; ++t) {
        levels[t] = A[t][JSTART];
        levels[NSPC + t] = B[t][JSTART];
        nF += levels[t] == 0 && EXIST[t][1] == 1;
        nL += levels[NSPC + t] == 0 && EXIST[t][2] == 1;
    }
    TarrayI L(TWOSPC + 1, 0);
    ASORT(levels, L, TWOSPC);
    for (int k = nF + nL + 1; k <= TWOSPC; ++k)
        INIPRM[L[k]] = k - nL;
    // The absent FADs at random at the bottom, the absent LADs at the top.
    const auto scatter = [&](int n, int first, int offset) {
        if (n == 0)
            return;
        TarrayD u(n + 1, 0.0);
        for (int i = 1; i <= n; ++i)
            u[i] = random.uniform();
        TarrayI arrangement(n + 1, 0);
        ASORT(u, arrangement, n);
        int next = 1;
        for (int e = first; e < first + NSPC; ++e)
            if (INIPRM[e] == 0)
                INIPRM[e] = arrangement[next++] + offset;
    };
    scatter(nF, 1, 0);
    scatter(nL, NSPC + 1, TWOSPC - nL);
    for (int i = 1; i <= NSPC; ++i) {
        if (INIPRM[NSPC + i] <= 0)
            continue;
        for (int j = 1; j <= NSPC; ++j)
            if (j != i && COEXST[i][j] == 1 && INIPRM[NSPC + i] < INIPRM[j])
                std::swap(INIPRM[NSPC + i], INIPRM[j]);
    }
}

bool Run::breakscoexistence(const TarrayI &PERM, int taxon) const
{
    for (int j = 1; j <= NSPC; ++j) {
        if (j == taxon || COEXST[taxon][j] != 1)
            continue;
        if ((PERM[NSPC + taxon] > 0 && PERM[NSPC + taxon] < PERM[j]) || (PERM[NSPC + j] > 0 && PERM[NSPC + j] < PERM[taxon]))
            return true;
    }
    return false;
}

bool Run::breakscoexistence(const TarrayI &PERM) const
{
    for (int i = 1; i <= NSPC; ++i)
        if (breakscoexistence(PERM, i))
            return true;
    return false;
}

// Only the moved event changes its order against the others, so only its
// taxon's pairs can break a constraint; the current sequence keeps them all.
bool Run::NABR(const TarrayI &HPERM, TarrayI &NXTPRM, RuntimeRandom &random)
{
    for (int e = 1; e <= TWOSPC; ++e)
        order_[HPERM[e]] = e;
    for (int draws = 0; draws < movecap; ++draws) {
        const int p = IRAND(random, NOBS);
        const int e = order_[p + TWOSPC - NOBS];
        const bool fad = e <= NSPC;
        const int q0 = HPERM[fad ? e + NSPC : e - NSPC];
        int q;
        if (q0 == 0)
            q = IRAND(random, NOBS);
        else if (fad)
            q = IRAND(random, q0 - 1);
        else
            q = IRAND(random, NOBS - q0) + q0;
        if (q == p)
            continue;
        for (int x = 1; x <= TWOSPC; ++x) {
            const int pos = HPERM[x];
            int moved = pos;
            if (pos == p)
                moved = q;
            else if (p < q && pos > p && pos <= q)
                moved = pos - 1;
            else if (q < p && pos >= q && pos < p)
                moved = pos + 1;
            NXTPRM[x] = moved;
        }
        if (!breakscoexistence(NXTPRM, fad ? e : e - NSPC))
            return true;
    }
    return false;
}

bool Run::ANNEAL(TarrayI &HPERM, int NBIG, int NSMALL, double R, double &T, RuntimeRandom &random)
{
    double current = FNABR(HPERM);
    BSTPEN = current;
    std::copy(HPERM.begin(), HPERM.end(), BSTPRM.begin());
    Thistory = Phistory = TarrayD(NBIG + 1, 0.0);
    stepsdone = 0;
    trials = 0;
    for (int s = 1; s <= NBIG; ++s) {
        if (hooks_.cancelled && hooks_.cancelled())
            return false;
        const double stepT = T;
        for (int n = 1; n <= NSMALL; ++n) {
            if (!NABR(HPERM, NXTPRM_, random)) {
                stopped = true;
                if (hooks_.message)
                    hooks_.message(QStringLiteral("No admissible move - the coexistence constraints fix the sequence"));
                return false;
            }
            const double trial = FNABR(NXTPRM_);
            ++trials;
            const double d = trial - current;
            bool accept = d <= 0;
            if (!accept)
                accept = std::exp(-d / T) > random.uniform();
            if (!accept)
                continue;
            current = trial;
            std::swap(HPERM, NXTPRM_);
            if (trial < BSTPEN) {
                BSTPEN = trial;
                std::copy(HPERM.begin(), HPERM.end(), BSTPRM.begin());
            }
        }
        T *= R;
        Thistory[s] = T;
        Phistory[s] = BSTPEN;
        stepsdone = s;
        if (s % ProgressEvery == 0 && hooks_.progress)
            hooks_.progress({int(int64_t(s) * 100 / NBIG), stepT, BSTPEN});
    }
    return true;
}

void Run::simana(const Options &options, RuntimeRandom &random)
{
    TarrayI INIPRM(TWOSPC + 1, 0);
    START(1, INIPRM, random);
    double T = options.T;
    ANNEAL(INIPRM, options.NBIG, options.NSMALL, options.R, T, random);
    FNABR(BSTPRM);
}

} // namespace conop
