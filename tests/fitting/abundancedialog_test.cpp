// The "Abundance distribution models" dialog on a table: what it takes of a
// column, its refusals, the axis ticks and range, the log option, the
// results of a test that cannot be made and of a model that stops.
#include "../linear/modeldialogtest.h"
#include "fitting/abundanceUnit.h"
#include "platform/numberformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace abundancedialog_test {

using namespace tabletest;

namespace {

using AbundanceDialog = ModelDialog<TabundanceForm>;

QString cell(const TabundanceForm &f, int row, int col) { return f.abundGrid->model()->index(row, col).data().toString(); }

} // namespace

TEST_F(AbundanceDialog, TakesThePositiveValuesDescendingWithTheirRowsSymbols)
{
    putColumn(data, 1, 1, {"3", "0", "0", "5", ""});
    put(data, 1, 6, "1");
    data.MainGrid.setCell(2, row(1), QStringLiteral("Square"));
    TabundanceForm &f = run(1, 1, 1, 5);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.abundGrid->model()->rowCount(), 3);
    EXPECT_EQ(cell(f, 0, 0), "Rank");
    EXPECT_EQ(cell(f, 0, 1), "Abundance");
    EXPECT_EQ(cell(f, 0, 2), "Model");
    EXPECT_EQ(cell(f, 1, 1), "5");
    EXPECT_EQ(cell(f, 2, 0), "2");
    EXPECT_EQ(cell(f, 2, 1), "3");
    // The 3 of row 1 is rank 2 and keeps row 1's square.
    const auto squares = objects(otype::Square);
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0]->x1, 2);
    EXPECT_EQ(squares[0]->y1, 3);
    // Two ranks leave no degree of freedom for the test.
    EXPECT_EQ(messages(), QStringList{"Error in chi-square - too few bins"});
    EXPECT_EQ(f.Label7->text(), "chi^2: NA");
    EXPECT_EQ(f.Label8->text(), "p(same): NA");
    EXPECT_TRUE(f.Label5->text().startsWith("k: "));
}

TEST_F(AbundanceDialog, RefusesOtherThanOneColumnOfTwoPositiveCounts)
{
    putColumn(data, 1, 1, {"3", "0", "0"});
    putColumn(data, 2, 1, {"4", "5", "6"});
    putColumn(data, 3, 1, {"4", "5", "-1"});
    TabundanceForm &f = run(1, 1, 1, 3);
    run(1, 1, 2, 3);
    run(3, 1, 3, 3);
    EXPECT_EQ(messages(), (QStringList{"More than one positive value must be given", "One column must be selected",
                                       "Negative counts are not allowed (-1 in row 3, column C)"}));
    EXPECT_FALSE(f.isVisible());
}

// 40 species: ticks 42 -> 21 -> 10, x from 0 to 41; the log-normal always
// 0 to 17 with 16 octave rows.
TEST_F(AbundanceDialog, AxisRangeAndTicksByModel)
{
    for (int r = 1; r <= 40; ++r)
        put(data, 1, r, QByteArray::number(r * r % 97 + 1).constData());
    TabundanceForm &f = run(1, 1, 1, 40);
    f.modelCombo->setCurrentText("Broken stick");
    EXPECT_EQ(graph()->mintick, 10);
    EXPECT_EQ(graph()->xscalestart, 0);
    EXPECT_EQ(graph()->xscaleend, 41);
    EXPECT_EQ(objects(otype::Line, 1).size(), 39u);
    EXPECT_TRUE(f.Label5->text().isEmpty());

    f.modelCombo->setCurrentText("Log-normal");
    EXPECT_EQ(graph()->mintick, 18);
    EXPECT_EQ(graph()->xscaleend, 17);
    EXPECT_EQ(f.abundGrid->model()->rowCount(), 17);
    EXPECT_EQ(cell(f, 0, 0), "Octave");
    EXPECT_EQ(graph()->xlabeltext, "Octave");
    EXPECT_TRUE(f.Label5->text().startsWith("Mean:     "));
    EXPECT_TRUE(f.Label6->text().startsWith("Variance: "));
}

// The log option: logarithms in both value columns, the geometric model as
// one straight line a + b i.
TEST_F(AbundanceDialog, LogScaleShowsLogarithms)
{
    putColumn(data, 1, 1, {"100", "10", "50", "1000", "20"});
    TabundanceForm &f = run(1, 1, 1, 5);
    f.logCheck->setChecked(true);
    EXPECT_EQ(cell(f, 0, 1), "Log abund.");
    EXPECT_EQ(cell(f, 1, 1), "3");
    EXPECT_EQ(cell(f, 5, 1), "1");
    EXPECT_EQ(graph()->ylabeltext, "log Abundance");
    EXPECT_EQ(objects(otype::Line, 1).size(), 1u);
    const double a = fitabundance(AbundanceModel::Geometric, {0, 1000, 100, 50, 20, 10}).a;
    EXPECT_EQ(cell(f, 1, 2), numfmt::gen(a + f.currentfit().b, 5, 2));
}

// Equal abundances stop the geometric model: axes only, the earlier lines
// and table stay.
TEST_F(AbundanceDialog, AStoppedModelKeepsTheEarlierResults)
{
    putColumn(data, 1, 1, {"4", "4", "4"});
    TabundanceForm &f = run(1, 1, 1, 3);
    EXPECT_EQ(messages(), QStringList{"Zero variance on Y"});
    EXPECT_TRUE(graph()->grobjects.empty());
    f.modelCombo->setCurrentText("Broken stick");
    const QString chi = f.Label7->text();
    EXPECT_EQ(f.abundGrid->model()->rowCount(), 4);
    f.modelCombo->setCurrentText("Geometric");
    EXPECT_EQ(messages().last(), "Zero variance on Y");
    EXPECT_EQ(f.Label7->text(), chi);
    EXPECT_EQ(f.abundGrid->model()->rowCount(), 4);
}

} // namespace abundancedialog_test
