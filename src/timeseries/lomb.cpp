#include "timeseries/lomb.h"

#include "numlib/descriptive.h"
#include "numlib/powerscale.h"
#include "numlib/geometry.h"
#include "numlib/parallel.h"
#include "numlib/rounding.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lombperiod {

constexpr double TwoPi = 6.283185307179586;
constexpr int BlockFrequencies = 256;

// Powers py[first..last] of the values y in units of their standard
// deviation: the points' cosines and sines start exact at the
// block's first frequency and advance by rotation, one step per frequency.
void lombblock(const TarrayD &x, const TarrayD &y, int n, double tc, double df, int first, int last,
               TarrayD &py)
{
    std::vector<double> c(size_t(n) + 1), s(c.size()), a(c.size()), b(c.size());
    for (int j = 1; j <= n; ++j) {
        const double theta = TwoPi * (x[j] - tc) * df;
        c[j] = std::cos(first * theta);
        s[j] = std::sin(first * theta);
        const double half = std::sin(0.5 * theta);
        a[j] = -2.0 * half * half; // cos(theta) - 1, exact for small steps
        b[j] = std::sin(theta);
    }
    // A nearly vanishing sum (the Nyquist frequency of even spacing) carries
    // no information: its term is dropped instead of dividing rounding noise.
    const double tiny = 1e-10 * n;
    for (int i = first; i <= last; ++i) {
        double sumsc = 0, sumdiff = 0;
        for (int j = 1; j <= n; ++j) {
            sumsc += s[j] * c[j];
            sumdiff += (c[j] - s[j]) * (c[j] + s[j]);
        }
        const double wtau = 0.5 * std::atan2(2.0 * sumsc, sumdiff);
        const double cw = std::cos(wtau), sw = std::sin(wtau);
        double scc = 0, sss = 0, cy = 0, sy = 0;
        for (int j = 1; j <= n; ++j) {
            const double cc = c[j] * cw + s[j] * sw;
            const double ss = s[j] * cw - c[j] * sw;
            scc += cc * cc;
            sss += ss * ss;
            cy += y[j] * cc;
            sy += y[j] * ss;
            const double cold = c[j];
            c[j] = (cold * a[j] - s[j] * b[j]) + cold;
            s[j] = (s[j] * a[j] + cold * b[j]) + s[j];
        }
        const double power = (scc < tiny ? 0.0 : cy * cy / scc) + (sss < tiny ? 0.0 : sy * sy / sss);
        py[i] = 0.5 * power;
    }
}

} // namespace lombperiod

bool lombprepare(TarrayD &x, TarrayD &y, int n, QString &message)
{
    const auto [lo, hi] = std::minmax_element(x.begin() + 1, x.begin() + 1 + n);
    if (*lo == *hi) {
        message = QStringLiteral("All times are equal");
        return false;
    }
    if (trendonly(x, y, n)) {
        message = QStringLiteral("Zero variance in column");
        return false;
    }
    const double mean = meanvec(y);
    for (int j = 1; j <= n; ++j)
        y[j] -= mean;
    sortvec2(n, x, y);
    detrendvec(x, y, n);
    return true;
}

bool trendonly(const TarrayD &t, const TarrayD &y, int n)
{
    // The values read about their centre, each with the rounding it
    // carries: about its line a series on a line in decimals far from zero
    // (1000.001, 1000.002, ...) leaves the rounding of the values as stored,
    // a variance of nothing. Moving the values moves the residuals of their
    // line by no more in sum of squares.
    const Readings r = readings(TarrayD(y.begin(), y.begin() + n + 1));
    TarrayD residual = r.value;
    const double largest = detrendvec(t, residual, n);
    double deviation = 0;
    for (int j = 1; j <= n; ++j)
        deviation = std::max(deviation, std::fabs(residual[j]));
    std::vector<double> residuals(residual.begin() + 1, residual.begin() + n + 1), bounds;
    for (int j = 1; j <= n; ++j)
        bounds.push_back(r.rounding[j] + residualarithmetic(largest, deviation));
    return residualswithinrounding(residuals, bounds);
}

Lombperiodogram period(const TarrayD &x, const TarrayD &y, int n, double ofac, double hifac,
                       const std::function<void(int percent)> &progress)
{
    using namespace lombperiod;
    Lombperiodogram r;
    r.nout = int(ofac * 0.5 * hifac * n);
    r.px.assign(size_t(r.nout) + 1, 0.0);
    r.py.assign(size_t(r.nout) + 1, 0.0);
    // The values in units of their standard deviation: the power is the
    // same in any unit, and the squares of sums of values in units of 1e150
    // or 1e-150 would leave the doubles' range.
    TarrayD yc(y.begin(), y.begin() + n + 1);
    const double unit = powerscale(yc, n);
    for (int j = 1; j <= n; ++j)
        yc[j] /= unit;
    const double ave = meanvec(yc), sd = stdevvec(yc);
    for (int j = 1; j <= n; ++j)
        yc[j] = (yc[j] - ave) / sd;
    const auto [lo, hi] = std::minmax_element(x.begin() + 1, x.begin() + 1 + n);
    const double T = *hi - *lo, tc = 0.5 * (*hi + *lo);
    const double df = 1.0 / (T * ofac), flim = hifac * 0.5 * n / T;

    const int blocks = (r.nout + BlockFrequencies - 1) / BlockFrequencies;
    const int round = 64; // blocks between two progress reports
    for (int done = 0; done < blocks; done += round) {
        const int count = std::min(round, blocks - done);
        parallelpieces(count, double(count) * BlockFrequencies * n * 12.0, [&](int piece) {
            const int first = (done + piece) * BlockFrequencies + 1;
            lombblock(x, yc, n, tc, df, first, std::min(r.nout, first + BlockFrequencies - 1), r.py);
        });
        if (progress)
            progress(int(100.0 * std::min(r.nout, (done + count) * BlockFrequencies) / r.nout));
    }

    double pymax = 0;
    for (int i = 1; i <= r.nout; ++i) {
        r.px[i] = i * df;
        if (r.py[i] >= pymax && r.px[i] <= 0.49 * flim) {
            r.jmax = i;
            pymax = r.py[i];
        }
    }
    const double M = 2.0 * r.nout / ofac, e = std::exp(-pymax);
    r.prob = M * e;
    if (r.prob > 0.01)
        r.prob = 1.0 - std::pow(1.0 - e, M);
    r.sig001 = std::log(M) - std::log(0.01);
    r.sig005 = -std::log(1.0 - std::exp(std::log(0.95) / M));
    return r;
}

QString lombptext(double prob) { return prob < 1e-300 ? QStringLiteral("< 1E-300") : numfmt::gen(prob, 4, 2); }
