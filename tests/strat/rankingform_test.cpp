// The Ranking-scaling window: a run on a typed table and on the same table
// read from RASC files, its threshold messages, its grids and graphs, and a
// refused second execute. Expected figures: the worked cycle of the method
// (counted by hand) and scipy.stats.norm.ppf(0.875) for a saturated pair.
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "files/filedata.h"
#include "platform/resultgrid.h"
#include "strat/rankingUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace rankingform_test {

using namespace tabletest;

namespace {

// Wells W1..W3 by events a..d; the same table as the RASC files below.
const std::initializer_list<std::initializer_list<const char *>> kWells = {
    {"1.5", "2.5", "3.5", "4.5"}, {"3.5", "1.5", "2.5", "0"}, {"2.5", "3.5", "1.5", "1.5"}};
const QByteArray kDictionary = "a\nb\nc\nd\nLAST\n";
const QByteArray kSequence = "W1\n   1   2   3   4-999\nW2\n   2   3   1-999\nW3\n   3  -4   1   2-999\nLAST\n";
const QByteArray kDepths = "DECIMAL DEPTH FILE\nW1\nx\ny\n0001.50,0002.50,0003.50,0004.50,\n"
                           "W2\nx\ny\n0001.50,0002.50,0003.50,\nW3\nx\ny\n0001.50,0002.50,0003.50,\nLAST\n";

class RankingFormTest : public testing::Test {
protected:
    void SetUp() override { testsupport::modal().clear(); }
    void TearDown() override { delete form; }

    static void type(TmainData &d, std::initializer_list<std::initializer_list<const char *>> rows,
                     const QStringList &events)
    {
        for (int c = 0; c < events.size(); ++c)
            d.MainGrid.setCell(col(c + 1), 2, events[c]);
        putRows(d, 1, rows);
        for (int r = 1; r <= int(rows.size()); ++r)
            d.MainGrid.setCell(3, row(r), QStringLiteral("W%1").arg(r));
        selectCells(d, 1, 1, int(events.size()), int(rows.size()));
    }
    TrankingForm &open()
    {
        if (!form)
            form = new TrankingForm;
        form->execute();
        return *form;
    }
    static QStringList gridRows(const platform::ResultGrid &grid)
    {
        QStringList rows;
        for (int r = 0; r < grid.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.colCount(); ++c)
                cells << grid.cell(c, r);
            rows << cells.join(u'|');
        }
        return rows;
    }

    TfileData data;
    QPointer<TrankingForm> form;
};

} // namespace

// The worked cycle: b, c, a after 102 exchanges and one broken cycle, the
// last position in the first row, no range.
TEST_F(RankingFormTest, WorkedCycleFillsGridsLabelsAndGraphs)
{
    type(data, {{"1", "2", "3"}, {"3", "1", "2"}, {"2", "3", "1"}}, {"a", "b", "c"});
    TrankingForm &f = open();
    ASSERT_TRUE(f.isVisible());
    f.evdistribPanel->graphsetButton->click(); // no graph yet: nothing happens
    EXPECT_EQ(f.evdistribPanel->graph(), nullptr);
    f.goButton->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_EQ(f.Label8->text(), QStringLiteral("102"));
    EXPECT_EQ(f.Label10->text(), QStringLiteral("1"));
    EXPECT_NE(f.Label6->text(), QStringLiteral("0"));
    EXPECT_EQ(gridRows(*f.rankingGrid),
              (QStringList{"Position|Range|Event", "3||a", "2||c", "1||b"}));
    const QStringList scaling = gridRows(*f.scalingGrid);
    ASSERT_EQ(scaling.size(), 4);
    EXPECT_EQ(scaling[0], QStringLiteral("Position|Event|Distance|Cum. Dist.|Sample size|Weight|Stdev"));
    EXPECT_TRUE(scaling[1].startsWith(QStringLiteral("3|"))) << "the last position holds no distance";
    EXPECT_TRUE(scaling[1].endsWith(QStringLiteral("|||||")));
    // Each pair in each order equally often: every z value is 0, so every
    // distance and cumulative distance is exactly 0 (by hand).
    for (int row : {2, 3}) {
        const QStringList cells = scaling[row].split(u'|');
        EXPECT_EQ(cells[2], "0") << scaling[row].toStdString();
        EXPECT_EQ(cells[3], "0") << scaling[row].toStdString();
    }

    grcontextP variance = f.variancePanel->graph();
    ASSERT_NE(variance, nullptr);
    EXPECT_EQ(variance->M, 3);
    EXPECT_EQ(variance->xlabelstringlist, (QStringList{"W1", "W2", "W3"}));
    EXPECT_EQ(variance->xscalestart, 0);
    EXPECT_EQ(variance->xscaleend, 4);
    EXPECT_EQ(f.wellSpin->maximum(), 3);
    EXPECT_EQ(f.varianceSpin->maximum(), 3);
    f.wellSpin->setValue(2);
    EXPECT_EQ(f.wellLabel->text(), QStringLiteral("W2"));
    f.varianceSpin->setValue(3);
    EXPECT_EQ(f.eventLabel->text(), QStringLiteral("c"));
    ASSERT_NE(f.dendroPanel->graph(), nullptr);
    EXPECT_EQ(f.dendroPanel->graph()->yscaleend, 4);
}

