#include "spatial/circone.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "numlib/random.h"
#include "platform/resultnumber.h"
#include "spatial/circular.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

namespace circstat {

void meanbootstrap(const TarrayD &v, TarrayD &boot, int n, double thetaorg, bool axial)
{
    constexpr int Replicates = 5000;
    std::vector<double> sines(static_cast<size_t>(n)), cosines(static_cast<size_t>(n)), rounding(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double r = circleradians(v[i + 1], axial);
        sines[size_t(i)] = std::sin(r);
        cosines[size_t(i)] = std::cos(r);
        rounding[size_t(i)] = angleroundingradians(v[i + 1], axial) + 4 * DBL_EPSILON;
    }
    boot = TarrayD(Replicates + 1);
    // the replicates' indices are drawn in order, a block at a time, and the
    // block's sums shared among the cores
    const int block = std::clamp(2000000 / std::max(n, 1), 1, Replicates);
    std::vector<double> u(size_t(block) * size_t(n));
    const double half = axial ? 90.0 : 180.0;
    for (int first = 1; first <= Replicates; first += block) {
        const int count = std::min(block, Replicates - first + 1);
        randomuniforms(u.data(), size_t(count) * size_t(n));
        parallelpieces(count, 4.0 * count * n, [&](int piece) {
            const double *draws = u.data() + size_t(piece) * size_t(n);
            Circsums sums;
            for (int j = 0; j < n; ++j) {
                const size_t k = size_t(std::min(int(draws[j] * n), n - 1));
                sums.s += sines[k];
                sums.c += cosines[k];
                sums.rounding += rounding[k];
            }
            sums.settle();
            boot[first + piece] = wraprange(sums.meandeg(axial) - thetaorg, -half, 2 * half);
        });
    }
    sortvec(Replicates, boot);
}

} // namespace circstat

using namespace circstat;

