// The "Diversity indices" and "Diversity t test" windows on a table: the
// columns they take, their refusals, the grid and error bars for each CI
// type, and the bootstrap as the window's background task.
#include "../linear/modeldialogtest.h"
#include "diversity/divttestUnit.h"
#include "diversity/diversityUnit.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace diversitydialog_test {

using namespace tabletest;

namespace {

using DiversityDialog = ModelDialog<TdiversityForm>;

// Column A with singletons, B without.
void putsamples(TmainData &data)
{
    putColumn(data, 1, 1, {"1", "1", "2", "3", "8", "0"});
    putColumn(data, 2, 1, {"3", "5", "7", "12", "", "4"});
}

QString cell(const TdiversityForm &f, int c, int r) { return f.divGrid->cell(c, r); }

} // namespace

TEST_F(DiversityDialog, AnalyticLimitsAndTheirErrorBars)
{
    putsamples(data);
    TdiversityForm &f = run(1, 1, 2, 6);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.TabControl1->tabText(0), "Numbers");
    EXPECT_EQ(f.TabControl1->currentIndex(), 0);
    EXPECT_EQ(f.divGrid->colCount(), 3);
    EXPECT_EQ(cell(f, 2, 0), "B");
    EXPECT_EQ(cell(f, 1, TaxaRow), "5");
    EXPECT_EQ(cell(f, 2, TaxaRow), "5");
    EXPECT_EQ(cell(f, 1, IndividualsRow), "15");
    EXPECT_FALSE(f.errorCheck->isEnabled());
    EXPECT_TRUE(objects(otype::Vertbarline).empty());
    EXPECT_EQ(objects(otype::Dot).size(), 2u);

    f.bootCombo->setCurrentText("Analytic");
    f.computeButton->click();
    EXPECT_EQ(f.divGrid->colCount(), 7);
    EXPECT_TRUE(f.errorCheck->isEnabled() && f.errorCheck->isChecked());
    // D of both samples; iChao-1 of B equals S and has no bar.
    EXPECT_EQ(objects(otype::Vertbarline).size(), 2u);
    f.indexCombo->setCurrentText("iChao-1");
    ASSERT_EQ(objects(otype::Vertbarline).size(), 1u);
    EXPECT_EQ(objects(otype::Vertbarline)[0]->x1, 1);
    f.indexCombo->setCurrentText("Individuals");
    EXPECT_TRUE(objects(otype::Vertbarline).empty());
    f.indexCombo->setCurrentText("Shannon H");
    f.flipCheck->setChecked(true);
    EXPECT_EQ(objects(otype::Horibarline).size(), 2u);
    EXPECT_EQ(graph()->yscalestart, 0);
    EXPECT_EQ(graph()->yscaleend, 3);
    f.errorCheck->setChecked(false);
    EXPECT_TRUE(objects(otype::Horibarline).empty());

    f.bootCombo->setCurrentText("None");
    f.computeButton->click();
    EXPECT_FALSE(f.errorCheck->isEnabled() || f.errorCheck->isChecked());
    EXPECT_EQ(f.divGrid->colCount(), 3);
    EXPECT_TRUE(messages().isEmpty());
    // The note under the grid follows the option at Recompute.
    EXPECT_TRUE(f.notesLabel->text().startsWith("Evenness and equitability take Shannon's H"));
    f.unbiasCheck->setChecked(false);
    f.computeButton->click();
    EXPECT_EQ(f.notesLabel->text(), "");
}

