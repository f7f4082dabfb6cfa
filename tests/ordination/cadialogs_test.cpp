// The correspondence, detrended correspondence and seriation windows on a
// table: what they show, their refusals, the busy state and the SVG file.
#include "../analysis/dialogfixture.h"
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "graph/graphdraw.h"
#include "graph/graphprefUnit.h"
#include "ordination/correspondUnit.h"
#include "ordination/detrendUnit.h"
#include "ordination/seriationUnit.h"
#include "platform/resultgrid.h"
#include "platform/textfile.h"
#include "poollatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

namespace cadialogs_test {

using namespace tabletest;

namespace {

// Fixture holding one table and three window pointers that start out null. A test opens just the
// windows it needs, and everything they say goes to the scripted modal, which the tests read
// through messages().
class CaDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        usegraphprefforms();
        testsupport::modal().clear();
    }
    // The pointers are QPointers, so one whose window was never made, or is already destroyed, is
    // null and its delete does nothing. The windows go here, before the table member is destroyed
    // along with the fixture.
    void TearDown() override
    {
        delete ca;
        delete dca;
        delete seri;
        // The maker is global to the process, so it is cleared here rather than left set for the
        // next test.
        setprefformmaker(nullptr);
    }
    // Selects the cells from column c1, row r1 to column c2, row r2, computes on them and returns
    // after waiting for the task. The window is made on the first call and reused afterwards, so a
    // reference from an earlier call stays valid and a later refusal can be checked against the
    // results still on show.
    template <class Form> Form &run(QPointer<Form> &form, int c1, int r1, int c2, int r2)
    {
        selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new Form;
        form->execute();
        waitfortask(form);
        return *form;
    }
    // The list grows until modal().clear(), so a test that expects an exact list clears it between
    // runs.
    QStringList messages() const { return testsupport::modal().messages(); }

    TmainData data;
    QPointer<TcorrespondForm> ca;
    QPointer<TdetrendForm> dca;
    QPointer<TseriationForm> seri;
};

// vegan: cca(A)$CA$eig = 0.50272926, 0.11465447, 0.01352911.
TEST_F(CaDialogs, CorrespondenceFillsItsTabs)
{
    putRows(data, 1, {{"10", "4", "1", "0"}, {"6", "8", "3", "1"}, {"2", "7", "9", "3"}, {"1", "2", "6", "11"},
                      {"0", "1", "4", "9"}});
    TcorrespondForm &f = run(ca, 1, 1, 4, 5);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.TabControl1->currentWidget(), f.scatterPanel);
    // Four columns and five rows give at most min(4, 5) - 1 = 3 axes. The percentages are shares
    // of the eigenvalue sum: 0.50273 / 0.63091 = 79.683 %, and 79.683 + 18.173 = 97.856
    // cumulative.
    const char *summary[4][4] = {{"Axis", "Eigenvalue", "% of total", "Cumulative"},
                                 {"1", "0.502729", "79.683", "79.683"},
                                 {"2", "0.114654", "18.173", "97.856"},
                                 {"3", "0.0135291", "2.1444", "100"}};
    ASSERT_EQ(f.summaryGrid->rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(f.summaryGrid->cell(c, r), summary[r][c]);
    // Cells are addressed column first, while the expected array is row first. The score grids
    // carry a name column and a heading row: 1 + 3 axes make 4 columns, and 1 + 4 table columns
    // make 5 rows.
    EXPECT_EQ(f.pc1Combo->count(), 3);
    EXPECT_EQ(f.pc2Combo->currentText(), "Axis 2");
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 4);
    EXPECT_EQ(f.TMSFMXGrid2->rowCount(), 5);
    EXPECT_EQ(f.TMSFMXGrid2->cell(3, 0), "Axis 3");
    EXPECT_FALSE(f.scatterPanel->graph()->grobjects.empty());

    // numpy: row 1 on axis 1, principal -1.0771427 and standard -1.5191693 (sign free).
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1).remove('-'), "1.07714");
    // Changing the scale refills the grids at once, without a task to wait for. A standard score
    // is the principal one divided by the root of the eigenvalue: 1.07714 / sqrt(0.50273) =
    // 1.51917.
    f.scaleCombo->setCurrentIndex(1);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1).remove('-'), "1.51917");
    EXPECT_EQ(f.TMSFMXGrid2->cell(1, 1).remove('-'), "1.00849");
}

