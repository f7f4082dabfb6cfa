#include "strat/conop.h"

#include "platform/entries.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <bit>
#include <cstdint>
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
    // A FAD above its LAD is most likely a pair of columns swapped.
    for (int i = 1; i <= NSCT; ++i)
        for (int t = 1; t <= NSPC; ++t)
            if (table.B[t][i] != 0 && table.A[t][i] > table.B[t][i])
                return QStringLiteral("The FAD of taxon %1 lies above its LAD in section %2")
                    .arg(table.taxa[t - 1], arr.rownames.value(i - 1));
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
    BLDSCT = TarrayDD(TWOSPC + 1, 3 * NSCT + 1, 0.0);
    EVENTS = TarrayDD(TWOSPC + 1, 5 + NSCT + 1, 0.0);
    NSE = HOFROW = LOLROW = TarrayI(NSCT + 1, 0);
    HOF = LOL = TarrayD(NSCT + 1, 0.0);
    ROWREF = TarrayII(NSPC + 1, 2 * NSCT + 1, 0);
    COEXST = TarrayII(NSPC + 1, NSPC + 1, 0);
    order_ = movedorder_ = NXTPRM_ = BSTPRM = TarrayI(TWOSPC + 1, 0);
    bucket_ = waitingdiff_ = rowchange_ = TarrayI(TWOSPC + 2, 0);
    link_ = blockstart_ = blockrow_ = blocknode_ = renumber_ = TarrayI(TWOSPC + 1, 0);
    unequalrow_ = unequalat_ = TarrayI(TWOSPC + 2, 0);
    blockslope_ = blockbase_ = blockpen_ = weight_ = target_ = TarrayD(TWOSPC + 1, 0.0);
    const std::size_t sectionsteps = std::size_t(NSCT + 1) * (NOBS + 1);
    checkpoints_ = movedcheckpoints_ = std::vector<Checkpoint>(sectionsteps);
    members_.assign(sectionsteps, Slot());
    changedat_ = changeside_ = frozen_ = TarrayI(sectionsteps, 0);
    joinpairs_ = TarrayI(2 * sectionsteps, 0);
    joinpairsize_ = joinshift_ = TarrayI(NSCT + 1, 0);
    fold_ = TarrayD(std::size_t(NSCT + 1) * (NOBS + 2), 0.0);
    changestart_ = TarrayI(std::size_t(NSCT + 1) * (NOBS + 2), 0);
    changelog_ = TarrayI(2 * sectionsteps, 0);
    changelogsize_ = movedto_ = TarrayI(NSCT + 1, 0);
    sectionpen_ = movedpen_ = TarrayD(NSCT + 1, 0.0);
    BBSCT();
    FTGTS();
    BROREF();
    BCOXST();
    buildslots();
}

// Each event's row, level, weight and kind in each section, as BTGT finds
// them, and the first row of a higher level above its row.
void Run::buildslots()
{
    slots_.assign(std::size_t(NSCT + 1) * (TWOSPC + 1), Slot());
    levels_.assign(std::size_t(NSCT + 1) * (TWOSPC + 2), 0.0);
    TarrayI nexthigher(TWOSPC + 2, 0);
    for (int j = 1; j <= NSCT; ++j) {
        if (NSE[j] == 0)
            continue;
        nexthigher[NSE[j]] = NSE[j] + 1;
        for (int r = NSE[j] - 1; r >= 1; --r)
            nexthigher[r] = level(r + 1, j) > level(r, j) ? r + 1 : nexthigher[r + 1];
        for (int r = 1; r <= NSE[j]; ++r)
            levels_[std::size_t(j) * (TWOSPC + 2) + r] = level(r, j);
        for (int e = 1; e <= TWOSPC; ++e) {
            const bool fad = e <= NSPC;
            const int t = fad ? e : e - NSPC, kind = fad ? 1 : 2;
            Slot &slot = slots_[std::size_t(j) * (TWOSPC + 1) + e];
            slot.row = ROWREF[t][fad ? 2 * j - 1 : 2 * j];
            slot.kind = kind;
            slot.weight = W[kind][t][j];
            slot.target = level(slot.row, j);
            slot.side = slot.row > 0 ? nexthigher[slot.row] : 0;
        }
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
    }
}

