// The Plot menu's Graph: value preparation, the series it draws in each
// style and mode, and its life as a plot dialog on the frame.
#include "graph/graphprefUnit.h"
#include "plotdialogtest.h"
#include "plots/graphUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QToolButton>
#include <cmath>

namespace graph_test {

using namespace tabletest;

namespace {

// Marks a missing cell in the series. Series count from element 1, so the loop below skips element
// 0.
constexpr double M = missingcode;

class GraphDialog : public plottest::PlotDialogTest<TgraphForm> {};

} // namespace

TEST(GraphValues, LogAndThreePointAverage)
{
    struct Case {
        TarrayD in, log, average;
    };
    // The first and last rows have one neighbour and count themselves for the other: 3, 6, 9 gives
    // (3 + 3 + 6) / 3 = 4, then 6, then (6 + 9 + 9) / 3 = 8.
    const Case cases[] = {
        {{0, 3, 6, 9}, {0, std::log10(3.0), std::log10(6.0), std::log10(9.0)}, {0, 4, 6, 8}},
        // Zero and negative values plot at 0; missing values stay missing.
        {{0, 100, 0, -5, M}, {0, 2, 0, 0, M}, {0, 200.0 / 3, 95.0 / 3, -10.0 / 3, M}},
        // A missing neighbour counts as the value itself.
        {{0, 1, M, 4, 7}, {0, 0, M, std::log10(4.0), std::log10(7.0)}, {0, 1, M, 5, 6}},
        {{0, 2}, {0, std::log10(2.0)}, {0, 2}},
    };
    for (const Case &c : cases) {
        // Both functions change their argument in place, so each gets its own copy. The averages
        // expected here are those of the raw values and not of the logarithms.
        TarrayD log = c.in, average = c.in;
        logvalues(log);
        threepointaverage(average);
        ASSERT_EQ(log.size(), c.log.size());
        for (size_t i = 1; i < c.in.size(); ++i) {
            EXPECT_DOUBLE_EQ(log[i], c.log[i]) << i;
            EXPECT_DOUBLE_EQ(average[i], c.average[i]) << i;
        }
    }
}

TEST_F(GraphDialog, OneColumnIsTitledAndItsBarsTakeTheRowColours)
{
    put(data, 1, 1, "5");
    put(data, 1, 2, "7.5");
    put(data, 1, 3, "6");
    data.MainGrid.setCell(1, row(2), QStringLiteral("Red"));
    TgraphForm &f = run(1, 1, 1, 3);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Graph");
    EXPECT_EQ(graph()->title, "A");
    EXPECT_FALSE(graph()->legend);
    EXPECT_EQ(graph()->discretecolorscheme, 1);
    // Three points are joined by two line objects, and the second runs from row 2 to row 3.
    ASSERT_EQ(objects(otype::Line).size(), 2u);
    EXPECT_EQ(objects(otype::Line)[1]->x1, 2);
    EXPECT_EQ(objects(otype::Line)[1]->y2, 6);

    f.typeComboBox->setCurrentText("Barchart");
    const auto bars = objects(otype::Rec);
    ASSERT_EQ(bars.size(), 3u);
    // With a single series, a row without a colour of its own gives a black bar.
    EXPECT_EQ(bars[0]->Color, colors::Black);
    EXPECT_EQ(bars[1]->Color, 0xFFFF0000u) << "the second row is red";
    // One series: each bar 0.5 wide around its row; the axis from 0 to n + 1.
    EXPECT_DOUBLE_EQ(std::min(bars[0]->x1, bars[0]->x2), 0.75);
    EXPECT_DOUBLE_EQ(std::max(bars[0]->x1, bars[0]->x2), 1.25);
    EXPECT_EQ(graph()->xscalestart, 0);
    EXPECT_EQ(graph()->xscaleend, 4);
    EXPECT_TRUE(f.silhouetteCheck->isEnabled());

    f.typeComboBox->setCurrentText("Steps");
    EXPECT_FALSE(f.silhouetteCheck->isEnabled());
    // The box can still be ticked from code while it is disabled. Steps must ignore it, but the
    // tick is kept, and the change back to Line below draws the silhouette without another click.
    f.silhouetteCheck->setChecked(true);
    EXPECT_TRUE(objects(otype::Polygon).empty()) << "no silhouette for steps";
    f.typeComboBox->setCurrentText("Line");
    EXPECT_TRUE(f.silhouetteCheck->isEnabled());
    EXPECT_EQ(objects(otype::Polygon).size(), 1u);
}

TEST_F(GraphDialog, SeveralColumnsHaveALegendAndBarsSideBySide)
{
    putRows(data, 1, {{"1", "4"}, {"2", "?"}, {"3", "6"}});
    TgraphForm &f = run(1, 1, 2, 3);
    EXPECT_TRUE(graph()->legend);
    EXPECT_EQ(graph()->legendstringlist, QStringList({"A", "B"}));
    // The expected colours come from the same palette routine with scheme 1. It fills from element
    // 0, while the legend's colours start at element 1.
    TarrayCol pastels;
    makepalette(pastels, 2, 1);
    EXPECT_EQ(graph()->legendcolors[1], pastels[0]);
    EXPECT_EQ(graph()->legendcolors[2], pastels[1]);
    // The missing cell leaves B's line joining rows 1 and 3.
    const auto lines = objects(otype::Line);
    // Two segments for A and one for B. The gap in B is bridged and does not break the line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]->Color, pastels[1]);
    EXPECT_EQ(lines[2]->x1, 1);
    EXPECT_EQ(lines[2]->x2, 3);

    f.typeComboBox->setCurrentText("Barchart");
    const auto bars = objects(otype::Rec);
    ASSERT_EQ(bars.size(), 5u);
    // The 0.5 around each row is shared by the two series: A takes 0.75 to 1.0 and B 1.0 to 1.25.
    // The bars are stored series by series, A's three first, so B's first is number 3.
    EXPECT_DOUBLE_EQ(std::min(bars[0]->x1, bars[0]->x2), 0.75); // column A, row 1
    EXPECT_DOUBLE_EQ(std::max(bars[0]->x1, bars[0]->x2), 1.0);
    EXPECT_DOUBLE_EQ(std::min(bars[3]->x1, bars[3]->x2), 1.0); // column B, row 1
    EXPECT_EQ(bars[3]->Color, pastels[1]);

    f.flipCheck->setChecked(true);
    EXPECT_TRUE(graph()->flipaxes);
    // The range from 0 to n + 1, here 0 to 4, belongs to the row positions and moves with them
    // when the axes are flipped.
    EXPECT_EQ(graph()->yscalestart, 0) << "the position axis is the vertical one";
    EXPECT_EQ(graph()->yscaleend, 4);
}

TEST_F(GraphDialog, AColumnStartingLowerKeepsItsRowsPositionsAndSymbols)
{
    putRows(data, 1, {{"1", ""}, {"2", "5"}, {"3", "6"}});
    // The symbol is set for row 2 of the grid and holds for both columns. If B were packed from
    // its first value, the 5 would move to position 1 and lose it.
    data.MainGrid.setCell(2, row(2), QStringLiteral("Square"));
    TgraphForm &f = run(1, 1, 2, 3);
    f.typeComboBox->setCurrentText("Points");
    // B's first value sits at its own row, 2, with that row's symbol.
    const auto squares = objects(otype::Square);
    // One square from A and one from B, in that order.
    ASSERT_EQ(squares.size(), 2u);
    EXPECT_EQ(squares[1]->x1, 2);
    EXPECT_EQ(squares[1]->y1, 5);
}

TEST_F(GraphDialog, LogAndAverageChangeTheValuesNotTheAxes)
{
    putRows(data, 1, {{"10"}, {"0"}, {"1000"}});
    TgraphForm &f = run(1, 1, 1, 3);
    f.typeComboBox->setCurrentText("Stems");
    f.logCheck->setChecked(true);
    const auto dots = objects(otype::Dot);
    ASSERT_EQ(dots.size(), 3u);
    // The base 10 logarithms are 1, 0 and 3. The values themselves are changed, so the axis must
    // stay linear or the logarithm would be applied twice.
    EXPECT_DOUBLE_EQ(dots[0]->y1, 1);
    EXPECT_DOUBLE_EQ(dots[1]->y1, 0) << "zero plots at 0";
    EXPECT_DOUBLE_EQ(dots[2]->y1, 3);
    EXPECT_FALSE(graph()->logy);
    f.avgCheck->setChecked(true);
    // The logarithm comes before the average: (1 + 0 + 3) / 3. The other way round, the middle
    // value would be the logarithm of 336.67, about 2.53.
    EXPECT_DOUBLE_EQ(objects(otype::Dot)[1]->y1, 4.0 / 3);
}

TEST_F(GraphDialog, PlotRowsDrawsOneSeriesPerRow)
{
    putRows(data, 1, {{"1", "2", "3"}});
    // Grid column 3 holds the row's label, which becomes the title when the rows are plotted.
    data.MainGrid.setCell(3, row(1), QStringLiteral("Sample"));
    TgraphForm &f = run(1, 1, 3, 1);
    f.xlabelsCheck->setChecked(true);
    f.typeComboBox->setCurrentText("Line+points");
    f.rowsCheck->setChecked(true);
    EXPECT_EQ(graph()->title, "Sample");
    EXPECT_TRUE(graph()->xlabels);
    // The columns are now the positions, so M counts the three columns and their names label the
    // axis.
    EXPECT_EQ(graph()->M, 3);
    EXPECT_EQ(graph()->xlabelstringlist, QStringList({"A", "B", "C"}));
    EXPECT_EQ(objects(otype::Line).size(), 2u);
    const auto dots = objects(otype::Dot);
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(dots[2]->x1, 3);
    EXPECT_EQ(dots[2]->y1, 3);
    EXPECT_EQ(dots[2]->tag, 2);
    EXPECT_TRUE(objects(otype::Polygon).empty());
}

TEST_F(GraphDialog, RunningAgainStartsOverAndSettingsSurviveReplots)
{
    putRows(data, 1, {{"1"}, {"2"}, {"4"}});
    TgraphForm &f = run(1, 1, 1, 3);
    // A guarded pointer becomes null when its window is deleted, so it can still be tested after
    // the second run has freed the earlier graph.
    QPointer<GraphSettingsWindow> settings = graph()->prefForm.data();
    f.graphsetButton->click();
    auto *pref = qobject_cast<TgraphprefForm *>(settings.data());
    ASSERT_NE(pref, nullptr);
    pref->gridCheck->setChecked(true);
    f.flipCheck->setChecked(true);
    EXPECT_TRUE(graph()->grid) << "a re-plot keeps what the user set";
    // Choosing another colour scheme in the settings redraws the series at once, here with the
    // first colour of palette 2.
    pref->schemeCombo->setCurrentIndex(2);
    TarrayCol primaries;
    makepalette(primaries, 1, 2);
    EXPECT_EQ(objects(otype::Line)[0]->Color, primaries[0]);

    put(data, 2, 1, "9");
    run(1, 1, 2, 3);
    EXPECT_FALSE(settings) << "the earlier graph and its settings window are freed";
    // The grid set by the user lasts through replots of one run but not into a new run, which
    // starts with the defaults.
    EXPECT_FALSE(graph()->grid);
    EXPECT_EQ(graph()->legendstringlist.size(), 2);

    f.closeButton->click();
    // Closing only schedules the deletion of the form. No event loop runs in the test, so the
    // pending deletions are carried out here, before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

TEST_F(GraphDialog, RefusedSelectionLeavesTheWindowHidden)
{
    TgraphForm &f = run(1, 1, 1, 3); // empty cells
    EXPECT_FALSE(f.isVisible());
    // Exactly one message is expected, and the window must not appear without a graph.
    EXPECT_EQ(messages(), QStringList({"No data columns selected"})) << messages().join('|').toStdString();
}

} // namespace graph_test
