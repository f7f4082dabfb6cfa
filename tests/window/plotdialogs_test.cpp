// The XY graph, error-bar graph, histogram and box plot of the Plot menu,
// driven end to end by vurn-drive.
#include "drivetest.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace plotdialogs_test {

// Runs plot dialogs through runDriver, whose arguments work in order: cells are typed, a range is
// selected, a menu path opens the dialog, settings change it, and a dump or an export records the
// result. Each test asserts the exit status before it looks at the output, so a failed run stops
// there with its text. Results are then checked in the dumped sections or in the SVG file that was
// exported to a temporary directory.
TEST(PlotDialogs, HistogramNumbersOfTypedValues)
{
    QStringList args;
    for (int r = 1; r <= 10; ++r)
        args << "--cell" << "1" << QString::number(r) << QString::number(r);
    // The first dump records the default bins, the second the result of the two settings. With 3
    // bins from 0 to the maximum 10, the width is 10/3 = 3.3333.
    args << "--select" << "1" << "1" << "1" << "10" << "--menu" << "Plot > Histogram" << "--dump"
         << "--set" << "binsSpin=3" << "--set" << "startEdit=0" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Each dump prints this heading once, so two dumps give three pieces: piece 0 is what precedes
    // the first heading, and pieces 1 and 2 are the dumps. A piece that starts with its grid also
    // shows that no message came up.
    const QStringList dumps = run.out.split("== messages ==\n");
    ASSERT_EQ(dumps.size(), 3) << run.out.toStdString();
    // The default layout of 1..10: two bins from 1 to 10 (R: binom.test(5, 10)).
    EXPECT_TRUE(dumps[1].startsWith("== grid TMSFMXGrid1 ==\n"
                                    "Bin start\tBin end\tAll\t95% CI lo\t95% CI hi\r\n"
                                    "1\t5.5\t5\t1.8709\t8.1291\r\n"
                                    "5.5\t10\t5\t1.8709\t8.1291\r\n"))
        << dumps[1].toStdString();
    // Three bins from 0: 1 to 3, 4 to 6, 7 to 10 (R: binom.test(3, 10), (4, 10)).
    EXPECT_TRUE(dumps[2].contains("0\t3.3333\t3\t0.6674\t6.5245\r\n"
                                  "3.3333\t6.6667\t3\t0.6674\t6.5245\r\n"
                                  "6.6667\t10\t4\t1.2155\t7.3762\r\n"))
        << dumps[2].toStdString();
}

TEST(PlotDialogs, XYGraphGroupedByColumnsNamesThePairsInItsLegend)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("xy.svg");
    // Columns 1 and 2 hold the points (1, 2) and (2, 3), columns 3 and 4 the points (5, 6) and (6,
    // 8). The legend is expected to name the pairs by their first columns, A and C.
    const DriveRun run = runDriver({"--cell", "1", "1", "1",  "--cell", "2", "1", "2",  "--cell", "3", "1", "5",
                                    "--cell", "4", "1", "6",  "--cell", "1", "2", "2",  "--cell", "2", "2", "3",
                                    "--cell", "3", "2", "6",  "--cell", "4", "2", "8",  "--select", "1", "1", "4", "2",
                                    "--menu", "Plot > XY graph", "--set", "columnCheck=1", "--export-graph", svg,
                                    "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Grids are dumped between these two headings, as in the histogram test, so adjacent headings
    // mean neither a message nor a grid.
    EXPECT_TRUE(run.out.contains("== messages ==\n== labels ==\n")) << run.out.toStdString();
    const QString text = readFile(svg);
    EXPECT_TRUE(text.contains(R"(font-family="Arial">A</text>)")) << text.toStdString();
    EXPECT_TRUE(text.contains(R"(font-family="Arial">C</text>)"));
}

TEST(PlotDialogs, ErrorBarsAndBoxPlotFromTheMenu)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("bars.svg");
    const DriveRun bars = runDriver({"--cell", "1", "1", "1", "--cell", "2", "1", "10", "--cell", "3", "1", "0.5",
                                     "--cell", "4", "1", "2", "--select", "1", "1", "4", "1", "--menu",
                                     "Plot > XY with error bars", "--export-graph", svg});
    ASSERT_EQ(bars.status, 0) << bars.out.toStdString();
    // Each bar is a line with two end caps.
    static const QRegularExpression line("<line ");
    // Two bars of three lines each make 6; as a minimum, the bound leaves room for other line
    // elements.
    EXPECT_GE(readFile(svg).count(line), 6) << readFile(svg).toStdString();

    const DriveRun box = runDriver({"--cell", "1", "1", "3", "--cell", "1", "2", "5", "--cell", "1", "3", "4",
                                    "--select", "1", "1", "1", "3", "--menu", "Plot > Barchart/Boxplot", "--set",
                                    "typeComboBox=Box and jitter", "--set", "jitterTrack=40", "--dump"});
    ASSERT_EQ(box.status, 0) << box.out.toStdString();
    EXPECT_TRUE(box.out.contains("== messages ==\n== labels ==\n")) << "no message and no result grid or text";
}

} // namespace plotdialogs_test