namespace {

double conopeventcost(int kind, double weight, double target, double ZPOS)
{
    double f;
    if (kind == 1)
        f = target >= ZPOS ? -1.0 : double(LARGE);
    else
        f = target < ZPOS ? 1.0 : -double(LARGE);
    return weight * f * (ZPOS - target);
}

} // namespace

double Run::EPEN(int INOW, double ZPOS, int JOPT) const
{
    const int t = int(EVENTS[INOW][1]), kind = int(EVENTS[INOW][2]);
    return conopeventcost(kind, W[kind][t][JOPT], EVENTS[INOW][3], ZPOS);
}

// A member's cost at a level Z below or at its target is (target - Z) w for
// a FAD and LARGE (target - Z) w for a LAD; above it, LARGE (Z - target) w
// and (Z - target) w. It changes side at the first row of a higher level.
// The members waiting in one bucket are alike (one level, unit weight), so
// only their number matters, not which they are.
void Run::joinblock(int k, const Slot &slot)
{
    weight_[k] = slot.weight;
    target_[k] = slot.target;
    if (slot.weight == 0) {
        changeside(k);
        return;
    }
    const double factor = slot.kind == 1 ? slot.weight : LARGE * slot.weight;
    blockslope_[blocks_] -= factor;
    blockbase_[blocks_] += factor * slot.target;
    link_[k] = bucket_[slot.side];
    bucket_[slot.side] = k;
}

void Run::pushblock(int k, int row)
{
    ++blocks_;
    blockstart_[blocks_] = k;
    blockrow_[blocks_] = row;
    blockslope_[blocks_] = blockbase_[blocks_] = blockpen_[blocks_] = 0;
}

// The current sequence keeps the step of each change of side; a trial logs
// its own, to be taken if it is accepted.
void Run::changeside(int member)
{
    if (!trial_) {
        changedat_[steps(section_) + member] = step_;
        return;
    }
    int *log = &changelog_[2 * steps(section_) + 2 * changelogsize_[section_]++];
    log[0] = member;
    log[1] = step_;
}

// The trial's count of members waiting at a row against the current
// sequence's, and the list of the rows where the two differ.
void Run::countwaiting(int row, int change)
{
    const int before = waitingdiff_[row];
    waitingdiff_[row] += change;
    if (before == 0) {
        unequalat_[row] = unequalrows_;
        unequalrow_[unequalrows_++] = row;
    } else if (waitingdiff_[row] == 0) {
        const int last = unequalrow_[--unequalrows_];
        unequalrow_[unequalat_[row]] = last;
        unequalat_[last] = unequalat_[row];
    }
}

