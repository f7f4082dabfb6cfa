#include "timeseries/redfit.h"

#include "numlib/densekernels.h"
#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/geometry.h"
#include "numlib/minimise.h"
#include "numlib/parallel.h"
#include "numlib/powerscale.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"
#include "platform/entries.h"
#include "timeseries/lomb.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace redfit {

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr int MaxTwoColumnPoints = 6000;
constexpr int MinSegmentPoints = 5;
constexpr int BlockFrequencies = 32; // cosines and sines are tabled per block
constexpr int PointChunk = 512;      // points per product step: its tables and series stay in cache
constexpr int DrawShare = 10;        // percent of the progress bar for drawing the simulations

void redfiterror(const QString &text) { platform::BackgroundTask::message(text); }

bool cancelled() { return platform::BackgroundTask::cancelled(); }

// The estimation warnings: at most one per computation.
struct Warnings {
    bool showerr = true;
    void warn(const QString &text)
    {
        if (showerr)
            platform::BackgroundTask::message(text, platform::MsgKind::Warning);
        showerr = false;
    }
};

// Copies points first + 1 .. first + n of (t, x) into ts, xs and removes their trend.
void detrendedsegment(const TarrayD &t, const TarrayD &x, int first, int n, TarrayD &ts, TarrayD &xs)
{
    for (int j = 1; j <= n; ++j) {
        ts[j] = t[first + j];
        xs[j] = x[first + j];
    }
    detrendvec(ts, xs, n);
}

int segmentstart(int segment, int L) { return (segment - 1) * L / 2; }

// Mean and variance (with the rounding correction) of data[1..n].
void avevar(const TarrayD &data, int n, double &ave, double &vvar)
{
    ave = 0;
    for (int j = 1; j <= n; ++j)
        ave += data[j];
    ave /= n;
    double s = 0, ep = 0;
    for (int j = 1; j <= n; ++j) {
        const double d = data[j] - ave;
        ep += d;
        s += d * d;
    }
    vvar = (s - ep * ep / n) / (n - 1);
}

// Lag-one autocorrelation of x[1..n].
double rhoest(int n, const TarrayD &x)
{
    double sum = 0, square = 0;
    for (int i = 2; i <= n; ++i) {
        sum += x[i] * x[i - 1];
        square += x[i] * x[i];
    }
    return sum / square;
}

struct Lsminimum {
    bool failed = false;   // brent ran out of iterations
    bool multiple = false; // the function has more than one minimum
    double amin = NaN;
};

// The AR(1) coefficient minimising ls, from three brackets.
Lsminimum minls(int n, const TarrayD &t, const TarrayD &x)
{
    constexpr double a0 = 0.367879441, tol = 3e-8, zeps = 1e-18;
    const auto f = [&](double a) { return ls(a, t, x, n); };
    const double brackets[3][3] = {{-2, a0, 2}, {a0, (a0 + 1) / 2, 2}, {-2, (a0 - 1) / 2, a0}};
    double fv[3], av[3];
    Lsminimum m;
    for (int k = 0; k < 3; ++k) {
        bool exhausted = false;
        fv[k] = brent(f, brackets[k][0], brackets[k][1], brackets[k][2], tol, av[k], zeps, &exhausted);
        if (exhausted)
            redfiterror(QStringLiteral("The red-noise time scale could not be fitted: no convergence"));
        m.failed = m.failed || exhausted;
    }
    if (m.failed) {
        redfiterror(QStringLiteral("The red-noise time scale could not be fitted"));
        return m;
    }
    const auto apart = [](double a, double b) { return std::fabs(a - b) > 1e-6; };
    // Two runs found two minima only where ls rises between their ends
    // beyond its rounding: at a flat minimum the runs stop more than 1e-6
    // apart by rounding alone, as one minimum.
    const double rounding = 8 * n * std::numeric_limits<double>::epsilon();
    const auto twominima = [&](int k, int j) {
        const double higher = std::max(fv[k], fv[j]);
        return apart(av[k], av[j]) && f((av[k] + av[j]) / 2) - higher > rounding * higher;
    };
    m.multiple = (twominima(1, 0) && apart(av[1], a0)) || (twominima(2, 0) && apart(av[2], a0));
    const double fmin = std::min({fv[0], fv[1], fv[2]});
    m.amin = fmin == fv[1] ? av[1] : fmin == fv[2] ? av[2] : av[0];
    return m;
}

