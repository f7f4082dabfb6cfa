/*
 * Turns angles into unit vectors and sums, and from these into mean directions, spreads,
 * concentrations and test probabilities. The functions keep no state beyond constant tables, and
 * their arrays count from 1. circsums comes first, as circularspread and the mean direction work
 * from its settled sums. The Watson and Rao statistics need their angles already sorted in
 * ascending order, and each has a companion that reads its probability from a table.
 */
#include "spatial/circular.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/minimise.h"
#include "numlib/parallel.h"
#include "numlib/rounding.h"
#include "numlib/specfunc.h"
#include "platform/numberformat.h"
#include "spatial/raotable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace circstat {

namespace {

// Critical values of U^2 for the von Mises distribution with estimated mean
// and concentration: kappa (9999 for infinity), then the levels 0.5, 0.25,
// 0.15, 0.10, 0.05, 0.025, 0.01 and 0.005.
constexpr double WatsonTable[7][9] = {{0, 0.030, 0.040, 0.046, 0.052, 0.061, 0.069, 0.081, 0.090},
                                      {0.5, 0.031, 0.042, 0.050, 0.056, 0.066, 0.077, 0.090, 0.100},
                                      {1, 0.035, 0.049, 0.059, 0.066, 0.079, 0.092, 0.110, 0.122},
                                      {1.5, 0.039, 0.056, 0.067, 0.077, 0.092, 0.108, 0.128, 0.144},
                                      {2, 0.043, 0.061, 0.074, 0.084, 0.101, 0.119, 0.142, 0.159},
                                      {4, 0.047, 0.067, 0.082, 0.093, 0.113, 0.132, 0.158, 0.178},
                                      {9999, 0.048, 0.069, 0.084, 0.096, 0.117, 0.137, 0.164, 0.184}};

// The p texts from the highest critical value (0.005) down. The result
// markup decodes "&lt;" only, so the last is written with a plain ">".
const char *const WatsonPtexts[9] = {"&lt;0.005",           "0.005&lt;p&lt;0.01", "0.01&lt;p&lt;0.025",
                                     "0.025&lt;p&lt;0.05",  "0.05&lt;p&lt;0.1",   "0.1&lt;p&lt;0.15",
                                     "0.15&lt;p&lt;0.25",   "0.25&lt;p&lt;0.5",   ">0.5"};

} // namespace

QString lostdirection(const Tcolumns &columns)
{
    // 2^53
    constexpr double Lost = 9007199254740992.0;
    // The negated comparison also catches a NaN that is not the missing code. Row names count from
    // 0 at the first row of the selection: the first cell of a column starting at 4, in a
    // selection starting at 2, has index 2.
    for (const Tcolumn &column : columns.columnlist)
        for (int i = 1; i <= column.nall; ++i)
            if (!ismissing(column.vec[i]) && !(std::fabs(column.vec[i]) < Lost))
                return QStringLiteral("Row %1 of %2 holds the angle %3, too large to point anywhere: beyond 2^53 "
                                      "degrees neighbouring numbers lie more than a degree apart")
                    .arg(columns.rownames.value(column.firstrow - columns.firstrow + i - 1), column.name,
                         numfmt::floattostr(column.vec[i]));
    return {};
}

double wraprange(double a, double lo, double period)
{
    // For lo = 0 and period 360, 725 gives ceil(1.01) = 2 turns off and 5 remains, 720 loses one
    // turn and stays at 360, and -30 gains one and becomes 330.
    const double x = a - lo;
    double wrapped = x;
    if (x > period)
        wrapped = x - period * std::ceil(x / period - 1);
    else if (x < 0)
        wrapped = x + period * std::ceil(-x / period);
    // Rounding in the product can carry the value slightly past either end, and the clamp brings
    // it back.
    return lo + std::clamp(wrapped, 0.0, period);
}

// Unlike std::fmod, a negative x gives a result of y's sign: -30 and 360 give 330. Unqualified
// calls in this namespace reach this function, so std::fmod has to be written out where it is
// meant.
double fmod(double x, double y) { return x - y * std::floor(x / y); }

// Doubling gives both ends of an axis the same direction: 20 and 200 become 40 and 400, both 40
// degrees after the reduction. A negative angle stays negative, which sine and cosine accept.
double circleradians(double degrees, bool axial)
{
    return std::fmod(axial ? 2 * degrees : degrees, 360.0) * (std::numbers::pi / 180.0);
}

