// Geometry > Points with z values driven end to end by vurn-drive. Expected
// numbers from scipy.interpolate.RBFInterpolator (thin_plate_spline, degree 1)
// and Moran's I by hand in numpy (see tests/spatial).
#include "drivetest.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace spatialz_test {

namespace {

// --cell steps putting the rows of x, y, z into data columns 1 to 3.
QStringList xyzcells(const std::vector<std::array<const char *, 3>> &rows)
{
    QStringList args;
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][size_t(c)];
    return args;
}

// The rows of the dumped grid name, split at tabs.
std::vector<QStringList> dumpedgrid(const QString &out, const QString &name)
{
    const QString text = QString(out).replace("\r\n", "\n");
    const qsizetype start = text.indexOf(QStringLiteral("== grid %1 ==\n").arg(name));
    std::vector<QStringList> rows;
    if (start < 0)
        return rows;
    const QStringList lines = text.mid(start).split('\n').mid(1);
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("==")) || line.isEmpty())
            break;
        rows.push_back(line.split('\t'));
    }
    return rows;
}

} // namespace

TEST(SpatialZ, GriddingThinPlateSplineNumbers)
{
    QStringList args = xyzcells({{"1", "2", "3.1"}, {"4", "8", "5.2"}, {"7", "3", "4.4"}, {"2", "6", "2.7"},
                                 {"9", "7", "6.1"}, {"5", "1", "3.9"}, {"3", "9", "5.5"}, {"8", "5", "4.8"},
                                 {"6", "4.5", "4.0"}, {"0.5", "0", "2.2"}});
    args << "--select" << "1" << "1" << "3" << "10" << "--menu" << "Geometry > Points with z values (2D+z) > Gridding"
         << "--set" << "splineRadio=1" << "--set" << "rowEdit=5" << "--set" << "columnEdit=5" << "--click"
         << "computeButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const std::vector<QStringList> grid = dumpedgrid(run.out, "numbersGrid");
    ASSERT_EQ(grid.size(), 6u) << run.out.toStdString();
    const double expected[5][5] = {
        {4.218538380807703, 5.333279046780565, 6.293919234314841, 6.852191373761052, 7.4982900075297785},
        {2.777365551173767, 3.3934472677587375, 4.593370585134115, 5.346163083933065, 6.213086404732397},
        {2.4055322514504494, 2.8386606756509445, 3.623817708787214, 4.395773734849734, 5.326385171772786},
        {2.676334864282194, 3.3420157053153634, 3.8147792499243973, 4.441153506799064, 5.049199977112903},
        {1.9343541658900536, 2.9094875876652138, 3.6560634064659405, 4.227244985145871, 4.763924854128627}};
    for (int i = 1; i <= 5; ++i) {
        ASSERT_EQ(grid[size_t(i)].size(), 6) << grid[size_t(i)].join('|').toStdString();
        for (int j = 1; j <= 5; ++j)
            EXPECT_NEAR(grid[size_t(i)][j].toDouble(), expected[i - 1][j - 1], 5e-5) << i << " " << j;
    }
    // Values to about a ten-thousandth of the spread of z (3.9): 5 significant
    // digits, 4.2185 for 4.21854; nodes likewise of the window's side (9.45).
    EXPECT_EQ(grid[1][1], "4.2185");
    // The first row's nodes: the window runs from 0.025 to 9.475.
    EXPECT_NEAR(grid[0][1].toDouble(), 0.025, 1e-12);
    EXPECT_NEAR(grid[0][2].toDouble(), 0.025 + 9.45 / 4, 1e-12);
    // No cross-validation has run: no estimates and no error.
    const std::vector<QStringList> crossval = dumpedgrid(run.out, "crossvalGrid");
    ASSERT_EQ(crossval.size(), 11u) << run.out.toStdString();
    EXPECT_EQ(crossval[1].mid(3), (QStringList{"3.1", "", ""}));
    EXPECT_TRUE(run.out.contains("mseLabel: N/A")) << run.out.toStdString();

    // Jackknifed: the first point from the other nine and the mean squared
    // error (scipy, the same interpolator on the other nine points), the
    // estimate to a ten-thousandth of the spread of z: 2.1645 for 2.16450.
    QStringList jackknife = args;
    jackknife << "--set" << "crossvalCheck=1" << "--click" << "computeButton" << "--dump";
    const DriveRun jack = runDriver(jackknife);
    const QString jacktext = QString(jack.out).replace("\r\n", "\n");
    const std::vector<QStringList> estimates =
        dumpedgrid(jacktext.mid(jacktext.lastIndexOf(QStringLiteral("== grid crossvalGrid =="))), "crossvalGrid");
    ASSERT_EQ(estimates.size(), 11u) << jack.out.toStdString();
    EXPECT_EQ(estimates[1][4], "2.1645");
    EXPECT_TRUE(jack.out.contains("mseLabel: 0.43971")) << jack.out.toStdString();

    // Cropped to the points: the top left node (0.025, 9.475) lies left of
    // the hull's edge from (0.5, 0) to (3, 9) (by hand), so it has no value
    // ("NA" in the copy, never 0); the middle node keeps its value.
    args << "--set" << "convexCheck=1" << "--dump";
    const DriveRun cropped = runDriver(args);
    ASSERT_EQ(cropped.status, 0) << cropped.out.toStdString();
    const QString text = QString(cropped.out).replace("\r\n", "\n");
    const std::vector<QStringList> after =
        dumpedgrid(text.mid(text.lastIndexOf(QStringLiteral("== grid numbersGrid =="))), "numbersGrid");
    ASSERT_EQ(after.size(), 6u) << cropped.out.toStdString();
    EXPECT_EQ(after[1][1], "NA");
    EXPECT_NEAR(after[3][3].toDouble(), expected[2][2], 5e-5);
}