// The top block's cost at the level of row ITRIAL, its members that lie
// below that level moved to the other side first.
double Run::DPPEN(int ITRIAL)
{
    int moved = 0;
    for (int k = bucket_[ITRIAL]; k != 0; k = link_[k], ++moved) {
        const double w = weight_[k];
        blockslope_[blocks_] += (LARGE + 1) * w;
        blockbase_[blocks_] -= (LARGE + 1) * w * target_[k];
        changeside(k);
    }
    bucket_[ITRIAL] = 0;
    if (trial_ && moved > 0)
        countwaiting(ITRIAL, -moved);
    return blockslope_[blocks_] * rowlevels_[ITRIAL] + blockbase_[blocks_];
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

// The top block moves up to row t, costing D there, and joins the block
// already there.
void Run::liftblock(int t, double D)
{
    if (blocks_ > 1 && blockrow_[blocks_ - 1] == t) {
        blockslope_[blocks_ - 1] += blockslope_[blocks_];
        blockbase_[blocks_ - 1] += blockbase_[blocks_];
        --blocks_;
        blockpen_[blocks_] += D;
    } else {
        blockrow_[blocks_] = t;
        blockpen_[blocks_] = 0.0 + D; // the sum of an empty row, as the row's cost always was
    }
}

// The state after step last: its blocks from the checkpoints, and the
// members that had not changed side by then back in their buckets.
void Run::restore(int JOPT, int last)
{
    const int top = NSE[JOPT];
    std::fill_n(bucket_.begin(), top + 2, 0);
    std::fill_n(waitingdiff_.begin(), top + 2, 0);
    unequalrows_ = 0;
    blocks_ = last < 1 ? 0 : checkpoints_[steps(JOPT) + last].depth;
    for (int b = blocks_, k = last; b >= 1; --b) {
        const Checkpoint &node = checkpoints_[steps(JOPT) + k];
        blockrow_[b] = node.row;
        blockslope_[b] = node.slope;
        blockbase_[b] = node.base;
        blockpen_[b] = node.pen;
        blocknode_[b] = k;
        k = node.below;
    }
    const int *changed = &changedat_[steps(JOPT)];
    const Slot *member = &members_[steps(JOPT)];
    for (int k = 1; k <= last; ++k) {
        if (changed[k] <= last)
            continue;
        const Slot &s = member[k];
        weight_[k] = s.weight;
        target_[k] = s.target;
        link_[k] = bucket_[s.side];
        bucket_[s.side] = k;
    }
}

// Whether a trial's state after step k leads on as the current sequence's:
// the blocks the current sequence still changes after step k alike, on
// the same row below them, with as many members waiting at each row up to
// that one. The blocks below stay as they are, so the section's penalty
// is the current sequence's final sum down to them, then the trial's own.
bool Run::rejoins(int JOPT, int k, double &PENJ)
{
    const int frozen = frozen_[steps(JOPT) + k];
    const Checkpoint *current = &checkpoints_[steps(JOPT)], *moved = &movedcheckpoints_[steps(JOPT)];
    const int part = current[k].depth - frozen;
    if (blocks_ < part || (frozen == 0 && unequalrows_ > 0))
        return false;
    const auto node = [&](int i) -> const Checkpoint & { return i >= movedfrom_ ? moved[i] : current[i]; };
    const auto same = [](double x, double y) { return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y); };
    int *pairs = &joinpairs_[2 * steps(JOPT)];
    int a = k, b = k;
    for (int i = 0; i < part; ++i) {
        const Checkpoint &x = current[a], &y = node(b);
        if (x.row != y.row || !same(x.slope, y.slope) || !same(x.base, y.base) || !same(x.pen, y.pen))
            return false;
        pairs[2 * i] = a;
        pairs[2 * i + 1] = b;
        a = x.below;
        b = y.below;
    }
    if ((a == 0) != (b == 0) || (a != 0 && current[a].row != node(b).row))
        return false;
    for (int i = 0; i < unequalrows_; ++i)
        if (unequalrow_[i] <= current[a].row)
            return false;
    pairs[2 * part] = a;
    pairs[2 * part + 1] = b;
    joinpairsize_[JOPT] = part + 1;
    joinshift_[JOPT] = blocks_ - current[k].depth;
    if (a == b && a < movedfrom_)
        PENJ = sectionpen_[JOPT];
    else {
        PENJ = fold_[std::size_t(JOPT) * (NOBS + 2) + frozen + 1];
        for (int i = b; i != 0; i = node(i).below)
            PENJ += node(i).pen;
    }
    return true;
}

// The current sequence's step k in the trial's count: the members it moved
// to the other side leave. The members joining are left out on both sides:
// once past the moved events, both sequences have placed the same ones.
void Run::countcurrentstep(int JOPT, int k)
{
    const int *start = &changestart_[std::size_t(JOPT) * (NOBS + 2)];
    const int *side = &changeside_[steps(JOPT)];
    for (int i = start[k]; i < start[k + 1]; ++i)
        countwaiting(side[i], 1);
}