// Hair and eye colour in Caithness (R: MASS::caith), rows and columns
// with their names: each name stands beside its point in the picture, or
// is named in the note of labels left out, where the row "light" was
// dropped without a word.
TEST_F(CaDialogs, CorrespondenceLabelsEveryName)
{
    putRows(data, 1, {{"326", "38", "241", "110", "3"}, {"688", "116", "584", "188", "4"},
                      {"343", "84", "909", "412", "26"}, {"98", "48", "403", "681", "85"}});
    const char *rows[] = {"blue", "light", "medium", "dark"}, *columns[] = {"fair", "red", "medium", "dark", "black"};
    // Row 0 and column 0 of the table hold the names, so the counts start at 1, 1.
    for (int r = 1; r <= 4; ++r)
        put(data, 0, r, rows[r - 1]);
    for (int c = 1; c <= 5; ++c)
        put(data, c, 0, columns[c - 1]);
    TcorrespondForm &f = run(ca, 1, 1, 5, 4);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    const QString svg = QString::fromStdString(grsvgdocument(f.scatterPanel->graph()));
    // Stays empty when the picture has no such note, and every name must then be drawn. Otherwise
    // it runs up to the closing tag of that one text element.
    QString note;
    if (const qsizetype at = svg.indexOf(QStringLiteral(">Not labelled for want of room: ")); at >= 0)
        note = svg.mid(at, svg.indexOf(QStringLiteral("</text>"), at) - at);
    for (const char *name : {"blue", "light", "fair", "red", "black", "medium", "dark"}) {
        // "medium" and "dark" name both a row and a column, so each has two points to account for.
        const int wanted = QByteArray(name) == "medium" || QByteArray(name) == "dark" ? 2 : 1;
        // The bracket directly before the name makes this match whole labels, so a name that ends
        // the note is not also counted as drawn.
        const int drawn = int(svg.count(QStringLiteral(">%1</text>").arg(name)));
        const int named = int(note.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name))));
        EXPECT_EQ(drawn + named, wanted) << name << "\n" << svg.toStdString();
    }
}

TEST_F(CaDialogs, CorrespondenceRefusalsKeepThePreviousRun)
{
    putRows(data, 1, {{"1", "2", "3"}, {"4", "-5", "6"}, {"7", "8", "9"}, {"2", "2", "1"}});
    // These two rows also contain the -5, yet the size message stands alone: the size is checked
    // before the counts.
    run(ca, 1, 1, 3, 2);
    EXPECT_EQ(messages(), QStringList{"At least 3 rows and 3 columns required"});
    EXPECT_FALSE(ca->isVisible());
    testsupport::modal().clear();
    run(ca, 1, 1, 3, 3);
    EXPECT_EQ(messages(), QStringList{"Negative counts are not allowed (-5 in row 2, column B)"});
    EXPECT_FALSE(ca->isVisible());

    testsupport::modal().clear();
    // Adds a fifth row, so that rows 3 to 5 form a valid 3 by 3 table that leaves out the -5.
    putRows(data, 5, {{"1", "0", "2"}});
    TcorrespondForm &f = run(ca, 1, 3, 3, 5);
    ASSERT_TRUE(f.isVisible());
    const QString eigen = f.summaryGrid->cell(1, 1);
    run(ca, 1, 3, 3, 4); // too small
    EXPECT_EQ(messages(), QStringList{"At least 3 rows and 3 columns required"});
    testsupport::modal().clear();
    // Row 5 already has a zero in column 2, so clearing rows 3 and 4 empties that column for the
    // whole selection.
    put(data, 2, 3, "0");
    put(data, 2, 4, "0");
    run(ca, 1, 3, 3, 5);
    EXPECT_EQ(messages(), QStringList{"Matrix contains all-zero columns"});
    EXPECT_EQ(f.summaryGrid->cell(1, 1), eigen);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(CaDialogs, CorrespondenceWithoutInertiaStaysOpenAndCloses)
{
    // The rows are multiples of one another, so every count equals its expected value, for example
    // 12 * 4 / 24 = 2 in row 2, column 1. Unlike a refusal of the input, this is reported with the
    // window open and its summary empty.
    putRows(data, 1, {{"1", "2", "3"}, {"2", "4", "6"}, {"1", "2", "3"}});
    TcorrespondForm &f = run(ca, 1, 1, 3, 3);
    EXPECT_EQ(messages(), QStringList{"Total inertia is zero"});
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.summaryGrid->rowCount(), 0);
    EXPECT_TRUE(f.close());
}

