#pragma once
// The date and time conversion: one column of dates, of clock times, or a
// date column with a time column, turned into elapsed times from a chosen
// zero in a chosen unit. Dates are Gregorian throughout; a day may be 1 to 31
// in every month (31 February is 3 March) and the hour 24 is accepted.

#include <QString>
#include <QStringList>
#include <vector>

class GridModel;

// Cell parsers: err 0 on success, else the part that failed.
void split_year_month_day(const QString &s, int &year, int &month, int &day, int &err);
void split_day_month_year(const QString &s, int &year, int &month, int &day, int &err);
void split_hour_min(const QString &s, int &hour, int &minute, int &err);
void split_hour_min_sec(const QString &s, int &hour, int &minute, double &second, int &err);

// The Modified Julian Day of a date (Julian Day - 2400000.5); the Gregorian
// calendar unless juliancal.
int julianday(int year, int month, int day, bool juliancal);

// Where the selected cells are: the columns holding a non-empty selected
// data cell, the first row and column holding one and the rows from there
// to the last.
struct Timeselection {
    int numcols = 0, top = 0, left = 0, M = 0;
};
Timeselection timeselection(const GridModel &grid);

enum Timeformat { timeYMD, timeDMY, timeHM, timeHMS };
enum Timeunit { unitYears, unitDays, unitHours, unitMinutes, unitSeconds };
enum Timezero { zeroSmallest, zeroFirstDay, zeroFirstYear, zeroYear0, zeroJulian };

struct Timeconversion {
    QString error; // a refusal, and no values
    std::vector<double> values;
};

// The elapsed times of the rows: `second` is empty with one column.
Timeconversion converttimes(const QStringList &first, Timeformat firstformat, const QStringList &second,
                            Timeformat secondformat, Timeunit unit, Timezero zero);
