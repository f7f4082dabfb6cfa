#pragma once
// Two-by-two tables of counts: the Mantel-Cochran-Haenszel test of a stack
// of strata, and the risk difference, risk ratio and odds ratio of one
// table. A value that the table leaves undefined (a division by zero, the
// logarithm of 0) is NaN and shows as "NA".

#include "numlib/records.h"

#include <QString>

struct MantelHaenszel {
    double chi2 = 0, p = 1; // continuity-corrected chi-square, 1 df
    double oddsratio = 0;   // Mantel-Haenszel common odds ratio
};

// The strata are the consecutive row pairs of two columns. Strata of fewer
// than two counts carry no information and are left out. Returns the
// message that refuses the table, or an empty text.
QString mantelhaenszel(const Tmyarray &arr, MantelHaenszel &r);
QString mantelhaenszelmarkup(const MantelHaenszel &r);

TableText mantelhaenszeltext(const Tmyarray &arr);

// An estimate with its 95% interval and its z test against no effect.
struct EffectEstimate {
    double value = 0, lower = 0, upper = 0, z = 0, p = 1;
};

struct RiskOdds {
    EffectEstimate difference; // p1 - p2, z unpooled
    double zpooled = 0, ppooled = 1;
    EffectEstimate riskratio, oddsratio;
};

// Row 1 against row 2 of the table a b / c d. Returns the message that
// refuses the table, or an empty text.
QString riskodds(const Tmyarray &arr, RiskOdds &r);
QString riskoddsmarkup(const RiskOdds &r);
TableText riskoddstext(const Tmyarray &arr);