// Closing a computing window stops its run and leaves it idle.
TEST_F(CaDialogs, CloseStopsTheComputation)
{
    putRows(data, 1, {{"10", "4", "1", "0"}, {"6", "8", "3", "1"}, {"2", "7", "9", "3"}, {"1", "2", "6", "11"}});
    selectCells(data, 1, 1, 4, 4);
    ca = new TcorrespondForm;
    // Called directly, because run() would wait for the task and leave nothing to interrupt.
    ca->execute();
    EXPECT_FALSE(ca->AniIndicator1->isHidden());
    EXPECT_TRUE(ca->closeButton->isEnabled());
    EXPECT_TRUE(ca->close());
    EXPECT_TRUE(ca->AniIndicator1->isHidden());
    dca = new TdetrendForm;
    dca->execute();
    EXPECT_FALSE(dca->detrendCheck->isEnabled());
    EXPECT_FALSE(dca->MKSpin->isEnabled());
    EXPECT_TRUE(dca->close());
    // Detrending is still checked, so the spin box comes back once the window is idle.
    EXPECT_TRUE(dca->MKSpin->isEnabled());
    EXPECT_TRUE(dca->AniIndicator1->isHidden());
}

// vegan: decorana(x)$evals.decorana and decorana(x, ira = 1)$evals.
TEST_F(CaDialogs, DetrendedShowsEigenvaluesAndScoresByName)
{
    putRows(data, 1, {{"5", "3", "0", "0", "1", "0", "0", "0"}, {"4", "6", "2", "0", "0", "0", "0", "1"},
                      {"0", "0", "0", "0", "0", "0", "0", "0"}, {"1", "5", "4", "2", "0", "0", "0", "0"},
                      {"0", "2", "6", "3", "1", "0", "0", "0"}, {"0", "1", "3", "5", "4", "1", "0", "0"},
                      {"0", "0", "1", "4", "6", "3", "1", "0"}, {"0", "0", "0", "2", "5", "6", "2", "1"},
                      {"2", "0", "0", "0", "2", "4", "6", "3"}, {"0", "0", "0", "0", "1", "2", "5", "6"},
                      {"0", "0", "1", "0", "0", "1", "3", "7"}});
    TdetrendForm &f = run(dca, 1, 1, 8, 11);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    const QStringList detrended{"0.6889", "0.1483", "0.01211", "0.004308"};
    EXPECT_EQ((QStringList{f.e1Label->text(), f.e2Label->text(), f.e3Label->text(), f.e4Label->text()}), detrended);
    // A heading and eleven table rows, the empty third one included, so grid row r still matches
    // table row r.
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 12);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1), "325");
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 3), ""); // the empty row keeps its place without scores
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 4), data.MainGrid.cell(TmainData::FirstDataCol - 1, row(4)));
    EXPECT_EQ(f.TMSFMXGrid1->cell(2, 5), "0");
    EXPECT_EQ(f.TMSFMXGrid2->cell(3, 8), "221");

    f.axisCheck->setChecked(true);
    EXPECT_EQ(f.scatterPanel->graph()->xlabeltext, "Axis 2");
    // Unchecking starts a new computation, so the labels must not be read before the wait. The
    // spin box stays disabled afterwards, this time because detrending is off and not because the
    // window is busy.
    f.detrendCheck->setChecked(false);
    waitfortask(&f);
    EXPECT_FALSE(f.MKSpin->isEnabled());
    EXPECT_EQ(f.e2Label->text(), "0.4799");
    EXPECT_EQ(f.e4Label->text(), "0.0524");
}

TEST_F(CaDialogs, DetrendedRefusesASmallTable)
{
    putRows(data, 1, {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}});
    // Each selection misses the minimum by one in a single dimension: 3 rows by 2 columns, then 4
    // rows by 1 column.
    for (auto [c2, r2] : {std::pair{2, 3}, std::pair{1, 4}}) {
        testsupport::modal().clear();
        run(dca, 1, 1, c2, r2);
        EXPECT_EQ(messages(), QStringList{"At least 4 rows and 2 columns required"});
        EXPECT_FALSE(dca->isVisible());
    }
}

