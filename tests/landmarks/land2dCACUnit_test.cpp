// The 2D common allometric component dialog on a table: its summary, R2,
// scores and loadings against R (lm and prcomp, see the engine's tests), the
// component numbering of its lists and plots, the deformation along the CAC,
// the refusals of the selection and the failures that keep the results.
#include "../table/tabletest.h"
#include "cacdialogtest.h"
#include "analysis/graphpanel.h"
#include "landmarks/land2dCACUnit.h"
#include "landmarks/landcacviews.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace land2dCACUnit_test {

using namespace tabletest;
using landmarkdialogtest::comboitems;
using landmarkdialogtest::griditems;

namespace {

// Size, then four landmarks, of ten specimens.
const std::initializer_list<std::initializer_list<const char *>> specimens = {
    {"4.5", "0.085", "1.037", "0.957", "1.042", "1.014", "-0.061", "-0.072", "-0.024"},
    {"5.59", "0.048", "1.009", "0.912", "1.064", "0.992", "-0.081", "-0.048", "-0.021"},
    {"5.1", "0.031", "1.022", "0.95", "1.067", "0.986", "-0.091", "-0.068", "-0.032"},
    {"2.9", "0.074", "1.005", "0.967", "1.06", "0.999", "-0.055", "-0.03", "-0.009"},
    {"3.2", "0.034", "1.025", "0.992", "1.016", "1.029", "-0.056", "-0.048", "0.028"},
    {"5.49", "0.1", "1.01", "0.95", "1.08", "1.013", "-0.071", "-0.052", "-0.004"},
    {"2.02", "0.064", "1.001", "0.983", "1.019", "1.01", "-0.059", "-0.033", "-0.011"},
    {"5.28", "0.101", "1.056", "0.924", "1.051", "1.03", "-0.123", "-0.059", "-0.019"},
    {"5.19", "0.107", "1.047", "0.944", "1.058", "1.011", "-0.052", "-0.058", "-0.023"},
    {"3.87", "0.075", "1.025", "0.955", "1.032", "1.013", "-0.077", "-0.017", "-0.0"}};

// Finds the graph's objects of one kind in stored order; a negative layer takes any tag. The
// pointers lead into the graph's own grobjects, so collect them again after a control has changed
// the drawing.
std::vector<const grobject *> cacobjects(grcontextP grc, otype kind, int layer = -1)
{
    std::vector<const grobject *> found;
    for (const grobject &o : grc->grobjects)
        if (o.otyp == kind && (layer < 0 || o.tag == layer))
            found.push_back(&o);
    return found;
}

class CacDialog : public landmarkdialogtest::CacDialogTest<Tland2dCACForm> {};

} // namespace