// The sequence's events from the top down on the section's rows: an event
// whose row lies above the rows passed stays at the current row, and its
// block is lifted a row at a time while that costs no more. The events
// placed at one row form one block (placed rows only fall down the
// sequence), whose cost is kept as a line in the level, so a lift costs
// the members that change side instead of a sum over the block.
double Run::placefrom(int JOPT, const TarrayI &order, int from, bool trial)
{
    section_ = JOPT;
    trial_ = trial;
    rowlevels_ = &levels_[std::size_t(JOPT) * (TWOSPC + 2)];
    if (!trial && from == 1)
        std::fill_n(&changedat_[steps(JOPT)], NOBS + 1, NOBS + 1);
    restore(JOPT, from - 1);
    Checkpoint *nodes = &(trial ? movedcheckpoints_ : checkpoints_)[steps(JOPT)];
    const Slot *slot = eventslots(JOPT);
    const int top = NSE[JOPT];
    int c = blocks_ > 0 ? blockrow_[blocks_] : top;
    for (int k = from; k <= NOBS; ++k) {
        step_ = k;
        const Slot &s = slot[order[TWOSPC - k + 1]];
        const bool passed = s.row > c;
        if (!passed)
            c = s.row;
        if (blocks_ == 0 || blockrow_[blocks_] != c)
            pushblock(k, c);
        if (passed)
            blockpen_[blocks_] += conopeventcost(s.kind, s.weight, s.target, rowlevels_[c]);
        joinblock(k, s);
        for (int t = c + 1, first = c; passed && t <= top; t = c + 1) {
            if (c != first && blockslope_[blocks_] <= 0)
                t = lastfalling(c, top);
            const double D = DPPEN(t);
            if (blockpen_[blocks_] < D)
                break;
            liftblock(t, D);
            c = t;
        }
        nodes[k] = {blockrow_[blocks_], blocks_ > 1 ? blocknode_[blocks_ - 1] : 0, blocks_, blockslope_[blocks_],
                    blockbase_[blocks_], blockpen_[blocks_]};
        blocknode_[blocks_] = k;
        if (!trial)
            continue;
        countcurrentstep(JOPT, k);
        double PENJ = 0;
        if (k >= movedlast_ && k < NOBS && rejoins(JOPT, k, PENJ)) {
            placed_ = k;
            return PENJ;
        }
    }
    placed_ = NOBS;
    double PENJ = 0;
    for (int b = blocks_; b >= 1; --b)
        PENJ += blockpen_[b];
    return PENJ;
}

// Each step's members that change side there, by their rows.
void Run::indexchanges(int JOPT)
{
    int *start = &changestart_[std::size_t(JOPT) * (NOBS + 2)];
    int *side = &changeside_[steps(JOPT)];
    const int *changed = &changedat_[steps(JOPT)];
    const Slot *member = &members_[steps(JOPT)];
    std::fill_n(start, NOBS + 2, 0);
    for (int k = 1; k <= NOBS; ++k)
        if (changed[k] <= NOBS && member[k].weight != 0)
            ++start[changed[k] + 1];
    for (int k = 1; k <= NOBS + 1; ++k)
        start[k] += start[k - 1];
    for (int k = 1; k <= NOBS; ++k)
        if (changed[k] <= NOBS && member[k].weight != 0)
            side[start[changed[k]]++] = member[k].side;
    for (int k = NOBS + 1; k >= 1; --k)
        start[k] = start[k - 1];
    start[0] = 0;
}

double Run::PLACES(int JOPT)
{
    const double PENJ = placefrom(JOPT, order_, 1, false);
    sectionpen_[JOPT] = PENJ;
    for (int k = 1; k <= NOBS; ++k)
        members_[steps(JOPT) + k] = eventslots(JOPT)[order_[TWOSPC - k + 1]];
    summarize(JOPT);
    for (int b = 1; b <= blocks_; ++b) {
        const int end = b < blocks_ ? blockstart_[b + 1] - 1 : NOBS;
        for (int k = blockstart_[b]; k <= end; ++k) {
            EVENTS[k][5] = blockrow_[b];
            EVENTS[k][5 + JOPT] = level(blockrow_[b], JOPT);
        }
    }
    return PENJ;
}