namespace {

// The valid angles in row order with their rows.
void circonevalues(const TarrayD &column, int nall, CirconeResult &r)
{
    r.n = 0;
    for (int i = 1; i <= nall; ++i)
        r.n += ismissing(column[i]) ? 0 : 1;
    r.vec = TarrayD(r.n + 1);
    r.origrow = TarrayI(r.n + 1);
    r.vecd = TarrayD(2 * r.n + 1);
    int k = 0;
    for (int i = 1; i <= nall; ++i)
        if (!ismissing(column[i])) {
            r.vec[++k] = column[i];
            r.origrow[k] = i;
        }
}

// The mean, its parametric interval and the mean resultant length.
void circonemean(CirconeResult &r, bool axial)
{
    const int n = r.n;
    const Circsums first = circsums(r.vec, n, axial);
    TarrayD doubled(n + 1);
    for (int i = 1; i <= n; ++i)
        doubled[i] = 2 * r.vec[i];
    const Circsums second = circsums(doubled, n, axial);
    const double m = first.meandeg(axial) * (axial ? 2.0 : 1.0) * std::numbers::pi / 180.0;
    const double rho2 = std::min(1.0, (std::cos(2 * m) * second.c + std::sin(2 * m) * second.s) / n);
    r.hasmean = first.hasdirection();
    r.theta = r.hasmean ? first.meandeg(axial) : 0;
    r.rbar = r.hasmean ? first.resultant() / n : 0;
    if (!r.hasmean)
        return;
    // Equal angles (one among them) have no spread but for rounding.
    r.vonmises = circularspread(r.vec, n, axial, first) > 0;
    // The interval takes the mean resultant's component along the mean as
    // known, and only its perpendicular one as scattered. Where the former's
    // own 95 % range reaches zero (angles that nearly cancel, 0 and 180 in
    // unequal numbers), the mean could as well point the other way, and the
    // perpendicular scatter alone (near 0 for such angles) says nothing of
    // it: the interval is then at its widest, as for a scatter too wide to
    // bound. That component's variance is the mean of cos^2(x - m) =
    // (1 + rho2) / 2 less rbar^2.
    const double along = std::max(0.0, (1 + rho2) / 2 - r.rbar * r.rbar);
    r.alongerror = 1.96 * std::sqrt(along / n);
    const double delta = std::sqrt((1 - rho2) / (2 * n * r.rbar * r.rbar));
    const bool widest = 1.96 * delta > 1 || !(r.rbar > r.alongerror);
    const double w = (widest ? std::numbers::pi / 2 : std::asin(1.96 * delta)) * (axial ? 90.0 : 180.0) / std::numbers::pi;
    r.conflow = r.theta - w;
    r.confhigh = r.theta + w;
}

// Geographic conversion, then every angle into [0, 180] (axial, with both
// ends of each axis in vecd) or [0, 360].
void circonewrap(CirconeResult &r, bool axial, bool geographic)
{
    for (int i = 1; i <= r.n; ++i) {
        double a = geographic ? 90 - r.vec[i] : r.vec[i];
        a = wraprange(a, 0, axial ? 180 : 360);
        r.vec[i] = a;
        if (axial) {
            r.vecd[i] = a;
            r.vecd[i + r.n] = wraprange(a - 180, 0, 360);
        }
    }
}

void circonechisquared(CirconeResult &r, bool axial)
{
    const int nb = r.n < 40 ? 4 : 8;
    const double top = axial ? 180.0001 : 360.0001;
    TarrayD observed(nb + 1), expected(nb + 1);
    for (int k = 1; k <= nb; ++k)
        expected[k] = double(r.n) / nb;
    for (int i = 1; i <= r.n; ++i)
        observed[std::clamp(int(nb * r.vec[i] / top) + 1, 1, nb)] += 1;
    double df = 0;
    chsone(observed, expected, nb, 1, df, r.chi2, r.chip);
    r.df = int(df);
}

// The small-sample correction of kappa below 16 angles.
double circonekappa(double rbar, int n)
{
    double kappa = rbar > 0.9999 ? 10000 : kapparoot(rbar, 10000);
    if (n <= 15) {
        const double nn = n;
        if (kappa >= 2)
            kappa = (nn - 1) * (nn - 1) * (nn - 1) * kappa / (nn * nn * nn + 1);
        else if (kappa != 0)
            kappa -= 2 / (nn * kappa);
        kappa = std::max(kappa, 0.0);
    }
    return kappa;
}

QString circonemarkup(const CirconeResult &r)
{
    const auto result = [](double v, int digits) {
        return std::isnan(v) ? QStringLiteral("NA") : numfmt::result(v, digits);
    };
    return QStringLiteral("<b>Circular mean:</b><ind x=\"130\">") + result(r.theta, 5) + "<br>" +
           "<b>95% confidence:</b><ind x=\"130\">(" + result(r.conflow, 4) + ", " + result(r.confhigh, 4) + ")<br>" +
           "<b>Bootstrapped 95%:</b><ind x=\"130\">(" + result(r.bconflow, 4) + ", " + result(r.bconfhigh, 4) +
           ")<br>" + "<b>kappa:</b><ind x=\"130\">" + result(r.kappa, 5) + "<br><br>" +
           "<b>Watson's <i>U</i><sup>2</sup> test for von Mises distribution</b><br>" +
           "<b><i>U</i><sup>2</sup>:</b><ind x=\"90\">" + result(r.u2, 4) +
           "<ind x=\"160\"><b><i>p</i> (von Mises):</b><ind x=\"250\">" + r.watsonp + "<br><br>" +
           "<b>Tests for preferred direction</b><br>" + "<b>Rayleigh's <i>R̄</i>:</b><ind x=\"90\">" +
           result(r.rbar, 4) + "<ind x=\"160\"><b><i>p</i> (uniform):</b><ind x=\"250\">" + result(r.rayleighp, 5) +
           "<br>" + "<b>Rao's <i>U</i>:</b><ind x=\"90\">" + result(r.raou, 4) +
           "<ind x=\"160\"><b><i>p</i> (uniform):</b><ind x=\"250\">" + result(r.raop, 5) + "<br>" +
           "<b><i>chi</i><sup>2</sup> (df=" + QString::number(r.df) + "):</b><ind x=\"90\">" + result(r.chi2, 4) +
           "<ind x=\"160\"><b><i>p</i> (uniform):</b><ind x=\"250\">" + result(r.chip, 5) + "<br>" +
           (r.note.isEmpty() ? QString() : "<br><i>" + r.note + "</i><br>");
}

// The figures a degenerate sample leaves undefined, with the reason: angles
// that cancel have no mean direction to take intervals, kappa or the von
// Mises test about; one angle has no spread to give them; equal angles
// have an unbounded kappa; a mean resultant within its error of zero leaves
// the parametric interval at its widest.
void circoneundefined(CirconeResult &r, bool axial)
{
    const auto novonmises = [&r] {
        r.kappa = r.u2 = NaN;
        r.watsonp = QStringLiteral("NA");
    };
    if (!r.hasmean) {
        r.theta = r.conflow = r.confhigh = r.bconflow = r.bconfhigh = NaN;
        novonmises();
        r.note = QStringLiteral("The angles cancel (their resultant is zero within rounding): they have no mean "
                                "direction, and the mean, its intervals, kappa and the test for the von Mises "
                                "distribution are NA.");
    } else if (r.n == 1) {
        r.conflow = r.confhigh = r.bconflow = r.bconfhigh = NaN;
        novonmises();
        r.note = QStringLiteral("One angle: its intervals, kappa and the test for the von Mises distribution are "
                                "not defined.");
    } else if (!r.vonmises) {
        novonmises();
        r.note = QStringLiteral("All angles are equal: kappa is unbounded, and the test for the von Mises "
                                "distribution is not defined.");
    } else if (!(r.rbar > r.alongerror)) {
        r.note = QStringLiteral("The mean resultant length %1 is within its 95 % sampling error of zero (%2): the "
                                "mean direction is not established, and its parametric interval is at its widest, "
                                "%3 degrees either way.")
                     .arg(numfmt::result(r.rbar, 4), numfmt::result(r.alongerror, 4),
                          QString::number(axial ? 45 : 90));
    }
}

} // namespace

