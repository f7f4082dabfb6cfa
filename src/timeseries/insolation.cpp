/*
 * Computes insolation at even time steps from a text file of orbital elements. compute refuses bad
 * settings, has OrbitalRecords load the records the range needs, then steps through time: Telor
 * interpolates the elements at each step, and the formula of the chosen output turns them into
 * W/m2. The daily formulas end in cwj, the month mean integrates it with qromb, and polint serves
 * both Telor and qromb. The records must be read before a Telor is built on them, because its
 * constructor takes their step and first time.
 */
#include "timeseries/insolation.h"

#include "platform/numberformat.h"
#include "platform/textfile.h"

#include <QByteArray>
#include <cmath>
#include <numbers>

namespace insolation {

namespace {

constexpr double Pi = std::numbers::pi;

// The built-in record's rows for 0 to 3 kyr, the only ones an interpolation
// window reaches (the latest time asked for is 0); the rows after repeat 3 kyr.
constexpr double Future[4][4] = {
    {0, 0.01670236225492288, 0.4090928042223415, 1.796256991128036},
    {1, 0.0162751971497717, 0.4068337899307937, 2.098560774622779},
    {2, 0.01585014989173078, 0.4046314303285188, 2.397656662447144},
    {3, 0.01533970553450452, 0.4025410228521181, 2.705314878269721}};

// Entry j of a record from the four values of a line.
void setentry(Record &r, int j, const double (&v)[4])
{
    r[1][j] = v[0];
    r[2][j] = v[1];
    r[3][j] = v[2];
    r[4][j] = std::cos(v[3]);
    r[5][j] = std::sin(v[3]);
}

double filestep(const Record &r) { return std::fabs(r[1][2] - r[1][1]) * 1000; }

// Rounds down below zero too, where int division would round towards it: -2050 by 100 gives -21,
// not -20.
int floordiv(int a, int b) { return int(std::floor(double(a) / b)); }

// The blank-separated numbers of the text after its first skip lines, four
// at a time, with the line each comes from.
class OrbitalTokens {
public:
    OrbitalTokens(std::string_view text, long skip) : text_(text), skip_(skip) {}

