#include "graph/graphhistogram.h"

#include "graph/graphcolors.h"
#include "graph/graphlines.h"
#include "graph/graphrows.h"
#include "graph/graphseries.h"
#include "graph/graphshapes.h"
#include "numlib/descriptive.h"
#include "numlib/specfunc.h"
#include "platform/modal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace graphrows;

namespace {

// The present values, sorted, from 1 (a value that is not a finite number
// has no place on the axis).
TarrayD sortedpresent(const TarrayD &values)
{
    TarrayD w(1, 0);
    for (int i = 1; i <= rows(values); ++i)
        if (!ismissing(values[i]) && std::isfinite(values[i]))
            w.push_back(values[i]);
    sortvec(rows(w), w);
    return w;
}

// The sorted values from min to max.
TarrayD inrange(const TarrayD &sorted, double min, double max)
{
    TarrayD counted(1, 0);
    for (int i = 1; i <= rows(sorted); ++i)
        if (sorted[i] >= min && sorted[i] <= max)
            counted.push_back(sorted[i]);
    return counted;
}

// The spread of the middle half of the sorted w[1..N] as the ranks the
// estimates take it: w[trunc(0.75 N + 1)] - w[trunc(0.25 N + 1)].
double middlehalf(const TarrayD &w)
{
    const int N = rows(w);
    return w[static_cast<int>(0.75 * N + 1)] - w[static_cast<int>(0.25 * N + 1)];
}

constexpr double curvepoints = 201;

} // namespace

int histbins(const TarrayD &values)
{
    const TarrayD w = sortedpresent(values);
    const int N = rows(w);
    if (N < 1)
        return 2;
    const double A = middlehalf(w) / 1.349;
    const double h = 3.49 * std::min(stdevvec(w), A) * std::pow(N, -1.0 / 3);
    if (!(h > 0))
        return 2;
    const double bins = std::nearbyint((w[N] - w[1]) / h);
    if (std::isnan(bins)) // a range and a width that both overflow
        return 2;
    return static_cast<int>(std::clamp(bins, 2.0, double(maxdefaultbins)));
}

double kernelbandwidth(const TarrayD &values)
{
    const TarrayD w = sortedpresent(values);
    const int N = rows(w);
    if (N < 1)
        return 0;
    const double A = middlehalf(w) / 1.34, s = stdevvec(w);
    const double B = (A > s || A == 0) ? s : A;
    return 0.9 * B * std::pow(N, -0.2);
}

namespace {

// A curve of 201 corners closed along the axis: corner i at (t[i], d f[i])
// with the first and last at 0, or mirrored with flip.
void addcurve(grcontextP grc, const std::vector<double> &t, const std::vector<double> &f, double d, bool flip,
              TAlphaColor colour)
{
    std::vector<double> along(t), across(f.size());
    for (size_t i = 0; i < f.size(); ++i)
        across[i] = d * f[i];
    across.front() = across.back() = 0;
    if (flip)
        std::swap(along, across);
    addpolygonobject(grc, std::move(along), std::move(across), 2, colour);
}

// The 201 points t from lo to hi.
std::vector<double> curveaxis(double lo, double hi)
{
    std::vector<double> t(static_cast<size_t>(curvepoints));
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = lo + i * (hi - lo) / (curvepoints - 1);
    return t;
}

// The Gaussian kernel sum at t over the sorted values w[1..N]: terms beyond
// 39 bandwidths are 0 in double precision and are not summed.
double kernelsum(const TarrayD &w, double t, double h)
{
    const auto first = std::lower_bound(w.begin() + 1, w.end(), t - 39 * h);
    const auto last = std::upper_bound(first, w.end(), t + 39 * h);
    double K = 0;
    for (auto it = first; it != last; ++it) {
        const double z = (t - *it) / h;
        K += std::exp(-0.5 * z * z);
    }
    return K;
}

} // namespace

TarrayD histogramvalues(const TarrayD &values, double min, double max)
{
    return inrange(sortedpresent(values), min, max);
}