// One run checks the summary, both tables, the lists and the plots. The expected cells are the
// oneGroupLog figures of the engine's tests, rounded as the grids show them.
TEST_F(CacDialog, TablesMatchR)
{
    load(data, specimens);
    Tland2dCACForm &f = run(9, 10);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Landmark Common Allometric Component");
    // RSC eigenvalues: prcomp(X - X a a')$sdev^2 and their percentages.
    EXPECT_EQ(griditems(*f.summaryGrid),
              (QStringList{"RSC", "Eigenvalue", "% variance", "1", "0.00080021", "43.502", "2", "0.000524264",
                           "28.501", "3", "0.000337474", "18.346", "4", "0.000177517", "9.6505"}));
    EXPECT_EQ(f.R2Label->text(), "0.299347");
    // CAC and RSC 1 scores of the first specimen, a[1] and RSC 1's first loading.
    const platform::ResultGrid &scores = *f.views->TMSFMXGrid1, &loads = *f.views->TMSFMXGrid2;
    // Cells are addressed as column, row. The components start in column 1, so a leading column,
    // the CAC and four RSCs make six.
    EXPECT_EQ(scores.colCount(), 6);
    EXPECT_EQ(scores.cell(1, 0), "CAC");
    EXPECT_EQ(scores.cell(5, 0), "RSC 4");
    EXPECT_EQ(scores.cell(1, 1), "0.007826");
    EXPECT_EQ(scores.cell(2, 1), "0.016751");
    // A heading row and one row for each of the eight coordinates: cell (1, 3) is a[3], -0.605985,
    // shown to five digits.
    EXPECT_EQ(loads.rowCount(), 9);
    EXPECT_EQ(loads.cell(1, 0), "CAC");
    EXPECT_EQ(loads.cell(1, 1), "0.23338");
    EXPECT_EQ(loads.cell(1, 3), "-0.60599");
    EXPECT_EQ(loads.cell(2, 1), "0.80137");

    const QStringList entries{"CAC", "RSC 1", "RSC 2", "RSC 3", "RSC 4"};
    EXPECT_EQ(comboitems(f.views->pc1Combo), entries);
    EXPECT_EQ(comboitems(f.compoCombo), entries);
    EXPECT_EQ(f.views->pc2Combo->currentText(), "RSC 1");
    EXPECT_EQ(f.views->scatterPanel->graph()->xlabeltext, "Commmon Allometric Component");
    EXPECT_EQ(f.views->scatterPanel->graph()->ylabeltext, "Residual Shape Component 1");
    // The scree plot: the four RSCs over 0..5 with a tick each.
    const grcontextP scree = f.views->screePanel->graph();
    EXPECT_EQ(scree->xscalestart, 0);
    EXPECT_EQ(scree->xscaleend, 5);
    EXPECT_EQ(scree->mintick, 6);

    // The eigenvalue scale divides the RSC scores in the plot, not the CAC's.
    f.views->scaleCheck->setChecked(true);
    // Swapping the axes puts a scaled RSC score and an unscaled CAC score into one symbol: x
    // becomes 0.0167506 / 0.028288 = 0.59214, while y stays 0.007826.
    f.views->pc1Combo->setCurrentIndex(1);
    f.views->pc2Combo->setCurrentIndex(0);
    EXPECT_EQ(f.views->scatterPanel->graph()->xlabeltext, "Residual Shape Component 1");
    // The first specimen's symbol, the first object of layer 1.
    const grobject *symbol = nullptr;
    for (const grobject &o : f.views->scatterPanel->graph()->grobjects)
        if (o.tag == 1 && !symbol)
            symbol = &o;
    ASSERT_TRUE(symbol);
    EXPECT_NEAR(symbol->x1, 0.0167505951268787 / std::sqrt(0.000800210385314507), 1e-9);
    EXPECT_NEAR(symbol->y1, 0.00782601247276755, 1e-12);
}

TEST_F(CacDialog, GroupsCentreWithinGroups)
{
    load(data, specimens);
    // Column 10 has to be typed as a group column: it then does not count as a coordinate, and
    // nine columns remain, the odd number the dialog asks for.
    data.MainGrid.setCell(col(10), 1, QStringLiteral("Group"));
    putColumn(data, 10, 1, {"a", "a", "a", "a", "a", "b", "b", "b", "b", "b"});
    Tland2dCACForm &f = run(10, 10);
    ASSERT_TRUE(f.isVisible()) << messages().join("; ").toStdString();
    // The same two groups of five as the engine's twoGroups case, so a[1] = 0.235402 reads 0.2354.
    // Centring on one common mean would give 0.23338 here and 0.299347 for R2.
    EXPECT_EQ(f.views->TMSFMXGrid2->cell(1, 1), "0.2354");
    EXPECT_EQ(f.summaryGrid->cell(1, 1), "0.000556805");
    EXPECT_EQ(f.R2Label->text(), "0.344583");
}

