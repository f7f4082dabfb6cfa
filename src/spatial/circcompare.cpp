#include "spatial/circcompare.h"

#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/permutation.h"
#include "numlib/specfunc.h"
#include "platform/resultnumber.h"
#include "spatial/circular.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace circstat;

namespace {

QString circcomparenumber(double v) { return numfmt::result(v, 5); }

QString circcompareheader(const QString &name1, const QString &name2)
{
    return QStringLiteral("<i><b>") + name1 + "</b></i><ind x=\"200\"><i><b>" + name2 + "</b></i><br><br>";
}

// The Watson-Williams F with the correction by the overall mean resultant
// length; false when it is not defined (both samples' angles alike within
// rounding, no pooled concentration where the correction needs one, or a
// correction for small R/N that turns F negative at a large kappa). The
// within sum n - R1 - R2 is the samples' spreads about their means
// (circularspread), and R1 + R2 - R is 4 R1 R2 sin^2(d/2) / (R1 + R2 + R), d
// the mean directions' difference (0 within their rounding): both keep the
// digits of samples concentrated within 1E-5 degrees, where the
// differences of resultants keep none.
bool watsonwilliams(CirctwoResult &r, const Circsums &a, const Circsums &b, double within)
{
    const double k = 2, nn = r.n1 + r.n2;
    if (within == 0)
        return false;
    double d = std::remainder(std::atan2(a.s, a.c) - std::atan2(b.s, b.c), 2 * std::numbers::pi);
    if (std::fabs(d) <= a.directionrounding() + b.directionrounding())
        d = 0;
    const double half = std::sin(d / 2);
    const double between = 4 * r.r1 * r.r2 * half * half / (r.r1 + r.r2 + r.r);
    const double rbar = r.r / nn;
    double f = (nn - k) * between / ((k - 1) * within);
    if (rbar < 0.45) {
        if (r.kappa == 0)
            return false;
        f /= 1 - r.kappa * r.kappa / 8 + k / (2 * nn * r.kappa * r.kappa);
        r.correction = QStringLiteral("<i>R</i>/<i>N</i> below 0.45: <i>U</i> divided by 1 - <i>kappa</i><sup>2</sup>/8 "
                                      "+ 1/(<i>N kappa</i><sup>2</sup>)");
    } else if (rbar < 0.95) {
        f *= 1 + 3 / (8 * r.kappa);
        r.correction = QStringLiteral("<i>R</i>/<i>N</i> from 0.45 to 0.95: <i>U</i> times 1 + 3/(8 <i>kappa</i>)");
    } else {
        r.correction = QStringLiteral("<i>R</i>/<i>N</i> 0.95 or above: none");
    }
    if (f < 0)
        return false;
    r.f = f;
    r.pf = betai((nn - k) / 2, (k - 1) / 2, (nn - k) / ((nn - k) + (k - 1) * f));
    return true;
}

// The uniform scores 2 pi i / N of the pooled angles in ascending order,
// with the sample (0 or 1) of each. Equal angles (rounded data: whole
// degrees, compass points) share the mean of their scores' unit vectors, so
// that neither the order of the samples nor the order the sort leaves them
// in matters.
struct UniformScores {
    std::vector<double> c, s;
    std::vector<int> tags;
    double squares = 0; // the sum of the scores' squared lengths: N without ties
    int distinct = 0;   // the distinct angles
};

UniformScores uniformscores(const TarrayD &v1, int n1, const TarrayD &v2, int n2, bool axial)
{
    const int n = n1 + n2;
    const double period = axial ? 180 : 360;
    // Two angles closer than the rounding of their wrapping are equal.
    double largest = period;
    for (int i = 1; i <= n; ++i)
        largest = std::max(largest, std::fabs(i <= n1 ? v1[i] : v2[i - n1]));
    const double tolerance = 8 * std::numeric_limits<double>::epsilon() * largest;
    TarrayD angles(n + 1), tags(n + 1);
    for (int i = 1; i <= n; ++i) {
        const bool first = i <= n1;
        angles[i] = wraprange(first ? v1[i] : v2[i - n1], 0, period);
        if (angles[i] >= period - tolerance)
            angles[i] = 0;
        tags[i] = first ? 0 : 1;
    }
    sortvec2(n, angles, tags);
    UniformScores u;
    for (int from = 1, to = 1; from <= n; from = to) {
        double cosines = 0, sines = 0;
        for (to = from; to <= n && angles[to] - angles[from] <= tolerance; ++to) {
            const double score = 2 * std::numbers::pi * to / n;
            cosines += std::cos(score);
            sines += std::sin(score);
        }
        const double tied = to - from;
        cosines /= tied;
        sines /= tied;
        u.squares += tied * (cosines * cosines + sines * sines);
        ++u.distinct;
        for (int i = from; i < to; ++i) {
            u.c.push_back(cosines);
            u.s.push_back(sines);
            u.tags.push_back(int(tags[i]));
        }
    }
    return u;
}

// Mardia-Watson-Wheeler W of the scores split by tags[0..N-1], divided by
// the scores' mean squared length, which ties shorten, so that it keeps the
// expectation of untied data (2N/(N - 1) over the splits of the pooled
// angles). Without ties the division changes nothing; angles all equal give
// W = 0.
double scoresw(const UniformScores &u, const int *tags, int n1, int n2)
{
    const int n = n1 + n2;
    double c[2] = {0, 0}, s[2] = {0, 0};
    for (int i = 0; i < n; ++i) {
        c[tags[i]] += u.c[size_t(i)];
        s[tags[i]] += u.s[size_t(i)];
    }
    // Scores that cancel within a sample leave 0, not the square of their
    // rounding (W 4.96E-32).
    for (int k = 0; k < 2; ++k) {
        c[k] = zerowithinrounding(c[k], 1, k ? n2 : n1);
        s[k] = zerowithinrounding(s[k], 1, k ? n2 : n1);
    }
    const double w = 2 * ((c[0] * c[0] + s[0] * s[0]) / n1 + (c[1] * c[1] + s[1] * s[1]) / n2);
    // The scores' squared lengths are 1 each without ties; when every angle
    // is the same their one mean is 0 but for rounding.
    return u.distinct > 1 ? w * n / u.squares : 0;
}

// W with its p. The chi-squared tail with 2 degrees of freedom assumes
// scores spread over the circle; few distinct angles leave W fewer
// degrees of freedom than that (15 + 15 angles at 0 or 90 from one
// distribution were rejected in 9% of pairs at 5%), and the p is then the
// share of random splits of the pooled angles whose W reaches the observed.
void wheelertest(CirctwoResult &r, const TarrayD &v1, const TarrayD &v2, bool axial)
{
    const int n = r.n1 + r.n2;
    const UniformScores u = uniformscores(v1, r.n1, v2, r.n2, axial);
    r.distinct = u.distinct;
    r.w = scoresw(u, u.tags.data(), r.n1, r.n2);
    if (2 * u.distinct >= n) {
        // in closed form: the incomplete gamma's series keeps only about 8
        // digits below W = 4
        r.pw = std::exp(-r.w / 2);
        return;
    }
    r.permuted = true;
    std::vector<int> tags = u.tags;
    // A split's W ties with the observed within the arithmetic's rounding of
    // sums of n scores.
    const RoundCounts counts = countshuffles(
        CirctwoRounds, tags,
        [&](const int *v) { return reachesobserved(scoresw(u, v, r.n1, r.n2), r.w, 2.0 * n) ? 1 : 0; }, 4.0 * n);
    r.pw = counts.complete ? (counts.first + 1.0) / (CirctwoRounds + 1.0) : NaN;
}

} // namespace

