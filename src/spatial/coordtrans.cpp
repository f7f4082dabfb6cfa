#include "spatial/coordtrans.h"

#include "numlib/arrays.h"
#include "numlib/distquant.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "spatial/projections.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace coordtrans {

// One row's input cells, from 1; six at most.
using Coordrow = std::array<double, 7>;

struct Latlon {
    double lat, lon;
};

using Utmforward = void (*)(double &, double &, int &);
using Utminverse = void (*)(double &, double &, int, bool);

Utmforward forwardof(int format)
{
    switch (format) {
    case coordUtmED50: return latlon2utm_ed50;
    case coordUtmWGS84: return latlon2utm_wgs84;
    case coordUtmNAD27: return latlon2utm_nad27;
    default: return latlon2utm_nad83;
    }
}

Utminverse inverseof(int format)
{
    switch (format) {
    case coordUtmED50: return utm2latlon_ed50;
    case coordUtmWGS84: return utm2latlon_wgs84;
    case coordUtmNAD27: return utm2latlon_nad27;
    default: return utm2latlon_nad83;
    }
}

bool isutm(int format) { return format >= coordUtmED50 && format <= coordUtmNAD83; }

QStringList headersof(int format)
{
    switch (format) {
    case coordDecimal: return {"Lat deg", "Lon deg"};
    case coordDegMin: return {"Lat deg", "Lat min", "Lon deg", "Lon min"};
    case coordDegMinSec: return {"Lat deg", "Lat min", "Lat sec", "Lon deg", "Lon min", "Lon sec"};
    case coordRT90: return {"Easting (m)", "Northing (m)"};
    default: return {"Easting (m)", "Northing (m)", "Zone"};
    }
}

// The same meridian as a longitude from -180 to 180, the range the
// projections' zones and areas are laid out in.
double wrappedlongitude(double lon) { return std::remainder(lon, 360.0) + 0.0; }

// A zone stretched in use to cover a whole country reaches some 16 degrees
// from its central meridian (zone 33 across northern Norway); a position
// farther off belongs to no zone's use.
constexpr double utmReach = 20;

bool inutmlatitudes(double lat) { return lat >= utmSouthmost && lat <= utmNorthmost; }

// Why a row's UTM zone is not one (empty when it is): zones run from 1 to
// 60, negative in the south.
QString notazone(const Coordrow &c)
{
    const double zone = std::trunc(c[3]);
    if (std::fabs(zone) >= 1 && std::fabs(zone) <= utmZones)
        return {};
    return QStringLiteral("has the zone %1, outside 1 to 60 (a southern zone is negative)").arg(numfmt::floattostr(c[3]));
}

// Why a row's UTM position p is beyond its zone's reach (empty when it is
// not): far from the zone's meridian (easting and northing swapped, another
// zone) or outside the grid's latitudes.
QString beyondzone(const Coordrow &c, Latlon p)
{
    const QString cells = QStringLiteral("has easting %1 and northing %2 in zone %3, which lie ")
                              .arg(numfmt::floattostr(c[1]), numfmt::floattostr(c[2]), numfmt::floattostr(c[3]));
    const int zone = std::abs(int(std::trunc(c[3])));
    const double off = std::fabs(std::remainder(p.lon - utmcentralmeridian(zone), 360.0));
    if (!(off <= utmReach))
        return cells + QStringLiteral("%1 degrees of longitude from the zone's central meridian, beyond the %2 a "
                                      "zone reaches (easting and northing swapped, or another zone)")
                           .arg(numfmt::gen(off, 4), numfmt::floattostr(utmReach));
    if (!inutmlatitudes(p.lat))
        return cells + QStringLiteral("at latitude %1, beyond UTM, which reaches from 80 S to 84 N")
                           .arg(numfmt::gen(p.lat, 6));
    return {};
}

