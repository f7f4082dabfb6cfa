#pragma once
// Survival analysis without its window: the Kaplan-Meier estimate of each
// group (a time column followed by its censor column, 1 for an event and 0
// for a censored time), the average time and hazard of the first two groups
// and their comparison by the log-rank, Wilcoxon (Gehan) and Tarone-Ware
// tests.

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <QString>
#include <vector>

struct SurvivalGroup {
    QString name;          // the name of the time column
    TarrayD times, codes;  // 1..n, ascending by time, each code with its time
    int n = 0;             // pairs with both time and code present
    TarrayD t, S;          // the steps 1..nt: t(1) = 0, S(1) = 1, then one per distinct event time
    TarrayI deaths;        // events at each step
    int nt = 0;
    double maxt = 0;       // the largest time, event or censored
    double averagetime = 0, averagehazard = 0;
};

// One test of the weighted log-rank family: U^2 / V with 1 degree of
// freedom; failed when V is 0.
struct SurvivalTest {
    bool failed = true;
    double chi2 = 0, p = 0;
};

struct SurvivalResult {
    std::vector<SurvivalGroup> groups;
    bool tested = false; // two groups or more: the tests compare the first two
    SurvivalTest logrank, wilcoxon, taroneware;
};

// Estimates and tests of the selected columns taken in pairs. False, with
// the message to show, when the selection is refused.
bool computesurvival(const Tcolumns &columns, SurvivalResult &result, QString &message);

// The survival level at time x: S of the last step at or before x.
double survivalat(const SurvivalGroup &group, double x);

// The result markup of the Tests tab.
QString survivalmarkup(const SurvivalResult &result);
