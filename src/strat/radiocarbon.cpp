#include "strat/radiocarbon.h"

#include "numlib/minimise.h"

#include <algorithm>
#include <cmath>

namespace radiocarbon {

// The first row i >= 1 whose calendar age is not above T, or the last row:
// calendar ages descend, so a binary search finds it.
double g(const CalCurve &curve, double T, double &csigma)
{
    const int Lr = curve.last();
    const auto from = curve.cal.begin() + 1, to = curve.cal.begin() + Lr;
    const int i = static_cast<int>(std::partition_point(from, to, [T](double c) { return c > T; }) - curve.cal.begin());
    const double w = (T - curve.cal[i - 1]) / (curve.cal[i] - curve.cal[i - 1]);
    csigma = curve.sig[i - 1] + w * (curve.sig[i] - curve.sig[i - 1]);
    return curve.c14[i - 1] + w * (curve.c14[i] - curve.c14[i - 1]);
}

double efunc(double level, double area, const TarrayD &yvec)
{
    double above = 0;
    for (std::size_t k = 1; k < yvec.size(); ++k)
        if (yvec[k] > level)
            above += yvec[k];
    return area - above;
}

double rtbis(const TarrayD &yvec, double area, double x1, double x2, double xacc)
{
    return bisectroot([&](double level) { return efunc(level, area, yvec); }, x1, x2, xacc, false);
}

double youngestyear(const CalCurve &curve) { return std::max(1.0, std::ceil(curve.cal.back())); }

double oldestyear(const CalCurve &curve) { return std::min(54950.0, std::floor(curve.cal.front())); }

double Calibration::shown(double v) const { return absolute ? std::abs(v) : v; }

double Calibration::bestvalue(int k, bool end) const
{
    const Interval &iv = intervals[static_cast<std::size_t>(best[static_cast<std::size_t>(k)])];
    return shown(end ? iv.end : iv.start);
}

namespace {

double coordinate(double T, Output format)
{
    switch (format) {
    case Output::BP1950:
        return -T;
    case Output::BP2000:
        return -T - 50;
    case Output::CE:
        return 1950 - T;
    }
    return -T;
}

// The calendar years from t to u that hold the density: the span of the row
// pairs whose stretch of the curve comes within 8 combined sigmas (the
// sample's s and the curve's own) of mu. false when none does.
bool gridspan(const CalCurve &curve, double mu, double s, double &t, double &u)
{
    bool found = false;
    for (int i = 1; i <= curve.last(); ++i) {
        const double lo = std::min(curve.c14[i - 1], curve.c14[i]), hi = std::max(curve.c14[i - 1], curve.c14[i]);
        const double gap = mu < lo ? lo - mu : mu > hi ? mu - hi : 0;
        const double sc = std::max(curve.sig[i - 1], curve.sig[i]);
        if (!(gap <= 8 * std::hypot(s, sc)))
            continue;
        // Rows descend in calendar age: the first pair found is the oldest.
        if (!found)
            u = std::ceil(curve.cal[i - 1]);
        t = std::floor(curve.cal[i]);
        found = true;
    }
    return found;
}

// The densities of the grid years t..u, and the index of the first largest.
int densities(const CalCurve &curve, double mu, double s, double t, Calibration &c)
{
    const double twopi = 6.283185307179586;
    const int N = static_cast<int>(c.x.size()) - 1;
    const double young = youngestyear(curve), old = oldestyear(curve);
    double largest = 0;
    int peak = 0;
    for (int k = 1; k <= N; ++k) {
        const double T = t + k - 1;
        double p = 0;
        if (T >= young && T <= old) {
            double sc;
            const double cT = g(curve, T, sc);
            // hypot, not a sum of squares: a sigma beyond 1e154 would
            // overflow and leave every density 0
            const double sd = std::hypot(s, sc), z = (cT - mu) / sd;
            p = std::exp(-0.5 * z * z) / (sd * std::sqrt(twopi));
        }
        c.p[k] = p;
        if (p > largest) {
            largest = p;
            peak = k;
        }
    }
    return peak;
}

// The peak-scaled density of grid year T (grid starting at year t), 0 off
// the grid.
double densityat(const Calibration &c, double t, double T)
{
    const double k = T - t + 1;
    return k >= 1 && k < static_cast<double>(c.p.size()) ? c.p[static_cast<std::size_t>(k)] : 0;
}

// The x of the first grid point whose running sum reaches share * total.
double percentilepoint(const Calibration &c, double total, double share)
{
    double sum = 0;
    const int N = static_cast<int>(c.p.size()) - 1;
    for (int k = 1; k <= N; ++k) {
        sum += c.p[k];
        if (sum >= share * total)
            return c.x[k];
    }
    return c.x[N];
}

// The runs of grid points at or above the level, each ending one grid year
// beyond the run (or at the last point, which never opens a run).
void levelsetintervals(Calibration &c, double total, double level)
{
    const int N = static_cast<int>(c.p.size()) - 1;
    int k = 1;
    while (k < N) {
        while (c.p[k] < level && k < N)
            ++k;
        if (k == N)
            break;
        Interval iv;
        iv.start = c.x[k];
        double sum = 0;
        while (c.p[k] >= level) {
            sum += c.p[k];
            if (k == N)
                break;
            ++k;
        }
        iv.end = c.x[k];
        iv.prob = 100 * sum / total;
        c.intervals.push_back(iv);
    }
}

// The largest probability among the recorded intervals not yet chosen
// (first on ties, among probabilities above 0), or -1.
int mostprobable(const Calibration &c, int chosen)
{
    const int recorded = std::min(static_cast<int>(c.intervals.size()), recordedintervals);
    int best = -1;
    double largest = 0;
    for (int i = 0; i < recorded; ++i) {
        bool taken = false;
        for (int j = 0; j < chosen; ++j)
            taken = taken || c.best[static_cast<std::size_t>(j)] == i;
        if (!taken && c.intervals[static_cast<std::size_t>(i)].prob > largest) {
            largest = c.intervals[static_cast<std::size_t>(i)].prob;
            best = i;
        }
    }
    return best;
}

// The grid runs from the young end, so in calendar years (CE) every bound
// found first is the later date: turn them to read earlier to later.
void readforwards(Calibration &c)
{
    std::swap(c.low, c.high);
    for (Interval &iv : c.intervals)
        std::swap(iv.start, iv.end);
}

} // namespace

Calibration calibrate(const CalCurve &curve, const Sample &sample, Output format)
{
    Calibration c;
    if (!(sample.sigma > 0) || !(sample.sigmaR >= 0) || !std::isfinite(sample.sigma) || !std::isfinite(sample.sigmaR)) {
        c.sigmarefused = true;
        return c;
    }
    const double mu = sample.age - sample.deltaR;
    const double s = std::hypot(sample.sigma, sample.sigmaR);
    // The grid follows the combined sigma, not the sample's alone: the
    // curve's own error widens the density of a precise date well beyond
    // where the curve meets mu -/+ 8 s.
    double t = 0, u = 0;
    if (!std::isfinite(mu) || !gridspan(curve, mu, s, t, u))
        return c;
    if (t < 300)
        t = 0;
    const int N = static_cast<int>(u - t) + 1;
    c.x.assign(static_cast<std::size_t>(N) + 1, 0);
    c.p.assign(static_cast<std::size_t>(N) + 1, 0);
    for (int k = 1; k <= N; ++k)
        c.x[k] = coordinate(t + k - 1, format);
    const int peak = densities(curve, mu, s, t, c);
    if (peak == 0)
        return c;
    const double largest = c.p[peak];
    double total = 0;
    for (int k = 1; k <= N; ++k) {
        c.p[k] /= largest;
        total += c.p[k];
    }
    c.youngend = densityat(c, t, youngestyear(curve));
    c.oldend = densityat(c, t, oldestyear(curve));
    if (c.cutyoung() && c.cutold()) {
        // a density that stands high at both ends of the curve says nothing
        // of the date: its range would be the curve's whole span
        c.spanrefused = true;
        c.x.clear();
        c.p.clear();
        return c;
    }
    c.valid = true;
    c.mode = c.x[peak];
    c.median = percentilepoint(c, total, 0.5);
    c.low = percentilepoint(c, total, 0.025);
    c.high = percentilepoint(c, total, 0.975);
    levelsetintervals(c, total, rtbis(c.p, 0.95 * total, 0, 1, 0.0001));
    for (int k = 0; k < 3; ++k)
        c.best[static_cast<std::size_t>(k)] = mostprobable(c, k);
    c.absolute = format != Output::CE;
    if (format == Output::CE)
        readforwards(c);
    return c;
}

} // namespace radiocarbon
