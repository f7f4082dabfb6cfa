// The ternary plot and the mosaic plot of the Plot menu driven end to end by
// vurn-drive: typed cells, the menu command, an option and the exported
// graph.
#include "drivetest.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ternarymosaic_test {

TEST(TernaryMosaicDrive, TernaryGriddedMapIsClippedToTheTriangle)
{
    // The directory is deleted with its contents when the test ends, so the exported file has to
    // be read before then.
    QTemporaryDir dir;
    const QString svg = dir.filePath("ternary.svg");
    // Each cell is given as column, row and text. The first three columns are the corner shares,
    // adding up to 100 in each row (60 + 20 + 20), and the fourth holds the values 1, 2 and 3 for
    // the map. The options are carried out in order, so the menu command must come before the
    // setting and the export that act on its window.
    const DriveRun run = runDriver({"--cell", "1", "1", "60", "--cell", "2", "1", "20", "--cell", "3", "1", "20",
                                    "--cell", "4", "1", "1", "--cell", "1", "2", "20", "--cell", "2", "2", "60",
                                    "--cell", "3", "2", "20", "--cell", "4", "2", "2", "--cell", "1", "3", "20",
                                    "--cell", "2", "3", "20", "--cell", "3", "3", "60", "--cell", "4", "3", "3",
                                    "--select", "1", "1", "4", "3", "--menu", "Plot > Ternary plot", "--set",
                                    "mapRadio=1", "--export-graph", svg, "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== messages ==\n")) << run.out.toStdString();
    // The messages heading is found even when a message follows it, so errors are ruled out
    // separately.
    EXPECT_FALSE(run.out.contains("Error")) << run.out.toStdString();
    const QString text = readFile(svg);
    EXPECT_TRUE(text.contains(R"(<clipPath id="MYCLIP"> <path d="M )")) << "the map is masked to the triangle";
    // The text contains a parenthesis followed by a quote, which would end a plain raw string
    // early; hence the svg delimiter.
    EXPECT_TRUE(text.contains(R"svg(clip-path="url(#MYCLIP)" xlink:href="data:image/png;base64,)svg"));
    // The corner labels name the columns.
    for (const char *name : {">A</text>", ">B</text>", ">C</text>"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
}

TEST(TernaryMosaicDrive, MosaicOfTwoColumnsWithPercentages)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("mosaic.svg");
    // The cells 10, 30, 30 and 10 add up to 80.
    const DriveRun run = runDriver({"--cell", "1", "1", "10", "--cell", "2", "1", "30", "--cell", "1", "2", "30",
                                    "--cell", "2", "2", "10", "--select", "1", "1", "2", "2", "--menu",
                                    "Plot > Mosaic plot", "--set", "percentRadio=1", "--export-graph", svg});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString text = readFile(svg);
    static const QRegularExpression rect(R"(<rect width=")");
    // One rectangle for each cell; the pattern counts only those whose first attribute is the
    // width.
    EXPECT_EQ(text.count(rect), 4) << text.toStdString();
    // Percentages are of the grand total: 10 / 80 = 12.5 and 30 / 80 = 37.5, each found in two
    // cells.
    EXPECT_EQ(text.count(QStringLiteral(">12.5</text>")), 2);
    EXPECT_EQ(text.count(QStringLiteral(">37.5</text>")), 2);
}

} // namespace ternarymosaic_test
