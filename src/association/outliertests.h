#pragma once
// Tests of one column for outliers: Grubbs' test and Dixon's Q test for the
// single most extreme value, and the generalized extreme studentized
// deviate procedure (Grubbs' test repeated on the values left) for up to a
// fifth of the values. Positions are 1-based positions in the column's span
// of rows, missing cells included.

#include "numlib/records.h"

#include <QString>
#include <functional>
#include <vector>

struct SuspectValue {
    int position = 0;
    double value = 0;
};

struct GrubbsResult {
    double g = 0;
    double p = 1;  // the significance level at which g is the critical value
    SuspectValue suspect;
};

struct DixonResult {
    bool tooLarge = false;  // more than 30 values: no test
    QString ratio;          // "r10", "r11", "r21" or "r22"
    double q = 0, p = 0;    // NaN when the ratio is 0/0
    SuspectValue suspect;
};

struct EsdStep {
    SuspectValue suspect;
    double r = 0, rcrit = 0;  // r is NaN when the values left are all equal
    bool exceeds = false;     // r > rcrit
    bool outlier = false;     // this step or a later one exceeds
};

// The most values Dixon's ratios are tabulated for.
constexpr int DixonLargestSample = 30;
// The rounds of Dixon's Monte Carlo p.
constexpr int DixonRounds = 199999;

// The one column of values of the selection ("String" columns left out), or
// null with the message that says why it cannot be tested.
const Tcolumn *outliercolumn(const Tcolumns &columns, QString &error);
// The critical value of Grubbs' G for n values at significance p.
double grubbscritical(double p, int n);
// v[1..] the column with missing cells; at least 3 values with spread.
GrubbsResult grubbstest(const TarrayD &v);
DixonResult dixontest(const TarrayD &v, int rounds = DixonRounds);
std::vector<EsdStep> esdtest(const TarrayD &v);
// The result text of the two single-outlier tests; rowname gives the name of
// a span position.
QString singleoutliermarkup(const GrubbsResult &grubbs, const DixonResult &dixon,
                            const std::function<QString(int position)> &rowname);