struct Segmentrho {
    enum { Used, Skipped, Failed } status = Skipped;
    double rho = 0;
};

// The AR(1) rho of one detrended segment t[1..n], x[1..n].
Segmentrho tauest(const TarrayD &t, const TarrayD &x, int n, Warnings &warnings)
{
    TarrayD tr(size_t(n) + 1, 0.0), xr(size_t(n) + 1, 0.0);
    // Times reversed and counted from the segment's last point, so that
    // times far from 0 keep the digits of their steps through the scaling.
    for (int j = 1; j <= n; ++j) {
        tr[j] = t[n] - t[n + 1 - j];
        xr[j] = x[n + 1 - j];
    }
    double ave, var;
    avevar(xr, n, ave, var);
    Segmentrho result;
    if (!(var > 0)) // a segment on a straight line carries no persistence
        return result;
    for (int j = 1; j <= n; ++j)
        xr[j] /= std::sqrt(var);
    const double d = (tr[n] - tr[1]) / (n - 1);
    double rho = rhoest(n, xr);
    if (rho <= 0) {
        rho = 0.05;
        warnings.warn(QStringLiteral("Warning: rho estimation: < 0"));
    } else if (rho > 1) {
        rho = 0.95;
        warnings.warn(QStringLiteral("Warning: rho estimation: > 1"));
    }
    const double scale = -std::log(rho) / d;
    for (int j = 1; j <= n; ++j)
        tr[j] *= scale;
    const Lsminimum m = minls(n, tr, xr);
    if (m.failed) {
        platform::BackgroundTask::message(QStringLiteral("Error in MNILS"), platform::MsgKind::Warning);
        result.status = Segmentrho::Failed;
        return result;
    }
    if (m.multiple) {
        warnings.warn(QStringLiteral("Estimation problem: LS function has > 1 minima"));
        return result;
    }
    if (m.amin >= 1) {
        warnings.warn(QStringLiteral("Estimation problem: a_min >= 1"));
        return result;
    }
    if (!(m.amin > 0)) {
        warnings.warn(QStringLiteral("Estimation problem: a_min =< 0"));
        return result;
    }
    const double tau = -1 / (scale * std::log(m.amin));
    result.status = Segmentrho::Used;
    result.rho = std::exp(-d / tau);
    return result;
}

// The power of frequencies first..last of one segment, added to gxx. The
// cosines and sines of the block's frequencies at the segment's times are
// tabled once and multiply every series at once; X holds the m weighted,
// detrended series [point][series], sx their sums.
void spectrablock(const TarrayD &ts, int L, const std::vector<double> &X, const std::vector<double> &sx, int m,
                  double wz, int first, int last, TarrayDD &gxx)
{
    const int B = last - first + 1, width = 2 * B;
    std::vector<double> table(size_t(L) * width), cw(size_t(L) + 1), sw(size_t(L) + 1);
    std::vector<double> scc(B, 0.0), sss(B, 0.0), cross(B, 0.0);
    // |cos x sin| is at most 1/2, so the sum of |t| bounds the terms of each
    // frequency's cross sum: beside it a cross sum is judged in any unit.
    double timesize = 0;
    for (int j = 1; j <= L; ++j)
        timesize += std::fabs(ts[j]);
    for (int r = 0; r < B; ++r) {
        const double omega = (first + r - 1) * wz;
        double C = 0, S = 0, TC = 0, TS = 0;
        for (int j = 1; j <= L; ++j) {
            const double c = std::cos(omega * ts[j]), s = std::sin(omega * ts[j]);
            cw[j] = c;
            sw[j] = s;
            const double c2 = (c - s) * (c + s), s2 = 2 * s * c;
            C += c2;
            S += s2;
            TC += ts[j] * c2;
            TS += ts[j] * s2;
        }
        const double a = std::fabs(S) > 1e-4 || std::fabs(C) > 1e-4 ? std::atan2(S, C) : std::atan2(-TC, TS);
        const double ch = std::cos(a / 2), sh = std::sin(a / 2);
        for (int j = 1; j <= L; ++j) {
            const double cc = cw[j] * ch + sw[j] * sh, ss = sw[j] * ch - cw[j] * sh; // at omega t - a/2
            table[size_t(j - 1) * width + r] = cc;
            table[size_t(j - 1) * width + B + r] = ss;
            scc[r] += cc * cc;
            sss[r] += ss * ss;
            cross[r] += ts[j] * cc * ss;
        }
    }
    std::vector<double> sums(size_t(width) * m, 0.0); // [cosine or sine of a frequency][series]
    // A chunk of points times every series is at most tens of millions of
    // products: a cancelled task stops before the next.
    for (int p0 = 0; p0 < L; p0 += PointChunk) {
        if (cancelled())
            return;
        dense::addTransposedProduct(sums.data(), m, table.data() + size_t(p0) * width, width, X.data() + size_t(p0) * m,
                                    m, std::min(PointChunk, L - p0), width, m);
    }
    const double c1 = 1 / std::sqrt(2.0);
    for (int r = 0; r < B; ++r)
        for (int k = 0; k < m; ++k) {
            const double re = c1 * sums[size_t(r) * m + k] / std::sqrt(scc[r]);
            double im = 0;
            if (sss[r] > 1e-4)
                im = c1 * sums[size_t(B + r) * m + k] / std::sqrt(sss[r]);
            else if (std::fabs(cross[r]) <= 1e-8 * timesize)
                im = c1 * sx[k] / std::sqrt(double(L));
            gxx[first + r][k + 1] += re * re + im * im;
        }
}

