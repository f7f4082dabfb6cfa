// The discriminant analysis dialog on a table: its tabs, the two-group
// histogram, the refusals and the failed classifications.
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "graph/graphprefUnit.h"
#include "ordination/discrimUnit.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>

namespace discrimdialog_test {

using namespace tabletest;

namespace {

// Drives one discriminant form as a user would. A test writes cells into data, run selects a block
// and executes the form, and the test then reads the form's child widgets. The form is made on the
// first run and kept for later ones, so a test can also check what a second execution leaves in
// place.
class DiscrimDialog : public testing::Test {
protected:
    void SetUp() override
    {
        // TearDown undoes this by setting the pref form maker back to nullptr, so the setting does
        // not outlast the test.
        usegraphprefforms();
        // Tests compare messages() with exact lists, so a message left over from an earlier test
        // would fail them.
        testsupport::modal().clear();
        // The word Group in the header marks column 4 as the grouping column. A test whose groups
        // sit elsewhere has to move it, as FailedClassifications does.
        data.MainGrid.setCell(col(4), 1, QStringLiteral("Group"));
    }
    void TearDown() override
    {
        // The form goes while data still exists. If no run made one the pointer is null, and
        // deleting null does nothing.
        delete form;
        setprefformmaker(nullptr);
    }
    // Writes from the top left cell, shifting the vectors' indices from 0 to the table's from 1.
    // Cells beyond the given rows keep their contents, so a second call replaces only what it
    // covers.
    void table(const std::vector<std::vector<const char *>> &rows)
    {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                put(data, int(c) + 1, int(r) + 1, rows[r][c]);
    }
    // Both corners belong to the selection, columns before rows, counted from 1.
    TdiscrimForm &run(int c1, int r1, int c2, int r2)
    {
        selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new TdiscrimForm;
        form->execute();
        return *form;
    }
    // The lda fixture of the computation's tests, groups a, b, c, and a
    // row without a group.
    void ldatable()
    {
        // Rows 1 to 6 are a, 7 to 11 b, 12 to 18 c, and row 19 has no group. The tests choose
        // their groups by these row ranges.
        table({{"2.8", "2", "0.8", "a"},   {"0", "2.8", "-0.9", "a"}, {"0.4", "2.7", "-0.1", "a"},
               {"0.7", "2.6", "0.3", "a"}, {"0.2", "3", "1", "a"},    {"0.2", "0.9", "-0.6", "a"},
               {"2.6", "2", "0.8", "b"},   {"1.9", "1.1", "0", "b"},  {"2.1", "1.6", "0.7", "b"},
               {"3.8", "1.5", "0.7", "b"}, {"2.3", "0.2", "2.1", "b"}, {"3.7", "2.8", "2.5", "c"},
               {"3.3", "2.3", "2.1", "c"}, {"1.8", "3.6", "2.7", "c"}, {"3", "3.1", "1.8", "c"},
               {"1.9", "2.9", "2", "c"},   {"0.8", "2.7", "2.3", "c"}, {"1.3", "2.6", "3.4", "c"},
               {"1.8", "2.2", "1", "?"}});
    }

    TmainData data;
    // A QPointer becomes null when the form is destroyed, so the check in run and the delete in
    // TearDown never see a dangling pointer.
    QPointer<TdiscrimForm> form;
};

} // namespace

// Classes as MASS::lda with equal priors (resubstitution: row 1 wrong;
// leave-one-out: rows 1 and 6 wrong).
TEST_F(DiscrimDialog, FillsEveryTab)
{
    ldatable();
    TdiscrimForm &f = run(1, 1, 4, 19);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.pLabels[0]->text(), "74.83");
    EXPECT_TRUE(f.eLabels[1]->isVisibleTo(&f));
    EXPECT_FALSE(f.eLabels[2]->isVisibleTo(&f));
    EXPECT_EQ(f.pc2Combo->currentText(), "Axis 2");
    EXPECT_FALSE(f.binsSpin->isVisibleTo(&f));
    // Three groups give at most two axes: one label column plus two. The 20 rows are a header and
    // all 19 cases, as the ungrouped row gets scores too.
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 3);
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 20);

    // The columns are the given group, the classification and the jackknifed classification. Row
    // 19 is classified from the fitted groups, but it took no part in the fit, so there is nothing
    // to leave out and its third cell is empty.
    const QStringList unclassified{f.TMSFMXGrid3->cell(1, 19), f.TMSFMXGrid3->cell(2, 19), f.TMSFMXGrid3->cell(3, 19)};
    EXPECT_EQ(unclassified, (QStringList{"?", "b", ""}));
    EXPECT_EQ(f.TMSFMXGrid3->cell(2, 1), "b");
    EXPECT_EQ(f.TMSFMXGrid3->cell(3, 6), "b");

    // Given a: 5 right, 1 as b; the ungrouped row is not counted.
    EXPECT_EQ(f.TMSFMXGrid4->cell(1, 1), "5");
    EXPECT_EQ(f.TMSFMXGrid4->cell(2, 1), "1");
    EXPECT_EQ(f.TMSFMXGrid4->cell(4, 4), "18");
    // 17 of 18 grouped rows are right. The jackknife also misses row 6, which leaves 4 right in a
    // and 16 of 18, or 88.89.
    EXPECT_EQ(f.percLabel->text(), "94.44");
    f.jackCheck->setChecked(true);
    EXPECT_EQ(f.TMSFMXGrid4->cell(1, 1), "4");
    EXPECT_EQ(f.percLabel->text(), "88.89");

    // Switching the coefficient type must refill the grid at once, without another execute.
    const QString coefficient = f.TMSFMXGrid2->cell(1, 1);
    f.matWCRadio->setChecked(true);
    EXPECT_NE(f.TMSFMXGrid2->cell(1, 1), coefficient);
    f.biplotCheck->setChecked(true);
    EXPECT_FALSE(f.scatterPanel->graph()->grobjects.empty());
}

