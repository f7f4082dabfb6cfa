// The "Outlier tests" window on a table.
#include "../table/tabletest.h"
#include "association/outlierUnit.h"
#include "platform/colors.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTabWidget>

namespace outlierform_test {

using namespace tabletest;

namespace {

class OutlierDialog : public testing::Test {
protected:
    void SetUp() override
    {
        // Ten values with a high one, 11.2, in row 7; column 2 has no spread, for the refusal of
        // equal values.
        putColumn(data, 1, 1, {"10.2", "9.8", "10.1", "10.4", "9.9", "10.0", "11.2", "10.3", "10.1", "9.7"});
        putColumn(data, 2, 1, {"1", "1", "1"});
    }
    // The window goes before the table it was run on, as the fixture's members are destroyed after
    // TearDown. The pointer is null if no run made a window or it is already deleted, and deleting
    // null does nothing.
    void TearDown() override { delete form; }

    // The selection is set first because execute() is given no range. The window is made once and
    // reused, so a later run starts with the results of the one before.
    void run(int c1, int r1, int c2, int r2)
    {
        selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new ToutlierForm;
        form->execute();
    }

    TmainData data;
    QPointer<ToutlierForm> form;
};

} // namespace

TEST_F(OutlierDialog, RefusedSelectionsKeepTheResults)
{
    run(2, 1, 2, 3);
    EXPECT_EQ(messages().last(), "All values are equal");
    EXPECT_FALSE(form->isVisible()) << "a failed first run leaves the window hidden";

    run(1, 1, 1, 10);
    ASSERT_TRUE(form->isVisible());
    const QString text = form->TMSFMXHTMLText1->markup();
    EXPECT_TRUE(text.contains("The value 11.2 in row 7 is an outlier")) << text.toStdString();
    // Columns 1 to 2 over ten rows break the one-column rule; column 1 over rows 1 to 2 leaves two
    // values, one short of the minimum.
    for (const auto &[c2, message] : {std::pair(2, "One column must be selected"), std::pair(1, "At least 3 values must be given")}) {
        run(1, 1, c2, c2 == 2 ? 10 : 2);
        EXPECT_EQ(messages().last(), message);
        EXPECT_EQ(form->TMSFMXHTMLText1->markup(), text);
    }
}

TEST_F(OutlierDialog, GridMarksTheStepsBeyondTheirCriticalValue)
{
    run(1, 1, 1, 10);
    const platform::ResultGrid &grid = *form->TMSFMXGrid1;
    // A heading row and two steps, the number taken for ten values.
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(0, 0), "Row");
    EXPECT_EQ(grid.cell(0, 1), "7");
    EXPECT_EQ(grid.cell(4, 1), "Yes");
    EXPECT_EQ(grid.cell(4, 2), "No");
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(grid.background(c, 1), colors::AttributeBackground) << c;
        EXPECT_EQ(grid.background(c, 2), colors::White) << c;
    }
    // Copy takes the single-outlier text on either tab.
    form->TabControl1->setCurrentIndex(1);
    form->copyButtonClick();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Grubbs test\r\n"));
}

} // namespace outlierform_test
