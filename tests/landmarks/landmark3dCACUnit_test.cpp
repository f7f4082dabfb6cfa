// The 3D common allometric component dialog on a table: its summary, R2,
// scores and loadings against R (the CAC a = X's/|X's| on the log sizes, the
// RSCs prcomp of X - X a a' with the column-sum sign rule), the N - 5
// components of its tables, the refusals of the selection, and the rotatable
// view of the mean shape moved along a component.
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "cacdialogtest.h"
#include "landmarks/landcacviews.h"
#include "landmarks/landmark3dCACUnit.h"
#include "landmarks/landview3d.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace landmark3dCACUnit_test {

using namespace tabletest;
using namespace landmarkdialogtest;

namespace {

class Cac3dDialog : public CacDialogTest<Tlandmark3dCACForm> {};

} // namespace

// Nine coordinates and twelve specimens: N - 5 = 4 components, the CAC and
// three RSCs.
TEST_F(Cac3dDialog, TablesMatchR)
{
    load(data, allometry3d);
    Tlandmark3dCACForm &f = run(10, 12);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Landmark Common Allometric Component");
    EXPECT_EQ(griditems(*f.summaryGrid),
              (QStringList{"RSC", "Eigenvalue", "% variance", "1", "0.00102731", "40.764", "2", "0.000827929",
                           "32.853", "3", "0.000664883", "26.383"}));
    EXPECT_EQ(f.R2Label->text(), "0.107435");
    const platform::ResultGrid &scores = *f.views->TMSFMXGrid1, &loads = *f.views->TMSFMXGrid2;
    EXPECT_EQ(scores.colCount(), 5);
    EXPECT_EQ(scores.cell(4, 0), "RSC 3");
    EXPECT_EQ(scores.cell(1, 1), "0.0276");
    EXPECT_EQ(scores.cell(2, 1), "0.018224");
    EXPECT_EQ(scores.cell(1, 12), "-0.027727");
    EXPECT_EQ(loads.rowCount(), 10);
    EXPECT_EQ(loads.cell(1, 2), "-0.67357");
    EXPECT_EQ(loads.cell(2, 4), "0.51321");
    EXPECT_EQ(loads.cell(1, 9), "-0.17117");

    const QStringList entries{"CAC", "RSC 1", "RSC 2", "RSC 3"};
    EXPECT_EQ(comboitems(f.views->pc1Combo), entries);
    EXPECT_EQ(comboitems(f.view->compoCombo), entries);
    EXPECT_EQ(f.views->scatterPanel->graph()->xlabeltext, "Commmon Allometric Component");
}

TEST_F(Cac3dDialog, RefusedSelections)
{
    expectrefusals(allometry3d,
                   {
                       {10, 1, {}, "At least 2 rows and 7 columns required"},
                       {6, 12, {}, "At least 2 rows and 7 columns required"},
                       {8, 12, {}, "Incorrect number of columns (require size plus x-y-z landmarks)"},
                       {10, 12, {{1, 5}}, "Size values (column 1) must be non-zero, positive"},
                       {10, 12, {{4, 2}}, "Missing values not supported"},
                   });
    // Size and two landmarks pass; five specimens leave four components.
    load(data, allometry3d);
    testsupport::modal().clear();
    run(7, 5);
    EXPECT_TRUE(form->isVisible()) << messages().join("; ").toStdString();
}

} // namespace landmark3dCACUnit_test

namespace landmark3dCACUnit_test {

// R: the column means, a and the first RSC of the table above.
TEST_F(Cac3dDialog, ViewMovesTheMeanShapeAlongTheComponent)
{
    load(data, allometry3d);
    Tlandmark3dCACForm &f = run(10, 12);
    ASSERT_TRUE(f.isVisible());
    Tlandview3d &view = *f.view;
    const double mean[] = {0.01175, -0.02775, 0.0115};
    const double a[] = {0.136930882166, -0.673570698976, -0.140718774046};
    const double v1[] = {-0.0679879990919, -0.243010689207, -0.0589247667305};
    const double d1 = 0.00102730625898;
    auto expectshape = [&view](const double *expected, const char *what) {
        const TarrayD shape = view.deformed();
        for (int r = 1; r <= 3; ++r)
            EXPECT_NEAR(shape[r], expected[r - 1], 1e-9) << what << ", r = " << r;
    };
    // A new dialog shows the CAC at score 0.1.
    EXPECT_EQ(f.view->scoreSpin->value(), 0.1);
    const double atcac[] = {mean[0] + 0.1 * a[0], mean[1] + 0.1 * a[1], mean[2] + 0.1 * a[2]};
    expectshape(atcac, "CAC at 0.1");
    int spheres = 0;
    for (const auto &o : view.scene().objects())
        spheres += o->shape == scene3d::Shape::Sphere && o->material.diffuse == 0xFF808080u;
    EXPECT_EQ(spheres, 3) << "grey landmarks";

    // RSC 1 scaled by the root of its eigenvalue.
    view.scoreSpin->setValue(-2);
    view.compoCombo->setCurrentIndex(1);
    view.eigenvalCheck->setChecked(true);
    const double root = std::sqrt(d1);
    const double atrsc[] = {mean[0] - 2 * root * v1[0], mean[1] - 2 * root * v1[1], mean[2] - 2 * root * v1[2]};
    expectshape(atrsc, "RSC 1 at -2, scaled");
    EXPECT_EQ(view.lambdascaled.cols(), 4) << "the CAC and the three listed RSCs";

    // Recompute keeps the score and goes back to the CAC, with as many objects.
    const std::size_t objects = view.scene().objects().size();
    f.recomputeButton->click();
    waitfortask(form);
    EXPECT_EQ(view.scoreSpin->value(), -2);
    EXPECT_EQ(view.compoCombo->currentIndex(), 0);
    const double back[] = {mean[0] - 2 * a[0], mean[1] - 2 * a[1], mean[2] - 2 * a[2]};
    expectshape(back, "CAC at -2");
    EXPECT_EQ(view.scene().objects().size(), objects);
}

} // namespace landmark3dCACUnit_test