TEST_F(DiscrimDialog, TwoGroupsShowAHistogram)
{
    ldatable();
    // Rows 1 to 11 hold only a and b. Two groups have a single axis, so the controls for a second
    // axis are hidden and that axis explains 100 percent.
    TdiscrimForm &f = run(1, 1, 4, 11);
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(f.binsSpin->isVisibleTo(&f));
    EXPECT_GE(f.binsSpin->value(), 10);
    for (QWidget *hidden : {static_cast<QWidget *>(f.pc2Combo), static_cast<QWidget *>(f.biplotCheck),
                            static_cast<QWidget *>(f.labelsCheck)})
        EXPECT_FALSE(hidden->isVisibleTo(&f));
    EXPECT_FALSE(f.eLabels[1]->isVisibleTo(&f));
    EXPECT_EQ(f.pLabels[0]->text(), "100");
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 2);
    f.binsSpin->setValue(4);
    EXPECT_FALSE(f.scatterPanel->graph()->grobjects.empty());
}

// Each refusal keeps the previous selection and results.
TEST_F(DiscrimDialog, Refusals)
{
    ldatable();
    TdiscrimForm &f = run(1, 1, 4, 19);
    // Kept from the successful run, to show that no refusal below touches the grid.
    const QString score = f.TMSFMXGrid1->cell(1, 1);
    struct Case {
        int c1, r1, c2, r2;
        const char *message;
    };
    // Rows 20 to 25: two groups but only three grouped rows.
    for (int r = 20; r <= 25; ++r)
        for (int c = 1; c <= 3; ++c)
            put(data, c, r, QByteArray::number(r * c % 7).constData());
    // The grouped rows are 20, 21 and 25. Two groups need 2 + 2 = 4, so three are one short.
    putColumn(data, 4, 20, {"a", "b", "?", "?", "?", "b"});
    // In order: three rows are too few, rows 1 to 5 are all a, and the last block has too few
    // grouped rows.
    for (const Case &c : {Case{1, 1, 4, 3, "Must have at least 4 rows and 2 columns"},
                          Case{1, 1, 4, 5, "Must have at least two groups"},
                          Case{1, 20, 4, 25, "Need at least two more grouped rows than groups"}}) {
        testsupport::modal().clear();
        run(c.c1, c.r1, c.c2, c.r2);
        EXPECT_EQ(messages(), QStringList{c.message}) << c.r1 << ".." << c.r2;
        EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1), score);
    }
}

// A singular pooled covariance (the second variable constant within the
// groups) leaves the classifier and confusion matrix empty; a singular
// left-out covariance empties only the jackknifed results.
TEST_F(DiscrimDialog, FailedClassifications)
{
    table({{"1", "5", "a"}, {"2", "5", "a"}, {"3", "5", "a"}, {"4", "7", "b"}, {"6", "7", "b"}, {"5", "7", "b"}});
    // This table has three columns, so the group header moves from column 4 to column 3.
    data.MainGrid.setCell(col(4), 1, QString());
    data.MainGrid.setCell(col(3), 1, QStringLiteral("Group"));
    TdiscrimForm &f = run(1, 1, 3, 6);
    EXPECT_EQ(messages(), QStringList{"Classification failed, singular within-groups covar matrix"});
    ASSERT_TRUE(f.isVisible());
    // The scores are still listed, a header and six rows, although no row could be classified.
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 7);
    for (bool jack : {false, true}) {
        f.jackCheck->setChecked(jack);
        EXPECT_EQ(f.TMSFMXGrid3->rowCount(), 0);
        EXPECT_EQ(f.TMSFMXGrid4->rowCount(), 0);
        EXPECT_EQ(f.percLabel->text(), "NA");
    }

    testsupport::modal().clear();
    f.jackCheck->setChecked(false);
    // The second variable varies within the groups only through row 4 (3.5 against 2 and 2).
    // Leaving row 4 out makes it constant in both groups, so that one jackknifed covariance is
    // singular while the full one is not.
    table({{"1", "0", "a"}, {"2", "0", "a"}, {"3", "0", "a"}, {"5", "3.5", "b"}, {"6", "2", "b"}, {"7", "2", "b"}});
    run(1, 1, 3, 6);
    EXPECT_EQ(messages(), QStringList{"Cross-validation failed, singular within-groups covar matrix"});
    EXPECT_EQ(f.TMSFMXGrid3->cell(2, 4), "b");
    EXPECT_EQ(f.TMSFMXGrid3->cell(3, 4), "");
    EXPECT_EQ(f.percLabel->text(), "100");
    f.jackCheck->setChecked(true);
    EXPECT_EQ(f.TMSFMXGrid4->rowCount(), 0);
    EXPECT_EQ(f.percLabel->text(), "NA");
    f.jackCheck->setChecked(false);
    // Header, a, b and the total: the ordinary matrix comes back once the jackknife is off.
    EXPECT_EQ(f.TMSFMXGrid4->rowCount(), 4);
}

} // namespace discrimdialog_test
