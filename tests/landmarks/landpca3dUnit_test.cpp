// The 3D landmark PCA dialog on a table: its summary, scores and loadings
// against R's prcomp, the mean shape deformed in the 3D view, the score
// kept through a recomputation, Copy of the view, and the refusals.
#include "../analysis/dialogfixture.h"
#include "../table/tabletest.h"
#include "landmarks/landpca3dUnit.h"
#include "landmarks/landpcaviews.h"
#include "landmarks/landview3d.h"
#include "landmarktest.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

namespace landpca3dUnit_test {

using namespace tabletest;
using landmarktest::pca3dspecimens;
using namespace scene3d;

namespace {

class Landpca3dDialog : public DialogOnTable<Tlandpca3dForm> {
protected:
    const Scene &scene() const { return form->view->Viewport3D1->scene(); }
    int count(Shape shape) const
    {
        int n = 0;
        for (const auto &o : scene().objects())
            n += o->shape == shape;
        return n;
    }
    const Object &sphere(int k) const { return *scene().withTag(k).front(); }
    double cell(const platform::ResultGrid *grid, int c, int r) const { return grid->cell(c, r).toDouble(); }
};

void expectnear(Vec3 got, Vec3 want, double tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

} // namespace

TEST_F(Landpca3dDialog, ResultsMatchPrcompAndTheViewShowsTheMeanShape)
{
    loadSelected(data, pca3dspecimens);
    Tlandpca3dForm &f = run(1, 1, 12, 8);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "3D landmarks PCA");
    // R: prcomp(X)$sdev^2, their percentages, x[1, 1] and rotation[1:2, 1]
    // after the column-sum sign rule.
    EXPECT_EQ(f.summaryGrid->cell(0, 1), "1");
    EXPECT_EQ(f.summaryGrid->cell(1, 1), "0.0151837"); // 1.51836682797380e-02
    EXPECT_NEAR(cell(f.summaryGrid, 2, 1), 71.1000437883876, 1e-3);
    EXPECT_EQ(f.summaryGrid->cell(1, 2), "0.0027514"); // 2.75140329960170e-03
    EXPECT_NEAR(cell(f.summaryGrid, 2, 7), 0.0679041898365695, 1e-5);
    EXPECT_NEAR(cell(f.views->TMSFMXGrid1, 1, 1), 0.0410114546502511, 1e-5);
    EXPECT_NEAR(cell(f.views->TMSFMXGrid2, 1, 1), 0.348813811148908, 1e-5);
    EXPECT_NEAR(cell(f.views->TMSFMXGrid2, 1, 2), 0.322386989708224, 1e-5);

    // Deformations: four landmarks at the mean shape + 0.1 x PC 1, in the
    // scene of the mean shape's box (R = 0.562375), by R.
    EXPECT_EQ(f.view->objectName(), "TabItemLoadingsplot");
    EXPECT_EQ(f.view->compoCombo->count(), 7);
    EXPECT_EQ(count(Shape::Sphere), 4);
    EXPECT_EQ(count(Shape::Cone), 4);
    EXPECT_DOUBLE_EQ(f.view->box().boundsphere_radius, 0.562375);
    expectnear(sphere(1).position, {-0.711480095817042, -0.504325387646746, 0.955303310017021}, 1e-12);
    expectnear(sphere(4).position, {-0.847340321984372, 0.414510111073671, -0.847615729607022}, 1e-12);
    // Score 2 on PC 2 scaled by its standard deviation.
    f.view->compoCombo->setCurrentIndex(1);
    f.view->eigenvalCheck->setChecked(true);
    f.view->scoreSpin->setValue(2);
    expectnear(sphere(1).position, {-0.863468292410074, -0.457858029790252, 0.960965041419237}, 1e-12);

    // A recomputation keeps the score and builds the scene anew, once.
    const std::size_t objects = scene().count();
    f.recomputeButton->click();
    wait();
    EXPECT_EQ(f.view->scoreSpin->value(), 2);
    EXPECT_EQ(f.view->compoCombo->currentIndex(), 0);
    EXPECT_EQ(scene().count(), objects);

    QGuiApplication::clipboard()->clear();
    f.TabControl1->setCurrentWidget(f.view);
    f.copyButtonClick();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(Landpca3dDialog, SelectionsRefusedAndAccepted)
{
    loadSelected(data, pca3dspecimens);
    const struct {
        int c2, r2;
        QStringList messages;
        int spheres;
    } cases[] = {
        {2, 8, {"At least 2 rows and 3 columns required"}, 0},
        {12, 1, {"At least 2 rows and 3 columns required"}, 0},
        {3, 8, {}, 1},  // one landmark
        {7, 8, {}, 2},  // the view shows whole triples
    };
    for (const auto &c : cases) {
        testsupport::modal().clear();
        delete form;
        run(1, 1, c.c2, c.r2);
        EXPECT_EQ(messages(), c.messages) << c.c2;
        EXPECT_EQ(form->isVisible(), c.messages.isEmpty()) << c.c2;
        EXPECT_EQ(count(Shape::Sphere), c.spheres) << c.c2;
        if (c.messages.isEmpty()) {
            EXPECT_EQ(form->result()->N, c.c2) << "every column is analysed";
        }
    }
}

TEST_F(Landpca3dDialog, SizeIsCheckedBeforeTheColumnLimit)
{
    data.MainGrid.setColCount(10001 + TmainData::FirstDataCol);
    for (int c = 1; c <= 10001; ++c)
        for (int r = 1; r <= 2; ++r)
            put(data, c, r, c % 2 ? "1" : "2");
    for (const auto &[rows, message] : {std::pair(1, "At least 2 rows and 3 columns required"),
                                        std::pair(2, "PCA handles maximum 10,000 columns")}) {
        testsupport::modal().clear();
        run(1, 1, 10001, rows);
        EXPECT_EQ(messages(), QStringList{message});
        EXPECT_FALSE(form->isVisible());
    }
}

} // namespace landpca3dUnit_test