TEST_F(CacDialog, DeformationStartsAtTheMeanAndFollowsTheCac)
{
    load(data, specimens);
    Tland2dCACForm &f = run(9, 10);
    ASSERT_TRUE(f.isVisible());
    const grcontextP grc = f.deformPanel->graph();
    // Means of the first landmark's columns over the ten specimens: the x values sum to 0.719, the
    // y values to 10.237.
    const double meanx1 = 0.0719, meany1 = 1.0237;
    auto dots = cacobjects(grc, otype::Dot, 2);
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_EQ(f.scoreSpin->value(), 0);
    EXPECT_NEAR(dots[0]->x1, meanx1, 1e-12);
    EXPECT_NEAR(dots[0]->y1, meany1, 1e-12);
    EXPECT_EQ(cacobjects(grc, otype::Polygon, 0).size(), 19u * 19u);

    // The new score changes the drawing, so the dots are fetched again. Landmark 1 moves by score
    // times loading, its x to 0.0719 + 0.5 * 0.233378 = 0.188589.
    f.scoreSpin->setValue(0.5);
    dots = cacobjects(grc, otype::Dot, 2);
    EXPECT_NEAR(dots[0]->x1, meanx1 + 0.5 * 0.233378126130199, 1e-9);
    EXPECT_NEAR(dots[0]->y1, meany1 + 0.5 * 0.287813648375048, 1e-9);
    const auto lines = cacobjects(grc, otype::Line, 1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->Color, 0xFF000000u);
    EXPECT_EQ(lines[0]->width, -1) << "the graph's pen width";

    // RSC 1 with the eigenvalue scale: sqrt(d1) times its loadings.
    f.eigenvalCheck->setChecked(true);
    // The score must still be 0.5 after the change of component: x is 0.0719 + 0.5 * 0.028288 *
    // 0.801372 = 0.083235.
    f.compoCombo->setCurrentIndex(1);
    dots = cacobjects(grc, otype::Dot, 2);
    EXPECT_NEAR(dots[0]->x1, meanx1 + 0.5 * std::sqrt(0.000800210385314507) * 0.801371994341867, 1e-9);

    // The recomputation runs as a task, so its end is awaited before the controls are read. It
    // sets the score to 0 and the component to the CAC, which puts the dots back on the mean
    // shape.
    f.recomputeButton->click();
    waitfortask(form);
    EXPECT_EQ(f.scoreSpin->value(), 0);
    EXPECT_EQ(f.compoCombo->currentIndex(), 0);
    EXPECT_NEAR(cacobjects(grc, otype::Dot, 2)[0]->x1, meanx1, 1e-12);
}

TEST_F(CacDialog, RefusedSelections)
{
    // The cases in turn: one row, four columns, a size with seven coordinates, a size of 0 in row
    // 4, and an emptied cell in column 3, row 2. The table is loaded afresh for each, so an edit
    // does not reach the next case.
    expectrefusals(specimens, {
                                  {9, 1, {}, "At least 2 rows and 5 columns required"},
                                  {4, 10, {}, "At least 2 rows and 5 columns required"},
                                  {8, 10, {}, "Odd number of columns required (size plus x-y landmarks)"},
                                  {9, 10, {{1, 4}}, "Size values (column 1) must be non-zero, positive"},
                                  {9, 10, {{3, 2}}, "Missing values not supported"},
                              });
}

TEST_F(CacDialog, FailuresKeepTheResults)
{
    load(data, specimens);
    Tland2dCACForm &f = run(9, 10);
    ASSERT_TRUE(f.isVisible());
    const QStringList before = griditems(*f.summaryGrid);
    // Two specimens of different size: no RSC; ten of one size: no CAC.
    testsupport::modal().clear();
    // Two centred specimens vary along a single direction. The CAC takes it, so no variance is
    // left for the RSCs.
    run(9, 2);
    EXPECT_EQ(messages(), QStringList{"Total variance is zero"});
    // Equal sizes centre to 0 and give no slope to normalise. They stay in the table from here on,
    // so the Recompute below would fail if it read the table again instead of the kept selection.
    putColumn(data, 1, 1, {"3", "3", "3", "3", "3", "3", "3", "3", "3", "3"});
    testsupport::modal().clear();
    run(9, 10);
    EXPECT_EQ(messages(), QStringList{"No within-group variation of shape with size: can not compute the CAC"});
    EXPECT_EQ(griditems(*f.summaryGrid), before);
    EXPECT_EQ(f.R2Label->text(), "0.299347");
    f.recomputeButton->click();
    waitfortask(form);
    EXPECT_EQ(griditems(*f.summaryGrid), before) << "Recompute works on the kept selection";
}

} // namespace land2dCACUnit_test
