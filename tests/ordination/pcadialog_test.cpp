// The principal components dialog on a table: its tabs, refusals and the
// bootstrap as its background task.
#include "../table/tabletest.h"
#include "../analysis/dialogfixture.h"
#include "analysis/graphpanel.h"
#include "graph/graphprefUnit.h"
#include "numlib/random.h"
#include "ordination/ordination3d.h"
#include "ordination/pcaUnit.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace pcadialog_test {

using namespace tabletest;

namespace {

// Drives the principal components dialog through the table it analyses and checks what a user
// would read in it. SetUp fills the table with eight rows of four columns before each test; run
// then opens or refreshes the dialog on a block given as first column, first row, last column,
// last row. The tests edit the form's fields, click recompute and wait for the task before reading
// new results. Messages pile up in a shared record, so a test that provokes several clears it in
// between.
class PcaDialog : public DialogOnTable<TpcaForm> {
protected:
    void SetUp() override
    {
        DialogOnTable::SetUp();
        puteightbyfour(data);
    }
};

} // namespace

TEST_F(PcaDialog, FillsEveryTab)
{
    TpcaForm &f = run(1, 1, 4, 8);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_TRUE(f.isVisible());
    // R: prcomp(X)$sdev^2 and its percentages.
    EXPECT_EQ(f.summaryGrid->colCount(), 3);
    EXPECT_EQ(f.summaryGrid->cell(1, 0), "Eigenvalue");
    EXPECT_EQ(f.summaryGrid->cell(1, 1), "5.48087");
    // Column 2 is the share of the total variance: 5.48087 is 96.847 % of about 5.659.
    EXPECT_EQ(f.summaryGrid->cell(2, 1), "96.847");
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1), "-2.3031");
    EXPECT_EQ(f.TMSFMXGrid2->cell(1, 1), "0.49949");
    EXPECT_EQ(f.pc2Combo->currentText(), "PC 2");
    EXPECT_FALSE(f.triplotCheck->isEnabled());
    EXPECT_FALSE(f.missingCombo->isEnabled());
    EXPECT_TRUE(f.sphericityHTMLText->markup().contains("var-covar"));
    EXPECT_FALSE(f.scatter3d->scene().objects().empty());

    // Correlations of the variables with the components: R cor(X[,1], scores[,1]).
    f.corrRadio->setChecked(true);
    // The radio button refills the same grid at once, from the loading 0.49949 to the correlation,
    // without a recompute.
    EXPECT_EQ(f.TMSFMXGrid2->cell(1, 1), "0.98186");

    // Supplementary variables come first on their own background.
    f.envirEdit->setText("1");
    f.matrixCombo->setCurrentIndex(1);
    f.recomputeButton->click();
    wait();
    EXPECT_TRUE(f.triplotCheck->isEnabled());
    EXPECT_EQ(f.TMSFMXGrid2->background(1, 1), 0xFFFAEBD7u);
    EXPECT_EQ(f.TMSFMXGrid2->background(1, 2), 0xFFFFFFFFu);
    EXPECT_TRUE(f.sphericityHTMLText->markup().contains("<i>KMO</i>"));

    // Copy of the 3D tab gives the view's picture.
    f.TabControl1->setCurrentWidget(f.scatter3d);
    // The copy follows the current tab, so the 3D view has to be selected first.
    f.copyButtonClick();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(PcaDialog, RefusalsKeepTheWindowAsItWas)
{
    run(1, 1, 4, 1);
    EXPECT_EQ(messages(), QStringList{"At least 2 rows and 2 columns required"});
    EXPECT_FALSE(form->isVisible());

    testsupport::modal().clear();
    TpcaForm &f = run(1, 1, 4, 8);
    const QString eigen = f.summaryGrid->cell(1, 1);
    // Three supplementary columns of four would leave one for the analysis, below the minimum of
    // two; a negative count gets the same message.
    for (const char *text : {"3", "-1"}) {
        testsupport::modal().clear();
        f.envirEdit->setText(text);
        f.recomputeButton->click();
        EXPECT_EQ(messages(), QStringList{"Invalid numerical value"}) << text;
    }
    testsupport::modal().clear();
    f.envirEdit->setText("0");
    f.bootEdit->setText("2.5");
    f.recomputeButton->click();
    EXPECT_EQ(messages(), QStringList{"'2.5' is not a valid integer value"});
    // Back to a valid number, so that the last refusal comes from the selection alone.
    f.bootEdit->setText("0");

    // A new selection of one column is refused; the results stay.
    testsupport::modal().clear();
    run(1, 1, 1, 8);
    EXPECT_EQ(messages(), QStringList{"At least 2 rows and 2 columns required"});
    EXPECT_EQ(f.summaryGrid->cell(1, 1), eigen);
}

TEST_F(PcaDialog, BootstrapRunsInTheBackground)
{
    TpcaForm &f = run(1, 1, 4, 8);
    runtimegenerator().seed(5);
    f.bootEdit->setText("3000");
    f.recomputeButton->click();
    // Has to be read before wait: the button is disabled only while the task runs, which keeps a
    // second computation from being started.
    EXPECT_FALSE(f.recomputeButton->isEnabled());
    f.labelsCheck->setChecked(true); // redraws the previous results meanwhile
    ASSERT_TRUE(wait());
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_TRUE(f.recomputeButton->isEnabled());
    EXPECT_EQ(f.summaryGrid->colCount(), 5);
    EXPECT_EQ(f.summaryGrid->cell(3, 0), "Eig 2.5%");
    EXPECT_LE(f.summaryGrid->cell(3, 1).toDouble(), f.summaryGrid->cell(4, 1).toDouble());
}

} // namespace pcadialog_test
