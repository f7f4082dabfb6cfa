// Closing the windows of the tests on one series and of gridding while they
// compute: each run is sized to take far longer than the half second after
// which the window closes (see closebusy.h for what is checked).
#include "closebusy.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace closebusyseries_test {

using namespace closebusy;

struct SeriesRun {
    const char *name;
    const char *menu;
    int rows;
};

class CloseBusySeries : public testing::TestWithParam<SeriesRun> {};

// One column of uniform values, selected whole.
TEST_P(CloseBusySeries, StopsAtOnce)
{
    const SeriesRun &r = GetParam();
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), {"x"}, randomrows(r.rows, 2));
    expectpromptclose({"--open", table, "--select", "1", "1", "1", QString::number(r.rows), "--menu", r.menu});
}

const SeriesRun seriesRuns[] = {
    // 9,999 simulated series of 200,000 values.
    {"RunsTest", "Timeseries > Runs test", 200000},
    // 9,999 simulated processes of 20,000 events for each of two tests.
    {"PointEvents", "Timeseries > Point events", 20000},
    // 1,000 simulated processes of 20,000 events folded on 500 periods.
    {"PointEventsSpectrum", "Timeseries > Spectral analysis > Point events spectrum", 20000},
};

const auto seriesRunName = [](const testing::TestParamInfo<SeriesRun> &info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(CloseBusyWindow, CloseBusySeries, testing::ValuesIn(seriesRuns), seriesRunName);

// Quitting while a closed window's work and an open window's work both run:
// the program waits for them (they stop at the flag) and ends cleanly (the
// driver's status, and the sanitizer build sees no touch of a gone window
// and no leak).
TEST(CloseBusyWindow, QuitWhileWorksRun)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), {"x"}, randomrows(200000, 2));
    const DriveRun run = runDriver({"--timeout", "60", "--open", table, "--select", "1", "1", "1", "200000",
                                    "--no-wait", "--menu", "Timeseries > Runs test", "--no-wait", "--pause", "300",
                                    "--no-wait", "--close", "--no-wait", "--menu", "Timeseries > Point events",
                                    "--no-wait", "--pause", "300", "--quit"});
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("vurn-drive: the program quit\n")) << run.out.toStdString();
}

// 2,000 points gridded with the jackknife: the dense system of 2,000
// unknowns is inverted (its pivot steps poll the flag), then 200 x 200 nodes.
class CloseBusyGridding : public testing::TestWithParam<const char *> {};

TEST_P(CloseBusyGridding, StopsAtOnce)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), {"x", "y", "z"}, randomrows(2000, 4));
    expectpromptclose({"--open", table, "--select", "1", "1", "3", "2000", "--menu",
                       "Geometry > Points with z values (2D+z) > Gridding", "--set", GetParam(), "--set",
                       "crossvalCheck=1", "--set", "rowEdit=200", "--set", "columnEdit=200", "--click",
                       "computeButton"});
}

INSTANTIATE_TEST_SUITE_P(CloseBusyWindow, CloseBusyGridding, testing::Values("splineRadio=1", "krigingRadio=1"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return std::string(QString::fromLatin1(info.param).section('=', 0, 0).toLatin1());
                         });

} // namespace closebusyseries_test
