#pragma once
// Astronomical insolation at the top of the atmosphere through time, from an
// orbital solution the user supplies as a text file: a header line, then one
// line per kyr from 0 back in time, each "time(kyr) eccentricity
// obliquity(rad) perihelion-longitude(rad)" (heliocentric, from the moving
// equinox), numbers with "." whatever the locale.
//
// The file is held as records of 100 lines in ascending time (row 1 times
// in kyr, 2 eccentricity, 3 obliquity, 4 and 5 cosine and sine of the
// perihelion longitude, so that interpolation does not jump at 2 pi); the
// elements at a time come from a degree-7 polynomial through the 8 nearest
// lines. Times at and after 0 come from a built-in record.
//
// Insolation (Berger 1978): daily at a true or mean longitude, the mean over a
// month of mean longitude (Romberg integration) or the global annual mean.

#include "numlib/arrays.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace insolation {

constexpr double SolarConstant = 1368; // W/m2

// A record: rows 1..5 of entries 1..100.
using Record = std::array<std::array<double, 101>, 6>;

// Where the orbital file's bytes come from: it fills them, or returns false
// when they cannot be had. Asked only when the stored records do not serve.
using OrbitalSource = std::function<bool(QByteArray &bytes)>;
// The file at path (none when the path is empty).
OrbitalSource orbitalFile(const QString &path);

// The records of the last read and the range they were read for.
class OrbitalRecords {
public:
    // Fills the records for [start, end] (myr) from the file unless the
    // stored ones serve; false with the message when the file cannot be
    // read, holds an unreadable number or ends before the oldest line needed.
    bool read(double start, double end, const OrbitalSource &file, QString &message);
    bool read(double start, double end, const QString &path, QString &message)
    {
        return read(start, end, orbitalFile(path), message);
    }

    const std::vector<Record> &records() const { return binfile_; } // from index 1
    double step() const { return pasbin_; }  // file step in years
    int filereads() const { return reads_; } // times the file was read

private:
    bool readfile(const OrbitalSource &file, int ra, int rb, int le, QString &message);

    std::vector<Record> binfile_; // index 0 empty
    double trailerstart_ = 0, trailerend_ = 0, pasbin_ = 1000;
    int numbinfile_ = 0;
    int reads_ = 0;
};

// The orbital elements at a time by interpolation in the records.
class Telor {
public:
    explicit Telor(const OrbitalRecords &records);
    // Eccentricity, obliquity, cosine and sine of the perihelion longitude at
    // tps (years, negative before the present).
    const std::array<double, 5> &at(double tps);
    // False once a time fell outside the records, as a file whose time
    // column is not the even steps it claims makes it happen.
    bool fits() const { return fits_; }

private:
    const OrbitalRecords &records_;
    double step_;
    long long itdebut_ = 0;
    bool fits_ = true;
    std::optional<long long> ittprev_; // the time index of the window read, none before the first
    double ttprev_ = NaN; // equal to no time
    std::array<double, 9> ta_{};
    std::array<std::array<double, 9>, 5> ya_{};
    std::array<double, 5> y_{};
};

// Neville's interpolation at x through the n points xa[0..n-1], ya[0..n-1]
// (n <= 20); a divisor equal to 0 (duplicated abscissae) becomes tiny.
void polint(const double *xa, const double *ya, int n, double x, double tiny, double &y, double &dy);

// The formulas; pibar is geocentric (heliocentric + pi); angles in radians.
double cwj(double truelongitude, double e, double pibar, double eps, double phi);
double moyvrai(double hlm, double e, double pibar);
double vraimoy(double hl, double e, double pibar);
// As the dialog asks: longitudes in degrees, perihelion heliocentric.
double wjour(double truelongitude, double e, double eps, double pibarh, double phi);
double wjcal(double meanlongitude, double e, double eps, double pibarh, double phi);
double wam(double e);

// Romberg integration of f over [a, b] to a relative 1e-6; converged false
// after 20 refinements, with the last extrapolation.
double qromb(const std::function<double(double)> &f, double a, double b, bool &converged);

// The mean insolation of month 1..12 (30 degrees of mean longitude, month 4
// starting at the vernal equinox); converged as in qromb.
double wmcal(int month, double e, double eps, double pibarh, double phi, bool &converged);

enum class Output { TrueLongitude = 1, MeanLongitude, Month, Annual };

struct Settings {
    double start = -2, end = 0, step = 1000; // myr, myr, years
    Output kind = Output::Month;
    double latitude = 0;   // degrees
    double longitude = 0;  // degrees, true or mean by kind
    int month = 1;
};

// The first refusal of the settings, empty when they are valid.
QString refusal(const Settings &s);

struct Result {
    QString message; // the refusal or read failure; empty on success
    TarrayD kyr, w;  // rows 1..n
    bool toomanysteps = false; // a month mean did not converge
};

Result compute(const Settings &s, const OrbitalSource &file, OrbitalRecords &records);
inline Result compute(const Settings &s, const QString &path, OrbitalRecords &records)
{
    return compute(s, orbitalFile(path), records);
}

} // namespace insolation
