// Edit > Insert more rows of millions of cells: built in the background
// behind a window with a progress bar, taken into the table when done, and
// stopped by closing the window, the table then as it was.
#include "app/tablechangeUnit.h"
#include "../table/tabletest.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace tablechange_test {

using namespace tabletest;

namespace {

// More rows than an insertion makes at once: their colour, symbol and name
// are 2,100,000 cells.
constexpr int SlowRows = 700'000;

QPointer<TtablechangeForm> insertslowly(TmainData &d)
{
    testsupport::modal().pushText(QString::number(SlowRows));
    testsupport::modal().pushText("Yes"); // a table of that size keeps no undo
    insertRowsCommand(d, static_cast<QWidget *>(nullptr));
    for (Tform *form : Tform::screenForms())
        if (auto *window = qobject_cast<TtablechangeForm *>(form))
            return window;
    return nullptr;
}

void settle()
{
    testsupport::settletasks();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(SlowInsertion, DoneInTheBackgroundThenTakenIntoTheTable)
{
    TmainData d;
    load(d, {{"1"}, {"2"}});
    d.MainGrid.selectCell(col(1), row(2));
    QPointer<TtablechangeForm> window = insertslowly(d);
    ASSERT_FALSE(window.isNull()) << "made at once";
    EXPECT_EQ(window->windowTitle(), "Insert more rows");
    EXPECT_EQ(d.MainGrid.rowCount(), 102) << "the table changed before the insertion was built";
    settle();
    EXPECT_TRUE(window.isNull()) << "the window stays after its insertion";
    EXPECT_EQ(d.MainGrid.rowCount(), 102 + SlowRows);
    EXPECT_EQ(d.MainGrid.cell(3, row(2) + SlowRows - 1), QString("r%1").arg(SlowRows + 1));
    EXPECT_EQ(d.MainGrid.cell(col(1), row(2) + SlowRows), "2");
    EXPECT_TRUE(d.dirtyflag);
}

TEST(SlowInsertion, ClosingTheWindowLeavesTheTableAsItWas)
{
    TmainData d;
    load(d, {{"1"}, {"2"}});
    saveAsLoaded(d);
    QPointer<TtablechangeForm> window = insertslowly(d);
    ASSERT_FALSE(window.isNull());
    window->close();
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(d.MainGrid.rowCount(), 102);
    EXPECT_FALSE(d.dirtyflag);
}

} // namespace tablechange_test
