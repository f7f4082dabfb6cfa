// The order of the phases of a run.
#include "strat/unitaryrun.h"

UnitaryRunEnd UnitaryRun::run(const UnitaryInput &in)
{
    const Tmyarray &arr = *in.arr;
    checkDuplicateNames(arr.colnames);
    showStatus(QStringLiteral("Setting up data ..."));
    if (!pump())
        return UnitaryRunEnd::Stopped;
    clearResults();
    setuplevels(arr, in.selected);
    setupmarkers(in.markerRows);
    makemarkerlinklist();
    if (!orderLevels())
        return UnitaryRunEnd::Cycle;
    if (in.nullEndemic)
        nullEndemicTaxa();
    for (levelT &level : BGA)
        level.origtaxa = level.taxa;
    rangeThroughFilling();

    local_maximal_horizons();
    showStatus(QStringLiteral("Residual horizons ..."));
    if (!pump())
        return UnitaryRunEnd::Stopped;
    residual_maximal_horizons();
    if (hooks_.residualHorizons)
        hooks_.residualHorizons(static_cast<int>(BGC.size()));
    if (!pump())
        return UnitaryRunEnd::Stopped;
    if (BGC.size() < 2) {
        say(QStringLiteral("Only one residual horizon - no stratigraphic information"));
        return UnitaryRunEnd::OneHorizon;
    }

    const bool built = markerlinklist ? makematrix_A(in.hardRows, arr.colnames)
                                      : makematrix_A_fast(in.hardRows, arr.colnames);
    if (!built)
        return UnitaryRunEnd::Stopped;
    showStatus(QStringLiteral("Maximal cliques ..."));
    if (!pump())
        return UnitaryRunEnd::Stopped;
    if (in.skipMaxCliques)
        copyBGCtoBGE();
    else if (!maximal_cliques())
        return UnitaryRunEnd::Stopped;
    if (hooks_.maximalCliques)
        hooks_.maximalCliques(static_cast<int>(BGE.size()));
    showStatus(QString());
    return pump() ? UnitaryRunEnd::Cliques : UnitaryRunEnd::Stopped;
}
