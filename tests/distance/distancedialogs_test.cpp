// The principal coordinates, NMDS, matrix viewer and sequence statistics
// windows on a table: the index list, the
// results in their grids and labels, and refusals that keep what was shown.
#include "distancedialogtest.h"
#include "distance/genestatUnit.h"
#include "distance/nmdsUnit.h"
#include "distance/pcoUnit.h"
#include "distance/similarityUnit.h"
#include "distance/umapUnit.h"
#include "graph/graphprefUnit.h"
#include "platform/resultgrid.h"
#include "platform/resulttext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace distancedialogs_test {

using namespace tabletest;
using distancetest::DistanceDialog;

namespace {

using PcoDialog = DistanceDialog<TpcoForm>;
using NmdsDialog = DistanceDialog<TnmdsForm>;
using SimilarityViewer = DistanceDialog<TsimilarityForm>;
using UmapDialog = DistanceDialog<TumapForm>;

} // namespace

// The window computes as soon as run() opens it, so the grids are read without a click. The
// selection is columns 1 to 4 of rows 1 to 8, and the expected figures rest on the default index
// being Euclidean.
TEST_F(PcoDialog, SummaryScoresAndTheIndexList)
{
    TpcoForm &f = run(1, 1, 4, 8);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.corrCombo->count(), 25);
    for (int i = 0; i < f.corrCombo->count(); ++i)
        EXPECT_EQ(f.corrCombo->itemText(i), simindexname(simindexat(simindexlist::master, i)));
    // R: cmdscale(dist(X), eig = TRUE)$eig and its percentages of the sum.
    const platform::ResultGrid &g = *f.summaryGrid;
    // One heading row plus four axes. Cells are addressed as column, then row, so cell(1, 4) is
    // the eigenvalue of the fourth axis.
    ASSERT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.cell(0, 0), "Axis");
    EXPECT_EQ(g.cell(1, 0), "Eigenvalue");
    EXPECT_EQ(g.cell(2, 0), "Percent");
    EXPECT_EQ(g.cell(1, 1), "38.366");
    // 38.366 is 96.847 percent of an eigenvalue sum of about 39.615.
    EXPECT_EQ(g.cell(2, 1), "96.847");
    EXPECT_EQ(g.cell(1, 4), "0.13122");
    EXPECT_EQ(f.pc1Combo->count(), 4);
    EXPECT_EQ(f.pc2Combo->currentText(), "Coord 2");
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 5);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 0), "Coord 1");
    f.scaleCheck->setChecked(true);
    // An eigenvector is defined only up to its sign, so either sign of the scaled score is right.
    // Ticking the box redraws the grid without a new click on the compute button.
    EXPECT_TRUE(f.TMSFMXGrid1->cell(1, 1) == "2.3031" || f.TMSFMXGrid1->cell(1, 1) == "-2.3031")
        << f.TMSFMXGrid1->cell(1, 1).toStdString();
}

TEST_F(PcoDialog, FailuresKeepThePreviousResults)
{
    // Four columns against eight rows cannot be a square matrix, which is what makes the
    // user-supplied choice fail below.
    TpcoForm &f = run(1, 1, 4, 8);
    // A user-supplied matrix needs 8 columns here.
    choose(simindex::userdistance);
    click(f.recomputeButton);
    EXPECT_EQ(messages(), QStringList{"A user-supplied matrix needs as many columns as rows"});
    EXPECT_EQ(f.summaryGrid->cell(1, 1), "38.366");
    // "Mixed" asks its measures in a window at each computation.
    testsupport::modal().clear();
    choose(simindex::mixed);
    // The answer must be queued before the click, because the window of measures opens during the
    // computation. Prompts are counted from the clear() above, so the single one expected covers
    // both choosing the index and computing.
    testsupport::modal().push(platform::ScriptedModal::DialogAction([](QDialog &) { return 1; }));
    click(f.recomputeButton);
    EXPECT_EQ(testsupport::modal().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::modal().unexpectedPrompts().empty());
    // Too small a selection: the window keeps its selection and results.
    testsupport::modal().clear();
    choose(simindex::euclidean);
    // One column is refused. The reference f is used again afterwards, so this second run() has to
    // keep the same window object.
    run(1, 1, 1, 8);
    EXPECT_EQ(messages(), QStringList{"At least 2 rows and 2 columns required"});
    click(f.recomputeButton);
    // Recomputing gives the first eigenvalue again, which shows that the eight by four selection
    // is still in force and not the refused single column.
    EXPECT_EQ(f.summaryGrid->cell(1, 1), "38.366");
}