double angleroundingradians(double degrees, bool axial)
{
    // Radians below 2 pi: their product and its sine and cosine round by a
    // few units of 1.
    return (axial ? 2.0 : 1.0) * storedrounding(degrees) / 2 * (std::numbers::pi / 180.0) + 8 * DBL_EPSILON;
}

double Circsums::resultant() const { return std::sqrt(s * s + c * c); }

bool Circsums::hasdirection() const { return std::fabs(s) > rounding || std::fabs(c) > rounding; }

// If both sums are off by rounding, the vector is off by sqrt(2) times that, and dividing by its
// length gives the angle. Call it only when hasdirection() holds, as a zero resultant would be the
// divisor.
double Circsums::directionrounding() const { return std::numbers::sqrt2 * rounding / resultant(); }

void Circsums::settle()
{
    if (std::fabs(s) <= rounding)
        s = 0;
    if (std::fabs(c) <= rounding)
        c = 0;
}

double circularspread(const TarrayD &v, int n, bool axial, const Circsums &sums)
{
    const double mean = std::atan2(sums.s, sums.c), meanrounding = sums.directionrounding();
    double spread = 0;
    bool alike = true;
    for (int i = 1; i <= n; ++i) {
        // remainder takes the short way round the circle, so 359 degrees about a mean of 1 differs
        // by -2 and not 358.
        const double d = std::remainder(circleradians(v[i], axial) - mean, 2 * std::numbers::pi);
        const double half = std::sin(d / 2);
        spread += 2 * half * half;
        alike = alike && std::fabs(d) <= angleroundingradians(v[i], axial) + meanrounding;
    }
    return alike ? 0 : spread;
}

double Circsums::meandeg(bool axial) const
{
    // atan2 gives (-pi, pi], so negative angles gain a turn. Axial sums hold doubled angles, and
    // the factor 90 halves them back: s = -1, c = 0 gives 270, or 135 when axial.
    double m = std::atan2(s, c);
    if (m < 0)
        m += 2 * std::numbers::pi;
    return m * (axial ? 90.0 : 180.0) / std::numbers::pi;
}

Circsums circsums(const TarrayD &v, int n, bool axial)
{
    Circsums sums;
    for (int i = 1; i <= n; ++i) {
        const double r = circleradians(v[i], axial);
        sums.s += std::sin(r);
        sums.c += std::cos(r);
        sums.rounding += angleroundingradians(v[i], axial) + 4 * DBL_EPSILON;
    }
    // Settling has to wait for the whole sum, because its threshold is the rounding added up over
    // all angles.
    sums.settle();
    return sums;
}

// Both Bessel functions overflow for a large x while their ratio stays below 1, so the logarithms
// are subtracted first.
double A(double x) { return std::exp(lnbesseli1(x) - lnbesseli0(x)); }

double fx(double x, double r, double /*n*/) { return r - A(x); }

double kapparoot(double rbar, double upper)
{
    // A rises steadily with kappa, so there is at most one root. The search starts above 0, where
    // I1 is 0 and has no logarithm. A(0.0001) is about 0.00005, so an rbar of 0.00003 has no root
    // in the range.
    return bisectroot([rbar](double x) { return fx(x, rbar, 0); }, 0.0001, upper, 0.0001, false);
}

double rayleigh(double r, int n)
{
    // For n = 10 and r = 0.5, z is 2.5 and the series gives 0.0821 * 0.966 = 0.079. Zar's formula
    // below gives 0.079 as well.
    const double z = n * r * r, nn = double(n);
    const double p = std::exp(-z) * (1 + (2 * z - z * z) / (4 * nn) -
                                     (24 * z - 132 * z * z + 76 * z * z * z - 9 * z * z * z * z) / (288 * nn * nn));
    if (p > 0 && p <= 1)
        return p;
    const double big = nn * r; // Zar's approximation from the resultant length
    return std::clamp(std::exp(std::sqrt(1 + 4 * nn + 4 * (nn * nn - big * big)) - (1 + 2 * nn)), 0.0, 1.0);
}

