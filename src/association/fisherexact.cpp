#include "association/fisherexact.h"

#include "platform/backgroundtask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace fisherexact {

constexpr int MaxCells = 40;
constexpr int MaxCellsAnyTotal = 6;
constexpr int64_t MaxTotal = 120;
// The workspace of one stage; both stages are sized once per test.
constexpr int NodeCapacity = 200000;
constexpr int PathCapacity = 3000000;
// Log factorials beyond this come from lgamma instead of a table.
constexpr int64_t LogFactorialTable = 1 << 20;

const QString TooLarge = QStringLiteral("Exact: Table is too large");

class LogFactorials {
public:
    explicit LogFactorials(int64_t n) : table_(size_t(std::min(n, LogFactorialTable) + 1))
    {
        table_[0] = 0;
        for (size_t k = 1; k < table_.size(); ++k)
            table_[k] = table_[k - 1] + std::log(double(k));
    }
    double operator()(int64_t k) const
    {
        return k < int64_t(table_.size()) ? table_[size_t(k)] : std::lgamma(double(k) + 1);
    }

private:
    std::vector<double> table_;
};

// A partial path value with its frequency, in the list of its node.
struct Path {
    double value;
    double freq;
    int node;
    int next;
};

struct Node {
    uint64_t key;
    int head;
};

// An open-addressing table of entry numbers (-1: free) that doubles when
// half full, so that a small search keeps it small.
class SlotTable {
public:
    SlotTable() : slots_(1 << 10, -1) {}
    size_t mask() const { return slots_.size() - 1; }
    int &operator[](size_t slot) { return slots_[slot]; }
    // Makes room for one more entry; home(e) is the home slot of entry e.
    template <class Home> void reserve(size_t entries, Home home)
    {
        if (2 * (entries + 1) <= slots_.size())
            return;
        slots_.assign(slots_.size() * 2, -1);
        for (size_t e = 0; e < entries; ++e) {
            size_t slot = home(e) & mask();
            while (slots_[slot] >= 0)
                slot = (slot + 1) & mask();
            slots_[slot] = int(e);
        }
    }
    // Frees the slot of entry, searching from its home slot on.
    void release(size_t home, int entry)
    {
        home &= mask();
        while (slots_[home] != entry)
            home = (home + 1) & mask();
        slots_[home] = -1;
    }

private:
    std::vector<int> slots_;
};

// The nodes of one stage with their partial paths. Paths to the same node
// whose values fall in the same tolerance bucket are merged.
class Stage {
public:
    Stage()
    {
        nodes_.reserve(NodeCapacity);
        paths_.reserve(PathCapacity);
    }

    // False when the stage is full.
    bool add(uint64_t key, double value, double freq)
    {
        const int node = findnode(key);
        if (node < 0)
            return false;
        const int64_t bucket = bucketof(value);
        size_t slot = pathhome(node, bucket) & pathSlots_.mask();
        for (; pathSlots_[slot] >= 0; slot = (slot + 1) & pathSlots_.mask()) {
            Path &path = paths_[size_t(pathSlots_[slot])];
            if (path.node == node && bucketof(path.value) == bucket) {
                path.freq += freq;
                return true;
            }
        }
        if (paths_.size() >= size_t(PathCapacity))
            return false;
        if (!roomforpath())
            return add(key, value, freq);
        pathSlots_[slot] = int(paths_.size());
        paths_.push_back({value, freq, node, nodes_[size_t(node)].head});
        nodes_[size_t(node)].head = int(paths_.size()) - 1;
        return true;
    }

    const std::vector<Node> &nodes() const { return nodes_; }

    // The paths of a node as (value, frequency), ascending by value.
    void pathsof(const Node &node, std::vector<std::pair<double, double>> &out) const
    {
        out.clear();
        for (int p = node.head; p >= 0; p = paths_[size_t(p)].next)
            out.emplace_back(paths_[size_t(p)].value, paths_[size_t(p)].freq);
        std::sort(out.begin(), out.end());
    }

