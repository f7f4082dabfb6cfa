// The superposition matrix of taxa: co-occurrence, superposition counts,
// contradictions and hard superpositions.
#include "strat/unitaryrun.h"

#include <algorithm>

void UnitaryRun::hardsuperpositions(const ConstraintRows &rows, const QStringList &names)
{
    size_t count = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        if (!rows[r].value(0).isEmpty() && !rows[r].value(1).isEmpty())
            count = r + 1;
    hardsupertaxlist.clear();
    for (size_t r = 0; r < count; ++r)
        hardsupertaxlist.push_back({rows[r].value(0), rows[r].value(1)});

    BGD = TarrayII(N + 1, N + 1, 0);
    revers = TarrayBB(N + 1, N + 1, 0);
    for (const hardsupertaxT &h : hardsupertaxlist) {
        const qsizetype a = names.indexOf(h.abovetaxon), b = names.indexOf(h.belowtaxon);
        if (a >= 0 && a < N && b >= 0 && b < N)
            BGD[b + 1][a + 1] = hardSuperposition;
    }
}

// Each taxon's highest and lowest occurrence in every section among the
// local maximal horizons: as positions in the horizon list, or as positions
// of the levels (which the marker links address).
UnitaryRun::Occurrences UnitaryRun::occurrences(bool byLevelPosition) const
{
    Occurrences found(N + 1);
    for (size_t h = 0; h < BGB.size(); ++h) {
        const levelT &level = BGB[h];
        const int position = byLevelPosition ? level.orglevel : static_cast<int>(h);
        for (int t = 1; t <= N; ++t) {
            if (!inset16(t, level.taxa))
                continue;
            auto &list = found[t];
            if (list.empty() || list.back().section != level.section)
                list.push_back({level.section, position, position});
            else
                list.back().lowest = position;
        }
    }
    return found;
}

// One section's evidence on the pair: overlapping ranges co-occur, else one
// lies above the other.
void UnitaryRun::classify(int i, int j, const Occurrence &a, const Occurrence &b)
{
    if (a.highest <= b.lowest && a.lowest >= b.highest)
        BGD[i][j] = -1;
    else if (a.highest < b.highest && a.lowest < b.lowest)
        revers[i][j] = 1;
    else
        ++BGD[i][j];
}

// Keeps the counts, then turns pairs seen in both orders into co-occurrences.
void UnitaryRun::finishMatrix()
{
    BGDOrig = BGD;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j)
            if (BGD[i][j] > 0 && revers[i][j])
                BGD[i][j] = -1;
}

bool UnitaryRun::makematrix_A_fast(const ConstraintRows &hardRows, const QStringList &names)
{
    showStatus(QStringLiteral("Superpositions of taxa ..."));
    if (!pump())
        return false;
    hardsuperpositions(hardRows, names);
    const Occurrences found = occurrences(false);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j) {
            if (BGD[i][j] == hardSuperposition || BGD[j][i] == hardSuperposition)
                continue;
            BGD[i][j] = 0;
            revers[i][j] = 0;
            // Both lists run in section order: walk them side by side.
            auto a = found[i].begin(), b = found[j].begin();
            while (a != found[i].end() && b != found[j].end() && BGD[i][j] >= 0) {
                if (a->section < b->section)
                    ++a;
                else if (b->section < a->section)
                    ++b;
                else
                    classify(i, j, *a++, *b++);
            }
        }
    finishMatrix();
    return true;
}

bool UnitaryRun::makematrix_A(const ConstraintRows &hardRows, const QStringList &names)
{
    hardsuperpositions(hardRows, names);
    buildReach();
    const Occurrences found = occurrences(true);
    for (int i = 1; i <= N; ++i) {
        showStatus(QStringLiteral("Superpositions: taxon ") + QString::number(i));
        if (!pump())
            return false;
        for (int j = 1; j <= N; ++j) {
            if (BGD[i][j] == hardSuperposition || BGD[j][i] == hardSuperposition)
                continue;
            BGD[i][j] = 0;
            revers[i][j] = 0;
            for (const Occurrence &a : found[i])
                for (const Occurrence &b : found[j]) {
                    if (BGD[i][j] < 0)
                        break;
                    if (a.section == b.section)
                        classify(i, j, a, b);
                    else if (superpos_level(b.lowest, a.highest))
                        ++BGD[i][j];
                    else if (superpos_level(a.lowest, b.highest))
                        revers[i][j] = 1;
                }
        }
    }
    finishMatrix();
    return true;
}