double vonmises_cdf(double theta, double theta0, double kappa)
{
    // exp(kappa cos) / I0(kappa) taken on the log scale: both overflow for a
    // large kappa although their ratio does not. The density is taken at the
    // middle of each step: taken at the left end the error grows with the
    // slope, so a sample and its mirror image gave different U^2.
    const double lni0 = lnbesseli0(kappa);
    double sum = 0;
    for (int i = 0; i < 1000; ++i)
        sum += std::exp(kappa * std::cos(theta * (i + 0.5) / 1000.0 - theta0) - lni0);
    // sum / 1000 is the mean height of the curve over [0, theta], and theta / (2 pi) is the share
    // of the circle covered. With kappa = 0 each term is 1, and theta = pi gives 0.5.
    return sum / (2 * std::numbers::pi) * theta / 1000.0;
}

bool chsone(const TarrayD &bins, const TarrayD &ebins, int nbins, int knstrn, double &df, double &chsq, double &prob)
{
    df = nbins - knstrn;
    chsq = 0;
    for (int j = 1; j <= nbins; ++j) {
        // On this return prob has not been set and chsq holds a partial sum, so the caller must
        // test the result before using them.
        if (ebins[j] <= 0)
            return false;
        const double d = bins[j] - ebins[j];
        chsq += d * d / ebins[j];
    }
    prob = GAMMQ(0.5 * df, 0.5 * chsq);
    return true;
}

double raospacing(const TarrayD &s, int n)
{
    if (n < 2)
        return 0;
    const double lambda = 360.0 / n;
    // The gap from the last angle round to the first closes the circle. For 0, 90 and 180 the even
    // gap is 120, the gaps 180, 90 and 90 miss it by 60, 30 and 30, and the result is 60.
    double u = std::fabs(360.0 - (s[n] - s[1]) - lambda);
    for (int i = 1; i < n; ++i)
        u += std::fabs(s[i + 1] - s[i] - lambda);
    return 0.5 * u;
}

double raoprobability(double u, int n)
{
    if (n < 2)
        return 1;
    int r = 0; // the largest tabulated size not above n; the first for n below 4
    while (r + 1 < RaoRows && RaoSizes[r + 1] <= n)
        ++r;
    const double *row = raotable[r];
    // Columns stand for U = 45, 50, 55 and so on: a u of 52 takes column 1 and weighs it 0.6
    // against 0.4 for column 2. At the last column the value is returned as it is, since there is
    // no next one to blend with.
    int c = 0; // the last column whose U is not above u
    while (c + 1 < RaoColumns && 45.0 + 5.0 * (c + 1) <= u)
        ++c;
    if (c == RaoColumns - 1)
        return row[c];
    const double f = fmod(u, 5.0) / 5.0;
    return (1 - f) * row[c] + f * row[c + 1];
}

double watsonu2(const TarrayD &s, int n, double mu, double kappa)
{
    std::vector<double> z(size_t(n) + 1);
    // Each piece writes its own element of z, so no lock is needed. The sums are formed afterwards
    // in index order and do not depend on how the work was split.
    parallelpieces(n, 1000.0 * 40.0 * n, [&](int i) { z[size_t(i) + 1] = vonmises_cdf(s[i + 1], mu, kappa); });
    double sum = 0, squares = 0;
    for (int i = 1; i <= n; ++i) {
        sum += z[size_t(i)];
        const double d = z[size_t(i)] - (2.0 * i - 1) / (2.0 * n);
        squares += d * d;
    }
    const double zbar = sum / n;
    // Subtracting the term in zbar makes the statistic independent of where on the circle the
    // angles start.
    return squares - n * (zbar - 0.5) * (zbar - 0.5) + 1.0 / (12.0 * n);
}

QString watsonptext(double u2, double kappa)
{
    int r = 0;
    // r stops at 5 so that row r + 1 exists. For kappa = 3 the rows are 2 and 4 and g is 0.5, so
    // the critical value at 0.05 is 0.107 and at 0.025 is 0.1255. A u2 of 0.11 lies between them
    // and gets the text for p from 0.025 to 0.05.
    while (r < 5 && WatsonTable[r + 1][0] <= kappa)
        ++r;
    const double g = (kappa - WatsonTable[r][0]) / (WatsonTable[r + 1][0] - WatsonTable[r][0]);
    for (int k = 0; k < 8; ++k) {
        const int j = 8 - k; // 0.005 first
        const double critical = WatsonTable[r][j] + g * (WatsonTable[r + 1][j] - WatsonTable[r][j]);
        if (u2 > critical)
            return QString::fromLatin1(WatsonPtexts[k]);
    }
    return QString::fromLatin1(WatsonPtexts[8]);
}

} // namespace circstat
