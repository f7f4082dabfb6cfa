// The 3D landmark regression dialog on a table: its statistics and tables
// against R, the refusals of its entry, and the rotatable view of the shape
// predicted at the spin's value.
#include "../linear/modeldialogtest.h"
#include "landmarkdialogtest.h"
#include "landmarks/landlinreg3dUnit.h"
#include "landmarks/landview3d.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>

namespace landlinreg3dUnit_test {

using namespace tabletest;

namespace {

// Counting adds the comparison itself, so a match contributes 1 and anything else 0. Objects are
// counted whether or not they are visible.
int objectcount(Tlandview3d &view, scene3d::Shape shape)
{
    int count = 0;
    for (const auto &o : view.scene().objects())
        count += o->shape == shape;
    return count;
}

class Landlinreg3dDialog : public ModelDialog<Tlandlinreg3dForm> {
protected:
    // Selects columns 1..c2 and rows 1..r2, then waits until the form is no longer busy, since
    // results read earlier could be incomplete. Tests that expect a refusal call run directly
    // instead.
    Tlandlinreg3dForm &open(int c2, int r2)
    {
        Tlandlinreg3dForm &f = run(1, 1, c2, r2);
        EXPECT_TRUE(waitWhileBusy(f));
        return f;
    }
};

} // namespace

// R: summary(lm(y ~ x)), cor.test, the traces of the residual and fitted
// cross-products, and summary(manova(Y ~ x), test = "Wilks").
TEST_F(Landlinreg3dDialog, ShowsRsNumbers)
{
    load(data, landmarkdialogtest::regression3d);
    Tlandlinreg3dForm &f = open(7, 9);
    // Stops here if a message came up, because the figures below mean nothing without a finished
    // computation.
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Landmarks linear regression");
    const QString stats = f.stat_HTMLText->markup();
    // Adjacent literals join into one string, so each entry also pins the order of headings and
    // line breaks around its figure. With 9 rows and 6 coordinates, df1 is 6 and df2 is 9 - 1 - 6
    // = 2.
    for (const char *line : {"<b>Overall statistics</b><br><b><i>R</i><sup>2</sup>:</b><ind x=\"100\">0.1798<br>",
                             "<b>MSE:</b><ind x=\"100\">0.0008809<br><br><b>MANOVA</b><br>",
                             "<b><i>F</i>:</b><ind x=\"100\">4.546<br>", "<b>df1:</b><ind x=\"100\">6<br>",
                             "<b>df2:</b><ind x=\"100\">2<br>", "<b><i>p</i>(regr):</b><ind x=\"100\">0.1913<br>"})
        EXPECT_TRUE(stats.contains(QLatin1String(line))) << line << "\n" << stats.toStdString();
    // Lambda and F must agree: (1 - 0.06831) / 0.06831 * 2 / 6 = 4.546.
    EXPECT_TRUE(stats.contains(QStringLiteral("<b>Wilks' lambda:</b><ind x=\"100\">0.06831<br>")));

    const platform::ResultGrid &g = *f.TMSFMXGrid1;
    // A header row plus one row per coordinate, 1 + 6.
    EXPECT_EQ(g.rowCount(), 7);
    // Cells are addressed column first. Columns 1 to 6 hold the slope, its error, the intercept,
    // its error, r and p; rows 1 to 6 run x1, y1, z1, x2, y2, z2.
    const QStringList first{g.cell(1, 1), g.cell(2, 1), g.cell(3, 1), g.cell(4, 1), g.cell(5, 1), g.cell(6, 1)};
    EXPECT_EQ(first, (QStringList{"0.0005101", "0.0041028", "0.1376", "0.057088", "0.046941", "0.90455"}));
    const QStringList last{g.cell(1, 6), g.cell(6, 6)};
    EXPECT_EQ(last, (QStringList{"-0.005799", "0.042908"}));

    // The spin covers the middle of 10.4..17.9 plus or minus twice the range.
    EXPECT_EQ(f.indvarLabel->text(), "A") << "the name of the first column";
    // The range is 17.9 - 10.4 = 7.5, so the limits are 14.15 - 15 and 14.15 + 15.
    EXPECT_NEAR(f.scoreSpin->value(), 14.15, 1e-9);
    EXPECT_NEAR(f.scoreSpin->minimum(), -0.85, 1e-9);
    EXPECT_NEAR(f.scoreSpin->maximum(), 29.15, 1e-9);
    EXPECT_EQ(f.scoreSpin->singleStep(), 0.5);
    EXPECT_EQ(f.scoreSpin->decimals(), 3);
}

// Four columns give three regressions; more must make whole x-y-z triples.
TEST_F(Landlinreg3dDialog, RefusalsAndOneLandmark)
{
    load(data, landmarkdialogtest::regression3d);
    // The first pair is short of rows only, the second of columns only, so each limit is tested by
    // itself.
    for (const auto &[c2, r2] : {std::pair(7, 2), std::pair(3, 9)}) {
        testsupport::modal().clear();
        run(1, 1, c2, r2);
        EXPECT_EQ(messages(), QStringList{"At least 3 rows and 4 columns required"}) << c2 << " x " << r2;
        EXPECT_FALSE(form->isVisible());
    }
    testsupport::modal().clear();
    Tlandlinreg3dForm &f = open(4, 9);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 4);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 3), "0.0012847"); // lm(z1 ~ x)
    EXPECT_EQ(objectcount(*f.view, scene3d::Shape::Sphere), 1);

    // Coordinates that are not whole triples are refused; the window keeps
    // what it showed.
    for (const int c2 : {5, 6}) {
        // Columns 2 to c2 hold 4 or 5 coordinates here, neither a multiple of 3. Messages are
        // cleared on each pass so that the comparison sees just the new one.
        testsupport::modal().clear();
        run(1, 1, c2, 9);
        EXPECT_EQ(messages(), QStringList{"Incorrect number of columns (require 1 indep. plus x-y-z landmarks)"}) << c2;
        EXPECT_TRUE(f.isVisible());
        // Still the header and three coordinates of the four-column run above.
        EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 4);
    }
}