CirctwoResult circtwosample(const TarrayD &v1, int n1, const TarrayD &v2, int n2, bool axial, const QString &name1,
                            const QString &name2)
{
    CirctwoResult r;
    r.n1 = n1;
    r.n2 = n2;
    const Circsums a = circsums(v1, n1, axial), b = circsums(v2, n2, axial);
    // A sample whose angles cancel has no mean direction.
    r.mean1 = a.hasdirection() ? a.meandeg(axial) : NaN;
    r.mean2 = b.hasdirection() ? b.meandeg(axial) : NaN;
    r.r1 = a.resultant();
    r.r2 = b.resultant();
    const int n = n1 + n2;
    const double m = n / 2.0;
    r.kappa = kapparoot((r.r1 + r.r2) / n, 2000);
    if (m <= 15 && r.kappa >= 2)
        r.kappa = (m - 1) * (m - 1) * (m - 1) * r.kappa / (m * m * m + 1);
    Circsums both{a.s + b.s, a.c + b.c, a.rounding + b.rounding};
    both.settle();
    r.r = both.resultant();
    // The test compares the two mean directions: none where one is missing.
    r.ftested = !std::isnan(r.mean1) && !std::isnan(r.mean2) &&
                watsonwilliams(r, a, b, circularspread(v1, n1, axial, a) + circularspread(v2, n2, axial, b));
    wheelertest(r, v1, v2, axial);

    const auto na = [](bool defined, double v) { return defined ? circcomparenumber(v) : QStringLiteral("NA"); };
    r.markup = circcompareheader(name1, name2) + "<b><i>N</i>:</b><ind x=\"100\">" + QString::number(n1) +
               "<ind x=\"200\"><b><i>N</i> :</b><ind x=\"310\">" + QString::number(n2) + "<br>" +
               "<b>Mean:</b><ind x=\"100\">" + na(!std::isnan(r.mean1), r.mean1) +
               "<ind x=\"200\"><b>Mean:</b><ind x=\"310\">" + na(!std::isnan(r.mean2), r.mean2) + "<br>" +
               "<b>Resultant <i>R</i>:</b><ind x=\"100\">" + circcomparenumber(r.r1) +
               "<ind x=\"200\"><b>Resultant <i>R</i> :</b><ind x=\"310\">" + circcomparenumber(r.r2) + "<br><br>" +
               "<b>Watson-Williams test for equal means</b><br>" + "<b>Overall <i>kappa</i> :</b><ind x=\"100\">" +
               circcomparenumber(r.kappa) + "<br>" + "<b>Overall <i>R</i> :</b><ind x=\"100\">" +
               circcomparenumber(r.r) + "<br>" + "<b><i>U</i> :</b><ind x=\"100\">" + na(r.ftested, r.f) +
               "<ind x=\"200\"><b><i>p</i> (same mean):</b><ind x=\"310\">" + na(r.ftested, r.pf) + "<br>" +
               (r.ftested ? "<b>Correction:</b><ind x=\"100\">" + r.correction + "<br>" : QString()) +
               (r.ftested && r.kappa < 2 ? QStringLiteral("<i>Kappa</i> below 2: the samples are too little "
                                                          "concentrated for the Watson-Williams test, which does not "
                                                          "apply; its <i>p</i> does not hold<br>")
                                         : QString()) +
               "<br>" +
               "<b>Mardia-Watson-Wheeler test for equal distributions</b><br>" + "<b><i>W</i> :</b><ind x=\"100\">" +
               circcomparenumber(r.w) + "<ind x=\"200\"><b><i>p</i> (same):</b><ind x=\"310\">" +
               na(!std::isnan(r.pw), r.pw) + "<br>";
    if (std::isnan(r.mean1) || std::isnan(r.mean2))
        r.markup += QStringLiteral("A mean is NA where the sample's angles cancel (its resultant is zero within "
                                   "rounding): they have no mean direction, and the Watson-Williams test, which "
                                   "compares the means, is NA.<br>");
    if (r.permuted)
        r.markup += QStringLiteral("Random splits of the pooled angles: %1, as only %2 distinct angles among %3 "
                                   "are too few for the chi-squared distribution of <i>W</i>; its <i>p</i> is "
                                   "the share of splits that reach it<br>")
                        .arg(CirctwoRounds)
                        .arg(r.distinct)
                        .arg(n);
    return r;
}