// A section's placement of the move evaluated last, from the first step
// whose event it changed up to where it rejoins the current sequence's
// placement after the moved events.
double Run::movedsection(int JOPT)
{
    changelogsize_[JOPT] = 0;
    movedto_[JOPT] = movedfrom_ - 1;
    if (NSE[JOPT] == 0)
        return movedpen_[JOPT] = 0;
    if (movedfrom_ > NOBS)
        return movedpen_[JOPT] = sectionpen_[JOPT];
    movedpen_[JOPT] = placefrom(JOPT, movedorder_, movedfrom_, true);
    movedto_[JOPT] = placed_;
    return movedpen_[JOPT];
}

double Run::movedpenalty(const TarrayI &NXTPRM)
{
    for (int e = 1; e <= TWOSPC; ++e)
        movedorder_[NXTPRM[e]] = e;
    movedfrom_ = TWOSPC + 1 - movedhigh_;
    movedlast_ = std::min(TWOSPC + 1 - movedlow_, NOBS);
    double PRMPEN = 0;
    for (int j = 1; j <= NSCT; ++j)
        PRMPEN += movedsection(j);
    return PRMPEN;
}

// The current sequence's section after its checkpoints change: each
// step's changes of side by row, how many blocks no later step changes,
// and the sum of the final blocks' costs from the top down to each depth.
void Run::summarize(int JOPT)
{
    indexchanges(JOPT);
    const Checkpoint *nodes = &checkpoints_[steps(JOPT)];
    int *frozen = &frozen_[steps(JOPT)];
    int least = nodes[NOBS].depth + 1;
    for (int k = NOBS; k >= 1; --k) {
        frozen[k] = least - 1;
        least = std::min(least, nodes[k].depth);
    }
    double *fold = &fold_[std::size_t(JOPT) * (NOBS + 2)];
    double sum = 0;
    fold[nodes[NOBS].depth + 1] = 0;
    for (int i = NOBS; i != 0; i = nodes[i].below) {
        sum += nodes[i].pen;
        fold[nodes[i].depth] = sum;
    }
}

// The move's checkpoints and changes of side replace the current ones up to
// the step where it rejoined the current sequence. The later checkpoints
// then stand on the move's blocks, and a member still waiting there
// changes side when the current sequence's members of its row do.
void Run::acceptmove()
{
    for (int j = 1; j <= NSCT; ++j) {
        if (NSE[j] == 0)
            continue;
        const int to = movedto_[j];
        Checkpoint *nodes = &checkpoints_[steps(j)];
        for (int k = movedfrom_; k <= to; ++k)
            nodes[k] = movedcheckpoints_[steps(j) + k];
        int *changed = &changedat_[steps(j)];
        Slot *member = &members_[steps(j)];
        std::fill_n(rowchange_.begin(), NSE[j] + 2, NOBS + 1);
        for (int k = 1; k <= to; ++k)
            if (changed[k] > to)
                rowchange_[member[k].side] = changed[k];
        for (int k = movedfrom_; k <= movedlast_; ++k)
            member[k] = eventslots(j)[movedorder_[TWOSPC - k + 1]];
        for (int k = 1; k <= to; ++k)
            if (changed[k] >= movedfrom_)
                changed[k] = rowchange_[member[k].side];
        const int *log = &changelog_[2 * steps(j)];
        for (int i = 0; i < changelogsize_[j]; ++i)
            changed[log[2 * i]] = log[2 * i + 1];
        if (to < NOBS) {
            const int *pairs = &joinpairs_[2 * steps(j)];
            for (int i = 0; i < joinpairsize_[j]; ++i)
                if (pairs[2 * i] != 0)
                    renumber_[pairs[2 * i]] = pairs[2 * i + 1];
            for (int k = to + 1; k <= NOBS; ++k) {
                nodes[k].depth += joinshift_[j];
                if (nodes[k].below != 0 && nodes[k].below <= to && renumber_[nodes[k].below] != 0)
                    nodes[k].below = renumber_[nodes[k].below];
            }
            for (int i = 0; i < joinpairsize_[j]; ++i)
                renumber_[pairs[2 * i]] = 0;
        }
        sectionpen_[j] = movedpen_[j];
    }
    for (int j = 1; j <= NSCT; ++j)
        if (NSE[j] != 0)
            summarize(j);
}

