// The two-sample, paired and from-parameter windows on a table.
#include "../table/tabletest.h"
#include "platform/backgroundtask.h"
#include "platform/resultview.h"
#include "poollatch.h"
#include "univariate/FandtUnit.h"
#include "univariate/twosampleUnit.h"
#include "univariate/twosamplepairedUnit.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace twosampleforms_test {

using namespace tabletest;
using testsupport::PoolLatch;

namespace {

// Waits for every background task to hand back.
void settle()
{
    // A task that never finishes ends the loop after 60 seconds, so the test fails on its own
    // checks instead of hanging.
    const QDeadlineTimer deadline(60000);
    // Events are handled once before the count is first read, so even an idle call gives queued
    // events a turn.
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (platform::BackgroundTask::running() > 0 && !deadline.hasExpired());
    // One more pass handles events still queued when the loop ended.
    QCoreApplication::processEvents();
}

QString markup(const platform::ResultText *view) { return view->markup(); }

// Holds a small table and one window, created by the first run() and reused by later ones, so a
// test can open the same window again on another selection. TearDown() deletes the window while
// the table still exists.
class TwosampleDialog : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::modal().clear();
        // Column 1 serves as the group column: selected with column 2 it splits the seven values
        // into a (5.1, 4.9, 6.2, 5.7) and b (6.3, 6.8, 5.9).
        data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
        putColumn(data, 1, 1, {"a", "b", "a", "b", "a", "b", "a"});
        putColumn(data, 2, 1, {"5.1", "6.3", "4.9", "6.8", "6.2", "5.9", "5.7"});
        putColumn(data, 3, 1, {"6.0", "7.1", "5.5", "6.6", "?", "7.4", "5.3"});
        // Two values, one short of the minimum of three that Refusals checks.
        putColumn(data, 4, 1, {"1", "2"});
    }
    void TearDown() override { delete form; }

    // Returns without waiting for background work. A caller that needs finished results calls
    // settle() afterwards; BusyWhileTheTaskRuns relies on seeing the state in between.
    TtwosampleForm &run(int c1, int r1, int c2, int r2)
    {
        selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new TtwosampleForm;
        form->execute();
        return *form;
    }
    // The order matters to callers that use indices: element 0 is the t test and element 1 the F
    // test. The form must exist, so run() comes first.
    std::vector<QString> texts() const
    {
        std::vector<QString> all;
        for (const platform::ResultText *v : {form->t_HTMLText, form->F_HTMLText, form->mann_HTMLText, form->mood_HTMLText,
                                              form->ks_HTMLText, form->ad_HTMLText, form->es_HTMLText, form->cvar_HTMLText})
            all.push_back(v->markup());
        return all;
    }

    TmainData data;
    // Becomes null if the window is destroyed on closing, which keeps the delete in TearDown()
    // harmless.
    QPointer<TtwosampleForm> form;
};

} // namespace

TEST_F(TwosampleDialog, TwoGroupsOrTwoColumns)
{
    run(1, 1, 2, 7);
    settle();
    EXPECT_EQ(form->windowTitle(), "Two-sample tests");
    EXPECT_TRUE(markup(form->t_HTMLText).startsWith("<b>t tests for equal means</b><br><br><i><b>a</b></i>"));
    EXPECT_TRUE(markup(form->t_HTMLText).contains("<i><b>b</b></i>"));
    for (const QString &text : texts())
        EXPECT_FALSE(text.contains("Computing")) << text.toStdString();

    run(2, 1, 3, 7);
    settle();
    EXPECT_TRUE(markup(form->mood_HTMLText).contains("<i><b>B</b></i>")) << "two columns, missing cells left out";
    // The missing value in row 5 of column 3 lowers only that sample's N, to 6; column 2 keeps all
    // 7, as these samples are not paired.
    EXPECT_TRUE(markup(form->mood_HTMLText).contains("<b>N:</b><ind x=\"100\">7<ind x=\"200\"><b>N:</b><ind x=\"310\">6<br>"));

    // Copy takes the showing tab.
    form->TabControl1->setCurrentIndex(5);
    form->copyButton->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Anderson-Darling test for equal distributions\r\n\r\nB\tC\r\n"));
}

TEST_F(TwosampleDialog, Refusals)
{
    // In turn: three columns, a single column, and a second sample of only two values.
    const std::pair<std::array<int, 4>, const char *> cases[] = {
        {{2, 1, 4, 7}, "Two columns or groups must be selected"},
        {{2, 1, 2, 7}, "Two columns or groups must be selected"},
        {{3, 1, 4, 7}, "At least 3 values required for each sample"},
    };
    for (const auto &[cells, message] : cases) {
        run(cells[0], cells[1], cells[2], cells[3]);
        EXPECT_EQ(messages().last(), message);
    }
    EXPECT_FALSE(form->isVisible());
}