CirccorrResult circcorrelation(const TarrayD &x, const TarrayD &y, int n, bool axial, const QString &name1,
                               const QString &name2)
{
    CirccorrResult r;
    r.n = n;
    const Circsums sx = circsums(x, n, axial), sy = circsums(y, n, axial);
    const double mx = std::atan2(sx.s, sx.c), my = std::atan2(sy.s, sy.c);
    // A column whose angles cancel has no mean to measure deviations from.
    const bool directions = sx.hasdirection() && sy.hasdirection();
    r.mean1 = sx.hasdirection() ? sx.meandeg(axial) : NaN;
    r.mean2 = sy.hasdirection() ? sy.meandeg(axial) : NaN;
    double sab = 0, saa = 0, sbb = 0, sab2 = 0, termrounding = 0;
    // Whether every deviation of a column is 0 within its rounding and its
    // mean's: a column at its mean direction (or the opposite one) throughout
    // has no spread to correlate, whatever rounding leaves in its squares.
    bool noa = true, nob = true;
    const double mxrounding = directions ? sx.directionrounding() : 0, myrounding = directions ? sy.directionrounding() : 0;
    for (int i = 1; i <= n; ++i) {
        const double xr = circleradians(x[i], axial), yr = circleradians(y[i], axial);
        const double a = std::sin(xr - mx), b = std::sin(yr - my);
        sab += a * b;
        saa += a * a;
        sbb += b * b;
        sab2 += a * a * b * b;
        // a and b carry the rounding of their arguments, in radians
        termrounding = std::max(termrounding, (std::fabs(a) + std::fabs(b)) * (1 + std::fabs(xr) + std::fabs(yr) + std::fabs(mx) + std::fabs(my)));
        noa = noa && std::fabs(a) <= angleroundingradians(x[i], axial) + mxrounding;
        nob = nob && std::fabs(b) <= angleroundingradians(y[i], axial) + myrounding;
    }
    // Deviations that cancel (as many pairs on the same side as on opposite
    // sides) have no correlation: the rounding of the sum is 0.
    sab = zerowithinrounding(sab, termrounding, n);
    r.defined = directions && !noa && !nob && sab2 > 0;
    if (r.defined) {
        r.r = sab / std::sqrt(saa * sbb);
        r.t = r.r * std::sqrt(n * (saa / n) * (sbb / n) / (sab2 / n));
        r.p = erfcc(std::fabs(r.t) / std::numbers::sqrt2);
    }
    const auto na = [&r](double v) { return r.defined ? circcomparenumber(v) : QStringLiteral("NA"); };
    const auto mean = [](double v) { return std::isnan(v) ? QStringLiteral("NA") : circcomparenumber(v); };
    r.markup = circcompareheader(name1, name2) + "<b><i>N</i>:</b><ind x=\"100\">" + QString::number(n) + "<br>" +
               "<b>Mean:</b><ind x=\"100\">" + mean(r.mean1) + "<ind x=\"200\"><b>Mean:</b><ind x=\"310\">" +
               mean(r.mean2) + "<br><br>" +
               "<b>Circular correlation coefficient <i>R</i> :</b><ind x=\"250\">" + na(r.r) + "<br><br>" +
               "<b>Jammalamadaka-Sengupta test for circular correlation</b><br>" + "<b><i>T</i> :</b><ind x=\"100\">" +
               na(r.t) + "<ind x=\"200\"><b><i>p</i> (uncorr):</b><ind x=\"310\">" + na(r.p) + "<br>";
    if (!directions)
        r.markup += QStringLiteral("A mean is NA where the column's angles cancel (its resultant is zero within "
                                   "rounding): it has no mean direction, and the correlation, which measures "
                                   "deviations from the means, is NA.<br>");
    return r;
}