// Kriging with a pure nugget maps the trend plane, so every value of the
// Numbers tab lies on that plane at the x and y printed beside it. The plane
// from numpy: np.linalg.lstsq([1, x, y], z). The window runs from -2 to 4.3
// in x: the centres of the cells lie up to 0.63 from the nodes, 0.31 in z.
// The nodes print in full, the values to 5 significant digits (z spreads
// over 4.7): within half a unit of their 4th decimal.
TEST(SpatialZ, GriddingNumbersStandBesideTheirNodes)
{
    QStringList args = xyzcells({{"-1.85", "1.2", "2.3"}, {"4.15", "3.9", "6.1"}, {"0.3", "0", "1.4"},
                                 {"2.2", "5", "3.8"}, {"-0.9", "4.1", "4.4"}, {"3.1", "1.7", "5.2"},
                                 {"1.4", "2.9", "2.9"}, {"0.8", "4.6", "3.3"}, {"3.6", "0.4", "4.0"},
                                 {"-1.2", "2.3", "1.7"}});
    args << "--select" << "1" << "1" << "3" << "10" << "--menu" << "Geometry > Points with z values (2D+z) > Gridding"
         << "--set" << "nuggetEdit=1" << "--set" << "scaleEdit=0" << "--set" << "rangeEdit=1" << "--set"
         << "krigingRadio=1" << "--set" << "rowEdit=5" << "--set" << "columnEdit=5" << "--click" << "computeButton"
         << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const std::vector<QStringList> grid = dumpedgrid(run.out, "numbersGrid");
    ASSERT_EQ(grid.size(), 6u) << run.out.toStdString();
    const auto plane = [](double x, double y) {
        return 2.1433878180256496 + 0.4938472199076711 * x + 0.30411854669787525 * y;
    };
    EXPECT_NEAR(grid[0][1].toDouble(), -2, 1e-12);
    EXPECT_NEAR(grid[0][5].toDouble(), 4.3, 1e-12);
    for (size_t i = 1; i <= 5; ++i) {
        ASSERT_EQ(grid[i].size(), 6) << grid[i].join('|').toStdString();
        for (int j = 1; j <= 5; ++j)
            EXPECT_NEAR(grid[i][j].toDouble(), plane(grid[0][j].toDouble(), grid[i][0].toDouble()), 5e-5)
                << i << " " << j;
    }
}

