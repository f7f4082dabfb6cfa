// The Two-way ANOVA window on a table: the post-hoc grid's displays and
// tints, the design choices, the empty-cell failure and the refusals.
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "platform/colors.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "univariate/twowayANOVAUnit.h"

#include <QComboBox>
#include <QPointer>

namespace twowayforms_test {

using namespace tabletest;

namespace {

constexpr TAlphaColor twowayTint = colors::AttributeBackground;

// Holds a balanced table of 18 rows, three values for each of the six a-b combinations. run()
// selects cells and executes the form on them, reusing the same form until a test deletes it.
class TwowayDialog : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::modal().clear();
        data.MainGrid.setCell(col(2), 1, QStringLiteral("Group"));
        data.MainGrid.setCell(col(3), 1, QStringLiteral("Group"));
        putColumn(data, 1, 1, {"12.1", "13.4", "11.8", "15.2", "14.9", "16.3", "10.2", "11.5", "9.8", "17.4", "18.1",
                               "16.2", "13.3", "12.7", "14.8", "13.9", "15.5", "14.2"});
        putColumn(data, 2, 1, {"a1", "a1", "a1", "a1", "a1", "a1", "a2", "a2", "a2", "a2", "a2", "a2", "a3", "a3", "a3",
                               "a3", "a3", "a3"});
        putColumn(data, 3, 1, {"b1", "b1", "b1", "b2", "b2", "b2", "b1", "b1", "b1", "b2", "b2", "b2", "b1", "b1", "b1",
                               "b2", "b2", "b2"});
    }
    void TearDown() override { delete form; }

    TtwowayANOVAForm &run(int c1, int r1, int c2, int r2)
    {
        selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new TtwowayANOVAForm;
        form->execute();
        return *form;
    }

    TmainData data;
    QPointer<TtwowayANOVAForm> form;
};

} // namespace

TEST_F(TwowayDialog, PosthocGridTintsByPWhateverItShows)
{
    TtwowayANOVAForm &f = run(1, 1, 3, 18);
    ASSERT_TRUE(f.isVisible()) << messages().join('|').toStdString();
    platform::ResultGrid &grid = *f.TMSFMXGrid2;
    f.posthocCombo->setCurrentIndex(2); // Factor B, p values; R ptukey: 2.287e-06
    EXPECT_EQ(grid.cell(1, 0), "b1");
    EXPECT_EQ(grid.cell(2, 1), "2.287E-06");
    EXPECT_EQ(grid.background(2, 1), twowayTint);
    f.posthocCombo->setCurrentIndex(3); // Q values
    EXPECT_EQ(grid.cell(2, 1), "11.87");
    EXPECT_EQ(grid.cell(1, 2), "11.87");
    // 11.87 is itself far above any significance level, so the tint has to come from the p value
    // 2.287E-06 behind it.
    EXPECT_EQ(grid.background(2, 1), twowayTint) << "Q is tinted by its p";
    // The diagonal sets b1 against itself, so it stays untinted.
    EXPECT_EQ(grid.background(1, 1), colors::White);
    f.posthocCombo->setCurrentIndex(1); // Factor A: no pair differs
    // The same cell was tinted under factor B, so a change of display must also reset old
    // backgrounds.
    EXPECT_EQ(grid.background(2, 1), colors::White);
    f.posthocCombo->setCurrentIndex(4);
    // A header and nine pairs: b1 against b2 within three A levels gives 3, and three A pairs
    // within two B levels give 6. All 15 pairs of the six cells would need 16 rows.
    EXPECT_EQ(grid.rowCount(), 10);
    EXPECT_EQ(grid.cell(0, 1), "a1-b1");
    EXPECT_EQ(grid.cell(1, 1), "a1-b2");
    EXPECT_EQ(grid.cell(3, 1), "0.01008");

    // Nested designs hide the grid; the table names B within A.
    f.anovaCombo->setCurrentIndex(2);
    EXPECT_TRUE(grid.isHidden() && f.posthocCombo->isHidden());
    f.anovaCombo->setCurrentIndex(0);
    EXPECT_FALSE(grid.isHidden());
}

TEST_F(TwowayDialog, EmptyCellFailsAndRefusals)
{
    // Rows 4 to 6 are all the values of a1-b2; one value left there would keep the cell from being
    // empty.
    for (int r : {4, 5, 6})
        put(data, 1, r, "?");
    TtwowayANOVAForm &f = run(1, 1, 3, 18);
    EXPECT_EQ(messages().last(), "One or more groups is empty, perhaps try nested ANOVA");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.anova_HTMLText->markup(), "FAIL");
    EXPECT_EQ(f.TMSFMXGrid2->rowCount(), 0);
    EXPECT_EQ(f.graph.panel->graph()->legendstringlist, QStringList({"b1", "b2"}));

    // The failed window stayed visible, so only a new one can show that a refusal leaves it
    // closed. Deleting it nulls the QPointer, which makes run() build another.
    delete form;
    run(1, 1, 2, 18);
    EXPECT_EQ(messages().last(), "Must have at least 4 rows and exactly 3 columns (two group columns, one data)");
    EXPECT_FALSE(form->isVisible());
    delete form;
    // Row 7 keeps its value and loses only its B label. Rows 4 to 6 are still missing, yet the
    // label decides the message.
    put(data, 3, 7, "?");
    run(1, 1, 3, 18);
    EXPECT_EQ(messages().last(), "Group column can not contain unknown values");
    EXPECT_FALSE(form->isVisible());
}

} // namespace twowayforms_test