// Scales v[1..n] so that df times its sum equals total.
void scaleto(TarrayD &v, int n, double df, double total)
{
    double sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += v[i];
    const double f = total / (df * sum);
    for (int i = 1; i <= n; ++i)
        v[i] *= f;
}

// Runs of the signs of a[i] - b[i], i = 1..n.
int signruns(const TarrayD &a, const TarrayD &b, int n)
{
    const auto sign = [](double v) { return (v > 0) - (v < 0); };
    int runs = 1;
    for (int i = 2; i <= n; ++i)
        runs += sign(a[i] - b[i]) != sign(a[i - 1] - b[i - 1]);
    return runs;
}

} // namespace

bool prepare(const TimeSeries &taken, bool twocolumns, Series &series, QString &message)
{
    if (twocolumns && taken.n > MaxTwoColumnPoints) {
        message = QStringLiteral("Max N=6000 for REDFIT");
        return false;
    }
    // On the values as given: centred, a line far from zero would keep
    // the rounding of the values as stored as a variance.
    const bool line = trendonly(taken.times, taken.values, taken.n);
    Series s{taken.n, taken.times, taken.values};
    const double mean = meanvec(s.x);
    for (int j = 1; j <= s.np; ++j)
        s.x[j] -= mean;
    sortvec2(s.np, s.t, s.x);
    for (int j = 2; j <= s.np; ++j)
        if (s.t[j] == s.t[j - 1]) {
            message = QStringLiteral("Duplicate time values not supported");
            return false;
        }
    // Without variance about the trend every segment's spectrum and
    // persistence would be 0 / 0.
    if (line) {
        message = QStringLiteral("Zero variance in column");
        return false;
    }
    series = std::move(s);
    return true;
}

Geometry geometry(const TarrayD &t, int np, const Settings &settings)
{
    Geometry g;
    g.delta = (t[np] - t[1]) / (np - 1);
    g.L = int(2.0 * np / (settings.n50 + 1));
    g.df = 1 / (settings.ofac * g.delta * g.L);
    // hifac / (2 delta) / df, in the exact form the deltas cancel to
    g.nfreq = int(settings.hifac * settings.ofac * g.L / 2 + 1);
    return g;
}

int simulations(const Settings &settings) { return settings.montecarlo ? 1000 : 1; }

QString refusal(const Series &series, const Settings &settings)
{
    const Geometry g = geometry(series.t, series.np, settings);
    if (g.L < MinSegmentPoints)
        return QStringLiteral("Too few points per segment; lower Segments");
    // The series and their spectra, all simulations at once.
    const double bytes = 8.0 * (simulations(settings) + 1) * (double(series.np) + g.L + 2.0 * g.nfreq);
    if (!platform::storefits(bytes))
        return QStringLiteral("Not enough memory for these settings; lower Oversample or Segments");
    return {};
}

void winwgt(const TarrayD &t, int n, int iwin, TarrayD &w)
{
    const double T = t[n] - t[1], half = n / 2.0;
    const double k = TwoPi / (n - 1);
    double sumsq = 0;
    for (int j = 1; j <= n; ++j) {
        const double u = n * (t[j] - t[1]) / T;
        const double r = (u - (half - 0.5)) / (half + 0.5);
        double v = 1;
        switch (iwin) {
        case Welch:
            v = 1 - r * r;
            break;
        case Hanning:
            v = (1 - std::cos(k * u)) * 0.5;
            break;
        case Triangle:
            v = 1 - std::fabs(r);
            break;
        case BlackmanHarris:
            v = 0.4243801 - 0.4973406 * std::cos(k * u) + 0.0782793 * std::cos(2 * k * u);
            break;
        default:
            break;
        }
        w[j] = v;
        sumsq += v * v;
    }
    const double f = std::sqrt(n / sumsq);
    for (int j = 1; j <= n; ++j)
        w[j] *= f;
}