TEST_F(TwosampleDialog, BusyWhileTheTaskRuns)
{
    {
        // The latch holds the background work back, so the busy state can be checked without
        // racing the task.
        PoolLatch latch;
        run(2, 1, 3, 7);
        EXPECT_TRUE(form->isVisible());
        // The Mood text is there while the F tab still waits: it does not depend on the held task.
        EXPECT_TRUE(markup(form->mood_HTMLText).startsWith("<b>Mood test for equal medians</b>"));
        EXPECT_EQ(markup(form->F_HTMLText), "Computing ...");
        EXPECT_FALSE(form->computeButton->isEnabled());
        run(1, 1, 2, 7); // the menu again: ignored
        // The heading is still column B, not group b, so the second call left the first run's
        // results in place.
        EXPECT_TRUE(markup(form->mood_HTMLText).contains("<i><b>B</b></i>"));
        // Release has to come before settle(), which would otherwise wait for held work until its
        // deadline.
        latch.release();
        settle();
    }
    EXPECT_TRUE(form->computeButton->isEnabled());
    EXPECT_TRUE(markup(form->F_HTMLText).startsWith("<b>F test for equal variances</b>"));

    // A bad count starts nothing.
    const std::vector<QString> before = texts();
    for (const char *count : {"0", "abc"}) {
        form->bootEdit->setText(count);
        form->computeButton->click();
        // A started task disables this button, as checked above, so an enabled button right after
        // the click means none began.
        EXPECT_TRUE(form->computeButton->isEnabled());
    }
    EXPECT_EQ(messages().mid(messages().size() - 2),
              QStringList({"The bootstrap N must be at least 1", "'abc' is not a valid integer value"}));
    form->bootEdit->setText("99");
    form->mann_permEdit->setText("-1");
    form->mann_computeButton->click();
    EXPECT_EQ(messages().last(), "The permutation N must not be negative");

    // A Recompute replaces its own tab only; its old text stays until then.
    {
        PoolLatch latch;
        form->permEdit->setText("999");
        form->computeButton->click();
        // The t tab's recompute locks the F tab's button too, though only the t text will change.
        EXPECT_FALSE(form->F_computeButton->isEnabled());
        EXPECT_EQ(markup(form->t_HTMLText), before[0]);
        latch.release();
        settle();
    }
    const std::vector<QString> after = texts();
    EXPECT_NE(after[0], before[0]) << "new resampling draws";
    for (size_t i = 1; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << i;
    form->closeButton->click();
    QCoreApplication::processEvents();
    // Closing may hide the window or destroy it; the null check comes first so that a destroyed
    // one is not dereferenced.
    EXPECT_TRUE(form.isNull() || !form->isVisible()) << "idle, Close closes";
}

namespace {

// Unlike the fixture above, run() waits for the background work itself, so the text can be read as
// soon as it returns.
class PairedDialog : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::modal().clear();
        putColumn(data, 1, 1, {"12", "15", "11", "19", "13", "16", "14", "17", "10", "18", "21", "9", "?"});
        putColumn(data, 2, 1, {"10", "16", "11", "14", "15", "12", "13", "11", "12", "13", "14", "8", "4"});
        putColumn(data, 3, 1, {"1", "2"});
        putColumn(data, 4, 1, {"1", "2"});
        putColumn(data, 5, 1, {"?", "5"});
    }
    void TearDown() override { delete form; }
    void run(int c1, int c2, int rows)
    {
        selectCells(data, c1, 1, c2, rows);
        if (!form)
            form = new TtwosamplepairedForm;
        form->execute();
        settle();
    }
    TmainData data;
    QPointer<TtwosamplepairedForm> form;
};

} // namespace

TEST_F(PairedDialog, PairsAndRefusals)
{
    // In turn: three columns; 13 rows against a column with two values; two rows of which the
    // first has a missing value, leaving the single pair (2, 5); and two columns both holding 1,
    // 2.
    const std::tuple<int, int, int, const char *> refused[] = {
        {1, 3, 13, "Two columns must be selected"},
        {2, 3, 13, "Paired tests require equal number of values in the two columns"},
        {4, 5, 2, "More than one value pair must be given"},
        {3, 4, 2, "The samples are identical"},
    };
    for (const auto &[c1, c2, rows, message] : refused) {
        run(c1, c2, rows);
        EXPECT_EQ(messages().last(), message);
    }
    EXPECT_FALSE(form->isVisible());

    run(1, 2, 13);
    EXPECT_EQ(form->windowTitle(), "Two-sample paired tests");
    // Row 13 has no value in column 1, so its partner 4 is dropped as well and 12 of 13 pairs
    // remain.
    const QString text = form->TMSFMXHTMLText1->markup();
    EXPECT_TRUE(text.contains("<b>N:</b><ind x=\"110\">12<br>")) << "the pair with a missing value is left out";
    for (const char *part : {"<font color=\"claBrown\">t test</font>", "<font color=\"claBrown\">Sign test</font>",
                             "<font color=\"claBrown\">Wilcoxon test</font>"})
        EXPECT_TRUE(text.contains(part)) << part;
}

TEST(FandtDialog, ComputesFromTheEntries)
{
    // Messages from earlier tests must go, since the end of this test expects the list to be
    // empty.
    testsupport::modal().clear();
    QPointer<TFandtForm> form = new TFandtForm;
    form->execute();
    EXPECT_EQ(form->windowTitle(), "F and t tests from entered parameters");
    const char *entries[] = {"10.2", "4.5", "12", "8.9", "9.1", "15"};
    QLineEdit *edits[] = {form->mean1Edit, form->var1Edit, form->N1Edit, form->mean2Edit, form->var2Edit, form->N2Edit};
    for (int i = 0; i < 6; ++i)
        edits[i]->setText(entries[i]);
    form->computeButton->click();
    // F is the larger variance over the smaller, whichever sample it belongs to: 9.1 / 4.5 =
    // 2.0222.
    EXPECT_TRUE(form->p_HTMLText->markup().startsWith("<b><i>F</i> :</b><ind x=\"100\">2.0222<ind x=\"200\">"));
    form->copyButton->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("F :\t2.0222\tp (same var.):\t0.24588\r\n"));
    // A sample size must be written as a whole number: 15.0 is refused although its value is 15.
    // The error replaces the results in the panel and raises no message box.
    form->N2Edit->setText("15.0");
    form->computeButton->click();
    EXPECT_EQ(form->p_HTMLText->markup(), "Invalid value for sample 2 size<br>");
    EXPECT_TRUE(messages().isEmpty());
    delete form;
}

} // namespace twosampleforms_test