TEST_F(DiversityDialog, RefusalsLeaveTheGridAsItWas)
{
    putsamples(data);
    putColumn(data, 3, 1, {"0", "0", "0"});
    putColumn(data, 4, 1, {"4", "2", "-1"}); // a negative count, not an absent taxon
    TdiversityForm &f = run(1, 1, 1, 6);
    const QString before = cell(f, 1, DominanceRow);
    f.bootCombo->setCurrentText("Analytic");
    for (const char *text : {"0", "100000001", "ten"}) {
        f.bootEdit->setText(text);
        f.computeButton->click();
    }
    EXPECT_EQ(f.divGrid->colCount(), 2);
    f.bootCombo->setCurrentText("None");
    run(1, 1, 3, 6);
    run(4, 1, 4, 6);
    EXPECT_EQ(f.divGrid->colCount(), 2);
    EXPECT_EQ(cell(f, 1, DominanceRow), before);
    EXPECT_EQ(messages(), (QStringList{"Illegal value for bootstrap N", "Illegal value for bootstrap N",
                                       "'ten' is not a valid integer value",
                                       "A column contains all zero or negative values",
                                       "Negative counts are not allowed (-1 in row 3, column D)"}));
}

// "String" columns are left out; non-integer counts are warned of once, and
// such a sample shows the plain versions: D = sum p^2 = 0.3472 for 1.5, 2,
// 2.5 by hand (the unbiased one would be 0.2167). A bootstrap, which draws
// whole individuals, refuses them and leaves the grid as it was, and under a
// bootstrap CI type a new selection of them gets that refusal alone.
TEST_F(DiversityDialog, TakesTheCountColumns)
{
    putColumn(data, 1, 1, {"x", "y"});
    data.MainGrid.setCell(col(1), 1, QStringLiteral("String"));
    TdiversityForm &f = run(1, 1, 1, 2);
    EXPECT_FALSE(f.isVisible());
    putColumn(data, 2, 1, {"1.5", "2", "2.5"});
    putColumn(data, 3, 1, {"1.5", "4", "5"});
    run(1, 1, 3, 3);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.divGrid->colCount(), 3);
    EXPECT_EQ(cell(f, 1, IndividualsRow), "5");
    EXPECT_EQ(cell(f, 1, DominanceRow), "0.3472");
    for (const char *type : {"Boot, percentiles", "Boot, centered"}) {
        f.bootCombo->setCurrentText(type);
        f.bootEdit->setText("50");
        f.computeButton->click();
        EXPECT_TRUE(waitWhileBusy(f));
        EXPECT_EQ(f.divGrid->colCount(), 3);
    }
    run(1, 1, 3, 3);
    EXPECT_TRUE(waitWhileBusy(f));
    EXPECT_EQ(messages(), (QStringList{"No data columns selected",
                                       "Noninteger species counts - bootstrapping invalidated\n"
                                       "The bootstrap and the unbiased versions need whole counts: such samples "
                                       "show the plain ones",
                                       "Counts must be whole numbers", "Counts must be whole numbers",
                                       "Counts must be whole numbers"}));
}

TEST_F(DiversityDialog, BootstrapRunsAsTheBackgroundTask)
{
    putsamples(data);
    TdiversityForm &f = run(1, 1, 2, 6);
    f.bootCombo->setCurrentText("Boot, percentiles");
    f.bootEdit->setText("300");
    f.computeButton->click();
    EXPECT_TRUE(f.processing());
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_FALSE(f.TMSFMXProgressBar1->isVisible());
    EXPECT_TRUE(f.computeButton->isEnabled());
    ASSERT_EQ(f.divGrid->colCount(), 7);
    EXPECT_EQ(cell(f, 5, 0), "95% Lower");
    for (int row = 1; row <= DivRowCount; ++row)
        EXPECT_FALSE(cell(f, 2, row).isEmpty()) << row;
    EXPECT_EQ(objects(otype::Vertbarline).size(), 2u);
}

TEST(DivttestDialog, TextOfTwoColumnsAndRefusal)
{
    TmainData data;
    putsamples(data);
    testsupport::modal().clear();
    TdivttestForm f;
    selectCells(data, 1, 1, 1, 6);
    f.execute();
    EXPECT_FALSE(f.isVisible());
    selectCells(data, 1, 1, 2, 6);
    f.execute();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Diversity t tests");
    EXPECT_TRUE(f.TMSFMXHTMLText1->markup().startsWith("<b>Shannon index</b><br><br><b>A<ind x=\"200\"><b>B</b><br>"));
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Two columns must be selected"});
}

} // namespace diversitydialog_test
