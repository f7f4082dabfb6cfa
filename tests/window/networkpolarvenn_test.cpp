// The network, polar and Venn plots as a user reaches them: from the Plot
// menu through vurn-drive, their graphs exported as SVG.
#include "drivetest.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace networkpolarvenn_test {

namespace {

QString readfile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The radii of the circles of an SVG graph.
std::vector<double> circleradii(const QString &svg)
{
    static const QRegularExpression circle(R"re(<circle cx="[-\d.e]+" cy="[-\d.e]+" r="([-\d.e]+)")re");
    std::vector<double> radii;
    for (const auto &m : circle.globalMatch(svg))
        radii.push_back(m.captured(1).toDouble());
    return radii;
}

// A text element of exactly this text.
bool hastext(const QString &svg, const QString &text) { return svg.contains("\">" + text + "</text>"); }

} // namespace

TEST(NetworkPolarVenn, VennOfTypedRegionSizesExportsProportionalCircles)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("venn.svg");
    const DriveRun run = runDriver({"--cell", "1", "1", "2", "--cell", "1", "2", "6", "--cell", "1", "3", "1",
                                    "--cell", "1", "4", "12", "--select", "1", "1", "1", "4", "--menu",
                                    "Plot > Venn diagram", "--set", "outsideboxCheck=1", "--export-graph", svg,
                                    "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== messages ==\n")) << run.out.toStdString();
    const QString text = readfile(svg);
    // Circle areas 3 and 7 drawn at one scale.
    const std::vector<double> radii = circleradii(text);
    ASSERT_EQ(radii.size(), 2u) << text.toStdString();
    EXPECT_NEAR(radii[1] / radii[0], std::sqrt(7.0 / 3), 1e-3);
    for (const char *number : {"2", "6", "1", "12"})
        EXPECT_TRUE(hastext(text, number)) << number;
}

TEST(NetworkPolarVenn, NetworkAndPolarPlotsFromTheMenu)
{
    QTemporaryDir dir;
    const QString network = dir.filePath("network.svg"), polar = dir.filePath("polar.svg");
    const DriveRun run = runDriver({"--cell", "1", "1", "0", "--cell", "2", "1", "1", "--cell", "1", "2", "90",
                                    "--cell", "2", "2", "2", "--cell", "1", "3", "180", "--cell", "2", "3", "3",
                                    "--select", "1", "1", "2", "3", "--menu", "Plot > Network plot", "--set",
                                    "scalenodesCheck=0", "--export-graph", network, "--menu", "Plot > Polar plot",
                                    "--set", "geoCheck=1", "--export-graph", polar, "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Three nodes of one size on the circle.
    const std::vector<double> nodes = circleradii(readfile(network));
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_DOUBLE_EQ(nodes[0], nodes[2]);
    // The polar grid's angle labels in the geographic convention.
    const QString text = readfile(polar);
    for (const char *label : {"0", "90", "180", "270", "330"})
        EXPECT_TRUE(hastext(text, label)) << label;
}

} // namespace networkpolarvenn_test
