// The graph windows in the program: the basket made at start-up and its menu
// command, and Plot > Graph driven end to end by vurn-drive.
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "drivetest.h"
#include "graph/basketUnit.h"
#include "testsupport.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace graphwindows_test {

TEST(GraphWindows, TheBasketIsMadeAtStartUpAndShownByItsCommand)
{
    VurnWindows windows;
    // basketForm is a global pointer set while the windows are made. It is checked before use,
    // since the lines below would otherwise crash the test program.
    ASSERT_NE(basketForm, nullptr);
    EXPECT_FALSE(basketForm->isVisible());
    QAction *command = windows.main().menuAction("Plot > Graphics basket");
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_TRUE(basketForm->isVisible());
    EXPECT_TRUE(windows.main().menuAction("Plot > Graph")->isEnabled());
}

namespace {

// End points in SVG pixels, where y grows downwards, and the stroke as written in the file.
struct SvgLine {
    double x1, y1, x2, y2;
    QString stroke;
};

// The line elements of the plot area (inside the clip group) of an SVG graph.
std::vector<SvgLine> plotlines(const QString &svg)
{
    // Taking only the text from the clip group to its closing tag leaves out lines drawn outside
    // the plot area, which would upset the count of segments.
    const qsizetype start = svg.indexOf(R"svg(<g clip-path="url(#cliprect)">)svg"), end = svg.indexOf("</g>", start);
    // The four coordinates must follow each other directly, while other attributes may stand
    // before the stroke. Excluding ">" there keeps a match inside one tag.
    static const QRegularExpression line(
        R"re(<line x1="([-\d.e]+)" y1="([-\d.e]+)" x2="([-\d.e]+)" y2="([-\d.e]+)"[^>]* stroke="([^"]+)")re");
    std::vector<SvgLine> lines;
    for (const auto &m : line.globalMatch(svg.mid(start, end - start)))
        lines.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), m.captured(5)});
    return lines;
}

} // namespace

TEST(GraphWindows, GraphOfTypedColumnsExportsItsSeriesAsSvg)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("graph.svg");
    // Column 1 gets 5, 7.5, 6 and column 2 gets 1, 2, 3; the selection covers both, so the graph
    // has two series of three points.
    const DriveRun run = runDriver({"--cell", "1", "1", "5", "--cell", "1", "2", "7.5", "--cell", "1", "3", "6",
                                    "--cell", "2", "1", "1", "--cell", "2", "2", "2", "--cell", "2", "3", "3",
                                    "--select", "1", "1", "2", "3", "--menu", "Plot > Graph", "--export-graph", svg,
                                    "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== messages ==\n")) << run.out.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    ASSERT_TRUE(text.contains(R"(viewBox="0 0 392 360")")) << "the graph's first size";

    // Each column is a line through its three values: positions 1 to 3 fill
    // the plot area's 272 pixels from x = 60; the values axis runs over the
    // nice limits 1 to 8 across 220 pixels up from y = 290.
    auto px = [](double position) { return 60 + (position - 1) * 136; };
    // Pixels fall as values rise, at 220 / 7 a unit: the value 1 is at 290, 5 at about 164.29 and
    // 7.5 at about 85.71. Positions 1, 2 and 3 are at x = 60, 196 and 332.
    auto py = [](double value) { return 290 - (value - 1) * 220 / 7; };
    const double a[] = {5, 7.5, 6}, b[] = {1, 2, 3};
    const std::vector<SvgLine> lines = plotlines(text);
    // Three points make two segments, and two series make four lines. The count is asserted
    // because the loop indexes up to lines[3].
    ASSERT_EQ(lines.size(), 4u) << text.toStdString();
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const double *values = k == 0 ? a : b;
        for (int i = 0; i < 2; ++i) {
            // Segments come in file order, series after series: 0 and 1 belong to A, 2 and 3 to B.
            // Each must end where the next begins, so both ends are checked.
            const SvgLine &l = lines[2 * k + i];
            EXPECT_NEAR(l.x1, px(i + 1), 1e-9);
            EXPECT_NEAR(l.y1, py(values[i]), 1e-9);
            EXPECT_NEAR(l.x2, px(i + 2), 1e-9);
            EXPECT_NEAR(l.y2, py(values[i + 1]), 1e-9);
            EXPECT_EQ(l.stroke, lines[2 * k].stroke) << "one colour per series";
        }
    }
    EXPECT_NE(lines[0].stroke, lines[2].stroke);
    // The legend names the columns.
    EXPECT_TRUE(text.contains(R"(font-family="Arial">A</text>)"));
    EXPECT_TRUE(text.contains(R"(font-family="Arial">B</text>)"));
}

TEST(GraphWindows, SettingsAndBasketFromTheDriver)
{
    QTemporaryDir dir;
    const QString basket = dir.filePath("graphs.bsk"), png = dir.filePath("graph.png");
    // The steps depend on their order. The chart type and the grid are set before basketButton
    // stores the graph, and each answer stands before the click that asks for it: the image's
    // name, the graph's name in the basket, then the basket file.
    const DriveRun run = runDriver({"--cell", "1", "1", "2", "--cell", "1", "2", "4", "--select", "1", "1", "1", "2",
                                    "--menu", "Plot > Graph", "--set", "typeComboBox=Barchart", "--click",
                                    "graphsetButton", "--set", "gridCheck=1", "--set", "ComboBox1=PNG", "--answer",
                                    dir.filePath("graph"), "--click", "expImageButton", "--answer", "Bars",
                                    "--click", "basketButton", "--menu", "Plot > Graphics basket", "--answer", basket,
                                    "--click", "saveButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The answer was "graph" without an ending, so the .png comes from the format chosen in
    // ComboBox1; the next check makes sure no SVG was written as well.
    EXPECT_TRUE(QFile::exists(png)) << run.out.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("graph.svg")));
    QFile file(basket);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TbasketList graphs;
    QString error;
    // Reading the file back with the program's own reader shows what was really saved; the size is
    // asserted before graphs[0] is used.
    ASSERT_TRUE(readbasketfile(file.readAll(), graphs, error)) << error.toStdString();
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_EQ(graphs[0]->name, "Bars");
    // The grid setting was made in the graph's settings, so finding it here shows that it travels
    // with the stored graph.
    EXPECT_TRUE(graphs[0]->grid);
    EXPECT_EQ(graphs[0]->grobjects.size(), 2u) << "two bars";
}

} // namespace graphwindows_test