double winbw(int iwin, double df, double ofac)
{
    static const double c[] = {1.21, 1.59, 2.0, 1.78, 2.26};
    return iwin >= 0 && iwin < 5 ? df * ofac * c[iwin] : 0;
}

double getdof(int iwin, int n50)
{
    static const double c50s[] = {0.5, 0.344, 0.167, 0.25, 0.096};
    const double c50 = c50s[std::clamp(iwin, 0, 4)];
    const double c = 2 * c50 * c50;
    return 2 * n50 / (1 + c - c / n50);
}

TarrayDD spectra(const TarrayD &t, int np, const Settings &settings, const TarrayDD &values, int m,
                 const std::function<void(int done, int total)> &progress)
{
    const Geometry g = geometry(t, np, settings);
    const int L = g.L, nf = g.nfreq, n50 = settings.n50;
    const double wz = TwoPi * g.df;
    // Up to a gigabyte: cleared in pieces, so that a close stops it.
    TarrayDD gxx(nf + 1, m + 1, Uninitialized{});
    if (!platform::clearstore(gxx.data(), size_t(nf + 1) * size_t(m + 1), cancelled))
        return gxx; // not to be used
    const int blocks = (nf - 1 + BlockFrequencies - 1) / BlockFrequencies; // frequencies 2..nf
    const int round = 32;                                                  // blocks between progress reports
    TarrayD ts(size_t(L) + 1, 0.0), tz(ts), xs(ts), w(ts);
    std::vector<double> X(size_t(L) * m), sx(m);
    for (int s = 1; s <= n50; ++s) {
        const int first = segmentstart(s, L);
        for (int j = 1; j <= L; ++j)
            ts[j] = t[first + j];
        // The trend is taken on times from the segment's first (exact
        // differences): times of 1e11 leave their rounding in no residual.
        for (int j = 1; j <= L; ++j)
            tz[j] = ts[j] - ts[1];
        winwgt(ts, L, settings.iwin, w);
        for (int k = 1; k <= m; ++k) {
            for (int j = 1; j <= L; ++j)
                xs[j] = values[first + j][k];
            // The residuals carry the rounding of the values and of the
            // times through the slope, the weighted ones times the weight.
            const double largest = detrendvec(tz, xs, L) * *std::max_element(w.begin() + 1, w.begin() + L + 1);
            double sum = 0;
            for (int j = 1; j <= L; ++j) {
                const double v = w[j] * xs[j];
                X[size_t(j - 1) * m + k - 1] = v;
                sum += v;
            }
            // Unweighted residuals of a line sum to 0: what rounding leaves of
            // that is no power at frequency 0.
            sx[k - 1] = zerowithinrounding(sum, largest, L);
            gxx[1][k] += sx[k - 1] * sx[k - 1] / L; // frequency 0
        }
        for (int done = 0; done < blocks; done += round) {
            const int count = std::min(round, blocks - done);
            const double cost = double(count) * BlockFrequencies * L * (4.0 * m + 40);
            parallelpieces(count, cost, [&](int piece) {
                if (cancelled())
                    return;
                const int lo = 2 + (done + piece) * BlockFrequencies;
                spectrablock(ts, L, X, sx, m, wz, lo, std::min(nf, lo + BlockFrequencies - 1), gxx);
            });
            if (cancelled())
                return gxx; // not to be used
            if (progress)
                progress((s - 1) * blocks + done + count, n50 * blocks);
        }
    }
    const double f = 2 / (n50 * L * g.df * settings.ofac);
    for (int i = 1; i <= nf; ++i)
        for (int k = 1; k <= m; ++k)
            gxx[i][k] *= f;
    return gxx;
}

double ls(double a, const TarrayD &t, const TarrayD &x, int n)
{
    const double sign = (a > 0) - (a < 0), magnitude = std::fabs(a);
    double sum = 0;
    for (int i = 2; i <= n; ++i) {
        const double e = x[i] - x[i - 1] * sign * std::pow(magnitude, t[i] - t[i - 1]);
        sum += e * e;
    }
    return sum;
}

