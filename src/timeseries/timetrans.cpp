/*
 * Turns columns of date and clock-time texts into elapsed times. converttimes first settles which
 * column holds dates and which holds times, then parses them through readdate and readtime, noting
 * the earliest values as it goes; from these it fixes a zero as days and seconds and converts the
 * differences with inunit. Dates become day numbers through julianday, so the days between them
 * are a plain subtraction. The first cell that cannot be read ends the conversion with an error
 * and no values. timeselection separately reports where the selected data lie in the grid.
 */
#include "timeseries/timetrans.h"

#include "platform/numberformat.h"
#include "table/gridmodel.h"
#include "table/maindata.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

namespace timetrans {

// A whole number: an optional sign and digits, nothing else.
std::optional<int> wholenumber(const QString &s)
{
    // At most nine digits, so that toInt cannot overflow: 999999999 still fits in an int.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (!pattern.match(s).hasMatch())
        return std::nullopt;
    return s.toInt();
}

// The three parts of a text split at its first two separators; 1 when the
// first is missing, 2 when the second is.
int threeparts(const QString &s, QChar sep, QString &a, QString &b, QString &c)
{
    const qsizetype first = s.indexOf(sep);
    if (first < 0)
        return 1;
    const qsizetype second = s.indexOf(sep, first + 1);
    if (second < 0)
        return 2;
    a = s.left(first);
    b = s.mid(first + 1, second - first - 1);
    // The third part keeps any further separators: "2014/8/14/3" leaves "14/3" here, which
    // wholenumber then refuses.
    c = s.mid(second + 1);
    return 0;
}

// Each part in turn; err is the failing part's code.
int readwhole(const QString &text, int &value, int code)
{
    const std::optional<int> v = wholenumber(text);
    if (!v)
        return code;
    value = *v;
    return 0;
}

// Three whole numbers separated by "/", each into its place; 0, or the
// code of the missing separator or of the first part that is no number.
int threewhole(const QString &s, const std::array<std::pair<int *, int>, 3> &parts)
{
    QString text[3];
    if (const int err = threeparts(s, '/', text[0], text[1], text[2]))
        return err;
    // The code belongs to the part and not to its position, so a bad month gives 4 in either date
    // order. Parts read before the failing one have already been stored.
    for (int k = 0; k < 3; ++k)
        if (const int err = readwhole(text[k], *parts[size_t(k)].first, parts[size_t(k)].second))
            return err;
    return 0;
}

struct Dateparts {
    int year = 0, month = 0, day = 0;
    // Compares by year, then month, then day. The tuple holds references, so it must not outlive
    // the object.
    auto key() const { return std::tie(year, month, day); }
};

struct Timeparts {
    int hour = 0, minute = 0;
    double second = 0;
    double seconds() const { return 3600.0 * hour + 60.0 * minute + second; }
    // Gives the same order as seconds() once readtime has kept minutes and seconds below 60.
    auto key() const { return std::tie(hour, minute, second); }
};

bool isdate(Timeformat f) { return f == timeYMD || f == timeDMY; }

// The days of a month in the Gregorian calendar, which julianday applies to
// every year.
int daysinmonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1900 is not a leap year but 2000 is. The month must be 1 to 12, as it indexes the table.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : days[month - 1];
}

// Years whose day numbers stay well inside the 32-bit range of julianday.
constexpr int LargestYear = 5000000;

// An impossible day such as 31 February is refused, not carried into March.
bool readdate(const QString &s, Timeformat f, Dateparts &d)
{
    int err = 0;
    if (f == timeYMD)
        split_year_month_day(s, d.year, d.month, d.day, err);
    else
        split_day_month_year(s, d.year, d.month, d.day, err);
    // The month is checked before daysinmonth uses it as an index. The year limit keeps 365.25 *
    // (year + 4716) to about 1.83e9, below the int limit of about 2.15e9.
    return err == 0 && std::abs(d.year) <= LargestYear && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysinmonth(d.year, d.month);
}

bool readtime(const QString &s, Timeformat f, Timeparts &t)
{
    int err = 0;
    if (f == timeHM) {
        split_hour_min(s, t.hour, t.minute, err);
        t.second = 0;
    } else {
        split_hour_min_sec(s, t.hour, t.minute, t.second, err);
    }
    // Hour 24 takes any minute, so 24:30 passes and counts as 88200 seconds.
    return err == 0 && t.hour >= 0 && t.hour <= 24 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second < 60;
}

// Days D and seconds T to the unit.
double inunit(double days, double seconds, Timeunit unit)
{
    switch (unit) {
    // 365.2425 days is the mean length of a Gregorian year, so 365 days come out as about 0.9993
    // years.
    case unitYears: return (days + seconds / 86400) / 365.2425;
    case unitDays: return days + seconds / 86400;
    case unitHours: return 24 * days + seconds / 3600;
    case unitMinutes: return 1440 * days + seconds / 60;
    default: return 86400 * days + seconds;
    }
}

} // namespace timetrans

void split_year_month_day(const QString &s, int &year, int &month, int &day, int &err)
{
    err = timetrans::threewhole(s, {{{&year, 3}, {&month, 4}, {&day, 5}}});
}

void split_day_month_year(const QString &s, int &year, int &month, int &day, int &err)
{
    err = timetrans::threewhole(s, {{{&day, 5}, {&month, 4}, {&year, 3}}});
}

void split_hour_min(const QString &s, int &hour, int &minute, int &err)
{
    using namespace timetrans;
    const qsizetype colon = s.indexOf(':');
    err = colon < 0 ? 1 : readwhole(s.left(colon), hour, 2);
    if (err == 0)
        err = readwhole(s.mid(colon + 1), minute, 3);
}

