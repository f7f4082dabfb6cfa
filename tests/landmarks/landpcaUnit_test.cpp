// The 2D landmark PCA dialog on a table: its summary, scores and loadings
// against R's prcomp, the deformation plot, the scree plot of the shared
// views, refusals, and the busy guard of its background task.
#include "../analysis/dialogfixture.h"
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "graph/graphprefUnit.h"
#include "landmarks/landpcaUnit.h"
#include "landmarks/landpcaviews.h"
#include "platform/resultgrid.h"
#include "poollatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

namespace landpcaUnit_test {

using namespace tabletest;

namespace {

// Seven specimens of four landmarks (the engine tests' table).
const std::initializer_list<std::initializer_list<const char *>> shapes = {
    {"0.10", "0.52", "1.03", "0.48", "0.97", "-0.51", "0.02", "-0.49"},
    {"0.05", "0.47", "0.98", "0.55", "1.04", "-0.46", "-0.03", "-0.52"},
    {"0.12", "0.55", "1.07", "0.41", "0.92", "-0.55", "0.06", "-0.45"},
    {"-0.02", "0.44", "0.95", "0.53", "1.01", "-0.42", "-0.08", "-0.57"},
    {"0.08", "0.58", "1.10", "0.46", "0.90", "-0.49", "0.01", "-0.44"},
    {"0.03", "0.50", "0.99", "0.51", "1.06", "-0.53", "-0.05", "-0.50"},
    {"0.15", "0.49", "1.02", "0.44", "0.95", "-0.47", "0.04", "-0.55"}};

// A negative layer accepts every tag, while a layer of 0 or more keeps only the objects drawn with
// that tag. The pointers refer to elements of grc->grobjects, so a list taken before an option
// changes must not be read afterwards; the tests fetch a new one after each redraw.
std::vector<const grobject *> objectsof(grcontextP grc, otype kind, int layer = -1)
{
    std::vector<const grobject *> found;
    for (const grobject &o : grc->grobjects)
        if (o.otyp == kind && (layer < 0 || o.tag == layer))
            found.push_back(&o);
    return found;
}

// Adds to the shared dialog fixture a run that needs only the last column and row, and readers for
// the summary table and the deformation plot. Both readers go through form, so they follow the
// dialog of the latest run.
class LandpcaDialog : public DialogOnTable<TlandpcaForm> {
protected:
    TlandpcaForm &run(int c2, int r2) { return DialogOnTable::run(1, 1, c2, r2); }
    // Cells row by row with the header row first, so that two tables can be compared whole, before
    // and after a recomputation that must change nothing.
    QStringList summary() const
    {
        QStringList cells;
        for (int r = 0; r < form->summaryGrid->rowCount(); ++r)
            for (int c = 0; c < form->summaryGrid->colCount(); ++c)
                cells << form->summaryGrid->cell(c, r);
        return cells;
    }
    grcontextP deformation() const { return form->deformPanel->graph(); }
};

} // namespace

TEST_F(LandpcaDialog, TablesMatchPrcomp)
{
    load(data, shapes);
    TlandpcaForm &f = run(8, 7);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_TRUE(f.isVisible());
    // R: prcomp(X)$sdev^2 and percentages of the six reported components.
    EXPECT_EQ(f.summaryGrid->colCount(), 3);
    // A header and six components: seven specimens, once centred, span at most six dimensions
    // although there are eight coordinates.
    EXPECT_EQ(f.summaryGrid->rowCount(), 7);
    EXPECT_EQ(summary().mid(0, 6), (QStringList{"PC", "Eigenvalue", "% variance", "1", "0.0157879", "73.989"}));
    EXPECT_EQ(f.summaryGrid->cell(1, 6), "1.43794E-05");
    // prcomp's x[1, 1] and rotation[1, 1] after the column-sum sign rule.
    EXPECT_EQ(f.views->TMSFMXGrid1->cell(1, 1), "0.04062");
    EXPECT_EQ(f.views->TMSFMXGrid1->cell(1, 0), "PC 1");
    EXPECT_EQ(f.views->TMSFMXGrid2->cell(1, 1), "0.37796");
    EXPECT_EQ(f.views->TMSFMXGrid2->cell(2, 8), "0.55393");
    // x[1, 1] / sdev[1] with the eigenvalue scale.
    f.views->scaleCheck->setChecked(true);
    // The score is divided by the root of the eigenvalue: 0.04062 / sqrt(0.0157879) = 0.04062 /
    // 0.12565 = 0.32328.
    EXPECT_EQ(f.views->TMSFMXGrid1->cell(1, 1), "0.32328");
    EXPECT_EQ(f.views->pc2Combo->currentText(), "PC 2");
    // The selection has no empty cell and no group column, so neither choice applies.
    EXPECT_FALSE(f.missingCombo->isEnabled());
    EXPECT_FALSE(f.groupsCombo->isEnabled());
}

TEST_F(LandpcaDialog, DeformationFollowsTheScore)
{
    load(data, shapes);
    TlandpcaForm &f = run(8, 7);
    ASSERT_TRUE(f.isVisible());
    // Score 0: the dots are the mean shape; the grid's rectangle is captured.
    const double meanx1 = 0.0728571428571429, meany1 = 0.507142857142857;
    // Tag 2 holds the dots, one for each landmark; tag 1 holds the vectors and tag 0 the cells of
    // the grid.
    auto dots = objectsof(deformation(), otype::Dot, 2);
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_NEAR(dots[0]->x1, meanx1, 1e-12);
    EXPECT_NEAR(dots[0]->y1, meany1, 1e-12);
    EXPECT_LT(f.gridrectangle().xstart, f.gridrectangle().xend);
    EXPECT_LT(f.gridrectangle().ystart, f.gridrectangle().yend);
    EXPECT_EQ(objectsof(deformation(), otype::Polygon, 0).size(), 19u * 19u);

    // With the eigenvalue scale a score of 1 moves one standard deviation
    // of the component's scores: sqrt(ev1) times the coefficient (R).
    const Gridrectangle before = f.gridrectangle();
    f.eigenvalCheck->setChecked(true);
    f.scoreSpin->setValue(1);
    // For the first landmark this gives x = 0.07286 + 0.12565 * 0.37796 = 0.12035 and y = 0.50714
    // + 0.12565 * 0.33928 = 0.54977.
    const double sd1 = std::sqrt(1.57878765141890e-02);
    dots = objectsof(deformation(), otype::Dot, 2);
    EXPECT_NEAR(dots[0]->x1, meanx1 + sd1 * 0.377956865826835, 1e-9);
    EXPECT_NEAR(dots[0]->y1, meany1 + sd1 * 0.339281215174587, 1e-9);
    EXPECT_EQ(f.gridrectangle().xend, before.xend) << "the rectangle is kept until the next computation";
    // Vectors from the mean shape, three pixels wide.
    const auto lines = objectsof(deformation(), otype::Line, 1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(lines[0]->x1, meanx1, 1e-12);
    EXPECT_EQ(lines[0]->width, 3);

    // Without the grid the expansion option is off; a recompute puts the score back to 0.
    f.splineCheck->setChecked(false);
    EXPECT_FALSE(f.jacobiCheck->isEnabled());
    EXPECT_TRUE(objectsof(deformation(), otype::Polygon, 0).empty());
    f.recomputeButton->click();
    waitfortask(form);
    EXPECT_EQ(f.scoreSpin->value(), 0);
    // A score of 0 cancels the component whatever the eigenvalue scale is, and the dots are drawn
    // without the grid too.
    EXPECT_NEAR(objectsof(deformation(), otype::Dot, 2)[0]->x1, meanx1, 1e-12);
}

TEST_F(LandpcaDialog, Refusals)
{
    load(data, shapes);
    run(8, 1);
    EXPECT_EQ(messages(), QStringList{"At least two rows and two columns must be selected"});
    EXPECT_FALSE(form->isVisible());

    // Messages accumulate over the runs, so they are cleared before each step that compares the
    // whole list.
    testsupport::modal().clear();
    TlandpcaForm &f = run(8, 7);
    const QStringList before = summary();
    for (const auto &[text, message] : {std::pair("abc", "'abc' is not a valid integer value"),
                                        std::pair("-1", "Invalid numerical value")}) {
        testsupport::modal().clear();
        // The first text fails as a number, the second is an integer out of range; each has its
        // own message, and both must leave the earlier table standing.
        f.bootEdit->setText(text);
        f.recomputeButton->click();
        waitfortask(form);
        EXPECT_EQ(messages(), QStringList{message}) << text;
        EXPECT_EQ(summary(), before) << text;
    }
    // An empty count is no bootstrap.
    f.bootEdit->setText("");
    f.recomputeButton->click();
    waitfortask(form);
    // Three columns mean that no limits were added.
    EXPECT_EQ(f.summaryGrid->colCount(), 3);
}

TEST_F(LandpcaDialog, BootstrapAddsLimits)
{
    load(data, shapes);
    TlandpcaForm &f = run(8, 7);
    f.bootEdit->setText("100");
    f.recomputeButton->click();
    waitfortask(form);
    ASSERT_EQ(f.summaryGrid->colCount(), 5);
    EXPECT_EQ(f.summaryGrid->cell(3, 0), "Eig 2.5%");
    EXPECT_EQ(f.summaryGrid->cell(4, 0), "Eig 97.5%");
    // Despite their headers the limits are on the scale of the % variance column, so they are
    // compared with its 73.989 and not with the eigenvalue 0.0157879. Only their order is tested,
    // not the resampled values.
    EXPECT_LT(f.summaryGrid->cell(3, 1).toDouble(), 73.989);
    EXPECT_GT(f.summaryGrid->cell(4, 1).toDouble(), 73.989);
    // One error bar for each of the six components.
    EXPECT_EQ(objectsof(f.views->screePanel->graph(), otype::Vertbarline).size(), 6u);
}

TEST_F(LandpcaDialog, GroupsRefuseTheBootstrap)
{
    load(data, shapes);
    data.MainGrid.setCell(col(9), 1, QStringLiteral("Group"));
    putColumn(data, 9, 1, {"a", "a", "a", "b", "b", "b", "b"});
    // Column 9 carries the groups, so the selection is one column wider than the eight
    // coordinates.
    TlandpcaForm &f = run(9, 7);
    ASSERT_TRUE(f.groupsCombo->isEnabled());
    testsupport::modal().clear();
    // Entry 2 is the between-group analysis. The refusal drops only the bootstrap: its count goes
    // back to 0 and the grouped PCA is still computed.
    f.groupsCombo->setCurrentIndex(2);
    f.bootEdit->setText("500");
    f.recomputeButton->click();
    waitfortask(form);
    EXPECT_EQ(messages(), QStringList{"Bootstrapping not yet supported for within- or between-group PCA"});
    EXPECT_EQ(f.bootEdit->text(), "0");
    // Between two groups: one component, prcomp of the group means.
    EXPECT_EQ(f.summaryGrid->colCount(), 5);
    EXPECT_EQ(f.summaryGrid->rowCount(), 2);
    // With two means the eigenvalue is half their squared distance: 0.0041875 / 2 = 0.00209375.
    // The two columns for limits remain, but blank.
    EXPECT_EQ(f.summaryGrid->cell(1, 1), "0.00209375");
    EXPECT_EQ(f.summaryGrid->cell(3, 0), "");
    EXPECT_EQ(f.summaryGrid->cell(4, 1), "");
}

TEST_F(LandpcaDialog, BusyGuardAndFailedRecompute)
{
    // Rows 1 and 2 share no known column: fine with imputation, refused by
    // pairwise deletion.
    load(data, {{"1", "2", "", ""}, {"", "", "3", "4"}, {"2", "3", "4", "5"}, {"3", "1", "2", "6"},
                {"2", "2", "5", "3"}});
    TlandpcaForm &f = run(4, 5);
    ASSERT_TRUE(f.isVisible()) << messages().join("; ").toStdString();
    EXPECT_TRUE(f.missingCombo->isEnabled());
    const QStringList before = summary();
    const QString scores = f.views->TMSFMXGrid1->cell(1, 1);
    {
        // The latch holds the background task back until its release, so the disabled button is
        // seen while the task is surely unfinished.
        testsupport::PoolLatch latch;
        // Entry 2 is pairwise deletion, which needs a column known in both rows of each pair.
        f.missingCombo->setCurrentIndex(2);
        f.recomputeButton->click();
        EXPECT_FALSE(f.recomputeButton->isEnabled());
        latch.release();
        EXPECT_TRUE(waitfortask(form));
    }

    // The failure is reported once, and the tables keep the result of the first run.
    EXPECT_EQ(messages(), QStringList{"Matrix contains pairs of rows with no common known values"});
    EXPECT_EQ(summary(), before);
    EXPECT_EQ(f.views->TMSFMXGrid1->cell(1, 1), scores);
    EXPECT_TRUE(f.recomputeButton->isEnabled());
    // Options still draw the committed result.
    f.views->pc1Combo->setCurrentIndex(1);
    EXPECT_EQ(f.views->scatterPanel->graph()->xlabeltext, "Component 2");
}

TEST(Landpcaviews, ScreeOfSixThreeAndOne)
{
    QWidget dialog;
    Tshapepcaviews views(&dialog);
    // The dialog owns the pages once it has laid them out in its tabs.
    for (QWidget *page : {static_cast<QWidget *>(views.scatterPanel), static_cast<QWidget *>(views.screePanel),
                          static_cast<QWidget *>(views.TMSFMXGrid1), static_cast<QWidget *>(views.TMSFMXGrid2)})
        page->setParent(&dialog);
    auto r = std::make_shared<Landpcaresult>();
    r->complete = true;
    r->M = 4;
    r->N = 3;
    r->numcomp = r->namedcomp = 3;
    // Index 0 is unused, as in the other arrays counted from 1. With a total of 10 the components
    // take 60, 30 and 10 percent.
    r->d = {0, 6, 3, 1};
    r->total = 10;
    r->V = TarrayDD(4, 4);
    r->arr = TarrayDD(5, 4);
    for (int j = 1; j <= 3; ++j)
        r->V[j][j] = 1;
    auto data = std::make_shared<Tmyarray>();
    data->numrows = 4;
    data->numcolumns = 3;
    // The symbols are a list from index 0 with one entry for each row; the colours and group
    // numbers below have a fifth entry because their rows count from 1.
    data->rowsymbols = {"Dot", "Dot", "Dot", "Dot"};
    data->rowcolors.assign(5, 0xFF000000u);
    data->group1nums.assign(5, 1);
    data->numgroups1 = 1;
    views.setresult(r, data);
    views.brstickCheck->setChecked(true);
    grcontextP grc = views.screePanel->graph();
    const auto dots = objectsof(grc, otype::Dot);
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_DOUBLE_EQ(dots[0]->y1, 60);
    EXPECT_DOUBLE_EQ(dots[2]->y1, 10);
    // Broken stick: 61.1, 27.8 and 11.1 (vegan::bstick(3) / sum * 100).
    std::vector<double> stick;
    for (const grobject *o : objectsof(grc, otype::Line))
        if (o->Color == 0xFFFF0000u)
            stick.push_back(o->y1);
    // Three points are joined by two segments, and y1 is where a segment starts, so the last
    // value, 11.1, is not among them. The first is (1 + 1/2 + 1/3) / 3 = 61.1 percent.
    ASSERT_EQ(stick.size(), 2u);
    EXPECT_NEAR(stick[0], 61.1111, 1e-4);
    EXPECT_NEAR(stick[1], 27.7778, 1e-4);
    EXPECT_EQ(grc->xscalestart, 0);
    // The axis leaves one unit free on either side of components 1 to 3.
    EXPECT_EQ(grc->xscaleend, 4);
    EXPECT_EQ(grc->mintick, 5);
    // A header and the three variables.
    EXPECT_EQ(views.TMSFMXGrid2->rowCount(), 4);
}

} // namespace landpcaUnit_test
