/*
 * Drives the Box-Cox window as a user would, from a selection in the table to the transformed
 * cells. Running execute reads the selection, estimates lambda and shows the window, or leaves it
 * hidden and gives a message when no estimate is possible. Typed lambdas update the log
 * likelihood, and the compute button writes the values back and closes the window. Messages
 * collect in a list shared by the tests, so it is cleared between cases.
 */
#include "app/boxcoxUnit.h"
#include "platform/helpUnit.h"
#include "platform/numberformat.h"
#include "../table/tabletest.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace boxcoxUnit_test {

using namespace tabletest;

TEST(BoxCoxWindow, EstimateTypedLambdaAndTransform)
{
    TmainData d;
    putColumn(d, 1, 1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    selectCells(d, 1, 1, 1, 10);
    // A QPointer, because the window frees itself after the transformation and the test checks
    // that.
    QPointer<TboxcoxForm> form = findorcreateform<TboxcoxForm>(nullptr);
    form->execute();
    ASSERT_TRUE(form->isVisible());
    auto *edit = form->findChild<QLineEdit *>("lambdaEdit");
    auto *loglike = form->findChild<QLabel *>("loglikeLabel");
    EXPECT_EQ(edit->text(), "0.721964");
    EXPECT_EQ(loglike->text(), "-10.945");

    // One number out of range and one text that is no number: each gives its message, and the
    // likelihood shown stays that of the estimate.
    typeInto(edit, "5");
    typeInto(edit, "abc");
    EXPECT_EQ(messages(), (QStringList{"Lambda must be between -4 and 4", "Invalid numerical value"}));
    EXPECT_EQ(loglike->text(), "-10.945");
    // The limit -4 is accepted without a message, but the likelihood function returns its penalty
    // there, shown with the sign turned as -1E100.
    typeInto(edit, "-4");
    EXPECT_EQ(loglike->text(), "-1E100");
    typeInto(edit, "1");
    EXPECT_EQ(loglike->text(), "-11.0779"); // scipy: -11.077868580022079
    typeInto(edit, "-"); // lambda 0, nothing shown
    EXPECT_EQ(loglike->text(), "-11.0779");
    EXPECT_EQ(messages().size(), 2);

    // Help opens a new help window on the dialog's page each time.
    form->findChild<QPushButton *>("helpButton")->click();
    form->findChild<QPushButton *>("helpButton")->click();
    EXPECT_EQ(form->findChildren<ThelpForm *>().size(), 2);

    form->findChild<QPushButton *>("computeButton")->click();
    // The lone minus sign left lambda at 0, so the transformation is the natural logarithm: ln 1,
    // ln 2, ln 3.
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"0", "0.693147180559945", "1.09861228866811"}));
    EXPECT_TRUE(d.dirtyflag);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()); // Transform closes and frees the window
}

TEST(BoxCoxWindow, ShiftWarningAndRefusals)
{
    TmainData d;
    putColumn(d, 1, 1, {"-1", "0", "2"});
    selectCells(d, 1, 1, 1, 3);
    auto *form = findorcreateform<TboxcoxForm>(nullptr);
    form->execute();
    // The shift is 1 minus the smallest value, 1 - (-1) = 2. The shifted values 1, 2, 4 have
    // evenly spaced logarithms, and the estimate comes out at 0.
    EXPECT_EQ(messages(), QStringList{"Adding 2 to avoid zero or negative input values"});
    // The estimate works on 1, 2, 4 (scipy as in the compute tests).
    double lambda = 1;
    ASSERT_TRUE(numfmt::parse(form->findChild<QLineEdit *>("lambdaEdit")->text(), lambda));
    EXPECT_NEAR(lambda, 0, 1e-5);
    EXPECT_EQ(form->findChild<QLabel *>("loglikeLabel")->text(), "-0.979903");
    form->close();
    // The closed window is really freed here, before findorcreateform is called again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    testsupport::modal().clear();
    putColumn(d, 1, 1, {"3", "3", "3"});
    form = findorcreateform<TboxcoxForm>(nullptr);
    form->execute();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(messages(), QStringList{"At least two different values needed"});

    testsupport::modal().clear();
    // The shift is about 1e308, and adding it to the first value gives 2e308, beyond the largest
    // double. The shift is announced before the likelihood fails, hence two messages.
    putColumn(d, 1, 1, {"1e308", "-1e308", "3"});
    form->execute();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(messages(), (QStringList{"Adding 1E308 to avoid zero or negative input values",
                                       "The log likelihood cannot be computed for these values"}));
    // A window that was never shown is not closed either, so the test deletes it itself.
    delete form;
}

} // namespace boxcoxUnit_test
