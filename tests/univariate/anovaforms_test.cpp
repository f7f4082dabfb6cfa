// The several-sample and repeated-measures windows on a table: what each
// tab shows, the display choices, the residual plot and its graph panel,
// and the refusals.
#include "../analysis/dialogfixture.h"
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "graph/graphprefUnit.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "univariate/ANOVAUnit.h"
#include "univariate/onewayRepmeasUnit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace anovaforms_test {

using namespace tabletest;

namespace {

// The background expected on a cell whose comparison is significant or whose interval leaves out
// zero.
constexpr TAlphaColor tint = colors::AttributeBackground;

// The table holds 6 rows of group a, 5 of b and 7 of c, with means 4.917, 6.3 and 3.8. The numbers
// expected below follow from these 18 rows unless a test adds a 19th.
class AnovaDialog : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::modal().clear();
        usegraphprefforms(); // graphs get their settings window
        data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
        // Groups a, b, c: the samples of the compute tests, rows interleaved.
        putColumn(data, 1, 1, {"a", "a", "a", "a", "a", "a", "b", "b", "b", "b", "b", "c", "c", "c", "c", "c", "c", "c"});
        putColumn(data, 2, 1, {"4.2", "5.1", "3.9", "6.0", "5.5", "4.8", "6.1", "5.9", "7.2", "6.8", "5.5", "3.1",
                               "4.0", "4.8", "3.6", "2.9", "4.4", "3.8"});
    }
    void TearDown() override
    {
        // The pointer is null when the test has already closed its window, and deleting null does
        // nothing. The settings window maker from SetUp is then taken out so that it does not
        // carry over into other tests.
        delete form;
        setprefformmaker(nullptr);
    }

    // Computes the selected block in the current window, or in a new one when there is none. A
    // second call refills the same window, so a reference from an earlier call stays good until
    // the form is deleted. The wait comes before the return so that the tabs are read after the
    // computation.
    TANOVAForm &run(int c1, int r1, int c2, int r2)
    {
        selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new TANOVAForm;
        form->execute();
        waitfortask(form);
        return *form;
    }
    grcontextP graph() const { return form->Panel2->graph(); }

    TmainData data;
    QPointer<TANOVAForm> form;
};

} // namespace

TEST_F(AnovaDialog, TabsOfTheGroups)
{
    TANOVAForm &f = run(1, 1, 2, 18);
    ASSERT_TRUE(f.isVisible()) << messages().join('|').toStdString();
    EXPECT_EQ(f.TabControl1->count(), 7);
    EXPECT_TRUE(f.anova_HTMLText->markup().startsWith("<b>Test for equal means</b>"));
    // H by hand: the rank sums 60, 77.5 and 33.5 give 11.827, and division by the tie correction
    // 0.99794, for the pairs at 4.8 and 5.5, gives 11.85.
    EXPECT_TRUE(f.kruskal_HTMLText->markup().contains("11.85"));

    // Tukey: Q below, Copenhaver-Holland p above the diagonal; Lund-Lund and back.
    platform::ResultGrid &tukey = *f.TMSFMXGrid1;
    // Cells are addressed as (column, row), with the group names in row 0 and column 0. So (2, 3)
    // is column b, row c, below the diagonal, and (3, 2) is its mirror above.
    EXPECT_EQ(tukey.cell(1, 0), "a");
    EXPECT_EQ(tukey.cell(0, 3), "c");
    // By hand: the means of b and c differ by 2.5 and the mean square within groups is 0.5166, so
    // Q = 2.5 / sqrt(0.5166 / 2 * (1/5 + 1/7)) = 8.401.
    EXPECT_EQ(tukey.cell(2, 3), "8.401");
    EXPECT_EQ(tukey.cell(3, 2), "7.598E-05");
    EXPECT_EQ(tukey.background(3, 2), tint);
    EXPECT_EQ(tukey.background(2, 3), colors::White) << "Q is never tinted";
    const QString copenhaver = tukey.cell(3, 1);
    f.ComboBox2->setCurrentIndex(0); // both agree to the printed digits
    EXPECT_EQ(tukey.cell(3, 1), copenhaver);
    EXPECT_EQ(tukey.cell(2, 3), "8.401");
    f.ComboBox2->setCurrentIndex(1);
    EXPECT_EQ(tukey.cell(3, 1), copenhaver);

    // Effects: row minus column; an interval off zero is tinted.
    EXPECT_TRUE(f.TMSFMXGrid4->cell(3, 2).contains("; "));
    // Row b minus column c is 6.3 - 3.8 = 2.5, far enough from zero for the interval to leave it
    // out.
    EXPECT_EQ(f.TMSFMXGrid4->background(3, 2), tint);

    // Mann-Whitney displays: raw, Holm, Bonferroni, U.
    platform::ResultGrid &mw = *f.TMSFMXGrid2;
    // Holm shows the raw p and changes the tint alone: b-c has the smallest p, so a-b is held
    // against 0.05 / 2 = 0.025, and 0.0281 fails. Bonferroni multiplies by the three pairs, 3 *
    // 0.0281 = 0.0843. U is 2.5 because 6.0 in a exceeds 5.9 and 5.5 in b, and the tie at 5.5
    // counts half; a statistic gets no tint.
    const struct {
        int choice;
        const char *ab;
        TAlphaColor abTint, bcTint;
    } displays[] = {{0, "0.0281", tint, tint}, {1, "0.0281", colors::White, tint}, {2, "0.0843", colors::White, tint},
                    {3, "2.5", colors::White, colors::White}};
    for (const auto &d : displays) {
        f.mannwhitCombo->setCurrentIndex(d.choice);
        EXPECT_EQ(mw.cell(2, 1), d.ab) << d.choice;
        EXPECT_EQ(mw.cell(1, 2), d.ab) << "both triangles";
        EXPECT_EQ(mw.background(2, 1), d.abTint) << d.choice;
        EXPECT_EQ(mw.background(3, 2), d.bcTint) << d.choice;
        EXPECT_EQ(mw.cell(2, 2), "");
    }
    // The last choice shows Dunn's z: the mean ranks of b and c, 15.5 and 4.786, differ by 10.714,
    // and the tie-corrected standard error is 3.1227.
    f.dunnsCombo->setCurrentIndex(3);
    EXPECT_EQ(f.TMSFMXGrid3->cell(3, 2), "3.431");

    // The residual panel: W of scipy's shapiro, the histogram over the exact range.
    EXPECT_EQ(f.WLabel->text(), "0.9482");
    EXPECT_EQ(f.pLabel->text(), "0.3981");
    EXPECT_FALSE(f.startEdit->isEnabled()) << "greyed under the normal probability plot";
    // What the copy button takes depends on the open tab; on the residual tab it is the plot as a
    // picture, at the size of the panel's bitmap.
    f.TabControl1->setCurrentIndex(3);
    f.copyButton->click();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), f.Panel2->PaintBox1->bitmap.size());
}

