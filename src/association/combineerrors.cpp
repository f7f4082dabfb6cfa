/*
 * Does the arithmetic of combining measurements, apart from the dialog. measurements turns two
 * table columns into arrays whose index 0 is padding; the other functions loop from 1, and the
 * mean and curve need its positive deviations and at least one row. histogramarea gives the area
 * that errorcurve is scaled to.
 */
#include "association/combineerrors.h"

#include <cmath>
#include <numbers>

QString measurements(const Tmyarray &arr, TarrayD &v, TarrayD &s)
{
    if (arr.numcolumns != 2)
        return QStringLiteral("Two columns required");
    if (arr.numrows < 2)
        return QStringLiteral("More than one value must be given");
    v.assign(1, 0);
    s.assign(1, 0);
    for (int i = 1; i <= arr.numrows; ++i) {
        const double value = arr.arr[i][1], sd = arr.arr[i][2];
        // Skipped before the deviation is checked, so a row without a value may hold any
        // deviation.
        if (value == missingcode || sd == missingcode)
            continue;
        if (!(sd > 0))
            return QStringLiteral("Standard deviations must be positive");
        v.push_back(value);
        s.push_back(sd);
    }
    if (v.size() < 2)
        return QStringLiteral("No row holds both a value and its standard deviation");
    return {};
}

WeightedMean weightedmean(const TarrayD &v, const TarrayD &s)
{
    // Values 10 and 12 with deviations 1 and 2 weigh 1 and 0.25: the mean is 13 / 1.25 = 10.4, its
    // error about 0.894.
    double W = 0, sum = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        const double w = 1 / (s[i] * s[i]);
        W += w;
        sum += v[i] * w;
    }
    return {sum / W, std::sqrt(1 / W)};
}

double histogramarea(const TarrayD &v, int bins, double start, double end)
{
    if (!(start < end) || bins < 1)
        return 0;
    int counted = 0;
    for (size_t i = 1; i < v.size(); ++i)
        counted += v[i] >= start && v[i] <= end;
    return counted * ((end - start) / bins);
}

void errorcurve(const TarrayD &v, const TarrayD &s, double A, double start, double end, TarrayD &x, TarrayD &y)
{
    constexpr int K = errorcurvepoints;
    // The curve runs a tenth of the range past both ends: 0 to 10 gives -1 to 11.
    const double lo = 1.1 * start - 0.1 * end, hi = 1.1 * end - 0.1 * start;
    x.assign(K + 1, 0);
    y.assign(K + 1, 0);
    for (int k = 1; k <= K; ++k)
        x[k] = lo + (k - 1) * (hi - lo) / (K - 1);
    const int n = int(v.size()) - 1;
    const double root2pi = std::sqrt(2 * std::numbers::pi);
    for (int i = 1; i <= n; ++i) {
        const double twovar = 2 * s[i] * s[i], scale = 1 / (s[i] * root2pi);
        for (int k = 1; k <= K; ++k) {
            const double d = x[k] - v[i];
            y[k] += scale * std::exp(-d * d / twovar);
        }
    }
    // Each density has area 1, so dividing their sum by n and multiplying by A gives area A.
    for (int k = 1; k <= K; ++k)
        y[k] *= A / n;
}
