#pragma once
// Summary statistics of columns with optional 95% bootstrap intervals
// (basic, percentile or bias-corrected and accelerated), as a result record
// for the "Univariate statistics" window.

#include "numlib/records.h"

#include <QString>
#include <array>
#include <vector>

// The grid rows from 1: N, Min, Max, Sum, Mean, Std. error, Variance,
// Stand. dev, Median, 25 prcntil, 75 prcntil, Skewness, Kurtosis,
// Geom. mean, Coeff. var.
constexpr int SummaryRows = 15;
const QStringList &summarylabels();

enum class BootType { Simple, Percentile, BCa };

struct SummaryOptions {
    bool bootstrap = false;
    BootType type = BootType::Simple;
    int B = 9999; // replicates, at least 1
};

// One result column; values[row] for row 1..15 (element 0 unused). An
// undefined value is NaN. With the bootstrap, lower and upper hold the
// limits of rows 4..15 (rows 2 and 3 have none).
struct SummaryColumn {
    QString name;
    int n = 0;
    std::array<double, SummaryRows + 1> values{};
    std::array<double, SummaryRows + 1> lower{}, upper{};
    std::vector<double> ascending; // the values, so that a figure that is one of them prints as it is held
};

struct SummaryResult {
    std::vector<SummaryColumn> columns;
    bool bootstrap = false;
};

// The ten bootstrapped statistics, in this order.
enum BootStat { bMean, bSd, bVar, bMedian, bP25, bP75, bSkew, bKurt, bGeomean, bCv, BootStats };

// The positions of the 2.5% and 97.5% limits among B sorted replicates,
// each within 1..B.
void bootpositions(int B, int &lo, int &hi);
// The BCa acceleration of the jackknife values s[1..n].
double bcavalue(const TarrayD &s);

// The statistics of the sorted present values x[1..n].
SummaryColumn summarystats(const QString &name, const TarrayD &x);
// The ten statistics of the sample x[1..n] (sorted) without its i-th value,
// for i = 1..n: jack[stat][i].
std::array<TarrayD, BootStats> jackknife(const TarrayD &x);

// Every column's statistics and, when asked, its intervals. The bootstrap
// draws from randomuniform; inside a background task it reports progress
// and stops early when cancelled.
SummaryResult unisummary(const Tcolumns &columns, const SummaryOptions &options);
