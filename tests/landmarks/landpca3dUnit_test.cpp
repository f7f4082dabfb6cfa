// The 3D landmark PCA dialog on a table: its summary, scores and loadings
// against R's prcomp, the mean shape deformed in the 3D view, the score
// kept through a recomputation, Copy of the view, and the refusals.
#include "../analysis/dialogfixture.h"
#include "../table/tabletest.h"
#include "landmarks/landpca3dUnit.h"
#include "landmarks/landpcaviews.h"
#include "landmarks/landview3d.h"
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
using namespace scene3d;

namespace {

// Eight specimens of four landmarks in x-y-z triples.
const std::initializer_list<std::initializer_list<const char *>> shapes = {
    {"0.10", "0.52", "0.31", "1.03", "0.48", "-0.22", "0.97", "-0.51", "0.12", "0.02", "-0.49", "-0.20"},
    {"0.05", "0.47", "0.28", "0.98", "0.55", "-0.18", "1.04", "-0.46", "0.09", "-0.03", "-0.52", "-0.25"},
    {"0.12", "0.55", "0.35", "1.07", "0.41", "-0.26", "0.92", "-0.55", "0.15", "0.06", "-0.45", "-0.17"},
    {"-0.02", "0.44", "0.26", "0.95", "0.53", "-0.21", "1.01", "-0.42", "0.10", "-0.08", "-0.57", "-0.22"},
    {"0.08", "0.58", "0.33", "1.10", "0.46", "-0.24", "0.90", "-0.49", "0.08", "0.01", "-0.44", "-0.19"},
    {"0.03", "0.50", "0.29", "0.99", "0.51", "-0.20", "1.06", "-0.53", "0.14", "-0.05", "-0.50", "-0.23"},
    {"0.15", "0.49", "0.32", "1.02", "0.44", "-0.19", "0.95", "-0.47", "0.11", "0.04", "-0.55", "-0.21"},
    {"0.07", "0.53", "0.30", "1.01", "0.50", "-0.23", "0.99", "-0.50", "0.13", "0.00", "-0.48", "-0.18"}};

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
    load(data, shapes);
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
    load(data, shapes);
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
        if (c.messages.isEmpty())
            EXPECT_EQ(form->result()->N, c.c2) << "every column is analysed";
    }
}

} // namespace landpca3dUnit_test
