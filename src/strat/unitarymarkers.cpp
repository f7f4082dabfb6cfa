// Hard marker beds: their levels, the links across sections and the order
// of the levels that the links give.
#include "strat/unitaryrun.h"

#include <algorithm>

void UnitaryRun::setupmarkers(const ConstraintRows &rows)
{
    markerlist.clear();
    size_t last = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        if (!rows[r].value(0).isEmpty() || !rows[r].value(1).isEmpty())
            last = r + 1;
    // A row inside this range with both samples blank still becomes a marker; resolveMarker then
    // turns it down with a message.
    for (size_t r = 0; r < last; ++r) {
        markerT m;
        m.belowsample = rows[r].value(0);
        m.abovesample = rows[r].value(1);
        m.markername = rows[r].value(2);
        markerlist.push_back(m);
    }
}

// Locates the marker's sample among the levels; false (with its message)
// when the entry cannot be used.
bool UnitaryRun::resolveMarker(markerT &m) const
{
    // a and b count the levels that match each name, and pa and pb keep the position of the last
    // match, used only when the count is 1.
    int a = 0, b = 0, pa = 0, pb = 0;
    for (const levelT &level : BGA) {
        if (level.levelabel == m.abovesample) {
            ++a;
            pa = level.orglevel;
        }
        if (level.levelabel == m.belowsample) {
            ++b;
            pb = level.orglevel;
        }
    }
    const QString prefix = QStringLiteral("Marker bed sample ");
    if (a == 0 && b == 0) {
        if (!m.abovesample.isEmpty())
            say(prefix + m.abovesample + QStringLiteral(" not found"));
        else if (!m.belowsample.isEmpty())
            say(prefix + m.belowsample + QStringLiteral(" not found"));
        else
            say(QStringLiteral("Marker bed above and below sample are blank"));
        return false;
    }
    if (a >= 2 || b >= 2) {
        say(prefix + (a >= 2 ? m.abovesample : m.belowsample) + QStringLiteral(" not unique"));
        return false;
    }
    if (a == 1 && b == 1) {
        say(QStringLiteral("Both below and above sample given for marker bed - exiting"));
        return false;
    }
    const int last = static_cast<int>(BGA.size()) - 1;
    if (a == 1) {
        m.abovelevel = pa;
        // Positions in BGA run downward within a section, so the level below is the next one,
        // provided it belongs to the same section. A sample at the bottom of its section gets
        // noLevelBelow instead.
        m.belowlevel = pa < last && BGA[pa + 1].section == BGA[pa].section ? pa + 1 : noLevelBelow;
    } else {
        m.belowlevel = pb;
        m.abovelevel = pb > 0 && BGA[pb - 1].section == BGA[pb].section ? pb - 1 : noLevelAbove;
    }
    return true;
}

void UnitaryRun::makemarkerlinklist()
{
    if (markerlist.empty())
        return;
    // From here on the list exists, even if empty. Links are made only after all markers have been
    // resolved, so a single unusable entry leaves no links at all.
    markerlinklist.emplace();
    for (markerT &m : markerlist)
        if (!resolveMarker(m))
            return;
    // Two markers of the same name are one bed: the level above it in one place lies over the
    // level below it in the other. A bed between positions 3 and 4 and also between 10 and 11
    // gives the links 3 over 11 and 10 over 4. Entries are told apart by address, as two of them
    // may have equal contents.
    for (const markerT &q : markerlist)
        for (const markerT &s : markerlist)
            if (&s != &q && s.markername == q.markername && q.abovelevel != noLevelAbove &&
                s.belowlevel != noLevelBelow)
                markerlinklist->push_back({q.abovelevel, s.belowlevel});
}

// For every position the positions just below it: the next level of its
// section and the lower ends of its marker links.
std::vector<std::vector<int>> UnitaryRun::levelsBelow() const
{
    std::vector<std::vector<int>> below(BGA.size());
    for (size_t p = 0; p + 1 < BGA.size(); ++p)
        if (BGA[p + 1].section == BGA[p].section)
            below[p].push_back(static_cast<int>(p) + 1);
    if (markerlinklist)
        for (const markerLink &link : *markerlinklist)
            below[link.upper].push_back(link.lower);
    return below;
}

bool UnitaryRun::orderLevels()
{
    const auto below = levelsBelow();
    std::vector<int> above(BGA.size(), 0);
    // A link listed twice is counted twice here and taken off twice below, so repeats do no harm.
    for (const auto &next : below)
        for (int q : next)
            ++above[q];
    order_.clear();
    for (size_t p = 0; p < BGA.size(); ++p)
        if (above[p] == 0)
            order_.push_back(static_cast<int>(p));
    // order_ is both the result and the queue. It grows inside the loop, hence the index instead
    // of an iterator.
    for (size_t k = 0; k < order_.size(); ++k)
        for (int q : below[order_[k]])
            if (--above[q] == 0)
                order_.push_back(q);
    // Levels on a cycle, or below one, never come down to zero and are missing from order_.
    if (order_.size() == BGA.size())
        return true;
    say(QStringLiteral("Cycle in section superpositions"));
    return false;
}

// reach_[p][s]: the highest position of section s at or below position p,
// noLevelBelow when none; built from the lowest levels upward.
void UnitaryRun::buildReach()
{
    const auto below = levelsBelow();
    reach_ = Matrix<int>(static_cast<int>(BGA.size()), numsections + 1, noLevelBelow);
    // Needs the complete order from orderLevels. Going through it backwards finishes the rows of
    // all lower levels before a level reads them.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const int p = *it;
        int *row = reach_[p];
        row[BGA[p].section] = p;
        for (int q : below[p]) {
            const int *lower = reach_[q];
            // The smaller position is the higher level, so the minimum keeps the highest one
            // reached. This relies on noLevelBelow being greater than any position.
            for (int s = 1; s <= numsections; ++s)
                row[s] = std::min(row[s], lower[s]);
        }
    }
}

// Whatever lies beneath the highest level reached in a section is reached as well, so one
// comparison is enough. If position 3 reaches 11 in the other section, 12 is below it and 10 is
// not. A level counts as below itself.
bool UnitaryRun::superpos_level(int alevel, int blevel) const
{
    const int reached = reach_[alevel][BGA[blevel].section];
    return reached != noLevelBelow && blevel >= reached;
}