// Two events in the same order in all of four wells: one comparison behind
// the interval, the corrected distance norm.ppf(0.875) = 1.15035 and the
// standard deviation 999.9999 written as 1000.
TEST_F(RankingFormTest, SaturatedPairInTheScalingGrid)
{
    type(data, {{"1", "2"}, {"5", "9"}, {"2", "3"}, {"7", "8"}}, {"low", "high"});
    TrankingForm &f = open();
    f.goButton->click();
    EXPECT_EQ(gridRows(*f.scalingGrid),
              (QStringList{"Position|Event|Distance|Cum. Dist.|Sample size|Weight|Stdev", "2|high|||||",
                           "1|low|1.15|1.15|1|1.55|1000"}));
    EXPECT_EQ(f.Label6->text(), QStringLiteral("1"));
}

TEST_F(RankingFormTest, ThresholdMessagesAndReplacements)
{
    type(data, {{"1", "2", "0"}, {"1", "2", "0"}}, {"a", "b", "never"});
    TrankingForm &f = open();
    typeInto(f.TMSFMXEdit1, "x");
    typeInto(f.TMSFMXEdit2, "");
    typeInto(f.TMSFMXEdit3, "-2");
    f.goButton->click();
    EXPECT_EQ(messages(), (QStringList{"Invalid well threshold, using 1", "Invalid pair threshold, using 1",
                                       "Invalid tolerance value, using 0"}));
    EXPECT_EQ(f.rankingGrid->rowCount(), 3) << "the event in no well is left out";
    testsupport::modal().clear();
    typeInto(f.TMSFMXEdit1, "0");
    typeInto(f.TMSFMXEdit2, "0");
    typeInto(f.TMSFMXEdit3, "1");
    f.goButton->click();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(f.rankingGrid->rowCount(), 4) << "a well threshold of 0 keeps every column";
}

// On an empty selection a second execute is refused and the window keeps its
// data and results.
TEST_F(RankingFormTest, RefusedExecuteKeepsDataAndResults)
{
    type(data, {{"1", "2"}, {"1", "2"}}, {"a", "b"});
    TrankingForm &f = open();
    f.goButton->click();
    const QStringList before = gridRows(*f.rankingGrid);
    selectCells(data, 10, 10, 11, 11);
    f.execute();
    EXPECT_FALSE(messages().isEmpty());
    f.goButton->click();
    EXPECT_EQ(gridRows(*f.rankingGrid), before);
}

// The RASC reader's table (depths, "0" for absent events, coeval levels)
// gives the same results as the table typed in.
TEST_F(RankingFormTest, RascFilesGiveTheResultsOfTheTypedTable)
{
    type(data, kWells, {"a", "b", "c", "d"});
    TrankingForm &typed = open();
    typed.goButton->click();
    const QStringList ranking = gridRows(*typed.rankingGrid), scaling = gridRows(*typed.scalingGrid);
    const QString cycles = typed.Label10->text();
    delete form;

    TfileData rasc;
    rasc.initializeGrid();
    ASSERT_EQ(rasc.readrascdata(kSequence, kDictionary, kDepths), 0);
    selectCells(rasc, 1, 1, 4, 3);
    TrankingForm &read = open();
    read.goButton->click();
    EXPECT_EQ(gridRows(*read.rankingGrid), ranking);
    EXPECT_EQ(gridRows(*read.scalingGrid), scaling);
    EXPECT_EQ(read.Label10->text(), cycles);
    EXPECT_EQ(ranking.size(), 5);
}

} // namespace rankingform_test