TEST_F(AnovaDialog, ResidualPlotsAndTheirSettings)
{
    // This window is never executed, so its panel has no plot to redraw and the bitmap keeps its
    // first size.
    auto *spare = new TANOVAForm;
    spare->Panel2->PaintBox1->resize(200, 150);
    EXPECT_EQ(spare->Panel2->PaintBox1->bitmap.size(), QSize(381, 346)) << "no resize before the first plot";
    delete spare;

    TANOVAForm &f = run(1, 1, 2, 18);
    EXPECT_EQ(graph()->xlabeltext, "Normal order statistic medians");
    // The button creates the settings window through the maker installed in SetUp; without that
    // maker the cast below would give null.
    f.Panel2->graphsetButton->click();
    auto *pref = qobject_cast<TgraphprefForm *>(graph()->prefForm.data());
    ASSERT_NE(pref, nullptr);
    pref->gridCheck->setChecked(true);
    f.ComboBox1->setCurrentIndex(2);
    EXPECT_TRUE(graph()->grid) << "the axis setting survives a change of plot type";
    EXPECT_EQ(graph()->xlabeltext, "Residual");
    EXPECT_TRUE(f.startEdit->isEnabled() && f.kernelCheck->isEnabled());
    // The range runs over the residuals, and both extremes come from group a with mean 4.917: 3.9
    // gives -1.017 and 6.0 gives 1.083.
    EXPECT_EQ(f.startEdit->text(), "-1.017");
    EXPECT_EQ(f.endEdit->text(), "1.083");
    // Start and End act as typed, each keystroke that leaves a number,
    // without waiting for the edit to finish.
    const double xstart = graph()->xscalestart;
    typeInto(f.startEdit, "abc");
    EXPECT_EQ(graph()->xscalestart, xstart) << "no number: nothing changes";
    // setText emits textChanged but neither textEdited nor editingFinished, so these steps also
    // show which signal the plot follows.
    f.startEdit->setText("-");
    EXPECT_EQ(graph()->xscalestart, xstart) << "not yet a number";
    f.startEdit->setText("-3");
    EXPECT_LT(graph()->xscalestart, -2.5);
    f.endEdit->setText("3");
    EXPECT_GT(graph()->xscaleend, 2.5);
    f.ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(graph()->xlabeltext, "Group means");
    EXPECT_FALSE(f.binsSpin->isEnabled());
    // Closing with the settings window open frees both.
    QPointer<QWidget> settings = graph()->prefForm.data();
    // Closing posts a deferred delete, which is not carried out without an event loop, so the test
    // sends it by hand. The reference f dangles afterwards; the QPointers turn null and can still
    // be checked.
    f.closeButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    EXPECT_FALSE(settings);
}

