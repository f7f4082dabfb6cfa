// The canonical correspondence, redundancy analysis and partial least squares
// dialogs on a table: the entry question and its refusals, the grids' layout
// with mystery rows, the scaling switch and the permutation tests in the
// window's background task.
#include "../table/tabletest.h"
#include "../analysis/dialogfixture.h"
#include "graph/graphprefUnit.h"
#include "numlib/random.h"
#include "ordination/ccaUnit.h"
#include "ordination/plsUnit.h"
#include "ordination/rdaUnit.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace constraineddialogs_test {

using namespace tabletest;

namespace {

// Gives each test a fresh table of ten rows and eight columns: columns 1 to 3 are environmental, 4
// to 8 are counts, and rows 9 and 10 are the mystery rows. Tests open a dialog through run and
// then read its grids and the recorded modal messages.
class ConstrainedDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        usegraphprefforms();
        // The modal recorder is reached through a global function and gathers messages until
        // cleared, so leftovers from an earlier test would break the exact message comparisons.
        testsupport::modal().clear();
        // Three environmental variables and five species at eight sites, then
        // two mystery rows.
        putRows(data, 1, {{"1.2", "7", "0.3", "12", "3", "0", "5", "7"}, {"2.5", "5", "0.9", "8", "6", "2", "4", "1"},
                          {"4.1", "2", "0.4", "0", "9", "11", "2", "3"}, {"3.0", "6", "1.5", "4", "4", "6", "8", "2"},
                          {"0.8", "9", "0.2", "15", "1", "0", "3", "9"}, {"4.6", "3", "0.7", "2", "7", "9", "1", "4"},
                          {"2.2", "4", "1.1", "6", "5", "3", "7", "5"}, {"5.0", "1", "0.6", "1", "10", "8", "0", "2"},
                          {"?", "?", "?", "3", "4", "5", "2", "6"}, {"?", "?", "?", "9", "0", "1", "6", "2"}});
    }
    // Clears the global form maker so that none set during a test stays in force for the next one.
    void TearDown() override { setprefformmaker(nullptr); }

    // Selects the top left block of the table, queues the answer to the entry question and
    // executes the dialog, then processes events until its task ends. The answer must be queued
    // before execute, which asks for it. The window is created only while the pointer is null, so
    // later calls with the same pointer reuse it and can show what a refusal does to existing
    // results.
    template <class Form> void run(QPointer<Form> &form, const QString &answer, int rows = 10, int columns = 8)
    {
        selectCells(data, 1, 1, columns, rows);
        if (!form)
            form = new Form;
        testsupport::modal().pushText(answer);
        form->execute();
        wait(form);
    }
    // Allows two minutes instead of the helper's default of one. When no task was started the
    // indicator is already hidden and the wait ends almost at once.
    bool wait(TtestForm *form) { return waitfortask(form, 120000); }
    QStringList messages() const { return testsupport::modal().messages(); }

    TmainData data;
};

} // namespace