TEST_F(PcoDialog, IdenticalRowsHaveOnlyZeroDistances)
{
    // Rows 10 to 12 lie below the eight rows that SetUp fills, so the block holds nothing but
    // these three equal rows.
    putRows(data, 10, {{"1", "2"}, {"1", "2"}, {"1", "2"}});
    run(1, 10, 2, 12);
    EXPECT_EQ(messages(), QStringList{"All distances are zero"});
    // A refused first computation leaves the grid without even its heading row.
    EXPECT_EQ(form->summaryGrid->rowCount(), 0);
}

TEST_F(NmdsDialog, ComputeFillsScoresShepardAndVariance)
{
    // Unlike the principal coordinates window, this one only opens here; the scores wait for the
    // button.
    TnmdsForm &f = run(1, 1, 4, 8);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.result(), nullptr); // nothing before Compute
    click(f.recomputeButton);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_NE(f.result(), nullptr);
    EXPECT_FALSE(f.stressLabel->text().isEmpty());
    EXPECT_FALSE(f.R2Label1->text().isEmpty());
    EXPECT_TRUE(f.R2Label3->isHidden());
    EXPECT_FALSE(f.GroupBox2->isEnabled());
    EXPECT_FALSE(f.dataCombo->isEnabled());
    // The default is two dimensions: a heading column plus two axes, and a heading row plus eight
    // rows of scores.
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 3);
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 9);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 0), "Axis 1");
    EXPECT_EQ(f.TMSFMXGrid2->cell(0, 0), "All");
    EXPECT_EQ(f.TMSFMXGrid2->rowCount(), 9);
    // 3D with one environmental variable: three axes, a correlation per axis.
    f.dim3DRadio->setChecked(true);
    // One of the four selected columns becomes environmental, which leaves three for the
    // ordination.
    typeInto(f.envirEdit, "1");
    click(f.recomputeButton);
    EXPECT_TRUE(f.GroupBox2->isEnabled());
    EXPECT_FALSE(f.R2Label3->isHidden());
    EXPECT_TRUE(f.dataCombo->isEnabled());
    f.dataCombo->setCurrentIndex(1);
    // The second entry of the list switches the grid from scores to correlations: a heading row
    // and one row for the single variable.
    ASSERT_EQ(f.TMSFMXGrid1->rowCount(), 2);
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 4);
    for (int k = 1; k <= 3; ++k) {
        const double r = f.TMSFMXGrid1->cell(k, 1).toDouble();
        EXPECT_LE(std::abs(r), 1.0);
    }
}

TEST_F(NmdsDialog, RefusedEntriesComputeNothing)
{
    // With three columns, two environmental ones leave a single data column, hence the demand for
    // 2 + 2 = 4. One environmental column leaves two, which is enough and is the valid entry at
    // the end.
    TnmdsForm &f = run(1, 1, 3, 8);
    const struct {
        const char *text;
        const char *message;
    } cases[] = {{"2", "At least 2 rows and 4 columns required"},
                 {"x", "'x' is not a valid integer value"},
                 {"-1", "Invalid numerical value"}};
    for (const auto &c : cases) {
        // Messages pile up until cleared, and each case compares the whole list.
        testsupport::modal().clear();
        typeInto(f.envirEdit, c.text);
        click(f.recomputeButton);
        EXPECT_EQ(messages(), QStringList{c.message}) << c.text;
        EXPECT_EQ(f.result(), nullptr);
    }
    typeInto(f.envirEdit, "1");
    click(f.recomputeButton);
    EXPECT_NE(f.result(), nullptr);
}