// A -2 among abundances was taken without a word by detrended
// correspondence and seriation, where correspondence analysis and SIMPER
// refuse it: both refuse it now, naming the cell, and show nothing.
TEST_F(CaDialogs, DetrendedAndSeriationRefuseNegativeAbundances)
{
    putRows(data, 1, {{"1", "2", "0"}, {"3", "4", "1"}, {"5", "-2", "2"}, {"7", "8", "0"}, {"2", "1", "3"}});
    const QStringList refusal{"Negative counts are not allowed (-2 in row 3, column B)"};
    run(dca, 1, 1, 3, 5);
    EXPECT_EQ(messages(), refusal);
    EXPECT_FALSE(dca->isVisible());
    // Without this the list would hold the refusal twice and the comparison with a single message
    // would fail.
    testsupport::modal().clear();
    run(seri, 1, 1, 3, 5);
    EXPECT_EQ(messages(), refusal);
    EXPECT_FALSE(seri->isVisible());
}

TEST_F(CaDialogs, SeriationGridMonteCarloAndSvgFile)
{
    putRows(data, 1, {{"0", "0", "1", "1"}, {"1", "1", "0", "0"}, {"0", "1", "1", "0.5"}});
    // Besides checking the refusal of a single row, this creates the window that the next block
    // uses through seri.
    run(seri, 1, 1, 2, 1);
    EXPECT_EQ(messages(), QStringList{"At least 2 rows and 2 columns required"});
    testsupport::modal().clear();
    {
        // The window shows with its busy indicator while it orders the table.
        testsupport::PoolLatch latch;
        // Executed directly, since run() would return after its wait, when the busy state is over.
        // The closing brace ends the latch before the next run waits for a result.
        selectCells(data, 1, 1, 4, 3);
        seri->execute();
        EXPECT_TRUE(seri->isVisible());
        EXPECT_FALSE(seri->saveButton->isEnabled());
    }
    TseriationForm &f = run(seri, 1, 1, 4, 3);
    ASSERT_TRUE(f.isVisible());
    platform::ResultGrid &g = *f.seriGrid;
    // Row 0 and column 0 hold the names and are 64 wide or high, against 20 for a data column.
    EXPECT_EQ(g.rowHeight(0), 64);
    EXPECT_EQ(g.columnWidth(0), 64);
    EXPECT_EQ(g.columnWidth(1), 20);
    EXPECT_EQ(g.cell(1, 1), "1");
    EXPECT_EQ(g.swatch(1, 1), 0xFF000000u);
    EXPECT_EQ(g.cell(4, 2), "0"); // 0.5 is a presence shown as 0 on white
    EXPECT_EQ(g.swatch(4, 2), 0xFFFFFFFFu);
    EXPECT_EQ(f.critLabel->text(), "1");
    EXPECT_TRUE(f.meanLabel->isVisibleTo(&f));
    // Switching the mode orders the table again in the background, and the mean label, which
    // belongs to the constrained result, is hidden.
    f.unconstrainedRadio->setChecked(true);
    ASSERT_TRUE(waitfortask(&f));
    EXPECT_FALSE(f.meanLabel->isVisibleTo(&f));

    QTemporaryDir dir;
    const QString name = dir.filePath("ordered.svg");
    testsupport::modal().push(platform::ScriptedModal::FileChoice{name});
    f.saveButton->click();
    QByteArray bytes;
    ASSERT_TRUE(platform::readFileBytes(name, bytes));
    // The saved bytes must equal the SVG built from the result now on show, which is the
    // unconstrained one.
    EXPECT_EQ(QString::fromUtf8(bytes), seriationsvg(f.result()));
    EXPECT_EQ(testsupport::modal().prompts().back().file.filters, QStringList{"SVG (*.svg)"});

    // The folder does not exist, so opening the file fails and the window must say so.
    testsupport::modal().push(platform::ScriptedModal::FileChoice{dir.filePath("no/such/folder/x.svg")});
    f.saveButton->click();
    EXPECT_EQ(messages().last(), "Could not open file");
}

} // namespace

} // namespace cadialogs_test