    // Empties the slots in use only: a stage rarely fills much of its tables.
    void clear()
    {
        for (size_t n = 0; n < nodes_.size(); ++n)
            nodeSlots_.release(mix(nodes_[n].key), int(n));
        for (size_t p = 0; p < paths_.size(); ++p)
            pathSlots_.release(pathhome(paths_[p].node, bucketof(paths_[p].value)), int(p));
        nodes_.clear();
        paths_.clear();
    }

private:
    static uint64_t mix(uint64_t h)
    {
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        return h;
    }
    static int64_t bucketof(double value) { return int64_t(std::floor(value / FisherTolerance)); }
    static size_t pathhome(int node, int64_t bucket)
    {
        return mix(uint64_t(node) * 0x9E3779B97F4A7C15ull ^ uint64_t(bucket));
    }

    // False when the path table grew, so that the slot must be sought again.
    bool roomforpath()
    {
        const size_t before = pathSlots_.mask();
        pathSlots_.reserve(paths_.size(),
                           [this](size_t p) { return pathhome(paths_[p].node, bucketof(paths_[p].value)); });
        return pathSlots_.mask() == before;
    }

    int findnode(uint64_t key)
    {
        size_t slot = mix(key) & nodeSlots_.mask();
        for (; nodeSlots_[slot] >= 0; slot = (slot + 1) & nodeSlots_.mask())
            if (nodes_[size_t(nodeSlots_[slot])].key == key)
                return nodeSlots_[slot];
        if (nodes_.size() >= size_t(NodeCapacity))
            return -1;
        const size_t before = nodeSlots_.mask();
        nodeSlots_.reserve(nodes_.size(), [this](size_t n) { return mix(nodes_[n].key); });
        if (nodeSlots_.mask() != before)
            return findnode(key);
        nodeSlots_[slot] = int(nodes_.size());
        nodes_.push_back({key, -1});
        return nodeSlots_[slot];
    }

    std::vector<Node> nodes_;
    SlotTable nodeSlots_;
    std::vector<Path> paths_;
    SlotTable pathSlots_;
};

// Longest and shortest remaining path of a node, and the log of the summed
// probability weight of all its completions.
struct Bounds {
    double longest, shortest, total;
};

// Fills the columns of a table whose rows (the shorter side) are the keys.
class NetworkSearch {
public:
    // rowtotals and coltotals ascending, every one above 0.
    NetworkSearch(std::vector<int64_t> rowtotals, std::vector<int64_t> coltotals, int64_t total,
                  const FisherLimits &limits)
        : rows_(std::move(rowtotals)), cols_(std::move(coltotals)), lnf_(total), limits_(limits),
          deadline_(limits.now() + limits.timeout)
    {
    }

    // Result for an observed table whose path value is observed.
    FisherResult run(double observed)
    {
        FisherResult result;
        constant_ = -lnf_(std::accumulate(rows_.begin(), rows_.end(), int64_t(0)));
        for (int64_t r : rows_)
            constant_ += lnf_(r);
        threshold_ = observed + FisherTolerance;
        result.prt = std::exp(observed + constant_);
        if (!keymultipliers()) {
            result.message = QStringLiteral("Exact: The hash table key cannot be computed");
            return result;
        }
        Stage stages[2];
        Stage *current = &stages[0], *next = &stages[1];
        current->add(keyof(rows_), 0, 1);
        for (stage_ = 0; stage_ + 1 < cols_.size(); ++stage_) {
            if (!expand(*current, *next, result.message))
                return result;
            current->clear();
            std::swap(current, next);
        }
        result.ok = true;
        result.pre = pre_;
        return result;
    }

private:
    bool keymultipliers()
    {
        multipliers_.assign(rows_.size(), 1);
        uint64_t product = 1;
        for (size_t i = 0; i < rows_.size(); ++i) {
            multipliers_[i] = product;
            if (__builtin_mul_overflow(product, uint64_t(rows_[i] + 1), &product))
                return false;
        }
        return true;
    }
    uint64_t keyof(const std::vector<int64_t> &remaining) const
    {
        uint64_t key = 0;
        for (size_t i = 0; i < remaining.size(); ++i)
            key += uint64_t(remaining[i]) * multipliers_[i];
        return key;
    }
    void decode(uint64_t key, std::vector<int64_t> &remaining) const
    {
        remaining.resize(rows_.size());
        for (size_t i = rows_.size(); i-- > 0;) {
            remaining[i] = int64_t(key / multipliers_[i]);
            key %= multipliers_[i];
        }
    }

