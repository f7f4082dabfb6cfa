// The "Contingency table" window on a table: the exact test and the Monte
// Carlo tests in the background, the results filled in at their hand-back,
// the refusals.
#include "../table/tabletest.h"
#include "association/contingencyUnit.h"
#include "platform/backgroundtask.h"
#include "platform/colors.h"
#include "platform/resultgrid.h"
#include "platform/resulttext.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <atomic>
#include <memory>

namespace contingencyform_test {

using namespace tabletest;

namespace {

class ContingencyDialog : public testing::Test {
protected:
    void SetUp() override { testsupport::modal().clear(); }
    void TearDown() override { delete form; }

    void run(int c1, int r1, int c2, int r2)
    {
        selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new TcontingencyForm;
        form->execute();
        settle();
    }
    // Waits for the exact test to hand back.
    void settle()
    {
        const QDeadlineTimer deadline(60000);
        while ((platform::BackgroundTask::running() > 0 || !form->computeButton->isEnabled()) &&
               !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The goodness of fit on or off: its Monte Carlo test runs in the background.
    void checkExpected(bool on)
    {
        form->expectedCheck->setChecked(on);
        settle();
    }
    QString text() const { return htmltotext(form->contingency_HTMLText->markup()); }
    QStringList gridrow(int r) const
    {
        QStringList cells;
        for (int c = 0; c < form->TMSFMXGrid1->colCount(); ++c)
            cells << form->TMSFMXGrid1->cell(c, r);
        return cells;
    }

    TmainData data;
    QPointer<TcontingencyForm> form;
};

// R: chisq.test(x, correct = FALSE) and fisher.test(x) of this table.
void putTable3x3(TmainData &data) { load(data, {{"20", "10", "10"}, {"10", "20", "15"}, {"5", "10", "20"}}); }

} // namespace

TEST_F(ContingencyDialog, ExactTestInTheBackgroundThenEveryResult)
{
    putTable3x3(data);
    selectCells(data, 1, 1, 3, 3);
    form = new TcontingencyForm;
    form->permEdit->setText("999");
    form->execute();
    // Until the hand-back the window is busy and shows no result.
    EXPECT_EQ(form->windowTitle(), "Contingency table");
    EXPECT_EQ(text(), "Processing ...");
    for (QWidget *locked :
         std::initializer_list<QWidget *>{form->computeButton, form->expectedCheck, form->residCombo})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    selectCells(data, 1, 1, 2, 2);
    form->execute(); // ignored while busy
    settle();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    const QString t = text();
    for (const char *piece : {"Rows, columns:\t3, 3\tDegrees freedom:\t4\r\n",
                              "Chi2:\t17.568\tp (no assoc.):\t0.0014985\r\n", "Fisher's exact",
                              "p (no assoc.):\t0.0024681", "Cramer's V :\t0.27056\tContingency C :\t0.35736"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(piece))) << piece << "\n" << t.toStdString();
    EXPECT_EQ(gridrow(1).mid(1), QStringList({"8.3333", "-3.3333", "-5"}));
    form->residCombo->setCurrentIndex(2);
    EXPECT_EQ(gridrow(1).mid(1), QStringList({"3.5504", "-1.3693", "-2"}));
    EXPECT_TRUE(form->close());
}

TEST_F(ContingencyDialog, RefusedExactTestShowsItsMessageBeforeTheResults)
{
    // 9 cells totalling 121.
    load(data, {{"20", "10", "10"}, {"1", "0", "0"}, {"25", "30", "25"}});
    run(1, 1, 3, 3);
    EXPECT_EQ(messages(), QStringList({"Table too large for Fisher's exact test"}));
    const QString t = text();
    EXPECT_FALSE(t.contains("Monte Carlo p :\tNA")) << t.toStdString();
    EXPECT_TRUE(t.contains("Fisher's exact\r\nNot available\r\n")) << t.toStdString();
    EXPECT_TRUE(t.contains("Degrees freedom:\t4\r\n")) << t.toStdString();
}

// A row or column without counts (here after the cells are cut to whole
// counts) leaves the Monte Carlo test no random table: the independence
// tests refuse the table at once, before the exact test searches the rest of
// it. Taken under goodness of fit, such a table keeps that mode.
TEST_F(ContingencyDialog, EmptyRowOrColumnIsRefusedBeforeTheExactTest)
{
    const auto refused = [this](const char *message) {
        selectCells(data, 1, 1, 3, 3);
        form = new TcontingencyForm;
        form->execute();
        // Refused before anything started: no exact test holds the window.
        EXPECT_EQ(messages(), QStringList{message});
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(form->computeButton->isEnabled());
        delete form;
        testsupport::modal().clear();
    };
    load(data, {{"2.7", "0.4", "3"}, {"1", "0", "5"}, {"4", "0.9", "2"}});
    refused("Error in Monte Carlo: zero column total");
    load(data, {{"2", "1", "3"}, {"0.5", "0", "0.2"}, {"4", "6", "2"}});
    refused("Error in Monte Carlo: zero row total");
    load(data, {{"3", "2.5"}, {"0", "0.5"}, {"4", "3"}});
    selectCells(data, 1, 1, 2, 3);
    form = new TcontingencyForm;
    form->expectedCheck->setChecked(true);
    form->execute();
    settle();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    form->expectedCheck->setChecked(false);
    EXPECT_EQ(messages(), QStringList{"Error in Monte Carlo: zero row total"});
    EXPECT_TRUE(form->expectedCheck->isChecked());
    EXPECT_TRUE(form->computeButton->isEnabled());
}

TEST_F(ContingencyDialog, TimeOutEndsTheRunWithChiSquaredShown)
{
    putTable3x3(data);
    selectCells(data, 1, 1, 3, 3);
    form = new TcontingencyForm;
    // A clock that moves ten seconds at every reading.
    auto ticks = std::make_shared<std::atomic<int>>(0);
    form->fisherlimits.now = [ticks] { return std::chrono::steady_clock::time_point(std::chrono::seconds(10 * ++*ticks)); };
    form->execute();
    settle();
    EXPECT_EQ(messages(), QStringList({"Fisher exact test timed out after 60 seconds"}));
    EXPECT_TRUE(text().contains("Not available")) << text().toStdString();
    EXPECT_TRUE(text().contains("Chi2:\t17.568")) << text().toStdString();
    EXPECT_TRUE(form->closeButton->isEnabled());
    EXPECT_TRUE(form->computeButton->isEnabled());
}

TEST_F(ContingencyDialog, CountsAreTruncatedButTheGoodnessOfFitTakesTheValues)
{
    load(data, {{"2.7", "5"}, {"3.2", "1"}});
    run(1, 1, 2, 2);
    // Independence on [[2, 5], [3, 1]] (R: chisq.test, fisher.test).
    EXPECT_TRUE(text().contains("Chi2:\t2.2131\tp (no assoc.):\t0.13684")) << text().toStdString();
    EXPECT_TRUE(text().contains("p (no assoc.):\t0.24242")) << text().toStdString();
    form->residCombo->setCurrentIndex(5);
    EXPECT_EQ(gridrow(1).mid(1), QStringList({"3.1818", "3.8182"}));

    // Observed 2.7 and 3.2 against expected 5 and 1.
    form->residCombo->setCurrentIndex(0);
    checkExpected(true);
    EXPECT_TRUE(text().contains("Chi2:\t5.898\tp (no assoc.):\t0.015158")) << text().toStdString();
    EXPECT_FALSE(text().contains("Fisher"));
    EXPECT_EQ(gridrow(1).mid(1), QStringList({"-2.3", "0"}));
    form->residCombo->setCurrentIndex(2);
    EXPECT_EQ(gridrow(1).mid(1), QStringList({"N/A", "N/A"}));
}

TEST_F(ContingencyDialog, BonferroniPValuesAreCappedAndTinted)
{
    load(data, {{"2", "7", "1", "3"}, {"0", "5", "4", "2"}, {"6", "1", "3", "8"}});
    run(1, 1, 4, 3);
    form->residCombo->setCurrentIndex(4);
    // R: pmin(1, 12 * 2 * pnorm(-abs(chisq.test(x)$stdres))).
    EXPECT_EQ(gridrow(1).mid(1), QStringList({"1", "0.37982", "1", "1"}));
    EXPECT_EQ(gridrow(3).mid(1), QStringList({"0.49401", "0.024568", "1", "1"}));
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(form->TMSFMXGrid1->background(c, r), r == 3 && c == 2 ? colors::AttributeBackground : colors::White)
                << c << "," << r;
}

TEST_F(ContingencyDialog, GoodnessOfFitNeedsTwoColumns)
{
    load(data, {{"18", "20", "1"}, {"25", "20", "1"}, {"31", "30", "1"}, {"26", "30", "1"}});
    run(1, 1, 2, 4);
    checkExpected(true);
    // R: chisq.test(o, p = e / sum(e)).
    EXPECT_TRUE(text().contains("Chi2:\t2.0167\tp (no assoc.):\t0.56895")) << text().toStdString();
    form->residCombo->setCurrentIndex(1);
    EXPECT_EQ(gridrow(1).mid(1), QStringList({"-0.44721", "0"}));

    // Three columns: refused at every recomputation, the grid keeps its headers only.
    checkExpected(false);
    run(1, 1, 3, 4);
    const QString before = text();
    testsupport::modal().clear();
    checkExpected(true);
    form->computeButton->click();
    EXPECT_EQ(messages(), QStringList(2, "Two columns required (sample and expected values)"));
    EXPECT_EQ(text(), before);
    EXPECT_EQ(gridrow(1), QStringList({gridrow(1)[0], "", "", ""}));

    // One row: no chi-squared p.
    checkExpected(false);
    run(1, 1, 2, 1);
    checkExpected(true);
    EXPECT_TRUE(text().contains("Degrees freedom:\t0\r\nChi2:\t0.2\tp (no assoc.):\tNA\r\n")) << text().toStdString();
}

// Observed against expected is no contingency table: its exact test (here
// too large, 4 x 2 totalling 200) waits until the mode is left. A row
// expected 0 that holds counts has R's chisq.test X-squared Inf: no finite
// statistic (NA), and no p beside it (it showed <0.000001 and a Monte Carlo
// p of 0.0001), but the reason.
TEST_F(ContingencyDialog, GoodnessOfFitRunsNoExactTest)
{
    load(data, {{"30", "0"}, {"10", "20"}, {"20", "30"}, {"40", "50"}});
    selectCells(data, 1, 1, 2, 4);
    form = new TcontingencyForm;
    form->expectedCheck->setChecked(true);
    form->execute();
    settle();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_TRUE(text().contains("Degrees freedom:\t3\r\nChi2:\tNA\tp (no assoc.):\tNA\r\n")) << text().toStdString();
    EXPECT_TRUE(text().contains("Monte Carlo p :\tNA\r\n")) << text().toStdString();
    EXPECT_TRUE(text().contains("Row 1 holds 30 where its expected count is 0: such counts cannot arise in the "
                                "expected proportions, so chi-squared has no finite value, and neither it nor the "
                                "Monte Carlo test has a p."))
        << text().toStdString();
    checkExpected(false);
    EXPECT_EQ(messages(), QStringList({"Table too large for Fisher's exact test"}));
    EXPECT_TRUE(text().contains("Fisher's exact\r\nNot available\r\n")) << text().toStdString();
}

TEST_F(ContingencyDialog, RefusedEntriesKeepTheResults)
{
    load(data, {{"4", "2", "-1", "0"}, {"1", "5", "3", "0"}, {"", "6", "2", "0"}});
    run(1, 1, 2, 2);
    const QString shown = text();
    ASSERT_TRUE(shown.contains("Rows, columns:\t2, 2")) << shown.toStdString();
    testsupport::modal().clear();
    const struct {
        int c1, r1, c2, r2;
    } refused[] = {{1, 1, 3, 2}, {1, 1, 2, 3}, {4, 1, 4, 3}};
    for (const auto &s : refused)
        run(s.c1, s.r1, s.c2, s.r2);
    for (const char *entry : {"abc", "-1"}) {
        form->permEdit->setText(entry);
        form->computeButton->click();
    }
    EXPECT_EQ(messages(), QStringList({"Negative values not supported", "Missing values not supported",
                                       "All counts are zero", "'abc' is not a valid integer value",
                                       "The permutation N must not be negative"}));
    EXPECT_EQ(text(), shown);

    // A single column: no exact test, the chi-squared part as usual.
    form->permEdit->setText("99");
    testsupport::modal().clear();
    run(1, 1, 1, 2);
    EXPECT_EQ(messages(), QStringList({"The exact test needs at least 2 columns: select 2 or more columns"}));
    EXPECT_TRUE(text().contains("Rows, columns:\t2, 1\tDegrees freedom:\t0\r\n")) << text().toStdString();
}

} // namespace contingencyform_test
