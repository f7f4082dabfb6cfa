// Plot > Percentiles, Normal probability plot, Pie chart and Stacked chart
// driven end to end by vurn-drive.
#include "drivetest.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace chartplots_test {

namespace {

// --cell arguments for the values down data column c from row 1.
QStringList cells(int c, const QStringList &values)
{
    QStringList args;
    for (int r = 0; r < values.size(); ++r)
        args << "--cell" << QString::number(c) << QString::number(r + 1) << values[r];
    return args;
}

} // namespace

TEST(ChartPlots, PercentilesByInterpolationInTheNumbersGrid)
{
    const DriveRun run = runDriver(cells(1, {"40", "10", "30", "20"}) +
                                   QStringList{"--select", "1", "1", "1", "4", "--menu", "Plot > Percentiles", "--set",
                                               "interpolRadio=1", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The worked example: percentiles up to 20 give 10, 50 gives 25, from
    // 80 on 40.
    EXPECT_TRUE(run.out.contains("== grid TMSFMXGrid ==\n1\t10\r\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\r\n20\t10\r\n21\t10.5\r\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\r\n50\t25\r\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\r\n80\t40\r\n")) << run.out.toStdString();
}

TEST(ChartPlots, NormalProbabilityPlotReportsItsCorrelation)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("normal.svg");
    const DriveRun run = runDriver(cells(1, {"3.1", "4.7", "2.2", "5.9", "4.0", "3.6"}) +
                                   QStringList{"--select", "1", "1", "1", "6", "--menu", "Plot > Normal probability plot",
                                               "--export-graph", svg, "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // R: cor(qnorm(Filliben's medians), sort(y)) = 0.993165; the smallest
    // score is qnorm(1 - 0.5^(1/6)) = -1.23132.
    EXPECT_TRUE(run.out.contains("== text TMSFMXHTMLText1 ==\nCorrelation coefficient\r\n\r\nA\t0.9932\r\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== grid TMSFMXGrid ==\nNOSM\tA\r\n-1.23132\t2.2\r\n-0.630034\t3.1\r\n"))
        << run.out.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(R"x(stroke="rgb(255,0,0)")x")) << "the red reference line";
}

// A stacked chart takes negative values, but its percentages leave out the
// row that mixes signs (-1 and 1 were drawn as -100 and 100 %), and say so.
TEST(ChartPlots, PieChartRefusesNegativeValuesWhereAStackedChartTakesThem)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("stacked.svg");
    const DriveRun run = runDriver(cells(1, {"2", "-1"}) + cells(2, {"1", "1"}) +
                                   QStringList{"--select", "1", "1", "2", "2", "--menu", "Plot > Pie chart", "--dump",
                                               "--menu", "Plot > Stacked chart", "--set", "percCheck=1",
                                               "--export-graph", svg, "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== messages ==\n"
                                 "Error: Negative values in column A: a pie chart shows values of 0 or more only\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Information: Left out of the percentages: 1 row mixing positive and negative "
                                 "values, so that their percentages lie outside 0 to 100: 2\n"))
        << run.out.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the stacked chart is shown";
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(text.count(QRegularExpression(R"(<rect [^>]*fill="rgb\()")), 2) << "the two bars of row 1";
}

} // namespace chartplots_test