    bool stopped(QString &message) const
    {
        if (limits_.now() > deadline_) {
            message = QStringLiteral("Fisher exact test timed out after 60 seconds");
            return true;
        }
        if (platform::BackgroundTask::cancelled()) {
            message = QStringLiteral("Fisher exact test cancelled");
            return true;
        }
        return false;
    }

    // Every node of the current stage gives its daughters in the next.
    bool expand(const Stage &current, Stage &next, QString &message)
    {
        bounds_.clear();
        const int64_t column = cols_[stage_];
        std::vector<int64_t> remaining, taken(rows_.size()), daughter;
        for (const Node &node : current.nodes()) {
            decode(node.key, remaining);
            current.pathsof(node, paths_);
            bool ok = true;
            forEachFilling(remaining, column, taken, [&] {
                if (stopped(message) || !arc(remaining, taken, daughter, next)) {
                    if (message.isEmpty())
                        message = TooLarge;
                    ok = false;
                }
                return ok;
            });
            if (!ok)
                return false;
        }
        return true;
    }

    // Calls visit for every way taken[] of putting count into the rows
    // remaining[], until visit returns false.
    template <class Visit>
    static bool forEachFilling(const std::vector<int64_t> &remaining, int64_t count, std::vector<int64_t> &taken,
                               Visit &&visit)
    {
        const size_t n = remaining.size();
        std::vector<int64_t> capacityAfter(n + 1, 0);
        for (size_t i = n; i-- > 0;)
            capacityAfter[i] = capacityAfter[i + 1] + remaining[i];
        const auto fill = [&](auto &self, size_t i, int64_t left) -> bool {
            if (i + 1 == n) {
                taken[i] = left;
                return visit();
            }
            const int64_t high = std::min(remaining[i], left);
            for (int64_t x = std::max<int64_t>(0, left - capacityAfter[i + 1]); x <= high; ++x) {
                taken[i] = x;
                if (!self(self, i + 1, left - x))
                    return false;
            }
            return true;
        };
        return fill(fill, 0, count);
    }

    // One arc from the node with rows remaining to the daughter left by taken.
    bool arc(const std::vector<int64_t> &remaining, const std::vector<int64_t> &taken, std::vector<int64_t> &daughter,
             Stage &next)
    {
        double length = lnf_(cols_[stage_]);
        daughter.resize(remaining.size());
        for (size_t i = 0; i < remaining.size(); ++i) {
            length -= lnf_(taken[i]);
            daughter[i] = remaining[i] - taken[i];
        }
        std::sort(daughter.begin(), daughter.end());
        const uint64_t key = keyof(daughter);
        auto found = bounds_.find(key);
        if (found == bounds_.end())
            found = bounds_.emplace(key, boundsof(daughter)).first;
        const Bounds &b = found->second;
        for (const auto &[value, freq] : paths_) {
            const double v = value + length;
            if (v + b.longest <= threshold_)
                pre_ += freq * std::exp(v + b.total + constant_);
            else if (v + b.shortest > threshold_)
                break;
            else if (!next.add(key, v, freq))
                return false;
        }
        return true;
    }

    // The columns after the current stage, with the rows of a daughter: the
    // longest path is bounded from above, and the shortest from below, by
    // letting either the rows or the columns fill free of the other margin.
    Bounds boundsof(const std::vector<int64_t> &daughter) const
    {
        const size_t first = stage_ + 1;
        int64_t left = 0;
        double total = 0;
        for (int64_t r : daughter) {
            left += r;
            total -= lnf_(r);
        }
        total += lnf_(left);
        if (first + 1 == cols_.size()) // one column left: a single completion
            return {total, total, total};
        const std::vector<int64_t> later(cols_.begin() + long(first), cols_.end());
        double laterterm = 0, evenByColumn = 0, greedyByColumn = 0;
        for (int64_t c : later) {
            laterterm += lnf_(c);
            evenByColumn += lnf_(c) - evensplit(c, daughter);
            greedyByColumn += lnf_(c) - greedysplit(c, daughter);
        }
        double evenByRow = laterterm, greedyByRow = laterterm;
        for (int64_t r : daughter) {
            evenByRow -= evensplit(r, later);
            greedyByRow -= greedysplit(r, later);
        }
        return {std::min(evenByColumn, evenByRow), std::max(greedyByColumn, greedyByRow), total};
    }