// Row r's columns 1.. as latitude and longitude in degrees. Minutes and
// seconds carry their own sign; a UTM zone has been checked.
Latlon readposition(const Coordrow &c, int format)
{
    switch (format) {
    case coordDecimal: return {c[1], c[2]};
    case coordDegMin: return {c[1] + c[2] / 60, c[3] + c[4] / 60};
    case coordDegMinSec: return {c[1] + c[2] / 60 + c[3] / 3600, c[4] + c[5] / 60 + c[6] / 3600};
    case coordRT90: {
        double y = c[1], x = c[2];
        rt902latlon(y, x);
        return {y, x};
    }
    default: {
        // A negative zone is a southern one.
        const int zone = int(std::trunc(c[3]));
        double e = c[1], n = c[2];
        inverseof(format)(e, n, std::abs(zone), zone < 0);
        return {e, wrappedlongitude(n)};
    }
    }
}

// The whole degrees and the rest, both with the value's sign, so that
// degrees + rest read back gives the value (-0.5 gives 0 and -0.5). Adding
// 0.0 turns a negative zero into 0.
std::pair<double, double> splitdegrees(double v)
{
    const double whole = std::trunc(v);
    return {whole + 0.0, v - whole};
}

QString integertext(double v) { return numfmt::gen(v, 15); }

// The value as it prints with precision significant digits.
double asprinted(double v, int precision) { return std::stod(numfmt::general(v, precision, 0, '.')) + 0.0; }

// A part that prints as 60 becomes 0 and carries one unit, with the value's
// sign, into the next larger part: 18.4 degrees is 18 24 0, not 18 23 60.
void carrysixty(double &part, double &larger, double sign)
{
    if (std::fabs(part) >= 60) {
        part = 0;
        larger += sign;
    }
}

void writedegmin(QStringList &out, double v)
{
    auto [deg, rest] = splitdegrees(v);
    double minutes = asprinted(rest * 60, 6);
    carrysixty(minutes, deg, v < 0 ? -1 : 1);
    out << integertext(deg) << numfmt::gen(minutes, 6);
}

void writedegminsec(QStringList &out, double v)
{
    auto [deg, rest] = splitdegrees(v);
    const double sign = v < 0 ? -1 : 1, minutes = rest * 60;
    double wholeminutes = std::trunc(minutes) + 0.0;
    double seconds = asprinted((minutes - wholeminutes) * 60, 4);
    carrysixty(seconds, wholeminutes, sign);
    carrysixty(wholeminutes, deg, sign);
    out << integertext(deg) << integertext(wholeminutes) << numfmt::gen(seconds, 4);
}

// Why a row's minutes or seconds are no part of a degree or minute (empty
// when they are): 45 degrees 75 minutes would read as 46.25 degrees.
QString beyondsixty(const Coordrow &c, int format)
{
    struct Part {
        int column;
        const char *what;
    };
    static const std::vector<Part> degmin{{2, "minutes of latitude"}, {4, "minutes of longitude"}};
    static const std::vector<Part> degminsec{{2, "minutes of latitude"},
                                             {3, "seconds of latitude"},
                                             {5, "minutes of longitude"},
                                             {6, "seconds of longitude"}};
    if (format != coordDegMin && format != coordDegMinSec)
        return {};
    for (const Part &part : format == coordDegMin ? degmin : degminsec)
        if (!(std::fabs(c[part.column]) < 60))
            return QStringLiteral("has %1 %2: minutes and seconds stay below 60 in size")
                .arg(numfmt::floattostr(c[part.column]), QLatin1String(part.what));
    return {};
}