// R: coef(lm(Y ~ x)) at the middle of the range, 14.15, and at 20.
TEST_F(Landlinreg3dDialog, ViewPredictsTheShapeAtTheValue)
{
    load(data, landmarkdialogtest::regression3d);
    // Set before the dialog opens; this single link accounts for one of the cylinders counted
    // below.
    data.landmarkpolygons = {{1, 2}};
    Tlandlinreg3dForm &f = open(7, 9);
    ASSERT_TRUE(f.isVisible());
    Tlandview3d &view = *f.view;
    EXPECT_EQ(objectcount(view, scene3d::Shape::Sphere), 2);
    EXPECT_EQ(objectcount(view, scene3d::Shape::Cone), 2);
    EXPECT_EQ(objectcount(view, scene3d::Shape::Cylinder), 2 + 1 + 3) << "vectors, the link, the axes";
    for (const auto &o : view.scene().objects())
        if (o->shape == scene3d::Shape::Sphere) {
            EXPECT_EQ(o->material.diffuse, 0xFF0000FFu) << "blue landmarks";
        }

    // Both arrays are in x1, y1, z1, x2, y2, z2 order and start at 0, while the shape is read from
    // index 1, hence r - 1.
    const double middle[] = {0.144813439024, 0.0496003449305, 1.08520504295,
                             0.956957265099, 0.0220382325628, 0.340179405327};
    const double at20[] = {0.147797519154, 0.0128329076979, 1.09272053995,
                           0.979605618387, 0.0546234950748, 0.306255381248};
    TarrayD shape = view.deformed();
    for (int r = 1; r <= 6; ++r)
        EXPECT_NEAR(shape[r], middle[r - 1], 1e-9) << "the start value predicts the reference, r = " << r;
    // Moving the value from 14.15 to 20 shifts each coordinate by 5.85 times its slope: z2 goes
    // from 0.34018 to 0.34018 - 5.85 * 0.005799 = 0.30626.
    f.scoreSpin->setValue(20);
    shape = view.deformed();
    for (int r = 1; r <= 6; ++r)
        EXPECT_NEAR(shape[r], at20[r - 1], 1e-9) << r;
    EXPECT_EQ(objectcount(view, scene3d::Shape::Cylinder), 6) << "moved, not added";

    f.view->vectorCheck->setChecked(false);
    // Objects with a negative tag are the ones expected to go with the vectors. They are checked
    // by their visible flag, not by their absence from the scene.
    for (const auto &o : view.scene().objects())
        if (o->tag < 0) {
            EXPECT_FALSE(o->visible);
        }
}

} // namespace landlinreg3dUnit_test
