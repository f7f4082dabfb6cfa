// The "Univariate statistics" window on a table.
#include "../table/tabletest.h"
#include "platform/backgroundtask.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "univariate/unisummaryUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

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
        while ((platform::BackgroundTask::running() > 0 || !form->Button1->isEnabled()) &&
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

TEST_F(UnisummaryDialog, LocationFiguresFarFromZeroShowTheDataSpread)
{
    // 16 values with a standard deviation of 0.031 moved to -1e8 and 1e9:
    // each location figure less the offset is the figure of the values
    // themselves (numpy: min, max, sum, mean, median; percentiles with
    // method "weibull", the (n + 1)p rule) to 4 digits of the spread.
    const double base[] = {-0.0241, -0.0397, -0.0075, 0.0126, 0.0341, 0.0033, -0.0166, -0.0235,
                           0.0225,  0.049,   0.0082,  -0.037, -0.0287, 0.048,  0.0061,  -0.052};
    struct Row {
        int row;
        double figure, offsets; // the figure of the values, and how many offsets it carries
    };
    const Row rows[] = {{2, -0.052, 1},     {3, 0.049, 1},       {4, -0.0453, 16},    {5, -0.00283125, 1},
                        {9, -0.0021, 1},    {10, -0.02755, 1},   {11, 0.020025, 1}};
    const double sd = 0.031045723672244032; // numpy std(ddof=1)
    for (const double offset : {-1e8, 1e9}) {
        for (int i = 0; i < 16; ++i)
            put(data, 4, i + 1, QString::number(offset + base[i], 'f', 4).toUtf8().constData());
        run(4, 1, 4, 16);
        for (const Row &r : rows) {
            double shown = 0;
            ASSERT_TRUE(numfmt::parse(cell(1, r.row), shown, '.')) << cell(1, r.row).toStdString();
            EXPECT_NEAR(shown - r.offsets * offset, r.figure, 5e-4 * sd)
                << cell(0, r.row).toStdString() << " " << cell(1, r.row).toStdString() << " at " << offset;
        }
        // A spread keeps its 7 digits (the last one moved by the doubles'
        // own resolution near 1e9, 1.2e-7).
        EXPECT_EQ(cell(1, 8).size(), 10);
        EXPECT_NEAR(cell(1, 8).toDouble(), sd, 2e-8);
    }
}

// A column that does not vary: its location figures are its value (by hand;
// the sum six times it), not "1.7E09".
TEST_F(UnisummaryDialog, LocationFiguresWithoutSpreadShowTheValue)
{
    putColumn(data, 4, 1, {"1700000023", "1700000023", "1700000023", "1700000023", "1700000023", "1700000023"});
    run(4, 1, 4, 6);
    for (const int row : {2, 3, 5, 9, 10, 11, 14})
        EXPECT_EQ(cell(1, row), "1700000023") << cell(0, row).toStdString();
    EXPECT_EQ(cell(1, 4), "10200000138");
    EXPECT_EQ(cell(1, 8), "0");
}

// Daily Unix seconds, every third day over 200 days (sd 5.05e6, which asks
// 7 digits): the figures that are one of the values print as the data hold
// them, not as 1.682942E09 (numpy: min, max, median, percentiles with
// method "weibull").
TEST_F(UnisummaryDialog, FiguresThatAreDataValuesPrintAsTheDataHoldThem)
{
    QStringList days;
    for (int d = 0; d < 200; d += 3)
        days << QString::number(1682942400 + 86400LL * d);
    for (int i = 0; i < days.size(); ++i)
        put(data, 4, i + 1, days[i].toUtf8().constData());
    run(4, 1, 4, int(days.size()));
    EXPECT_EQ(cell(1, 2), "1682942400");
    EXPECT_EQ(cell(1, 3), "1700049600");
    EXPECT_EQ(cell(1, 9), "1691496000");
    EXPECT_EQ(cell(1, 10), "1687089600");
    EXPECT_EQ(cell(1, 11), "1695902400");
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