namespace {

// The series with its values divided (exactly) by a power of two near the
// largest, into unit: persistence does not depend on the values' unit, and
// spectra come out in unit^2, so values near 1e308 do not overflow their
// sums of squares.
Series unitvalues(const Series &series, double &unit)
{
    unit = powerscale(series.x, series.np);
    Series s = series;
    for (int j = 1; j <= s.np; ++j)
        s.x[j] /= unit;
    return s;
}

} // namespace

// Every segment whose estimate succeeds contributes its bias-corrected rho;
// a warning is shown once, but every segment is clamped and judged alike.
double gettau(const Series &given, int n50)
{
    double unit = 1;
    const Series series = unitvalues(given, unit);
    const int L = int(2.0 * series.np / (n50 + 1));
    const double delta = (series.t[series.np] - series.t[1]) / (series.np - 1);
    Warnings warnings;
    TarrayD ts(size_t(L) + 1, 0.0), xs(ts);
    double sum = 0;
    int used = 0;
    for (int s = 1; s <= n50; ++s) {
        detrendedsegment(series.t, series.x, segmentstart(s, L), L, ts, xs);
        const Segmentrho seg = tauest(ts, xs, L, warnings);
        if (seg.status == Segmentrho::Failed) {
            used = 0;
            break;
        }
        if (seg.status == Segmentrho::Used) {
            sum += (seg.rho * (L - 1) + 1) / (L - 4);
            ++used;
        }
    }
    const double rhobar = used > 0 ? sum / used : NaN;
    if (rhobar > 0 && rhobar < 1)
        return -delta / std::log(rhobar);
    redfiterror(QStringLiteral("Error in GETTAU"));
    return NaN;
}

double Gasdev::next()
{
    if (iset_) {
        iset_ = false;
        return gset_;
    }
    double a, b, r;
    do {
        a = 2 * generator_.uniform() - 1;
        b = 2 * generator_.uniform() - 1;
        r = a * a + b * b;
    } while (r >= 1 || r == 0);
    const double f = std::sqrt(-2 * std::log(r) / r);
    gset_ = a * f;
    iset_ = true;
    return b * f;
}

void makear1(const TarrayD &t, int np, double tau, Gasdev &gasdev, TarrayD &red)
{
    red[1] = gasdev.next();
    for (int i = 2; i <= np; ++i) {
        const double d = t[i] - t[i - 1];
        red[i] = std::exp(-d / tau) * red[i - 1] + std::sqrt(1 - std::exp(-2 * d / tau)) * gasdev.next();
    }
}