// Group d has a single value, which gives no variance within the group. That stops the ANOVA and
// what builds on it, the Tukey grid and the residuals, while the rank tests can still use the
// value.
TEST_F(AnovaDialog, FailuresStillFillTheRankTabs)
{
    put(data, 1, 19, "d");
    put(data, 2, 19, "5.0");
    TANOVAForm &f = run(1, 1, 2, 19);
    EXPECT_EQ(messages().last(), "More than one value must be given in each sample");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.anova_HTMLText->markup(), "ANOVA failed");
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 0);
    EXPECT_EQ(f.WLabel->text(), "N/A");
    EXPECT_FALSE(f.binsSpin->isEnabled());
    EXPECT_TRUE(f.kruskal_HTMLText->markup().contains("There is"));
    EXPECT_EQ(f.TMSFMXGrid2->cell(4, 0), "d");

    // A group without values: NA in its cells.
    put(data, 2, 19, "?");
    // The same window is filled again, so f still refers to it.
    run(1, 1, 2, 19);
    EXPECT_EQ(f.TMSFMXGrid3->cell(4, 1), "NA");
    EXPECT_EQ(f.TMSFMXGrid3->background(4, 1), colors::White);

    // The old window is already visible, so the refusal needs a new one to show that a refused
    // selection opens nothing.
    delete form;
    run(2, 1, 2, 18);
    EXPECT_EQ(messages().last(), "Need at least two columns or groups for ANOVA");
    EXPECT_FALSE(form->isVisible());
}

namespace {

// The six rows are the subjects and the four columns their repeated measurements, so there is no
// group column.
class RepmeasDialog : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::modal().clear();
        putRows(data, 1, {{"10", "12", "15", "11"}, {"8", "11", "12", "13"}, {"9", "14", "13", "16"},
                          {"11", "12", "17", "12"}, {"7", "10", "11", "12"}, {"12", "13", "18", "15"}});
    }
    void TearDown() override { delete form; }

    TonewayrepmeasForm &run(int c1, int r1, int c2, int r2)
    {
        selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new TonewayrepmeasForm;
        form->execute();
        waitfortask(form);
        return *form;
    }

    TmainData data;
    QPointer<TonewayrepmeasForm> form;
};

} // namespace

TEST_F(RepmeasDialog, FourTabs)
{
    TonewayrepmeasForm &f = run(1, 1, 4, 6);
    ASSERT_TRUE(f.isVisible()) << messages().join('|').toStdString();
    // With four columns epsilon lies between 1/3 and 1, so 0.393 is close to the strongest
    // departure from sphericity.
    EXPECT_TRUE(f.anova_HTMLText->markup().contains("<b>Greenhouse-Geisser epsilon:</b><ind x=\"225\">0.393<"));
    EXPECT_TRUE(f.friedman_HTMLText->markup().contains("exact:</b><ind x=\"200\">0.00097746<br>"));
    EXPECT_EQ(f.TMSFMXGrid1->cell(3, 1), "0.0002927");
    EXPECT_EQ(f.TMSFMXGrid1->background(3, 1), tint);
    // Wilcoxon: raw p (2 of the 64 sign patterns, Python enumeration), then
    // W in both triangles, untinted, then raw again.
    platform::ResultGrid &w = *f.TMSFMXGrid2;
    // Column 2 exceeds column 1 in all six rows, so just the all-plus and all-minus patterns are
    // as extreme: 2 / 64 = 0.03125.
    EXPECT_EQ(w.cell(2, 1), "0.03125");
    EXPECT_EQ(w.background(2, 1), tint);
    f.mannwhitCombo->setCurrentIndex(3);
    // W is the larger rank sum. Column 4 minus column 3 gives -4, 1, 3, -5, 1, -3; the negative
    // differences have ranks 5, 6 and 3.5, in all 14.5, against 6.5 for the positive ones.
    EXPECT_EQ(w.cell(4, 3), "14.5");
    EXPECT_EQ(w.cell(3, 4), "14.5");
    EXPECT_EQ(w.background(2, 1), colors::White);
    f.mannwhitCombo->setCurrentIndex(0);
    EXPECT_EQ(w.background(1, 2), tint);
    // The text tabs are copied as plain text, so the bold tag that opens the markup is gone.
    f.TabControl1->setCurrentIndex(2);
    f.copyButton->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Test for equal medians"));
}

TEST_F(RepmeasDialog, Refusals)
{
    run(1, 1, 1, 6);
    EXPECT_EQ(messages().last(), "Need at least two columns and three rows for repeated-measures ANOVA");
    run(1, 1, 4, 2);
    EXPECT_EQ(messages().last(), "Need at least two columns and three rows for repeated-measures ANOVA");
    // One missing cell refuses the whole selection; its row is not dropped.
    put(data, 2, 3, "?");
    run(1, 1, 4, 6);
    EXPECT_EQ(messages().last(), "Missing values not supported for repeated measures ANOVA");
    EXPECT_FALSE(form->isVisible());

    // A column without variance: the Friedman and Wilcoxon tabs are still filled.
    putColumn(data, 2, 1, {"5", "5", "5", "5", "5", "5"});
    // Column 2 is now all fives, which also replaces the missing value in row 3; otherwise the
    // earlier refusal would come first.
    TonewayrepmeasForm &f = run(1, 1, 4, 6);
    EXPECT_EQ(messages().last(), "Column contains all equal values (no variance)");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.anova_HTMLText->markup(), "");
    EXPECT_TRUE(f.friedman_HTMLText->markup().startsWith("<b>Test for equal medians</b>"));
    // One column of names and four of measurements.
    EXPECT_EQ(f.TMSFMXGrid2->colCount(), 5);
}

} // namespace anovaforms_test
