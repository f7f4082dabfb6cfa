// Range-through filling, maximal horizons and maximal cliques.
#include "strat/unitaryrun.h"

// A taxon found at or above a level and at or below it (down the section
// and across the marker beds) lies within its range there. Each level's
// "found above" set is the union over the levels above it, built in the
// order of the levels; "found below" in the reverse order.
void UnitaryRun::rangeThroughFilling()
{
    const auto below = levelsBelow();
    std::vector<setofbyte16> foundAbove(BGA.size()), foundBelow(BGA.size());
    for (size_t p = 0; p < BGA.size(); ++p)
        foundAbove[p] = foundBelow[p] = BGA[p].taxa;
    for (int p : order_)
        for (int q : below[p])
            unionset16(foundAbove[q], foundAbove[q], foundAbove[p]);
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
        for (int q : below[*it])
            unionset16(foundBelow[*it], foundBelow[*it], foundBelow[q]);
    for (size_t p = 0; p < BGA.size(); ++p)
        intersectset16(BGA[p].taxa, foundAbove[p], foundBelow[p]);
}

void UnitaryRun::local_maximal_horizons()
{
    BGB.clear();
    for (size_t begin = 0; begin < BGA.size();) {
        size_t end = begin + 1;
        while (end < BGA.size() && BGA[end].section == BGA[begin].section)
            ++end;
        markContained(BGA, begin, end);
        begin = end;
    }
    for (const levelT &level : BGA)
        if (!level.notmax)
            BGB.push_back(level);
}

void UnitaryRun::residual_maximal_horizons()
{
    BGC.clear();
    markContained(BGB, 0, BGB.size());
    for (const levelT &level : BGB)
        if (!level.notmax)
            BGC.push_back(level);
}

namespace {

levelT cliqueOf(const levelT &seed, const setofbyte16 &taxa, const QString &label)
{
    levelT clique;
    clique.section = seed.section;
    clique.level = seed.level;
    clique.taxa = taxa;
    clique.levelabel = label;
    return clique;
}

} // namespace

// Grows every residual horizon, largest first, by each taxon that co-occurs
// with all taxa of the clique so far.
bool UnitaryRun::maximal_cliques()
{
    BGE.clear();
    std::vector<setofbyte16> cooccurs(N + 1);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j)
            if (BGD[i][j] == -1)
                includeset16(cooccurs[i], j);
    for (levelT &level : BGC)
        level.cardinality = countset16(level.taxa);
    for (size_t round = 0; round < BGC.size(); ++round) {
        levelT *seed = nullptr;
        for (levelT &level : BGC)
            if (level.cardinality >= 0 && (!seed || level.cardinality > seed->cardinality))
                seed = &level;
        setofbyte16 clique = seed->taxa;
        for (int i = 1; i <= N; ++i)
            if (subsetset16(clique, cooccurs[i]))
                includeset16(clique, i);
        const QString label = seed->levelabel + (clique == seed->taxa ? QString() : QStringLiteral("*"));
        BGE.push_back(cliqueOf(*seed, clique, label));
        if (hooks_.maximalCliques)
            hooks_.maximalCliques(static_cast<int>(BGE.size()));
        if (!pump())
            return false;
        seed->cardinality = -1;
    }
    compactlist2(BGE);
    return true;
}

void UnitaryRun::copyBGCtoBGE()
{
    BGE.clear();
    for (const levelT &level : BGC)
        BGE.push_back(cliqueOf(level, level.taxa, level.levelabel));
}