void split_hour_min_sec(const QString &s, int &hour, int &minute, double &second, int &err)
{
    using namespace timetrans;
    QString h, m, sec;
    err = threeparts(s, ':', h, m, sec);
    if (err == 0)
        err = readwhole(h, hour, 3);
    if (err == 0)
        err = readwhole(m, minute, 4);
    // Seconds may have a fraction but no spaces around them, and infinite or undefined values are
    // refused.
    if (err == 0 && (sec.trimmed() != sec || !numfmt::parse(sec, second) || !std::isfinite(second)))
        err = 5;
}

int julianday(int year, int month, int day, bool juliancal)
{
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    const int b = juliancal ? 0 : year / 400 - year / 100 + 2;
    // For 2000/1/1 the year is now 1999 and the month 13, so b = 4 - 19 + 2 = -13 and the result
    // is 2452653 + 428 + 1 - 13 - 2401525 = 51544.
    return int(std::trunc(365.25 * (year + 4716))) + int(std::trunc(30.6001 * (month + 1))) + day + b - 2401525;
}

Timeselection timeselection(const GridModel &grid)
{
    Timeselection s;
    const GridRect range = grid.selection();
    const int c1 = std::max(range.left, int(TmainData::FirstDataCol));
    const int r1 = std::max(range.top, int(TmainData::FirstDataRow));
    const int c2 = std::min(range.right, grid.colCount() - 1);
    const int r2 = std::min(range.bottom, grid.rowCount() - 1);
    int bottom = -1;
    for (int c = c1; c <= c2; ++c) {
        bool used = false;
        for (int r = r1; r <= r2; ++r) {
            if (grid.isEmpty(c, r) || !grid.cellSelected(c, r))
                continue;
            if (!used) {
                used = true;
                ++s.numcols;
                if (s.left == 0)
                    s.left = c;
            }
            if (s.top == 0 || r < s.top)
                s.top = r;
            bottom = std::max(bottom, r);
        }
    }
    // The rows span all used columns: cells in rows 3 to 5 of one column and 4 to 8 of the next
    // give top 3 and M 6.
    if (s.numcols > 0)
        s.M = bottom - s.top + 1;
    return s;
}

Timeconversion converttimes(const QStringList &first, Timeformat firstformat, const QStringList &second,
                            Timeformat secondformat, Timeunit unit, Timezero zero)
{
    using namespace timetrans;
    Timeconversion out;
    const QStringList *dates = nullptr, *times = nullptr;
    Timeformat dateformat = timeYMD, timeformat = timeHM;
    // With one column the other pointer stays null, and its part then counts as 0 in every row.
    if (second.isEmpty()) {
        (isdate(firstformat) ? dates : times) = &first;
        (isdate(firstformat) ? dateformat : timeformat) = firstformat;
    } else {
        if (isdate(firstformat) == isdate(secondformat)) {
            out.error = QStringLiteral("Can not have days in both columns or time in both columns");
            return out;
        }
        const bool datefirst = isdate(firstformat);
        dates = datefirst ? &first : &second;
        times = datefirst ? &second : &first;
        dateformat = datefirst ? firstformat : secondformat;
        timeformat = datefirst ? secondformat : firstformat;
    }
    const qsizetype m = first.size();
    std::vector<Dateparts> d(static_cast<size_t>(m));
    std::vector<Timeparts> t(static_cast<size_t>(m));
    Dateparts earliestdate;
    for (qsizetype i = 0; dates && i < m; ++i) {
        if (!readdate(dates->value(i), dateformat, d[size_t(i)])) {
            out.error = QStringLiteral("Illegal date");
            return out;
        }
        if (i == 0 || d[size_t(i)].key() < earliestdate.key())
            earliestdate = d[size_t(i)];
    }
    Timeparts earliesttime;
    bool anytime = false;
    for (qsizetype i = 0; times && i < m; ++i) {
        if (!readtime(times->value(i), timeformat, t[size_t(i)])) {
            out.error = QStringLiteral("Illegal time");
            return out;
        }
        // The earliest moment is the earliest time on the earliest date, not the smallest clock
        // time. With 2014/8/14 16:45 and 2014/8/15 9:00 the zero is 16:45 on the 14th, and the
        // second row gives 24 + (32400 - 60300) / 3600 = 16.25 hours. The loop over the dates must
        // therefore have finished first.
        const bool onfirstday = !dates || d[size_t(i)].key() == earliestdate.key();
        if (onfirstday && (!anytime || t[size_t(i)].key() < earliesttime.key())) {
            earliesttime = t[size_t(i)];
            anytime = true;
        }
    }
    double zerodays = 0, zeroseconds = 0;
    switch (zero) {
    case zeroSmallest:
        zerodays = julianday(earliestdate.year, earliestdate.month, earliestdate.day, false);
        zeroseconds = earliesttime.seconds();
        break;
    // zeroseconds stays 0 in this case and those below, so times count from midnight.
    case zeroFirstDay: zerodays = julianday(earliestdate.year, earliestdate.month, earliestdate.day, false); break;
    case zeroFirstYear: zerodays = julianday(earliestdate.year, 1, 1, false); break;
    case zeroYear0: zerodays = julianday(0, 1, 1, false); break;
    // Subtracting this turns the day number into a Julian Day: 51544 becomes 2451544.5.
    case zeroJulian: zerodays = -2400000.5; break;
    }
    out.values.reserve(size_t(m));
    for (qsizetype i = 0; i < m; ++i) {
        const Dateparts &di = d[size_t(i)];
        const double days = dates ? julianday(di.year, di.month, di.day, false) - zerodays : 0;
        const double seconds = times ? t[size_t(i)].seconds() - zeroseconds : 0;
        out.values.push_back(inunit(days, seconds, unit));
    }
    return out;
}