TEST_F(SimilarityViewer, GridHeadersValuesAndFailures)
{
    putRows(data, 1, {{"0", "5"}, {"5", "0"}});
    run(1, 1, 2, 2);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    const platform::ResultGrid &g = *form->simGrid;
    ASSERT_EQ(g.colCount(), 3);
    EXPECT_EQ(g.cell(1, 1), "0");
    // Euclidean of (0, 5) and (5, 0): sqrt(50).
    EXPECT_EQ(g.cell(2, 1), "7.0710678");
    // "User-supplied distance": the block as it stands.
    form->corrCombo->setCurrentIndex(simindexposition(simindexlist::withgeographic, simindex::userdistance));
    // Changing the index starts a computation by itself, so the grid may be read only after
    // waiting.
    wait();
    // Headers are taken from the grid itself; what is pinned is the matrix body, the tabs between
    // cells and the line end after each row, the last included.
    EXPECT_EQ(gridtotext(g.cells()), g.cell(0, 0) + "\t" + g.cell(1, 0) + "\t" + g.cell(2, 0) + "\r\n" + g.cell(0, 1) +
                                         "\t0\t5\r\n" + g.cell(0, 2) + "\t5\t0\r\n");
    // Not symmetric: refused, naming the pair; headers only.
    putRows(data, 1, {{"0", "5"}, {"7", "0"}});
    run(1, 1, 2, 2);
    EXPECT_EQ(messages(),
              QStringList{"The user-supplied matrix is not symmetric: row 2, column 1 holds 7 but row 1, column 2 holds 5"});
    // The body is emptied so that the earlier matrix does not stand for the refused data.
    EXPECT_EQ(g.cell(1, 1), "");
    EXPECT_FALSE(g.cell(1, 0).isEmpty());
    // "Mahalanobis" of 2 rows cannot invert its covariance: headers only.
    testsupport::modal().clear();
    form->corrCombo->setCurrentIndex(simindexposition(simindexlist::withgeographic, simindex::mahalanobis));
    wait();
    EXPECT_FALSE(messages().isEmpty());
    EXPECT_EQ(g.cell(1, 1), "");
    EXPECT_FALSE(g.cell(1, 0).isEmpty());
    // Too few rows: refused, the matrix stays.
    testsupport::modal().clear();
    run(1, 1, 2, 1);
    EXPECT_EQ(messages(), QStringList{"At least two rows required"});
    // Still two rows and a heading column; the single selected row would have given 2.
    EXPECT_EQ(g.colCount(), 3);
}

// An index chosen while another computes stops that run and computes the
// new one: the grid never shows one index's matrix under another's name.
TEST_F(SimilarityViewer, AnIndexChosenWhileAnotherComputesTakesItsPlace)
{
    putRows(data, 1, {{"1", "0", "1"}, {"0", "0", "1"}, {"1", "1", "0"}, {"1", "1", "1"}});
    run(1, 1, 3, 4);
    // The position is looked up in this window's own list, withgeographic, whereas choose()
    // searches the master list.
    form->corrCombo->setCurrentIndex(simindexposition(simindexlist::withgeographic, simindex::raupcrick));
    // No event has run since: the Raup-Crick run has not handed back.
    ASSERT_FALSE(form->AniIndicator1->isHidden());
    form->corrCombo->setCurrentIndex(simindexposition(simindexlist::withgeographic, simindex::euclidean));
    wait();
    EXPECT_EQ(form->corrCombo->currentText(), "Euclidean");
    // Euclidean of presences and absences, by hand: the square root of the
    // number of columns in which two rows differ.
    const char *expected[4][4] = {{"0", "1", "1.4142136", "1"},
                                  {"1", "0", "1.7320508", "1.4142136"},
                                  {"1.4142136", "1.7320508", "0", "1"},
                                  {"1", "1.4142136", "1", "0"}};
    const platform::ResultGrid &g = *form->simGrid;
    ASSERT_EQ(g.colCount(), 5);
    // The table counts from 0, while row 0 and column 0 of the grid hold headers. Rows 2 and 3
    // differ in all three columns, giving the square root of 3, 1.7320508.
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(g.cell(c, r), expected[r - 1][c - 1]) << r << ", " << c;
    // The run that was stopped must end silently.
    EXPECT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
}

