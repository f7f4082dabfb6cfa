// Levels of the selected sections and the containment of taxon sets.
#include "strat/unitaryrun.h"

#include <set>

namespace {

// Zero, negative and missing values all count as absent.
bool present(double v) { return v > 0 && v != missingcode; }

} // namespace

// An empty result means that each section fills one unbroken run of rows. setuplevels depends on
// this, as it opens a new section at every change of group number. Groups 1, 1, 2, 1 fail at row
// 4: section 1 was entered as finished when row 3 began section 2.
QString sectionLayoutProblem(const Tmyarray &arr)
{
    std::set<int> finished;
    int previous = -1;
    for (int r = 1; r <= arr.numrows; ++r) {
        const int g = arr.group1nums[r];
        if (g == missinggroup)
            return QStringLiteral("Missing section name in row ") + arr.rownames.value(r - 1);
        if (g == previous)
            continue;
        if (finished.count(g))
            return QStringLiteral("Rows of section ") + arr.group1names.value(g - 1) + QStringLiteral(" are not consecutive");
        finished.insert(previous);
        previous = g;
    }
    return {};
}

UnitaryRun::UnitaryRun(UnitaryHooks hooks) : hooks_(std::move(hooks)) {}

void UnitaryRun::say(const QString &text) const
{
    if (hooks_.message)
        hooks_.message(text);
}

void UnitaryRun::showStatus(const QString &text) const
{
    if (hooks_.status)
        hooks_.status(text);
}

bool UnitaryRun::pump() { return !hooks_.processMessages || hooks_.processMessages(); }

void UnitaryRun::clearResults()
{
    BGA.clear();
    BGB.clear();
    BGC.clear();
    BGE.clear();
    markerlist.clear();
    markerlinklist.reset();
    hardsupertaxlist.clear();
    BGF = BGG = BGH = BGL = Bp = {};
    contralist.clear();
    MMM = bghM = 0;
    contradictions = cliquesInCycles = virtualEdges = -1;
    pathmax.clear();
    BG1.clear();
    BGM.clear();
    BGI.clear();
    order_.clear();
    reach_ = {};
}

// Each name is compared with those before it and reported once at the first match, so a name that
// occurs three times gives two messages.
void UnitaryRun::checkDuplicateNames(const QStringList &names)
{
    for (int t = 1; t < names.size(); ++t)
        for (int u = 0; u < t; ++u)
            if (names[u] == names[t]) {
                say(QStringLiteral("Taxon ") + names[t] + QStringLiteral(" duplicated"));
                break;
            }
}

// Expects one entry in selected for each run of equal group numbers, in grid order; at() throws if
// there are too few. Selected sections are renumbered from 1 without gaps: with the second of
// three left out, seclist begins 1, 3 and the levels carry sections 1 and 2.
void UnitaryRun::setuplevels(const Tmyarray &arr, const std::vector<bool> &selected)
{
    N = arr.numcolumns;
    seclist.assign(arr.numrows + 1, 0);
    BGA.clear();
    int sectionCount = 0, selectedCount = 0, previous = -1, l = 0;
    for (int r = 1; r <= arr.numrows; ++r) {
        if (arr.group1nums[r] != previous) {
            ++sectionCount;
            l = 1;
            previous = arr.group1nums[r];
            if (selected.at(sectionCount - 1))
                seclist[selectedCount++] = sectionCount;
        }
        if (selected.at(sectionCount - 1)) {
            levelT level;
            level.section = selectedCount;
            level.level = l;
            level.gridrow = r;
            level.levelabel = arr.rownames.value(r - 1);
            level.levetag = arr.group1nums[r];
            // The index the level is about to get in BGA. The marker code uses it to address BGA,
            // so the order of the list must not change in between.
            level.orglevel = static_cast<int>(BGA.size());
            for (int t = 1; t <= N; ++t)
                if (present(arr.arr[r][t]))
                    includeset16(level.taxa, t);
            BGA.push_back(std::move(level));
        }
        ++l;
    }
    numsections = selectedCount;
}

// A taxon found in exactly one selected section is removed from every level.
void UnitaryRun::nullEndemicTaxa()
{
    setofbyte16 once, twice, section;
    for (size_t p = 0; p < BGA.size(); ++p) {
        unionset16(section, section, BGA[p].taxa);
        // The last level of a section closes its taxon set, which requires the levels of a section
        // to be adjacent in BGA.
        if (p + 1 == BGA.size() || BGA[p + 1].section != BGA[p].section) {
            setofbyte16 again;
            // The overlap is taken before the section joins once; the other way round, every taxon
            // of the section would count as found twice.
            intersectset16(again, once, section);
            unionset16(twice, twice, again);
            unionset16(once, once, section);
            clearset16(section);
        }
    }
    setofbyte16 endemic;
    // once holds the taxa seen in one or more sections, so taking twice away leaves those seen in
    // a single one. If only one section is selected, that is every taxon, and all levels end up
    // empty.
    differenceset16(endemic, once, twice);
    for (levelT &level : BGA)
        differenceset16(level.taxa, level.taxa, endemic);
}

// Marks the levels in [begin, end) whose taxa all occur in another level of that range. Levels
// already marked are passed over as containers, so of several equal sets exactly one, the last,
// stays unmarked. Nothing is missed by this, because whatever contains the marked level also
// contains its subsets. The counts spare the subset test where the sizes already rule it out.
void markContained(std::vector<levelT> &list, size_t begin, size_t end)
{
    std::vector<int> counts(end - begin);
    for (size_t p = begin; p < end; ++p)
        counts[p - begin] = countset16(list[p].taxa);
    for (size_t p = begin; p < end; ++p)
        for (size_t q = begin; q < end; ++q)
            if (q != p && !list[q].notmax && counts[p - begin] <= counts[q - begin] &&
                subsetset16(list[p].taxa, list[q].taxa)) {
                list[p].notmax = true;
                break;
            }
}

void compactlist2(std::vector<levelT> &list)
{
    markContained(list, 0, list.size());
    // Levels marked before the call are removed too.
    std::erase_if(list, [](const levelT &l) { return l.notmax; });
}