Result compute(const Series &series, const Settings &settings, RuntimeRandom &generator,
               const std::function<void(int percent)> &progress)
{
    const auto report = [&](int percent) {
        if (progress)
            progress(percent);
    };
    Result r;
    r.settings = settings;
    const int np = series.np;
    const Geometry g = geometry(series.t, np, settings);
    r.tau = gettau(series, settings.n50);
    if (std::isnan(r.tau))
        return r;

    // Column 1 the data, columns 2 .. nsim + 1 the simulations in the order drawn.
    const int nsim = simulations(settings), nout = g.nfreq;
    double unit = 1;
    const Series scaled = unitvalues(series, unit);
    TarrayDD values(np + 1, nsim + 2, Uninitialized{});
    if (!platform::clearstore(values.data(), size_t(np + 1) * size_t(nsim + 2), cancelled))
        return r;
    for (int j = 1; j <= np; ++j)
        values[j][1] = scaled.x[j];
    Gasdev gasdev(generator);
    TarrayD red(size_t(np) + 1, 0.0);
    for (int k = 1; k <= nsim; ++k) {
        if (cancelled())
            return r;
        if ((k - 1) % 100 == 0)
            report(DrawShare * k / nsim);
        makear1(series.t, np, r.tau, gasdev, red);
        for (int j = 1; j <= np; ++j)
            values[j][k + 1] = red[j];
    }
    TarrayDD power = spectra(series.t, np, settings, values, nsim + 1, [&](int done, int total) {
        report(DrawShare + (100 - DrawShare) * done / total);
    });
    values = TarrayDD();
    if (cancelled())
        return r;

    r.nout = nout;
    r.freq.assign(size_t(nout) + 1, 0.0);
    r.gxx = r.gredth = r.corr = r.gxxc = r.freq;
    for (int i = 1; i <= nout; ++i) {
        r.freq[i] = (i - 1) * g.df;
        r.gxx[i] = power[i][1];
    }
    const double df = r.freq[2];
    double varx = 0;
    for (int i = 1; i <= nout; ++i)
        varx += df * r.gxx[i];

    // Each simulated spectrum scaled to the data's variance; their mean, too.
    TarrayD sim(size_t(nout) + 1, 0.0), mean(sim);
    for (int k = 2; k <= nsim + 1; ++k) {
        if (cancelled())
            return r;
        for (int i = 1; i <= nout; ++i)
            sim[i] = power[i][k];
        scaleto(sim, nout, df, varx);
        for (int i = 1; i <= nout; ++i) {
            power[i][k] = sim[i];
            mean[i] += sim[i];
        }
    }
    for (int i = 1; i <= nout; ++i)
        mean[i] /= nsim;
    scaleto(mean, nout, df, varx);

    const double rho = std::exp(-g.delta / r.tau);
    for (int i = 1; i <= nout; ++i)
        r.gredth[i] = (1 - rho * rho) / (1 - 2 * rho * std::cos(TwoPi / 2 * r.freq[i] / r.freq[nout]) + rho * rho);
    scaleto(r.gredth, nout, df, varx);
    // Where the simulations have no power (frequency 0 of the rectangle,
    // whose residuals of a line sum to 0) there is no bias to correct.
    for (int i = 1; i <= nout; ++i) {
        r.corr[i] = mean[i] > 0 ? mean[i] / r.gredth[i] : 1;
        r.gxxc[i] = r.gxx[i] / r.corr[i];
    }

    if (settings.montecarlo) {
        TarrayD *levels[] = {&r.ci80, &r.ci90, &r.ci95, &r.ci99};
        const int percents[] = {80, 90, 95, 99};
        for (TarrayD *level : levels)
            level->assign(size_t(nout) + 1, 0.0);
        TarrayD sorted(size_t(nsim) + 1, 0.0);
        for (int i = 1; i <= nout; ++i) {
            if (cancelled())
                return r;
            for (int k = 1; k <= nsim; ++k)
                sorted[k] = power[i][k + 1];
            sortvec(nsim, sorted);
            for (int l = 0; l < 4; ++l)
                (*levels[l])[i] = sorted[nsim * percents[l] / 100] / r.corr[i];
        }
    }

    r.dof = getdof(settings.iwin, settings.n50);
    int err = 0;
    r.fac80 = GETCHI2(r.dof, 0.2, err) / r.dof;
    r.fac90 = GETCHI2(r.dof, 0.1, err) / r.dof;
    r.fac95 = GETCHI2(r.dof, 0.05, err) / r.dof;
    r.fac99 = GETCHI2(r.dof, 0.01, err) / r.dof;
    if (err)
        return r;
    const double alpha = 1.0 / g.L;
    r.faccrit = GETCHI2(r.dof, alpha, err) / r.dof;
    if (err)
        return r;

    r.runs = signruns(r.gxxc, r.gredth, nout);
    const double root = std::sqrt(nout / 2.0);
    r.runslow = int(std::nearbyint(std::pow(root * 1.0088719 - 0.79557086, 2)));
    r.runshigh = int(std::nearbyint(std::pow(root * 0.9955133 + 0.75751462, 2)));
    r.bandwidth = winbw(settings.iwin, r.freq[2] - r.freq[1], settings.ofac);
    r.falsealarm = (1 - alpha) * 100;
    // Back to the values' unit squared, where the spectrum's largest power
    // is a normal double there (one that overflows or vanishes is not); a
    // power that is rounding beside it may underflow.
    for (TarrayD *spectrum : {&r.gxx, &r.gredth, &r.gxxc, &r.ci80, &r.ci90, &r.ci95, &r.ci99}) {
        if (spectrum->size() < 2)
            continue;
        const double scaledlargest = *std::max_element(spectrum->begin() + 1, spectrum->end()),
                     largest = scaledlargest * unit * unit;
        if (!std::isfinite(largest) || (scaledlargest > 0 && largest < std::numeric_limits<double>::min())) {
            redfiterror(QStringLiteral("Spectral power beyond the range of numbers"));
            return r;
        }
        for (size_t i = 1; i < spectrum->size(); ++i)
            (*spectrum)[i] = (*spectrum)[i] * unit * unit;
    }
    r.complete = true;
    report(100);
    return r;
}

} // namespace redfit