// The gridding window is a square about the points (1.05 times their larger
// extent, here 40 across): the map on the Plot tab stays square in the
// export, whatever the shape of the plot area.
TEST(SpatialZ, GriddingMapKeepsItsAspect)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("map.svg");
    QStringList args = xyzcells({{"4", "2", "3.1"}, {"16", "8", "5.2"}, {"28", "3", "4.4"}, {"8", "6", "2.7"},
                                 {"36", "7", "6.1"}, {"20", "1", "3.9"}, {"12", "9", "5.5"}, {"32", "5", "4.8"},
                                 {"24", "4.5", "4.0"}, {"0", "0", "2.2"}, {"40", "10", "3.0"}});
    args << "--select" << "1" << "1" << "3" << "11" << "--menu" << "Geometry > Points with z values (2D+z) > Gridding"
         << "--set" << "splineRadio=1" << "--click" << "computeButton" << "--set" << "TabControl1=Plot"
         << "--export-graph" << svg;
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString text = readFile(svg);
    const QRegularExpressionMatch image =
        QRegularExpression(R"re(<image preserveAspectRatio="none" width="([0-9.]+)" height="([0-9.]+)")re").match(text);
    ASSERT_TRUE(image.hasMatch()) << text.left(2000).toStdString();
    EXPECT_NEAR(image.captured(1).toDouble() / image.captured(2).toDouble(), 1.0, 0.02);
}

TEST(SpatialZ, SpatialAutocorrelationTable)
{
    QStringList args = xyzcells({{"0", "0", "1"}, {"1", "0", "2"}, {"2", "0", "2.5"}, {"3", "0", "4"},
                                 {"0", "1", "1.5"}, {"1", "1", "2.2"}, {"2", "1", "3.1"}, {"3", "1", "3.9"},
                                 {"0", "2", "2"}, {"1", "2", "2.4"}, {"2", "2", "3.6"}, {"3.5", "2.5", "5.2"}});
    args << "--select" << "1" << "1" << "3" << "12" << "--menu"
         << "Geometry > Points with z values (2D+z) > Spatial autocorrelation" << "--set" << "TMSFMXEdit1=5"
         << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const std::vector<QStringList> grid = dumpedgrid(run.out, "TMSFMXGrid1");
    ASSERT_EQ(grid.size(), 6u) << run.out.toStdString();
    EXPECT_EQ(grid[0], QStringList({"Lag class", "Average dist.", "Moran I", "p<0.05 critical"}));
    // An empty class has no I; critical levels from Cliff and Ord's
    // randomisation variance with the classes' true S2 (Python by hand).
    EXPECT_EQ(grid[1], QStringList({"1", "NA", "NA", "NA"}));
    EXPECT_EQ(grid[2], QStringList({"2", "1", "0.38508", "0.26765"}));
    EXPECT_EQ(grid[5], QStringList({"5", "3.4245", "-1.318", "0.43599"}));
}

// Twelve points make 66 pairs: more classes than that are refused with a
// message before anything is computed (300,000,000 once held gigabytes on
// the window's thread), and the classes on show stay.
TEST(SpatialZ, SpatialAutocorrelationRefusesBinsNoPairCanFill)
{
    QStringList args = xyzcells({{"0", "0", "1"}, {"1", "0", "2"}, {"2", "0", "2.5"}, {"3", "0", "4"},
                                 {"0", "1", "1.5"}, {"1", "1", "2.2"}, {"2", "1", "3.1"}, {"3", "1", "3.9"},
                                 {"0", "2", "2"}, {"1", "2", "2.4"}, {"2", "2", "3.6"}, {"3.5", "2.5", "5.2"}});
    args << "--select" << "1" << "1" << "3" << "12" << "--menu"
         << "Geometry > Points with z values (2D+z) > Spatial autocorrelation";
    for (const char *bins : {"67", "300000000", "66"})
        args << "--set" << QStringLiteral("TMSFMXEdit1=%1").arg(bins) << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList dumps = run.out.split(QStringLiteral("== messages ==\n")).mid(1);
    ASSERT_EQ(dumps.size(), 3) << run.out.toStdString();
    const QString refused = QStringLiteral("Error: At most 66 bins for 12 points\n");
    EXPECT_TRUE(dumps[0].startsWith(refused)) << dumps[0].toStdString();
    EXPECT_TRUE(dumps[1].startsWith(refused + refused)) << dumps[1].toStdString();
    EXPECT_EQ(dumpedgrid(dumps[0], "TMSFMXGrid1").size(), 11u);
    EXPECT_EQ(dumpedgrid(dumps[1], "TMSFMXGrid1").size(), 11u);
    EXPECT_EQ(dumpedgrid(dumps[2], "TMSFMXGrid1").size(), 67u);
    EXPECT_FALSE(dumps[2].contains(refused + refused + refused)) << dumps[2].toStdString();
}

} // namespace spatialz_test