CirconeResult circonesample(const TarrayD &column, int nall, bool axial, bool geographic)
{
    CirconeResult r;
    circonevalues(column, nall, r);
    const int n = r.n;
    circonemean(r, axial);
    if (r.hasmean && n > 1) {
        TarrayD boot;
        meanbootstrap(r.vec, boot, n, r.theta, axial);
        r.bconflow = r.theta + boot[125];
        r.bconfhigh = r.theta + boot[4875];
    }
    circonewrap(r, axial, geographic);
    circonechisquared(r, axial);

    TarrayD s(n + 1);
    for (int i = 1; i <= n; ++i)
        s[i] = axial ? circstat::fmod(2 * r.vec[i], 360) : r.vec[i];
    sortvec(n, s);
    r.raou = raospacing(s, n);
    r.raop = raoprobability(r.raou, n);

    r.kappa = circonekappa(r.rbar, n);
    if (r.hasmean && r.vonmises) {
        for (int i = 1; i <= n; ++i)
            s[i] *= std::numbers::pi / 180.0;
        const double mean = geographic ? 90 - r.theta : r.theta;
        const double mu = mean * std::numbers::pi / (axial ? 90.0 : 180.0);
        r.u2 = watsonu2(s, n, mu, r.kappa);
        r.watsonp = watsonptext(r.u2, r.kappa);
    }
    // One angle has a resultant of 1 and one occupied bin wherever it
    // points: the tests of uniformity cannot reject it (p 1, as Rao's).
    r.rayleighp = n > 1 ? rayleigh(r.rbar, n) : 1;
    if (n == 1)
        r.chip = 1;
    circoneundefined(r, axial);
    r.markup = circonemarkup(r);
    return r;
}
