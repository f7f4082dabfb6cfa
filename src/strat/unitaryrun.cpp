// The order of the phases of a run.
#include "strat/unitaryrun.h"

#include <algorithm>

// Takes a run through its phases in a fixed order, each phase working on the lists and matrices
// that earlier ones left in the object. The first half goes from the data to the maximal cliques
// in BGE and the second from there to the unitary associations, so runFromCliques needs a
// runToCliques that ended with Cliques; run joins the two and passes any other end on unchanged.
// Between phases pump can end the run with Stopped, and what was computed up to then stays in the
// fields.
UnitaryRunEnd UnitaryRun::runToCliques(const UnitaryInput &in)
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
    // Copied after endemic taxa are dropped and before range-through filling adds taxa, so
    // origtaxa keeps what was observed in the level itself.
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

    // The presence of the optional list decides, not its length: a list that exists but is empty
    // still takes the first way.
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

UnitaryRunEnd UnitaryRun::run(const UnitaryInput &in)
{
    const UnitaryRunEnd cliques = runToCliques(in);
    return cliques == UnitaryRunEnd::Cliques ? runFromCliques(in) : cliques;
}

UnitaryRunEnd UnitaryRun::runFromCliques(const UnitaryInput &in)
{
    if (BGE.size() > size_t(maxCliques)) {
        say(QStringLiteral("Too many maximal cliques (max 4095)"));
        return UnitaryRunEnd::TooManyCliques;
    }
    contradictions = makematrix_h();
    if (!pump())
        return UnitaryRunEnd::Stopped;
    // Must follow makematrix_h, which leaves the arc weights that connexe reads; a negative count
    // means it was stopped.
    cliquesInCycles = connexe();
    if (cliquesInCycles < 0 || !pump())
        return UnitaryRunEnd::Stopped;
    if (maximumpath(readMergeThreshold(in.mergeThreshold)) != 0)
        return UnitaryRunEnd::NoArc;

    showStatus(QStringLiteral("Generating UAs ..."));
    if (!pump())
        return UnitaryRunEnd::Stopped;
    continuity();
    virtualEdges = insertedge();
    if (!pump())
        return UnitaryRunEnd::Stopped;
    residualarcs();
    correlate();
    reproducibility();
    computeBp();
    reducebiozones();
    return UnitaryRunEnd::Done;
}

// A threshold that is no whole number is reported and taken as 0, a
// negative one as 0.
int UnitaryRun::readMergeThreshold(const QString &text) const
{
    bool whole = false;
    const int threshold = text.trimmed().toInt(&whole);
    if (!whole) {
        say(QStringLiteral("Invalid merge threshold, using 0"));
        return 0;
    }
    return std::max(threshold, 0);
}
