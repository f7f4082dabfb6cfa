#include "../table/tabletest.h"
#include "landmarks/procrustesUnit.h"

#include "platform/numberformat.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace procrustesUnit_test {

using namespace tabletest;

namespace {

// Opens the window on the selection, sets the options and presses OK.
void fit(bool threeD, bool addsize)
{
    QPointer<TprocrustesForm> form = findorcreateform<TprocrustesForm>(nullptr);
    form->execute();
    ASSERT_TRUE(form->isVisible());
    form->findChild<QRadioButton *>(threeD ? "Radio3D" : "Radio2D")->setChecked(true);
    form->findChild<QCheckBox *>("addsizeCheck")->setChecked(addsize);
    form->findChild<QPushButton *>("computeButton")->click();
    // The fit runs on the window's task; its end writes and closes.
    const QDeadlineTimer deadline(60000);
    while (form && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(form.isNull()) << "OK closes the window";
}

double number(const TmainData &d, int c, int r)
{
    double v = 0;
    EXPECT_TRUE(numfmt::parse(at(d, c, r), v)) << at(d, c, r).toStdString();
    return v;
}

} // namespace

// The size column goes before the first data column wherever the selection
// lies; the selected columns move one place right with everything else.
TEST(ProcrustesWindow, SizeColumnIsInsertedBeforeTheTable)
{
    TmainData d;
    put(d, 1, 0, "Name");
    load(d, {{"a", "7", "0", "0", "2", "0", "2", "2", "0", "2"},
             {"b", "8", "0", "0", "4", "0", "4", "2", "0", "2"},
             {"c", "9", "1", "1", "2", "1", "2", "3", "1", "3"}});
    selectCells(d, 3, 1, 10, 3); // grid columns 6 to 13
    UndoCheck undo(d);
    fit(false, true);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(d.MainGrid.cell(4, 1), "-");
    EXPECT_EQ(d.MainGrid.cell(4, 2), "Size");
    // By hand: squared distances from the centroid 4 x 2, 4 x 5, 4 x 1.25.
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"2.828427", "4.472136", "2.236068"}));
    EXPECT_EQ(column(d, 2, 1, 3), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(column(d, 3, 1, 3), (QStringList{"7", "8", "9"}));
    EXPECT_EQ(at(d, 2, 0), "Name");
    for (int r = 1; r <= 3; ++r) {
        double cx = 0, cy = 0;
        for (int j = 0; j < 4; ++j) {
            cx += number(d, 4 + 2 * j, r);
            cy += number(d, 5 + 2 * j, r);
        }
        EXPECT_NEAR(cx, 0, 1e-6);
        EXPECT_NEAR(cy, 0, 1e-6);
    }
    undo.verify(Redo::DataCells);
}

TEST(ProcrustesWindow, RefusedSelectionsLeaveTheTableAlone)
{
    struct Case {
        std::vector<std::vector<const char *>> rows;
        bool threeD;
        const char *message;
    };
    const Case cases[] = {
        {{{"1", "2", "3", "4"}}, false, "At least 2 rows and 4 columns required"},
        {{{"1", "2", "3"}, {"4", "5", "7"}}, false, "At least 2 rows and 4 columns required"},
        {{{"1", "2", "3"}, {"4", "5", "7"}}, true, "At least 2 rows and 4 columns required"},
        {{{"1", "2", "3", "4", "5"}, {"4", "5", "7", "1", "1"}}, false, "Wrong number of columns"},
        {{{"1", "2", "3", "4"}, {"4", "5", "7", "1"}}, true, "Wrong number of columns"},
        {{{"1", "2", "3", "4", "5"}, {"4", "5", "7", "1", "1"}}, true, "Wrong number of columns"},
        {{{"1", "2", "3", "4"}, {"4", "?", "7", "1"}}, false, "Missing values not supported"},
        {{{"1", "2", "3", "4", "5", "6"}, {"4", "", "7", "1", "2", "3"}}, true, "Missing values not supported"},
        {{{"1", "2", "3", "4"}, {"4", "5", "4", "5"}}, false, "All landmarks coincide in row 2"},
        {{{"3", "3", "3", "3", "3", "3"}, {"4", "5", "7", "1", "2", "3"}}, true, "All landmarks coincide in row 1"},
        // Three landmarks at one point in whole numbers, tenths and
        // millionths: the tenths' rounded centroid once gave them a size of
        // 1e-17 and a fit that did not converge.
        {{{"1", "7", "1", "7", "1", "7"}, {"4", "5", "7", "1", "2", "3"}}, false, "All landmarks coincide in row 1"},
        {{{"0.1", "0.7", "0.1", "0.7", "0.1", "0.7"}, {"0.4", "0.5", "0.7", "0.1", "0.2", "0.3"}}, false,
         "All landmarks coincide in row 1"},
        {{{"1e-06", "7e-06", "1e-06", "7e-06", "1e-06", "7e-06"}, {"4e-06", "5e-06", "7e-06", "1e-06", "2e-06", "3e-06"}},
         false, "All landmarks coincide in row 1"},
        {{{"0.4", "0.5", "0.7", "0.1", "0.2", "0.3"}, {"0.1", "0.7", "0.1", "0.7", "0.1", "0.7"}}, false,
         "All landmarks coincide in row 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        TmainData d;
        loadSelected(d, c.rows);
        UndoCheck undo(d);
        fit(c.threeD, true);
        EXPECT_EQ(messages(), QStringList{c.message});
        undo.verifyUnchanged();
        testsupport::modal().clear();
    }
}

// The menu command reaches a window already open: a selection it refuses
// closes that window, which has nothing left to fit.
TEST(ProcrustesWindow, RefusedSelectionClosesAnOpenWindow)
{
    TmainData d;
    load(d, {{"0", "0", "2", "0"}, {"0", "2", "2", "2"}});
    selectCells(d, 1, 1, 4, 2);
    QPointer<TprocrustesForm> form = findorcreateform<TprocrustesForm>(nullptr);
    form->execute();
    ASSERT_TRUE(form->isVisible());
    selectCells(d, 7, 1, 8, 2);
    findorcreateform<TprocrustesForm>(nullptr)->execute();
    EXPECT_EQ(messages(), QStringList{"No data selected"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

} // namespace procrustesUnit_test