    // The least sum of log factorials of count split into parts no larger
    // than caps (ascending): as even a split as the caps allow.
    double evensplit(int64_t count, const std::vector<int64_t> &caps) const
    {
        double sum = 0;
        for (size_t k = 0; k < caps.size(); ++k) {
            const int64_t parts = int64_t(caps.size() - k);
            if (caps[k] <= count / parts) {
                sum += lnf_(caps[k]);
                count -= caps[k];
                continue;
            }
            const int64_t share = count / parts, more = count % parts;
            return sum + double(more) * lnf_(share + 1) + double(parts - more) * lnf_(share);
        }
        return sum;
    }

    // The greatest such sum: the largest caps filled first.
    double greedysplit(int64_t count, const std::vector<int64_t> &caps) const
    {
        double sum = 0;
        for (size_t k = caps.size(); k-- > 0 && count > 0;) {
            const int64_t part = std::min(caps[k], count);
            sum += lnf_(part);
            count -= part;
        }
        return sum;
    }

    std::vector<int64_t> rows_, cols_;
    LogFactorials lnf_;
    const FisherLimits &limits_;
    std::chrono::steady_clock::time_point deadline_;
    std::vector<uint64_t> multipliers_;
    double constant_ = 0, threshold_ = 0, pre_ = 0;
    size_t stage_ = 0;
    std::vector<std::pair<double, double>> paths_;
    std::unordered_map<uint64_t, Bounds> bounds_;
};

FisherResult refused(const QString &message)
{
    FisherResult result;
    result.message = message;
    return result;
}

} // namespace fisherexact

FisherResult fexact(const TarrayII &table, const FisherLimits &limits)
{
    using namespace fisherexact;
    const int nrow = table.rows() - 1, ncol = table.cols() - 1;
    std::vector<int64_t> rowtotals(size_t(std::max(nrow, 0)), 0), coltotals(size_t(std::max(ncol, 0)), 0);
    int64_t total = 0;
    for (int i = 1; i <= nrow; ++i)
        for (int j = 1; j <= ncol; ++j) {
            if (table[i][j] < 0)
                return refused(QStringLiteral("The exact test needs counts of zero or more in every cell"));
            rowtotals[size_t(i - 1)] += table[i][j];
            coltotals[size_t(j - 1)] += table[i][j];
            total += table[i][j];
        }
    if (total == 0)
        return refused(QStringLiteral("The exact test needs at least one count above zero"));
    const int cells = nrow * ncol;
    if (cells > MaxCells || (cells > MaxCellsAnyTotal && total > MaxTotal))
        return refused(QStringLiteral("Table too large for Fisher's exact test"));
    if (ncol <= 1)
        return refused(QStringLiteral("The exact test needs at least 2 columns: select 2 or more columns"));
    if (nrow <= 1)
        return refused(QStringLiteral("The exact test needs at least 2 rows: select 2 or more rows"));

    // The path value of the observed table: zero cells add nothing, so empty
    // rows and columns can go.
    LogFactorials lnf(total);
    double observed = 0;
    for (int j = 1; j <= ncol; ++j) {
        observed += lnf(coltotals[size_t(j - 1)]);
        for (int i = 1; i <= nrow; ++i)
            observed -= lnf(table[i][j]);
    }
    const auto dropEmpty = [](std::vector<int64_t> &totals) {
        totals.erase(std::remove(totals.begin(), totals.end(), 0), totals.end());
        std::sort(totals.begin(), totals.end());
    };
    dropEmpty(rowtotals);
    dropEmpty(coltotals);
    if (rowtotals.size() < 2 || coltotals.size() < 2) {
        FisherResult result;
        result.ok = true;
        result.pre = result.prt = 1;
        return result;
    }
    // The shorter side makes the keys, the longer the stages; the path value
    // of the transposed table differs by the difference of the margins' terms.
    if (rowtotals.size() > coltotals.size()) {
        for (int64_t r : rowtotals)
            observed += lnf(r);
        for (int64_t c : coltotals)
            observed -= lnf(c);
        std::swap(rowtotals, coltotals);
    }
    NetworkSearch search(std::move(rowtotals), std::move(coltotals), total, limits);
    return search.run(observed);
}