// The position in the target format; empty where the format does not reach
// it (RT90 outside its area).
QStringList writeposition(Latlon p, int format)
{
    QStringList out;
    switch (format) {
    case coordDecimal: out << numfmt::gen(p.lat, 9) << numfmt::gen(p.lon, 9); break;
    case coordDegMin:
        writedegmin(out, p.lat);
        writedegmin(out, p.lon);
        break;
    case coordDegMinSec:
        writedegminsec(out, p.lat);
        writedegminsec(out, p.lon);
        break;
    case coordRT90: {
        double y = p.lat, x = wrappedlongitude(p.lon);
        if (latlon2rt90(y, x))
            out << numfmt::fix(y, 2) << numfmt::fix(x, 2);
        break;
    }
    default: {
        const QString hemisphere = p.lat >= 0 ? "N" : "S";
        double e = p.lat, n = wrappedlongitude(p.lon);
        int zone = 0;
        forwardof(format)(e, n, zone);
        out << numfmt::fix(e, 2) << numfmt::fix(n, 2) << QString::number(zone) + hemisphere;
        break;
    }
    }
    return out;
}

// Why a row cannot be converted (empty when it can), with its position in
// p. A position off the globe (columns swapped, metres read as degrees) or
// beyond a zone would still convert, to a place that is not there.
QString unreachable(const Coordrow &c, int from, int to, Latlon &p)
{
    if (QString why = isutm(from) ? notazone(c) : beyondsixty(c, from); !why.isEmpty())
        return why;
    p = readposition(c, from);
    if (QString why = isutm(from) ? beyondzone(c, p) : offtheglobe(p.lat, p.lon); !why.isEmpty())
        return why;
    if (isutm(to) && !inutmlatitudes(p.lat))
        return QStringLiteral("has the latitude %1, beyond UTM, which reaches from 80 S to 84 N")
            .arg(numfmt::gen(p.lat, 9));
    return {};
}

// The row's cells; false when one is missing.
bool readrow(const Tmyarray &a, int r, Coordrow &c)
{
    for (int j = 1; j <= a.numcolumns; ++j) {
        c[j] = a.arr[r][j];
        if (ismissing(c[j]))
            return false;
    }
    return true;
}

} // namespace coordtrans

const QStringList &coordformatnames()
{
    static const QStringList names{"Decimal degrees (WGS84)", "Deg/decimal mins (WGS84)", "Deg/min/sec (WGS84)",
                                   "UTM-ED50 (Intl 1924)",    "UTM-WGS84 (WGS84)",        "UTM-NAD27 (Clarke 1866)",
                                   "UTM-NAD83 (GRS80)",       "Sweden (RT90)"};
    return names;
}

int coordcolumns(int format)
{
    static constexpr int counts[] = {2, 4, 6, 3, 3, 3, 3, 2};
    return counts[format];
}

Coordconversion convertcoordinates(const Tmyarray &selection, int from, int to)
{
    using namespace coordtrans;
    Coordconversion result;
    if (selection.numcolumns != coordcolumns(from)) {
        result.error = "Incorrect number of input columns; expected " + QString::number(coordcolumns(from));
        return result;
    }
    const int outcols = coordcolumns(to);
    result.cells.resize(outcols + 1, selection.numrows + 1);
    const QStringList headers = headersof(to);
    for (int j = 0; j < outcols; ++j)
        result.cells.set(j + 1, 0, headers[j]);
    QStringList outside;
    for (int r = 1; r <= selection.numrows; ++r) {
        const QString name = selection.rownames.value(r - 1);
        result.cells.set(0, r, name);
        Coordrow row{};
        if (!readrow(selection, r, row))
            continue;
        Latlon p{};
        if (const QString why = unreachable(row, from, to, p); !why.isEmpty())
            return {QStringLiteral("Row %1 %2").arg(name, why), {}, {}};
        const QStringList out = writeposition(p, to);
        if (out.isEmpty())
            outside << name;
        for (int j = 0; j < out.size(); ++j)
            result.cells.set(j + 1, r, out[j]);
    }
    if (!outside.isEmpty())
        result.notice = QStringLiteral("%1 outside the area of RT90 (55 to 70 degrees N, 10 to 25 degrees E) left "
                                       "empty: %2")
                            .arg(platform::counted(outside.size(), "row"), platform::someNames(outside));
    return result;
}
