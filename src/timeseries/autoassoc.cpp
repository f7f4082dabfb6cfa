/*
 * Measures how often a series of states repeats itself at each lag and tests this in two ways.
 * autoassoc derives the expected share from the frequencies of the states and compares it with the
 * counted pairs by chi-squared. norep_perm recodes the series as small integers and walks through
 * the arrangements without equal neighbours, counting those that reach the associations observed
 * before. Input and result vectors start at index 1, with lag k in slot k + 1, whereas the coded
 * series and the arrangements start at 0.
 */
#include "timeseries/autoassoc.h"

#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/specfunc.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace autoassocwork {

// The Yates-corrected chi-squared term of one cell.
double yatesterm(double observed, double expected)
{
    // A difference below 0.5 becomes 0 instead of a negative number that squaring would turn
    // positive. Observed 7 against expected 5 gives 1.5 * 1.5 / 5 = 0.45. expected must be above
    // 0.
    const double d = std::max(std::fabs(observed - expected) - 0.5, 0.0);
    return d * d / expected;
}

// The series as state numbers from 0, missing cells as -1.
std::vector<int> statecodes(const TarrayD &vec, int n, int &states)
{
    std::map<double, int> codes;
    for (int i = 1; i <= n; ++i)
        if (!ismissing(vec[i]))
            codes.emplace(vec[i], 0);
    states = 0;
    // The map runs in ascending order, so the codes follow the sorted values: 5, 2, 5, 9 becomes
    // 1, 0, 1, 2 with three states.
    for (auto &entry : codes)
        entry.second = states++;
    std::vector<int> coded(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i)
        coded[size_t(i) - 1] = ismissing(vec[i]) ? -1 : codes[vec[i]];
    return coded;
}

// The depth-first enumeration of the distinct arrangements: position pos
// takes each state that still has copies and differs from its left
// neighbour, so each arrangement is built once.
class ArrangementEnumeration {
public:
    ArrangementEnumeration(const std::vector<int> &coded, int states, int cn, const TarrayD &observed,
                const AutoassocLimits &limits)
        : n_(int(coded.size())), cn_(cn), observed_(observed), limits_(limits), left_(size_t(states) + 1, 0),
          arrangement_(coded.size()), reached_(size_t(cn) + 1, 0.0)
    {
        for (int s : coded)
            ++left_[size_t(s + 1)]; // slot 0: the missing cells
        // The time limit runs from construction, not from the call of run.
        deadline_ = limits_.now() + limits_.timeout;
    }

    void run(ExactAutoassociation &result)
    {
        place(0);
        result.totperm = total_;
        result.timedout = timedout_;
        result.cancelled = cancelled_;
        result.p.assign(size_t(cn_) + 1, NaN);
        // For the states 0, 1, 0, 2 there are 6 arrangements without equal neighbours. At lag 2
        // the observed share is 0.5 and 4 of them reach it, so p is 4 / 6. If total_ is 0, as for
        // 0, 0, 0, 1, the NaN stays.
        if (total_ > 0)
            for (int k = 0; k < cn_; ++k)
                result.p[size_t(k) + 1] = reached_[size_t(k) + 1] / total_;
    }

private:
    bool stopped()
    {
        // Once set, a stop flag holds, and the clock is not asked again while the recursion
        // unwinds.
        if (timedout_ || cancelled_)
            return true;
        if (platform::BackgroundTask::cancelled())
            cancelled_ = true;
        else if (limits_.now() >= deadline_)
            timedout_ = true;
        return timedout_ || cancelled_;
    }

    void place(int pos)
    {
        if (stopped())
            return;
        if (pos == n_) {
            count();
            return;
        }
        for (size_t slot = 0; slot < left_.size(); ++slot) {
            const int state = int(slot) - 1;
            // The missing state -1 falls under the same rule, so two missing cells are not placed
            // side by side either.
            if (left_[slot] == 0 || (pos > 0 && arrangement_[size_t(pos) - 1] == state))
                continue;
            --left_[slot];
            arrangement_[size_t(pos)] = state;
            place(pos + 1);
            // Returning the copy before the stop test leaves left_ as it was for the calling
            // level, whichever way the loop ends.
            ++left_[slot];
            if (timedout_ || cancelled_)
                return;
        }
    }

