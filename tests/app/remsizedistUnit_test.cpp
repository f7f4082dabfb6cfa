#include "app/remsizedistUnit.h"
#include "../table/tabletest.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace remsizedistUnit_test {

using namespace tabletest;

// A missing cell is taken as its column's mean and receives a value like the
// others: with column B read as 1, 4, 9 (mean of 1 and 9 is 5, so the
// missing cell is 5) the slope of ln B on ln A is computed from 1, 5, 9.
TEST(RemoveSizeWindow, MissingCellTakesTheColumnMean)
{
    TmainData d;
    putColumn(d, 1, 1, {"1", "2", "3"});
    putColumn(d, 2, 1, {"1", "?", "9"});
    selectCells(d, 1, 1, 2, 3);
    QPointer<TremsizedistForm> form = findorcreateform<TremsizedistForm>(nullptr);
    form->execute();
    ASSERT_TRUE(form->isVisible());
    form->findChild<QRadioButton *>("RadioAlloStandard")->setChecked(true);
    form->findChild<QPushButton *>("computeButton")->click();
    // R: s = 2; b = coef(lm(log(c(1,5,9)) ~ log(1:3)))[2] = 2.03466587272229;
    // c(1,5,9) * (2 / 1:3)^b.
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"2", "2", "2"}));
    EXPECT_EQ(column(d, 2, 1, 3), (QStringList{"4.097278", "5", "3.94417"}));
    EXPECT_TRUE(d.dirtyflag);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST(RemoveSizeWindow, RefusedComputationClosesTheWindow)
{
    TmainData d;
    putColumn(d, 1, 1, {"1", "0"});
    putColumn(d, 2, 1, {"2", "3"});
    selectCells(d, 1, 1, 2, 2);
    QPointer<TremsizedistForm> form = findorcreateform<TremsizedistForm>(nullptr);
    form->execute();
    form->findChild<QRadioButton *>("RadioAlloBurnaby")->setChecked(true);
    form->findChild<QPushButton *>("computeButton")->click();
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Can not log-transform zero or negative values"});
    EXPECT_EQ(column(d, 1, 1, 2), (QStringList{"1", "0"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST(RemoveSizeWindow, ColumnWithoutValuesIsRefused)
{
    TmainData d;
    putColumn(d, 1, 1, {"1", "2"});
    putColumn(d, 2, 1, {"?", "?"});
    selectCells(d, 1, 1, 2, 2);
    auto *form = findorcreateform<TremsizedistForm>(nullptr);
    form->execute();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"No valid data in column B"});
    delete form;
}

} // namespace remsizedistUnit_test