    // Reads count groups of four into fn(values) in file order; false with
    // the message at the first unreadable number or at the end of the text.
    template <class F> bool read(long count, F &&fn, QString &message)
    {
        long line = 0, done = 0;
        int k = 0;
        double values[4];
        bool failed = false;
        platform::forEachLine(text_, [&](std::string_view s) {
            ++line;
            // The callback returns nothing and so cannot end the walk; after a failure or the last
            // group, the remaining lines are passed over here.
            if (failed || done == count || line <= skip_)
                return;
            size_t i = 0;
            while (i < s.size() && done < count) {
                while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
                    ++i;
                size_t j = i;
                while (j < s.size() && s[j] != ' ' && s[j] != '\t')
                    ++j;
                if (j == i)
                    break;
                if (!numfmt::parse(s.substr(i, j - i), values[k], '.')) {
                    message = QStringLiteral("Invalid number \"%1\" in line %2 of the orbital file")
                                  .arg(QString::fromUtf8(s.data() + i, qsizetype(j - i)))
                                  .arg(line);
                    failed = true;
                    return;
                }
                i = j;
                if (++k == 4) {
                    fn(values);
                    k = 0;
                    ++done;
                }
            }
        });
        if (failed)
            return false;
        if (done < count) {
            message = QStringLiteral("Orbital file does not cover the requested time range");
            return false;
        }
        return true;
    }

private:
    std::string_view text_;
    long skip_;
};

} // namespace

OrbitalSource orbitalFile(const QString &path)
{
    return [path](QByteArray &bytes) { return !path.isEmpty() && platform::readFileBytes(path, bytes); };
}

bool OrbitalRecords::read(double start, double end, const OrbitalSource &file, QString &message)
{
    // File record r holds the times 100 r + 1 to 100 r + 100 kyr, and 100 kyr are added at each
    // end to leave room for the interpolation window. For -2 to 0 myr, ls = -2100 and le = 100, so
    // ra = -21, rb = -1 and rc = 0: 21 records from the file, then the built-in one.
    const int ls = int(std::trunc(start * 1000)) - 100;
    // The end is cut to whole myr towards 0: -1.5 gives le = -900 and rb = -10, and the built-in
    // record is not needed.
    const int le = int(std::trunc(end)) * 1000 + 100;
    const int ra = floordiv(ls, 100);
    const int rb = le < 0 ? le / 100 - 1 : -1;
    const int rc = le > 0 ? le / 100 - 1 : -1;
    const int K = (le > 0 ? rc : rb) - ra + 2;
    // Widening a range can only add records. So a new range that encloses the stored one and needs
    // the same K needs the same records, and the file is not read again.
    if (numbinfile_ - 1 == K && trailerstart_ >= start && trailerend_ <= end)
        return true;
    if (!readfile(file, ra, rb, le, message))
        return false;
    if (rc >= 0) { // the built-in record 0 after the file's records
        binfile_.resize(rc - ra + 2);
        // Entry 1 is time 0, which the file's first data line has already put in the record
        // before; a window across the join has two equal times, and polint then divides by tiny.
        Record &r = binfile_[rc - ra + 1];
        for (int j = 1; j <= 100; ++j) {
            const double(&row)[4] = Future[std::min(j - 1, 3)];
            const double v[4] = {double(j - 1), row[1], row[2], row[3]};
            setentry(r, j, v);
        }
        pasbin_ = filestep(r);
    }
    trailerstart_ = start;
    trailerend_ = end;
    numbinfile_ = K + 1;
    return true;
}

bool OrbitalRecords::readfile(const OrbitalSource &file, int ra, int rb, int le, QString &message)
{
    QByteArray bytes;
    if (!file(bytes)) {
        message = QStringLiteral("La04 orbital file not found");
        return false;
    }
    ++reads_;
    // Reset only once the bytes are there: a file that cannot be had leaves the stored records
    // usable, while a failure further down makes the next read load them anew.
    numbinfile_ = 0; // the stored records are replaced
    const int K = rb - ra + 1;
    std::vector<Record> records(K + 1);
    long entry = 0; // 0: entry 100 of record rb
    // Skips the header and, for le < 0, one line per kyr later than le: le = -900 skips 901 lines,
    // and the first line read is -900 kyr.
    OrbitalTokens tokens(std::string_view(bytes.constData(), size_t(bytes.size())), 1 + (le < 0 ? -le : 0));
    const auto store = [&](const double(&v)[4]) {
        // The file runs back in time and the records forward, so filling starts at the end: group
        // 0 goes to entry 100 of record K, group 99 to its entry 1, group 100 to entry 100 of
        // record K - 1.
        setentry(records[rb - int(entry / 100) - ra + 1], 100 - int(entry % 100), v);
        ++entry;
    };
    if (!tokens.read(long(K) * 100, store, message))
        return false;
    pasbin_ = filestep(records[K]);
    binfile_ = std::move(records);
    return true;
}

// Time indices this far from 0 lie outside any orbital file.
constexpr double FarIndex = 1e12;

Telor::Telor(const OrbitalRecords &records) : records_(records), step_(records.step())
{
    // The first entry's time counted in steps. With no record read, or a step of 0, this is NaN or
    // infinite, the comparison below fails, and fits_ is false from the start.
    const double first = records.records().size() > 1 ? records.records()[1][1][1] * 1000 / step_ : NAN;
    fits_ = std::fabs(first) < FarIndex;
    if (fits_)
        itdebut_ = static_cast<long long>(std::trunc(first));
}

const std::array<double, 5> &Telor::at(double tps)
{
    const double v = tps / step_;
    // Once fits_ has turned false the last values are returned whatever the time, so a caller must
    // test fits() before using them.
    if (!fits_ || v == ttprev_)
        return y_;
    ttprev_ = v;
    if (!(std::fabs(v) < FarIndex)) {
        fits_ = false;
        return y_;
    }
    const long long itt = static_cast<long long>(std::floor(v));
    if (itt != ittprev_) {
        ittprev_ = itt;
        const auto &binfile = records_.records();
        // The window of the entries at time indices itt - 3 .. itt + 4.
        for (int k = 0; k < 8; ++k) {
            const long long index = itt - 3 + k - itdebut_;
            if (index < 0 || index / 100 + 1 >= static_cast<long long>(binfile.size())) {
                fits_ = false;
                return y_;
            }
            const Record &r = binfile[size_t(index / 100 + 1)];
            const int j = int(index % 100) + 1;
            ta_[k + 1] = r[1][j] * 1000;
            for (int s = 1; s <= 4; ++s)
                ya_[s][k + 1] = r[s + 1][j];
        }
    }
    double dy = 0;
    for (int s = 1; s <= 4; ++s)
        polint(&ta_[1], &ya_[s][1], 8, tps, 1e-7, y_[s], dy);
    return y_;
}

void polint(const double *xa, const double *ya, int n, double x, double tiny, double &y, double &dy)
{
    double c[21], d[21];
    int ns = 0;
    double dif = std::fabs(x - xa[0]);
    for (int i = 0; i < n; ++i) {
        const double dift = std::fabs(x - xa[i]);
        if (dift < dif) {
            ns = i;
            dif = dift;
        }
        c[i] = d[i] = ya[i];
    }
    y = ya[ns];
    --ns; // 0-based: ns + 1 is the next correction from c
    for (int m = 1; m < n; ++m) {
        for (int i = 0; i < n - m; ++i) {
            const double ho = xa[i] - x, hp = xa[i + m] - x;
            double den = ho - hp;
            if (den == 0)
                den = tiny;
            den = (c[i + 1] - d[i]) / den;
            d[i] = hp * den;
            c[i] = ho * den;
        }
        // Keeps the path near the middle of the table: with n = 8 and the nearest point at 3, ns
        // is 2, m = 1 takes c[3] and m = 2 takes d[2]. With ns = -1 it is c[0], as n - m is at
        // least 1, so d[-1] is not reached. The last dy is the error estimate that qromb tests.
        dy = 2 * (ns + 1) < n - m ? c[ns + 1] : d[ns--];
        y += dy;
    }
}

double cwj(double truelongitude, double e, double pibar, double eps, double phi)
{
    // rho is the distance to the sun in units of the semi-major axis, delta the declination.
    // Inside edge the sun rises and sets, and h is the hour angle of sunset; beyond it tan(phi)
    // tan(delta) exceeds 1 in size and acos would give NaN. At the equator with delta = 0 and rho
    // = 1, h = pi / 2 and the result is 1368 / pi, about 435 W/m2.
    const double rho = (1 - e * e) / (1 + e * std::cos(truelongitude - pibar));
    const double delta = std::asin(std::sin(eps) * std::sin(truelongitude));
    const double edge = Pi / 2 - std::fabs(delta);
    if (-edge < phi && phi < edge) {
        const double h = std::acos(-std::tan(phi) * std::tan(delta));
        return SolarConstant / (Pi * rho * rho) *
               (h * std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::sin(h));
    }
    if (phi >= Pi / 2 - delta || phi <= -(Pi / 2 + delta))
        return SolarConstant * std::sin(phi) * std::sin(delta) / (rho * rho); // polar day
    return 0; // polar night
}

double moyvrai(double hlm, double e, double pibar)
{
    const double m = hlm - pibar, e2 = e * e, e3 = e2 * e;
    return hlm + (2 * e - e3 / 4) * std::sin(m) + 1.25 * e2 * std::sin(2 * m) + (13.0 / 12.0) * e3 * std::sin(3 * m);
}

// Deliberately the approximate inverse of moyvrai that the published
// programs use (its third term has e^3, not e^3 / 8).
double vraimoy(double hl, double e, double pibar)
{
    const double v = hl - pibar, e2 = e * e, e3 = e2 * e, beta = std::sqrt(1 - e2);
    return hl - 2 * (e / 2 + e3 / 8) * (1 + beta) * std::sin(v) - (e2 / 4) * (0.5 + beta) * std::sin(2 * v) +
           e3 * (1.0 / 3.0 + beta) * std::sin(3 * v);
}

double wjour(double truelongitude, double e, double eps, double pibarh, double phi)
{
    return cwj(truelongitude * Pi / 180, e, pibarh + Pi, eps, phi);
}

double wjcal(double meanlongitude, double e, double eps, double pibarh, double phi)
{
    const double pibar = pibarh + Pi;
    // The caller's mean longitude counts from the vernal equinox, so l0, the mean longitude at
    // true longitude 0, is added before the conversion to true longitude.
    const double l0 = vraimoy(0, e, pibar);
    return cwj(moyvrai(l0 + meanlongitude * Pi / 180, e, pibar), e, pibar, eps, phi);
}

double wam(double e) { return SolarConstant / (4 * std::sqrt(1 - e * e)); }

double qromb(const std::function<double(double)> &f, double a, double b, bool &converged)
{
    double s[22], h[22];
    h[1] = 1;
    double trapezoid = 0, ss = 0, dss = 0;
    int it = 1;
    for (int j = 1; j <= 20; ++j) {
        if (j == 1) {
            trapezoid = (b - a) / 2 * (f(a) + f(b));
            it = 1;
        } else {
            const double d = (b - a) / it;
            // Only the new midpoints are evaluated; the previous trapezoid sum supplies the rest,
            // so passes 1, 2 and 3 rest on 2, 3 and 5 points.
            double sum = 0;
            for (int k = 0; k < it; ++k)
                sum += f(a + d / 2 + k * d);
            trapezoid = (trapezoid + (b - a) * sum / it) / 2;
            it *= 2;
        }
        s[j] = trapezoid;
        // h stands for the squared interval width, so halving the intervals divides it by 4;
        // polint extrapolates the last five sums to width 0.
        h[j + 1] = h[j] / 4;
        if (j >= 5) {
            polint(&h[j - 4], &s[j - 4], 5, 0, 1e-9, ss, dss);
            // The <= lets an integral of exactly 0, as in a month of polar night, converge: both
            // sides are then 0.
            if (std::fabs(dss) <= 1e-6 * std::fabs(ss)) {
                converged = true;
                return ss;
            }
        }
    }
    converged = false;
    return ss;
}

double wmcal(int month, double e, double eps, double pibarh, double phi, bool &converged)
{
    const double pibar = pibarh + Pi;
    const double a = vraimoy(0, e, pibar) + (month - 4) * 30 * Pi / 180;
    const auto integrand = [&](double l) { return cwj(moyvrai(l, e, pibar), e, pibar, eps, phi); };
    return qromb(integrand, a, a + Pi / 6, converged) / (Pi / 6);
}

QString refusal(const Settings &s)
{
    if (s.step < 1)
        return QStringLiteral("Step size must be greater than 1 year");
    if (s.start < -250 || s.end < -250)
        return QStringLiteral("Oldest possible age is -250 myr");
    if (s.start > 0 || s.end > 0)
        return QStringLiteral("The future is not implemented in VURN (use negative time values)");
    if (s.start > s.end)
        return QStringLiteral("Start time must be earlier than end time");
    if ((s.end - s.start) * 1e6 / s.step + 1 > 1e6)
        return QStringLiteral("Too many time steps");
    return {};
}

Result compute(const Settings &s, const OrbitalSource &file, OrbitalRecords &records)
{
    Result result;
    result.message = refusal(s);
    if (!result.message.isEmpty() || !records.read(s.start, s.end, file, result.message))
        return result;
    const double t0 = s.start * 1e6;
    // A range that is no whole number of steps stops short of its end: -2 to 0 myr in steps of
    // 1500 years gives 1334 rows, the last at -500 years.
    const int n = int(std::trunc(std::fabs(s.end * 1e6 - t0) / std::fabs(s.step) + 1));
    const double phi = s.latitude * Pi / 180;
    result.kyr.assign(n + 1, 0.0);
    result.w.assign(n + 1, 0.0);
    Telor telor(records);
    double t = t0;
    for (int i = 1; i <= n; ++i, t += s.step) {
        const std::array<double, 5> &el = telor.at(t);
        if (!telor.fits()) {
            Result refused;
            refused.message = QStringLiteral("Orbital file does not cover the requested time range");
            return refused;
        }
        // The interpolated cosine and sine need not have squares that add up to 1; atan2 uses only
        // their ratio and signs.
        const double e = el[1], eps = el[2], pibarh = std::atan2(el[4], el[3]);
        double w = 0;
        bool converged = true;
        switch (s.kind) {
        case Output::TrueLongitude: w = wjour(s.longitude, e, eps, pibarh, phi); break;
        case Output::MeanLongitude: w = wjcal(s.longitude, e, eps, pibarh, phi); break;
        case Output::Month: w = wmcal(s.month, e, eps, pibarh, phi, converged); break;
        case Output::Annual: w = wam(e); break;
        }
        result.toomanysteps = result.toomanysteps || !converged;
        result.kyr[i] = t * 0.001;
        result.w[i] = w;
    }
    return result;
}

} // namespace insolation