void Run::START(int JSTART, TarrayI &INIPRM, RuntimeRandom &random) const
{
    TarrayD levels(TWOSPC + 1, 0.0);
    for (int t = 1; t <= NSPC; ++t) {
        levels[t] = A[t][JSTART];
        levels[NSPC + t] = B[t][JSTART];
    }
    startfrom(levels, INIPRM, random);
}

// Each observed event at a random level, a taxon's FAD below its LAD; the
// events never observed stay at level 0, as in a section without them.
void Run::RANDOMSTART(TarrayI &INIPRM, RuntimeRandom &random) const
{
    TarrayD levels(TWOSPC + 1, 0.0);
    for (int t = 1; t <= NSPC; ++t) {
        // Above 0, which marks an event absent from the section.
        const double u = 1 + random.uniform(), v = 1 + random.uniform();
        levels[t] = EXIST[t][1] == 1 ? std::min(u, v) : 0;
        levels[NSPC + t] = EXIST[t][2] == 1 ? std::max(u, v) : 0;
    }
    startfrom(levels, INIPRM, random);
}

void Run::startfrom(const TarrayD &levels, TarrayI &INIPRM, RuntimeRandom &random) const
{
    std::fill(INIPRM.begin(), INIPRM.end(), 0);
    int nF = 0, nL = 0;
    for (int t = 1; t <= NSPC; ++t) {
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
    // The sort may leave a LAD before the FAD of its level; the moves keep
    // every FAD below its LAD only from a start that does.
    for (int t = 1; t <= NSPC; ++t)
        if (INIPRM[t] > INIPRM[NSPC + t] && INIPRM[NSPC + t] > 0)
            std::swap(INIPRM[t], INIPRM[NSPC + t]);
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
        movedlow_ = std::min(p, q);
        movedhigh_ = std::max(p, q);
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
    // Reserved, not cleared: the histories take their memory step by step,
    // so that a stop ends a long anneal before it has taken it all.
    for (platform::Store *history : {&Thistory, &Phistory}) {
        *history = {0.0};
        history->reserve(size_t(NBIG) + 1);
    }
    stepsdone = 0;
    trials = 0;
    for (int s = 1; s <= NBIG; ++s) {
        const double stepT = T;
        for (int n = 1; n <= NSMALL; ++n) {
            // A step may hold billions of trials: each looks at the flag,
            // and a long step reports its progress as it goes.
            if (hooks_.cancelled && hooks_.cancelled())
                return false;
            if (n % TrialsPerReport == 0 && hooks_.progress)
                hooks_.progress({int(((s - 1.0) * NSMALL + n) * 100 / (double(NBIG) * NSMALL)), stepT, BSTPEN});
            if (!NABR(HPERM, NXTPRM_, random)) {
                stopped = true;
                if (hooks_.message)
                    hooks_.message(QStringLiteral("No admissible move - the coexistence constraints fix the sequence"));
                return false;
            }
            const double trial = movedpenalty(NXTPRM_);
            ++trials;
            const double d = trial - current;
            bool accept = d <= 0;
            if (!accept)
                accept = std::exp(-d / T) > random.uniform();
            if (!accept)
                continue;
            current = trial;
            acceptmove();
            std::swap(HPERM, NXTPRM_);
            if (trial < BSTPEN) {
                BSTPEN = trial;
                std::copy(HPERM.begin(), HPERM.end(), BSTPRM.begin());
            }
        }
        T *= R;
        Thistory.push_back(T);
        Phistory.push_back(BSTPEN);
        stepsdone = s;
        if (s % ProgressEvery == 0 && hooks_.progress)
            hooks_.progress({int(int64_t(s) * 100 / NBIG), stepT, BSTPEN});
    }
    return true;
}

void Run::simana(const Options &options, RuntimeRandom &random)
{
    TarrayI INIPRM(TWOSPC + 1, 0);
    if (options.randomstart)
        RANDOMSTART(INIPRM, random);
    else
        START(1, INIPRM, random);
    double T = options.T;
    ANNEAL(INIPRM, options.NBIG, options.NSMALL, options.R, T, random);
    FNABR(BSTPRM);
}

} // namespace conop