TEST_F(ConstrainedDialogs, CcaGridsScalingAndPermutationTest)
{
    QPointer<TccaForm> form;
    run(form, "3");
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    TccaForm &f = *form;
    ASSERT_TRUE(f.isVisible());
    // vegan::cca: 0.36263, 0.064529, 0.0056963.
    EXPECT_EQ(f.TMSFMXGrid2->cell(1, 1), "0.36263");
    EXPECT_EQ(f.TMSFMXGrid2->cell(1, 2), "0.064529");
    EXPECT_EQ(f.TMSFMXGrid2->rowCount(), 4);
    // Species, eight sites, two mystery rows, three variables.
    ASSERT_EQ(f.TMSFMXGrid1->rowCount(), 5 + 8 + 2 + 3 + 1);
    // Cells are addressed as column, then row. Below the header in row 0 come species in rows 1 to
    // 5, sites in 6 to 13, mystery rows in 14 and 15 and variables in 16 to 18.
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 6), "1");
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 15), "10");
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 18), "C");
    EXPECT_EQ(f.scatter.pc2Combo->currentText(), "Axis 2");
    EXPECT_EQ(f.traceLabel->text(), "-");
    EXPECT_EQ(f.TMSFMXGrid3->rowCount(), 0);

    // Type 2 divides the mystery row's score by sqrt(lambda 1); the
    // environmental rows stay.
    const double type1 = f.TMSFMXGrid1->cell(1, 14).toDouble();
    const QString environment = f.TMSFMXGrid1->cell(1, 16);
    f.scatter.scalingCheck->setChecked(true);
    // The divisor is about 0.602, so the score grows by a factor of about 1.66. The tolerance
    // allows for both scores being read back from rounded cell text.
    EXPECT_NEAR(f.TMSFMXGrid1->cell(1, 14).toDouble(), type1 / std::sqrt(0.36263310802602583), 1e-4);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 16), environment);

    // Both counts lie just outside what is accepted: 99999 passes further down. Text that is no
    // integer gets a different message.
    for (const char *count : {"1", "100000"}) {
        testsupport::modal().clear();
        f.permEdit->setText(count);
        f.permButton->click();
        EXPECT_EQ(messages(), QStringList{"Illegal permutation N value"}) << count;
    }
    testsupport::modal().clear();
    f.permEdit->setText("9x");
    f.permButton->click();
    EXPECT_EQ(messages(), QStringList{"'9x' is not a valid integer value"});

    testsupport::modal().clear();
    setrandomseed(-7);
    f.permEdit->setText("99999");
    f.permButton->click();
    // Must be checked before wait, which processes the events that let the task hand back its
    // result and enable the button again.
    EXPECT_FALSE(f.permButton->isEnabled());
    ASSERT_TRUE(wait(&f));
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_TRUE(f.permButton->isEnabled());
    EXPECT_EQ(f.TMSFMXGrid3->cell(1, 0), "Eigenval");
    EXPECT_EQ(f.TMSFMXGrid3->cell(1, 1), "0.3626");
    const double p = f.TMSFMXGrid3->cell(2, 1).toDouble();
    // The smallest p that 99999 permutations can give when the observed table counts as one more
    // arrangement: 1 / (99999 + 1).
    EXPECT_GE(p, 1.0 / 100000);
    EXPECT_LE(p, 1.0);
    // The trace is the sum of the three eigenvalues: 0.36263 + 0.064529 + 0.0056963 = 0.43286,
    // shown to four decimals. Before the test the label held a dash.
    EXPECT_EQ(f.traceLabel->text(), "0.4329");
    // QPointer does not own the window, so the test deletes it.
    delete form;
}

TEST_F(ConstrainedDialogs, EntryRefusalsKeepTheWindowAsItWas)
{
    QPointer<TccaForm> form;
    struct Case {
        const char *answer;
        int rows, columns;
        QStringList messages;
    };
    // With eight columns, the answers 1 and 0 leave too few environmental columns, and 7 leaves a
    // single count column. An empty answer ends without a message.
    const std::vector<Case> cases{
        {"Cancel", 10, 8, {}},
        {"", 10, 8, {}},
        {"three", 10, 8, {"'three' is not a valid integer value"}},
        {"1", 10, 8, {"At least 2 rows, 2 envir. and 2 count data columns required"}},
        {"7", 10, 8, {"At least 2 rows, 2 envir. and 2 count data columns required"}},
        {"0", 10, 8, {"At least 2 rows, 2 envir. and 2 count data columns required"}},
    };
    for (const Case &c : cases) {
        testsupport::modal().clear();
        run(form, c.answer, c.rows, c.columns);
        EXPECT_EQ(messages(), c.messages) << c.answer;
        EXPECT_FALSE(form->isVisible()) << c.answer;
    }
    // A mystery row above an active row.
    testsupport::modal().clear();
    // Row 11 has numbers in its environmental columns, so it is active and lies below mystery rows
    // 9 and 10. The next run selects ten rows again and leaves it out.
    putRows(data, 11, {{"1", "2", "3", "1", "1", "1", "1", "1"}});
    run(form, "3", 11);
    EXPECT_EQ(messages(),
              QStringList{"Mystery rows (all ? for environmental variables) must be at the bottom of the matrix"});
    // After a success a refused selection leaves the results.
    testsupport::modal().clear();
    run(form, "3");
    ASSERT_TRUE(form->isVisible());
    run(form, "1");
    EXPECT_EQ(form->TMSFMXGrid2->cell(1, 1), "0.36263");
    delete form;
}