    void count()
    {
        total_ += 1;
        for (int k = 0; k < cn_; ++k) {
            int pairs = 0, same = 0;
            for (int v = 0; v + k < n_; ++v) {
                const int x = arrangement_[size_t(v)], y = arrangement_[size_t(v + k)];
                if (x >= 0 && y >= 0) {
                    ++pairs;
                    same += x == y;
                }
            }
            const double a = pairs > 0 ? double(same) / pairs : NaN;
            if (pairs > 0 && !std::isnan(observed_[size_t(k) + 1]) && reachesobserved(a, observed_[size_t(k) + 1]))
                reached_[size_t(k) + 1] += 1;
        }
    }

    int n_, cn_;
    // Held by reference: the observed associations and the limits must outlive the enumeration.
    const TarrayD &observed_;
    const AutoassocLimits &limits_;
    std::vector<int> left_, arrangement_;
    TarrayD reached_;
    // A double, because the number of arrangements soon exceeds the range of an int.
    double total_ = 0;
    bool timedout_ = false, cancelled_ = false;
    std::chrono::steady_clock::time_point deadline_;
};

} // namespace autoassocwork

using namespace autoassocwork;

namespace autoassocwork {

// The complete pairs at lag k and those holding the same state.
void assoclagcounts(const TarrayD &vec, int n, int k, int &pairs, int &same)
{
    // At lag 0 each present cell is paired with itself, so the association there is 1. For 1, 2,
    // 1, 3 at lag 2 the pairs are (1, 1) and (2, 3), giving 2 pairs and 1 same.
    pairs = same = 0;
    for (int v = 1; v + k <= n; ++v)
        if (!ismissing(vec[v]) && !ismissing(vec[v + k])) {
            ++pairs;
            same += vec[v] == vec[v + k];
        }
}

} // namespace autoassocwork

void associations(const TarrayD &vec, int n, int cn, TarrayD &a)
{
    a.assign(size_t(std::max(cn, 0)) + 1, NaN);
    a[0] = 0;
    for (int k = 0; k < cn; ++k) {
        int pairs, same;
        assoclagcounts(vec, n, k, pairs, same);
        if (pairs > 0)
            a[size_t(k) + 1] = double(same) / pairs;
    }
}

Autoassociation autoassoc(const TarrayD &vec, int n, int cn)
{
    Autoassociation result;
    TarrayD present;
    present.push_back(0);
    for (int i = 1; i <= n; ++i)
        if (!ismissing(vec[i]))
            present.push_back(vec[i]);
    const int count = int(present.size()) - 1;
    sortvec(count, present);
    double squares = 0;
    // Adds the squared length of each run of equal sorted values. The test i == count comes first
    // so that the last step does not read beyond the end.
    for (int i = 1, run = 1; i <= count; ++i, ++run)
        if (i == count || present[size_t(i) + 1] != present[size_t(i)]) {
            squares += double(run) * run;
            run = 0;
        }
    // The ordered pairs of equal states over all ordered pairs of different positions. For 1, 1,
    // 2, 2, 2 this is (4 + 9 - 5) / (25 - 5) = 0.4.
    if (count > 1)
        result.expected = (squares - count) / (double(count) * count - count);
    associations(vec, n, cn, result.a);
    result.p.assign(result.a.size(), NaN);
    const double e = result.expected;
    for (int k = 0; k < cn; ++k) {
        int pairs, same;
        assoclagcounts(vec, n, k, pairs, same);
        // The comparison is false for NaN too, so a series with fewer than two values gets no p;
        // it also keeps both expected counts above 0.
        if (pairs == 0 || !(e > 0 && e < 1))
            continue;
        // Two cells, same and different, give one degree of freedom, whose upper tail is
        // GAMMQ(0.5, x2 / 2). With 20 pairs, 12 of them the same, and e = 0.4, the terms are 3.5 *
        // 3.5 / 8 and 3.5 * 3.5 / 12, together about 2.55.
        const double x2 = yatesterm(same, e * pairs) + yatesterm(double(pairs - same), (1 - e) * pairs);
        result.p[size_t(k) + 1] = GAMMQ(0.5, x2 / 2);
    }
    return result;
}

ExactAutoassociation norep_perm(const TarrayD &vec, int n, int cn, const TarrayD &observed,
                                const AutoassocLimits &limits)
{
    int states = 0;
    // Must come before the enumeration is built, because it also sets states, which sizes the
    // table of copies.
    const std::vector<int> coded = statecodes(vec, n, states);
    ExactAutoassociation result;
    ArrangementEnumeration(coded, states, cn, observed, limits).run(result);
    return result;
}