std::vector<int> histogramcounts(const TarrayD &counted, int bins, double min, double max)
{
    std::vector<int> count(bins + 1, 0);
    for (int i = 1; i <= rows(counted); ++i) {
        double q = bins * (counted[i] - min) / (max - min);
        // Values near the largest doubles overflow; their halves do not.
        if (!std::isfinite(q))
            q = bins * ((0.5 * counted[i] - 0.5 * min) / (0.5 * max - 0.5 * min));
        ++count[q > 0 ? static_cast<int>(std::min(q, bins - 1.0)) + 1 : 1];
    }
    return count;
}

void countlimits(double x, double N, double &lower, double &upper)
{
    lower = x == 0 ? 0 : N / ((N - x + 1) / (x * fquantile(2 * x, 2 * (N - x + 1), 0.975)) + 1);
    upper = x == N ? N : N / ((N - x) / ((x + 1) * fquantile(2 * (x + 1), 2 * (N - x), 0.025)) + 1);
}

void plothistogram(grcontextP grc, const TarrayD &values, int k, int m, TAlphaColor colour, int bins, double &min,
                   double &max, bool normal, bool kernel, bool flip, bool confidence, bool downward)
{
    TarrayCol palette;
    makepalette(palette, std::max(m, 1), grc->discretecolorscheme);
    const TAlphaColor seriescolour = k >= 0 && k < static_cast<int>(palette.size()) ? palette[k] : colors::Black;
    const TarrayD present = sortedpresent(values);
    // A missing edge is taken from the data; any other number, of any size,
    // is the caller's edge.
    if (ismissing(min) || std::isnan(min))
        min = rows(present) > 0 ? present[1] : NaN;
    if (ismissing(max) || std::isnan(max))
        max = rows(present) > 0 ? present[rows(present)] : NaN;
    if (min == max) {
        platform::showError(QStringLiteral("No spread in data"));
        return;
    }
    if (!(min < max) || bins < 1 || bins > maxbins || m < 1)
        return;
    const TarrayD counted = inrange(present, min, max);
    const int N = rows(counted);
    const double b = (max - min) / bins;
    const double X = downward ? 0 : k * 0.2 * b / m;
    const double d = downward ? -1 : 1;
    const std::vector<int> count = histogramcounts(counted, bins, min, max);
    auto edge = [&](int j) { return min + (j - 1) * b; };

    const TAlphaColor barcolour = colour != 0 ? colour : seriescolour;
    for (int j = 1; j <= bins; ++j) {
        if (count[j] == 0)
            continue;
        if (flip)
            addrect(grc, 0, edge(j) + X, d * count[j], edge(j + 1) + X, 1, barcolour, true);
        else
            addrect(grc, edge(j) + X, d * count[j], edge(j + 1) + X, 0, 1, barcolour, true);
    }
    if (confidence)
        for (int j = 1; j <= bins; ++j) {
            double lower, upper;
            countlimits(count[j], N, lower, upper);
            const double middle = (edge(j) + edge(j + 1)) / 2 + X;
            if (flip)
                addhoribarline(grc, d * lower, d * upper, middle, 1, colors::Black, TStrokeDash::Solid);
            else
                addvertbarline(grc, d * lower, d * upper, middle, 1, colors::Black, TStrokeDash::Solid);
        }
    // The curves describe the whole sample, not the part inside a typed
    // range, in count units of its present values: area about Nall b.
    const int Nall = rows(present);
    const double lo = 1.2 * min - 0.2 * max, hi = 1.2 * max - 0.2 * min;
    if (normal) {
        const double mean = meanvec(present), variance = variancevec(present);
        if (variance > 0) {
            const std::vector<double> t = curveaxis(lo, hi);
            std::vector<double> f(t.size());
            for (size_t i = 0; i < t.size(); ++i)
                f[i] = std::sqrt(1 / (2 * std::numbers::pi * variance)) *
                       std::exp(-(t[i] - mean) * (t[i] - mean) / (2 * variance)) * b * Nall;
            addcurve(grc, t, f, d, flip, seriescolour);
        }
    }
    if (kernel) {
        const double h = kernelbandwidth(present);
        if (h > 0) {
            const std::vector<double> t = curveaxis(lo - 3 * h, hi + 3 * h);
            std::vector<double> f(t.size());
            for (size_t i = 0; i < t.size(); ++i)
                f[i] = b * kernelsum(present, t[i], h) / (h * std::sqrt(2 * std::numbers::pi));
            addcurve(grc, t, f, d, flip, seriescolour);
        }
    }
}