TEST_F(SimilarityViewer, GeneticStatisticsGrid)
{
    putRows(data, 1, {{"1", "3", "4", "2"}, {"1", "3", "4", "1"}});
    selectCells(data, 1, 1, 4, 2);
    // The pointer turns null if the window deletes itself, and deleting null at the end does
    // nothing.
    QPointer<TgenestatForm> gene = new TgenestatForm;
    gene->execute();
    const platform::ResultGrid &g = *gene->statGrid;
    ASSERT_EQ(g.rowCount(), 13);
    EXPECT_EQ(g.cell(0, 0), "Total length");
    EXPECT_EQ(g.cell(1, 0), "4");
    EXPECT_EQ(g.cell(1, 1), "1");
    // The sequences differ at one site in four; 0.3041 below is -(3/4) ln(1 - (4/3) x 0.25),
    // rounded.
    EXPECT_EQ(g.cell(1, 7), "0.25");
    EXPECT_EQ(g.cell(1, 8), "0.3041");
    EXPECT_EQ(g.cell(1, 12), "0");
    delete gene;
}

TEST_F(UmapDialog, ComputeIsRepeatableAndEntriesAreChecked)
{
    TumapForm &f = run(1, 1, 4, 8);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.embednEdit->text(), "5"); // 8 div 2 + 1
    EXPECT_EQ(f.umapnEdit->text(), "5");
    EXPECT_FALSE(f.iterEdit->isEnabled());
    f.umapRadio->setChecked(true);
    EXPECT_TRUE(f.iterEdit->isEnabled());
    click(f.recomputeButton);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_EQ(f.TMSFMXGrid1->rowCount(), 9);
    EXPECT_EQ(f.TMSFMXGrid1->cell(2, 0), "Coord 2");
    const QString first = gridtotext(f.TMSFMXGrid1->cells());
    click(f.recomputeButton);
    // The same text twice means that any random draws start alike at each click.
    EXPECT_EQ(gridtotext(f.TMSFMXGrid1->cells()), first);
    const struct {
        QLineEdit *edit;
        const char *text, *message;
    } cases[] = {{f.mindistEdit, "x", "'x' is not a valid floating point value"},
                 {f.iterEdit, "1.5", "'1.5' is not a valid integer value"},
                 {f.embednEdit, "0", "Invalid numerical value"}};
    for (const auto &c : cases) {
        // The valid entry is put back after each case, so that only one field is wrong at a time.
        const QString kept = c.edit->text();
        testsupport::modal().clear();
        typeInto(c.edit, c.text);
        click(f.recomputeButton);
        EXPECT_EQ(messages(), QStringList{c.message}) << c.text;
        EXPECT_EQ(gridtotext(f.TMSFMXGrid1->cells()), first);
        typeInto(c.edit, kept.toUtf8().constData());
    }
    // "Min dist:" with a comma means the same as with a point.
    typeInto(f.mindistEdit, "0,2");
    // The match with the first text relies on the field having held 0.2 from the start.
    click(f.recomputeButton);
    EXPECT_EQ(gridtotext(f.TMSFMXGrid1->cells()), first);
}

} // namespace distancedialogs_test
