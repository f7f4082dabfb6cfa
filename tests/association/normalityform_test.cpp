// The "Tests for normal distribution" window on a table.
#include "../table/tabletest.h"
#include "association/normalityUnit.h"
#include "platform/backgroundtask.h"
#include "platform/colors.h"
#include "platform/resultgrid.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace normalityform_test {

using namespace tabletest;

namespace {

class NormalityDialog : public testing::Test {
protected:
    void TearDown() override { delete form; }

    void run(int c1, int r1, int c2, int r2)
    {
        selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new TnormalityForm;
        form->execute();
        settle();
    }
    // Waits for the window's computation to hand back.
    void settle()
    {
        const QDeadlineTimer deadline(60000);
        while ((platform::BackgroundTask::running() > 0 || !form->Button1->isEnabled()) &&
               !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QStringList column(int c) const
    {
        QStringList cells;
        for (int r = 0; r < form->normGrid->rowCount(); ++r)
            cells << form->normGrid->cell(c, r);
        return cells;
    }

    TmainData data;
    QPointer<TnormalityForm> form;
};

} // namespace

TEST_F(NormalityDialog, ColumnsWithoutATestShowTheirNameAlone)
{
    putColumn(data, 1, 1, {"4.2", "5.1", "3.9", "6.8", "5.5", "4.7", "12.3", "5.0"});
    putColumn(data, 2, 1, {"1", "2", "4"});
    putColumn(data, 3, 1, {"1", "3"});
    run(1, 1, 3, 8);
    EXPECT_EQ(form->windowTitle(), "Tests for normal distribution");
    EXPECT_EQ(column(0), QStringList({"", "N", "Shapiro-Wilk W", "  p(normal)", "Anderson-Darling A", "  p(normal)",
                                      "  p(Monte Carlo)", "Lilliefors L", "  p(normal)", "  p(Monte Carlo)",
                                      "Jarque-Bera JB", "  p(normal)", "  p(Monte Carlo)"}));
    // Below three values W is not defined.
    EXPECT_EQ(column(3).mid(0, 4), QStringList({"C", "2", "NA", "NA"}));
    // A p below 0.05 is tinted, the statistic above it is not.
    const platform::ResultGrid &grid = *form->normGrid;
    ASSERT_EQ(grid.cell(1, 3), "0.002784") << "scipy: W 0.7081, p 0.0027838";
    EXPECT_EQ(grid.background(1, 3), colors::AttributeBackground);
    EXPECT_EQ(grid.background(1, 2), colors::White);
    EXPECT_EQ(grid.background(3, 3), colors::White);

    // The same window on one column split by its groups: a group without
    // spread (A) and one without values (B) get their N and empty cells, not
    // the previous run's, and a message says why.
    putColumn(data, 4, 1, {"2", "?", "2", "?", "5", "2", "?", "2", "6", "7"});
    putColumn(data, 5, 1, {"A", "B", "A", "B", "C", "A", "B", "A", "C", "C"});
    data.MainGrid.setCell(col(5), 1, QStringLiteral("Group"));
    run(4, 1, 5, 10);
    ASSERT_EQ(form->normGrid->colCount(), 4);
    const QStringList empty(11);
    EXPECT_EQ(column(1), QStringList({"A", "4"}) + empty);
    EXPECT_EQ(column(2), QStringList({"B", "0"}) + empty);
    EXPECT_EQ(column(3).mid(0, 2), QStringList({"C", "3"}));
    EXPECT_EQ(messages().last(),
              "No tests for \"A\": its values are all equal. The tests need at least two values that are not all equal.\n"
              "No tests for \"B\": it has no values. The tests need at least two values that are not all equal.");

    // A single row: the reason is given, not just empty cells.
    run(1, 2, 3, 2);
    EXPECT_EQ(column(1).mid(0, 3), QStringList({"A", "1", ""}));
    EXPECT_TRUE(messages().last().startsWith("No tests for \"A\": it has a single value.")) << messages().last().toStdString();
}

// A statistic keeps its whole digits, as figures do everywhere: 69 values
// 0..4 in turn and one of 1000 have a Jarque-Bera of 13102.78
// (scipy.stats.jarque_bera), not "1.31E04".
TEST_F(NormalityDialog, LargeStatisticKeepsItsWholeDigits)
{
    for (int r = 1; r <= 69; ++r)
        put(data, 1, r, std::to_string((r - 1) % 5).c_str());
    put(data, 1, 70, "1000");
    run(1, 1, 1, 70);
    EXPECT_EQ(form->normGrid->cell(1, 10), "13103");
}

// Beyond the range of its approximation (A* above 100) the Anderson-Darling
// p is shown as the bound its value there gives, never as 0: 290 values of
// 0, 1 and 2 beside ten of 1e6, A2 111.197 from scipy's log tails, and
// exp(1.2937 - 570.9 + 186) = 2.5229E-167 (Python). Jarque-Bera's chi-square
// p, exp(-JB / 2) for JB 9185.79 (scipy's jarque_bera), is below the doubles.
TEST_F(NormalityDialog, PBeyondItsFormulaShowsItsBound)
{
    data.MainGrid.setRowCount(std::max(data.MainGrid.rowCount(), row(300) + 1));
    for (int r = 1; r <= 300; ++r)
        put(data, 1, r, r <= 290 ? std::to_string(r % 3).c_str() : "1000000");
    form = new TnormalityForm;
    form->permEdit->setText("9");
    run(1, 1, 1, 300);
    EXPECT_EQ(form->normGrid->cell(1, 1), "300");
    EXPECT_EQ(form->normGrid->cell(1, 4), "111.2");
    EXPECT_EQ(form->normGrid->cell(1, 5), "< 2.523E-167");
    EXPECT_EQ(form->normGrid->background(1, 5), colors::AttributeBackground);
    EXPECT_EQ(form->normGrid->cell(1, 10), "9186");
    EXPECT_EQ(form->normGrid->cell(1, 11), "< 1E-300");
}

TEST_F(NormalityDialog, BusyWhileTheMonteCarloRuns)
{
    for (int i = 1; i <= 60; ++i)
        put(data, 1, i, QByteArray::number((i * 37 % 101) / 10.0).constData());
    selectCells(data, 1, 1, 1, 60);
    form = new TnormalityForm;
    form->permEdit->setText("999");
    form->execute();
    // The hand-back comes through the event loop, so the run is still on.
    EXPECT_FALSE(form->Button1->isEnabled());
    selectCells(data, 1, 1, 1, 10);
    form->execute(); // ignored while busy
    settle();
    EXPECT_EQ(form->normGrid->cell(1, 1), "60");
    EXPECT_TRUE(form->Button1->isEnabled());

    // A refused entry keeps the grid.
    const QStringList before = column(1);
    for (const char *entry : {"abc", "-1"}) {
        form->permEdit->setText(entry);
        form->Button1->click();
        settle();
    }
    EXPECT_EQ(messages().mid(messages().size() - 2),
              QStringList({"'abc' is not a valid integer value", "The Monte Carlo N must not be negative"}));
    EXPECT_EQ(column(1), before);
    EXPECT_TRUE(form->close());
}

} // namespace normalityform_test
