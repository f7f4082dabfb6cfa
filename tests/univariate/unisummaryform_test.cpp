// The "Univariate statistics" window on a table.
#include "../table/tabletest.h"
#include "platform/resultgrid.h"
#include "univariate/unisummaryUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>

namespace unisummaryform_test {

using namespace tabletest;

namespace {

class UnisummaryDialog : public testing::Test {
protected:
    void SetUp() override
    {
        data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
        putColumn(data, 1, 1, {"a", "b", "a", "b", "a"});
        putColumn(data, 2, 1, {"1", "2", "3", "?", "5"});
        putColumn(data, 3, 1, {"10", "20", "30", "40", "50"});
    }
    void TearDown() override { delete form; }

    TunisummaryForm &run(int c1, int r1, int c2, int r2)
    {
        selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new TunisummaryForm;
        form->execute();
        settle();
        return *form;
    }
    // Waits for the window's computation to hand back.
    void settle()
    {
        const QDeadlineTimer deadline(60000);
        while ((QThreadPool::globalInstance()->activeThreadCount() > 0 || !form->Button1->isEnabled()) &&
               !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QString cell(int c, int r) const { return form->univarGrid->cell(c, r); }
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < form->univarGrid->colCount(); ++c)
            cells << cell(c, r);
        return cells;
    }

    TmainData data;
    QPointer<TunisummaryForm> form;
};

} // namespace

TEST_F(UnisummaryDialog, OneColumnGivesOneResultColumnPerGroup)
{
    run(1, 1, 2, 5);
    EXPECT_EQ(form->windowTitle(), "Univariate statistics");
    EXPECT_EQ(row(0), QStringList({"", "a", "b"}));
    EXPECT_EQ(row(1), QStringList({"N", "3", "1"}));
    EXPECT_EQ(row(5), QStringList({"Mean", "3", "2"}));
    EXPECT_EQ(row(15), QStringList({"Coeff. var", "66.66667", "0"}));
    EXPECT_EQ(form->univarGrid->rowCount(), 16);

    run(2, 1, 3, 5);
    EXPECT_EQ(row(0), QStringList({"", "B", "C"})) << "two columns stay columns";
    EXPECT_EQ(row(4), QStringList({"Sum", "11", "150"}));
}

TEST_F(UnisummaryDialog, BootstrapAddsIntervalColumns)
{
    run(3, 1, 3, 5);
    form->bootnEdit->setText("10");
    form->bootComb->setCurrentIndex(1);
    form->bootCheck->setChecked(true);
    settle();
    EXPECT_EQ(row(0), QStringList({"", "All", "Lower conf.", "Upper conf."}));
    EXPECT_EQ(row(1), QStringList({"N", "5", "5", "5"}));
    EXPECT_EQ(row(2), QStringList({"Min", "10", "", ""}));
    EXPECT_FALSE(cell(2, 5).isEmpty());
    form->bootCheck->setChecked(false);
    settle();
    EXPECT_EQ(form->univarGrid->colCount(), 2);
}

TEST_F(UnisummaryDialog, BadEntriesAndSelectionsKeepTheResults)
{
    run(3, 1, 3, 5);
    const QStringList before = row(5);
    form->bootCheck->blockSignals(true);
    form->bootCheck->setChecked(true);
    form->bootCheck->blockSignals(false);
    for (const char *entry : {"5.0", "0"}) {
        form->bootnEdit->setText(entry);
        form->Button1->click();
        settle();
    }
    EXPECT_EQ(messages(), QStringList({"'5.0' is not a valid integer value", "The bootstrap N must be at least 1"}));
    EXPECT_EQ(row(5), before);
    EXPECT_EQ(form->univarGrid->colCount(), 2);

    run(1, 1, 1, 5); // only the group column
    EXPECT_EQ(messages().last(), "No data selected");
    EXPECT_EQ(row(5), before);
    form->bootnEdit->setText("10");
    form->Button1->click();
    settle();
    EXPECT_EQ(form->univarGrid->colCount(), 4) << "Recompute works on the data kept";
}

} // namespace unisummaryform_test