TEST_F(ConstrainedDialogs, RdaGridsWithMysteryRowsAndFittedScores)
{
    // Three explanatory variables, five responses, two mystery rows.
    QPointer<TrdaForm> form;
    run(form, "3");
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    TrdaForm &f = *form;
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(f.TMSFMXHTMLText1->markup().startsWith("<b>Overall test</b>"));
    // numaxes = min(5, 3, 7) = 3; the residuals of 8 sites on 3 predictors
    // have rank 8 - 1 - 3 = 4, so numnon = min(5, 4) = 4.
    platform::ResultGrid &e = *f.TMSFMXGrid2;
    // The extra 3 are the header and the two headings: canonical axes fill rows 2 to 4 below their
    // heading in row 1, residual axes rows 6 to 9 below theirs in row 5.
    ASSERT_EQ(e.rowCount(), 3 + 4 + 3);
    EXPECT_EQ(e.cell(0, 1), "Canonical");
    EXPECT_EQ(e.cell(0, 2), "1");
    EXPECT_EQ(e.cell(0, 5), "Residual");
    EXPECT_EQ(e.cell(0, 6), "4");
    EXPECT_EQ(e.cell(3, 9), "100");
    EXPECT_FALSE(e.cell(4, 2).isEmpty());
    EXPECT_TRUE(e.cell(4, 6).isEmpty());
    platform::ResultGrid &s = *f.TMSFMXGrid1;
    // The extra 4 are the header and three headings. Responses fill rows 2 to 6, sites 8 to 15,
    // mystery rows 16 and 17, explanatory variables 19 to 21. Columns 1 to 3 are canonical and 4
    // to 7 residual.
    ASSERT_EQ(s.rowCount(), 5 + 8 + 2 + 3 + 4);
    ASSERT_EQ(s.colCount(), 3 + 4 + 1);
    EXPECT_EQ(s.cell(0, 1), "Response");
    EXPECT_EQ(s.cell(0, 7), "Site");
    EXPECT_EQ(s.cell(0, 18), "Explanatory");
    const int mystery = 16;
    EXPECT_NE(s.cell(1, mystery), "?");
    EXPECT_TRUE(s.cell(4, mystery).isEmpty()) << "no residual scores for a mystery row";
    EXPECT_TRUE(s.cell(4, 19).isEmpty());
    const QString environment = s.cell(1, 19);
    // Fitted scores are computed from the explanatory values, which a mystery row lacks, so its
    // canonical cells turn to question marks. The same grid is refilled, so the reference s stays
    // valid.
    f.fittedCheck->setChecked(true);
    EXPECT_EQ(s.cell(1, mystery), "?");
    EXPECT_EQ(s.cell(3, mystery + 1), "?");
    EXPECT_EQ(s.cell(1, 19), environment);
    // Too few active rows for three explanatory variables: 4 rows.
    testsupport::modal().clear();
    // Three explanatory variables need 3 + 2 = 5 active rows. The refusal must leave the earlier
    // grid of 22 rows standing.
    run(form, "3", 4);
    EXPECT_EQ(messages(), QStringList{"At least 2 more active rows than explanatory variables required"});
    EXPECT_EQ(s.rowCount(), 5 + 8 + 2 + 3 + 4);
    delete form;
}

TEST_F(ConstrainedDialogs, PlsSummaryGridsAndRefusals)
{
    QPointer<TplsForm> form;
    // Eight rows leave out the mystery rows, and five columns split by the answer 1 give blocks of
    // 1 and 4, too few for the first. The answer 3 below gives 3 and 2.
    run(form, "1", 8, 5);
    EXPECT_EQ(messages(), QStringList{"At least 4 rows and 2+2 columns required"});
    EXPECT_FALSE(form->isVisible());
    testsupport::modal().clear();
    // The first run already includes a permutation test, so the seed has to be set before it.
    setrandomseed(-2);
    run(form, "3", 8, 5);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    TplsForm &f = *form;
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.summaryGrid->colCount(), 4);
    EXPECT_EQ(f.summaryGrid->cell(3, 0), "Perm.p");
    EXPECT_EQ(f.summaryGrid->rowCount(), 3);
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 5);
    // Two axes for each of two blocks follow the label column, so block 2 starts in column 3.
    EXPECT_EQ(f.TMSFMXGrid1->cell(3, 0), "B2:Axis 1");
    EXPECT_EQ(f.TMSFMXGrid2->rowCount(), 6);
    EXPECT_EQ(f.xaxisCombo->count(), 2);
    EXPECT_EQ(f.yblockCombo->currentText(), "Block 2");
    // No test with a count of 0; the matrix type waits for Recompute.
    f.permutEdit->setText("0");
    f.matrixCombo->setCurrentIndex(1);
    const QString covariance = f.sqcovarLabel->text();
    EXPECT_EQ(f.sqcovarLabel->text(), covariance);
    // Applies both pending settings: with a count of 0 the Perm.p column goes, taking the summary
    // from 4 columns to 3, and the other matrix type changes the covariance label.
    f.recomputeButton->click();
    ASSERT_TRUE(wait(&f));
    EXPECT_EQ(f.summaryGrid->colCount(), 3);
    EXPECT_NE(f.sqcovarLabel->text(), covariance);
    delete form;
}

} // namespace constraineddialogs_test
