/*
 * Tests the window for log-ratio transformations of compositional data, from the selection to the
 * cells written back. A selection with a negative value is refused before the window shows.
 * Otherwise the zero threshold and the kind of transformation are taken from the window, and the
 * compute button transforms the cells and frees the window.
 */
#include "app/compositionalUnit.h"
#include "../table/tabletest.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace compositionalUnit_test {

using namespace tabletest;

TEST(CompositionalWindow, ThresholdAndTransform)
{
    TmainData d;
    putColumn(d, 1, 1, {"0"});
    putColumn(d, 2, 1, {"50"});
    putColumn(d, 3, 1, {"50"});
    selectCells(d, 1, 1, 3, 1);
    QPointer<TcompositionalForm> form = findorcreateform<TcompositionalForm>(nullptr);
    form->execute();
    ASSERT_TRUE(form->isVisible());
    auto *zero = form->findChild<QLineEdit *>("zeroEdit");
    EXPECT_EQ(zero->text(), "0.01");
    // Both texts are refused with a message each, in this order; an empty text below is not an
    // error.
    typeInto(zero, "0");
    typeInto(zero, "x");
    EXPECT_EQ(testsupport::modal().messages(),
              (QStringList{"Zero threshold must be positive", "Invalid numerical value"}));
    typeInto(zero, ""); // back to 0.01, silently
    EXPECT_EQ(testsupport::modal().messages().size(), 2);

    form->findChild<QRadioButton *>("ilrRadio")->setChecked(true);
    form->findChild<QPushButton *>("computeButton")->click();
    // numpy, as in the compute tests.
    EXPECT_EQ(column(d, 1, 1, 1), QStringList{"6.02249"});
    // With threshold 0.01 the row becomes 0.01, 49.995, 49.995. The first coordinate is
    // ln(4999.5)/sqrt(2) = 6.02249, the second ln(4999.5)/sqrt(6) = 3.47709, and the third cell is
    // filled with 0.
    EXPECT_EQ(column(d, 2, 1, 1), QStringList{"3.47709"});
    EXPECT_EQ(column(d, 3, 1, 1), QStringList{"0"});
    // Delivers the deferred delete, without which the pointer would not be null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST(CompositionalWindow, RefusedSelectionShowsNoWindow)
{
    TmainData d;
    putColumn(d, 1, 1, {"0", "-1"});
    selectCells(d, 1, 1, 1, 2);
    auto *form = findorcreateform<TcompositionalForm>(nullptr);
    form->execute();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Negative values not allowed for compositional data"});
    delete form;
}

} // namespace compositionalUnit_test
