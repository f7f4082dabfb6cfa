// Date and time conversion. Day numbers from Python's datetime:
// date.toordinal() - 678576 is the Modified Julian Day, + 1721424.5 the
// Julian Day; elapsed times from differences of datetime objects.
#include "../table/tabletest.h"
#include "platform/resultgrid.h"
#include "timeseries/timetransUnit.h"

#include <QListWidget>
#include <QPointer>
#include <QToolButton>

namespace timetrans_test {

using namespace tabletest;

// With false as last argument the result is the Modified Julian Day: 1970/1/1 has ordinal 719163,
// and 719163 - 678576 = 40587. The Gregorian rules run back unbroken, so 1582/10/4 follows
// Python's calendar and not the Julian one. julianday itself lets 31 February roll over;
// converttimes is where such a date is refused, see RefusedCells.
TEST(Timetrans, JulianDayMatchesPythonOrdinals)
{
    struct Case {
        int y, m, d, mjd;
    };
    const Case cases[] = {{2014, 8, 14, 56883}, {1970, 1, 1, 40587},   {1582, 10, 4, -100851}, {1, 1, 1, -678575},
                          {2000, 2, 29, 51603}, {1858, 11, 17, 0},     {2100, 3, 1, 88128},    {2014, 3, 3, 56719}};
    for (const Case &c : cases)
        EXPECT_EQ(julianday(c.y, c.m, c.d, false), c.mjd) << c.y << "/" << c.m << "/" << c.d;
    // 31 February 2014 counts as 3 March
    EXPECT_EQ(julianday(2014, 2, 31, false), 56719);
}

// In the date parsers 1 means no slash and 2 only one. Codes 3, 4 and 5 name the year, month and
// day whatever their position, so x/8/14 gives 3 when the year comes first and 5 when the day
// does. Ranges are not looked at here: 2014/8/14 passes as day 2014 of month 8. Blanks around a
// number are refused.
TEST(Timetrans, ParsersNameTheFailingPart)
{
    struct Case {
        const char *text;
        int ymd, dmy;
    };
    const Case cases[] = {{"2014/8/14", 0, 0}, {"2014-8-14", 1, 1}, {"2014/8", 2, 2},   {"x/8/14", 3, 5},
                          {"2014/y/14", 4, 4}, {"2014/8/z", 5, 3},  {" 2014/8/14", 3, 5}, {"2014/8/14 ", 5, 3},
                          {"", 1, 1},          {"2014/8/1.5", 5, 3}};
    for (const Case &c : cases) {
        // err starts at -1, so a parser that forgot to report success would fail the 0 cases.
        int y = 0, m = 0, d = 0, err = -1;
        split_year_month_day(c.text, y, m, d, err);
        EXPECT_EQ(err, c.ymd) << c.text;
        split_day_month_year(c.text, y, m, d, err);
        EXPECT_EQ(err, c.dmy) << c.text;
    }
    int h = 0, m = 0, err = -1;
    double s = 0;
    split_hour_min_sec("16:45:32.76", h, m, s, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(m, 45);
    EXPECT_DOUBLE_EQ(s, 32.76);
    // The codes of split_hour_min are 1 for no colon, 2 for a bad hour and 3 for a bad minute. The
    // entry marked 5 expects 3 here, since everything after the first colon, "45:", is taken as
    // the minute.
    for (auto [text, code] : {std::pair{"16-45", 1}, {"a:45", 2}, {"16:b", 3}, {"16:45:", 5}}) {
        split_hour_min(text, h, m, err);
        EXPECT_EQ(err, code == 5 ? 3 : code) << text;
    }
    // In split_hour_min_sec code 2 means the second colon is absent, unlike the bad hour it stands
    // for in split_hour_min. Code 5 is a bad seconds part, here because of the blank.
    split_hour_min_sec("16:45", h, m, s, err);
    EXPECT_EQ(err, 2);
    split_hour_min_sec("16:45: 3", h, m, s, err);
    EXPECT_EQ(err, 5);
}

TEST(Timetrans, ConversionsOfTheCases)
{
    const QStringList date{"2014/8/14"};
    // With an empty second column its format plays no part, so a time format may stand in both
    // places without being refused.
    const QStringList none;
    struct Case {
        QStringList first;
        Timeformat f1;
        QStringList second;
        Timeformat f2;
        Timeunit unit;
        Timezero zero;
        std::vector<double> expected;
    };
    // Julian: 56883 + 2400000.5 = 2456883.5. Year 0 counts from its own 1 January as day 0, which
    // is 365 more than Python's ordinal 735459. In the time-first case, taking the smallest time
    // and the smallest day separately would put zero at 01:00 on the 14th and give 24 and 22
    // instead of 2 and 0. A year is 365.2425 days: 225.6982958 / 365.2425 = 0.61794. Seconds: 16 *
    // 3600 + 45 * 60 + 32.76 = 60332.76. 24:00 is accepted as the end of the day, not as 0:00.
    const Case cases[] = {
        {date, timeYMD, none, timeHMS, unitDays, zeroJulian, {2456883.5}},
        {date, timeYMD, none, timeHMS, unitDays, zeroYear0, {735824}},
        {{"16:45", "18:15"}, timeHM, none, timeHMS, unitMinutes, zeroSmallest, {0, 90}},
        {{"2014/8/14", "2014/8/15"}, timeYMD, {"23:00", "01:00"}, timeHM, unitHours, zeroSmallest, {0, 2}},
        // the time column first, the earliest time taken on the earliest day only
        {{"01:00", "23:00"}, timeHM, {"15/8/2014", "14/8/2014"}, timeDMY, unitHours, zeroSmallest, {2, 0}},
        {{"2014/8/14"}, timeYMD, {"16:45:32.76"}, timeHMS, unitYears, zeroFirstYear, {0.6179409456274485}},
        {{"2014/8/14"}, timeYMD, {"16:45:32.76"}, timeHMS, unitSeconds, zeroFirstDay, {60332.76}},
        // leap days (Python: date(2016, 3, 1) - date(2016, 2, 29), and 2000 divisible by 400)
        {{"2016/2/29", "2016/3/1"}, timeYMD, none, timeHM, unitDays, zeroSmallest, {0, 1}},
        {{"29/2/2000", "1/3/2000"}, timeDMY, none, timeHM, unitDays, zeroSmallest, {0, 1}},
        {{"24:00", "0:00"}, timeHM, none, timeHM, unitHours, zeroSmallest, {24, 0}},
    };
    for (const Case &c : cases) {
        const Timeconversion r = converttimes(c.first, c.f1, c.second, c.f2, c.unit, c.zero);
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        // This has to stop the test on a mismatch, because the loop below indexes expected by the
        // size of values.
        ASSERT_EQ(r.values.size(), c.expected.size());
        for (size_t i = 0; i < r.values.size(); ++i)
            EXPECT_NEAR(r.values[i], c.expected[i], 1e-9) << c.first.join(' ').toStdString();
    }
}

TEST(Timetrans, RefusedCells)
{
    struct Case {
        QStringList first;
        Timeformat f1;
        QStringList second;
        Timeformat f2;
        const char *error;
    };
    // The limits are tested just beyond their ends: minute 60, second 60, month 13, day 32. Hour
    // 24 passes with 0 minutes, as the conversions above show, but 25 does not. An empty cell
    // between filled ones is an error, not a skipped row. Two dates or two times are refused even
    // when their formats differ.
    const Case cases[] = {
        {{"23:60"}, timeHM, {}, timeHM, "Illegal time"},
        {{"25:00"}, timeHM, {}, timeHM, "Illegal time"},
        {{"12:00:60"}, timeHMS, {}, timeHM, "Illegal time"},
        {{"1:00", "", "2:00"}, timeHM, {}, timeHM, "Illegal time"},
        {{"2014/13/1"}, timeYMD, {}, timeHM, "Illegal date"},
        {{"2014/1/32"}, timeYMD, {}, timeHM, "Illegal date"},
        // days the month does not have (1900 is no leap year), and a year
        // whose day number would overflow
        {{"2014/2/31"}, timeYMD, {}, timeHM, "Illegal date"},
        {{"2015/2/29"}, timeYMD, {}, timeHM, "Illegal date"},
        {{"29/2/1900"}, timeDMY, {}, timeHM, "Illegal date"},
        {{"2014/4/31"}, timeYMD, {}, timeHM, "Illegal date"},
        {{"2000000000/1/1"}, timeYMD, {}, timeHM, "Illegal date"},
        {{"2014/8/14 "}, timeYMD, {}, timeHM, "Illegal date"},
        {{"2014/8/14"}, timeYMD, {"1/1/2000"}, timeDMY, "Can not have days in both columns or time in both columns"},
        {{"1:00"}, timeHM, {"2:00"}, timeHMS, "Can not have days in both columns or time in both columns"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(converttimes(c.first, c.f1, c.second, c.f2, unitDays, zeroSmallest).error, c.error)
            << c.first.join(' ').toStdString();
}

TEST(Timetrans, DialogReadsTheTableWithoutChangingIt)
{
    TmainData data;
    putColumn(data, 2, 2, {"2014/8/14", "2014/8/15"});
    putColumn(data, 3, 2, {"23:00", "01:00"});
    saveAsLoaded(data);
    selectCells(data, 1, 1, 4, 4); // empty cells around the block are ignored
    // QPointer turns null if the form is destroyed elsewhere, so the delete below cannot free it
    // twice.
    QPointer<TtimetransForm> f = new TtimetransForm;
    f->execute();
    ASSERT_TRUE(f->isVisible());
    EXPECT_TRUE(f->col2ListBox->isEnabled());
    EXPECT_EQ(f->col2ListBox->currentRow(), 3);
    // The second column opens on row 3. Row 2 here and row 2 of the output list read the pairs as
    // day plus hour:minute and give hours, so 23:00 on the 14th to 01:00 on the 15th is 2.
    f->col2ListBox->setCurrentRow(2);
    f->outListBox->setCurrentRow(2);
    f->goButton->click();
    ASSERT_EQ(f->timeGrid->rowCount(), 2);
    // The result grid takes column, then row, both from 0, while the table helpers count from 1.
    EXPECT_EQ(f->timeGrid->cell(0, 0), "0");
    EXPECT_EQ(f->timeGrid->cell(0, 1), "2");
    // Convert reads the cells again; a bad one keeps the earlier results.
    put(data, 2, 3, "2014/8/32");
    f->goButton->click();
    EXPECT_EQ(testsupport::modal().messages(), QStringList({"Illegal date"}));
    EXPECT_EQ(f->timeGrid->cell(0, 1), "2");
    EXPECT_FALSE(data.dirtyflag);
    delete f;

    testsupport::modal().clear();
    // A third filled column inside the selection makes the window refuse to open.
    putColumn(data, 4, 2, {"x"});
    selectCells(data, 2, 2, 4, 3);
    f = new TtimetransForm;
    f->execute();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(testsupport::modal().messages(), QStringList({"One or two columns required"}));
    // The same form is executed again after its refusal, now on the times alone; with one column
    // the second format list is disabled.
    selectCells(data, 3, 2, 3, 3);
    f->execute();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->col2ListBox->isEnabled());
    delete f;
}

// The places the window opened on belong to that table: after another
// replaced it (File > New, a file opened: both start from initializeGrid),
// Convert says so and converts nothing, also where the new table's cells
// at those places would read.
TEST(Timetrans, ConvertsNothingOnceTheTableIsReplaced)
{
    TmainData data;
    putColumn(data, 1, 1, {"2014/8/14", "2014/8/15", "2014/8/17"});
    saveAsLoaded(data);
    selectCells(data, 1, 1, 1, 3);
    QPointer<TtimetransForm> f = new TtimetransForm;
    f->execute();
    f->outListBox->setCurrentRow(1);
    f->goButton->click();
    ASSERT_EQ(f->timeGrid->rowCount(), 3);
    EXPECT_EQ(f->timeGrid->cell(0, 2), "3");
    const QStringList replaced{
        "The table was replaced (a file opened or a new table) after the cells were read: nothing was written"};
    // The longer table is the telling case: its first three dates would convert to 0, 1 and 2, so
    // a "2" in the last cell would show that the new cells had been read.
    for (const bool longer : {false, true}) {
        testsupport::modal().clear();
        // This call is what counts as a replacement. Editing a cell of the same table, as in the
        // test before, is simply read again by Convert.
        data.initializeGrid();
        if (longer)
            putColumn(data, 1, 1, {"2000/1/1", "2000/1/2", "2000/1/3", "2000/1/4"});
        else
            putColumn(data, 1, 1, {"2000/1/1"}); // shorter: its places 2 and 3 are empty
        f->goButton->click();
        EXPECT_EQ(testsupport::modal().messages(), replaced) << longer;
        ASSERT_EQ(f->timeGrid->rowCount(), 3) << longer;
        EXPECT_EQ(f->timeGrid->cell(0, 2), "3") << "the results of the table selected stay";
    }
    // Opened again, the window reads the new table.
    testsupport::modal().clear();
    selectCells(data, 1, 1, 1, 4);
    // execute ties the window to the current table and selection, so four consecutive days now
    // give 0 to 3.
    f->execute();
    f->outListBox->setCurrentRow(1);
    f->goButton->click();
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    ASSERT_EQ(f->timeGrid->rowCount(), 4);
    EXPECT_EQ(f->timeGrid->cell(0, 3), "3");
    delete f;
}

} // namespace timetrans_test
