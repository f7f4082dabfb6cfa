/*
 * Drives the expression window through its widgets: a formula is put together from list clicks and
 * typing, computed over the selected cells, and earlier formulas are fetched back with the arrow
 * keys. The steps share one table and one form and depend on their order, since a computation
 * changes the cells the next one reads and a successful formula extends the history that the keys
 * walk.
 */
#include "app/expressionUnit.h"
#include "../table/tabletest.h"
#include "testsupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace expressionUnit_test {

using namespace tabletest;

namespace {

void pressKey(QWidget *w, Qt::Key key)
{
    // Sent, not posted: the widget has handled the key on return, so its text can be checked at
    // once.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

} // namespace

TEST(ExpressionWindow, BuildComputeAndBrowseHistory)
{
    TmainData d;
    d.MainGrid.setCell(col(2), 2, QStringLiteral("len"));
    putColumn(d, 1, 1, {"1", "2", "3"});
    selectCells(d, 1, 1, 1, 3);

    TexpressionForm form;
    form.execute();
    EXPECT_TRUE(form.isVisible());
    auto *cols = form.findChild<QListWidget *>("colListBox");
    auto *vals = form.findChild<QListWidget *>("valListBox");
    auto *ops = form.findChild<QListWidget *>("opsListBox");
    auto *edit = form.findChild<QLineEdit *>("Edit1");
    auto *compute = form.findChild<QPushButton *>("computeButton");
    ASSERT_TRUE(cols && vals && ops && edit && compute);
    ASSERT_EQ(cols->count(), d.MainGrid.colCount() - TmainData::FirstDataCol);
    EXPECT_EQ(cols->item(1)->text(), "%len");

    // Clicked items go in at the caret: "x" from "x (current cell)", then "*", then "2".
    emit vals->itemClicked(vals->item(0));
    emit ops->itemClicked(ops->item(2));
    edit->insert(QStringLiteral("2"));
    EXPECT_EQ(edit->text(), "x*2");
    compute->click();
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"2", "4", "6"}));

    edit->setText(QStringLiteral("x+1"));
    // x is now the 2, 4, 6 left by x*2, hence 3, 5, 7.
    compute->click();
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"3", "5", "7"}));
    pressKey(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "x*2");
    pressKey(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), "x+1");
    pressKey(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), "");

    // A failed computation adds nothing to the history.
    edit->setText(QStringLiteral("1/0"));
    compute->click();
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Division by zero in row 1 column A - aborting"});
    // The last Down left the position past the newest entry, so Up brings x+1 itself.
    pressKey(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "x+1");

    // Close only hides: the window is found again with its history.
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(findorcreateform<TexpressionForm>(nullptr), &form);
}

} // namespace expressionUnit_test
