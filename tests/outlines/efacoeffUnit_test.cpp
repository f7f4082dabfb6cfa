// The coefficient dialog on a table: the refusals of its selection, the
// table of sizes and coefficients, and the rebuilt outline it draws.
#include "../analysis/dialogfixture.h"
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "outlinepicture.h"
#include "outlines/efacoeffUnit.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>
#include <cmath>

namespace efacoeffUnit_test {

using namespace tabletest;

namespace {

// The square with corners (3, 0), (0, 3), (-3, 0), (0, -3), three points a
// side: the same outline as its four corners. Its x(t) is a triangle wave
// with cosine terms 24/(pi^2 n^2) at odd n, y(t) the same a quarter turn on.
const std::initializer_list<const char *> diamond = {"3", "0", "2", "1", "1", "2", "0", "3", "-1", "2", "-2", "1",
                                                     "-3", "0", "-2", "-1", "-1", "-2", "0", "-3", "1", "-2", "2", "-1"};
// A ten-point outline whose centre along the perimeter is off the mean of
// its points: numpy gives (A0, C0) / E = (0.0419659, 0).
const std::initializer_list<const char *> lopsided = {"3.9", "0",   "2.2", "1.07", "0.7",  "1.44", "-1.15",
                                                      "2.36", "-2.65", "1.28", "-2.1", "0", "-2.65", "-1.28",
                                                      "-1.15", "-2.36", "0.7", "-1.44", "2.2", "-1.07"};

class EfacoeffDialog : public DialogOnTable<TefacoeffForm> {
protected:
    const grobject *outline() const
    {
        for (const grobject &o : form->shapePanel->graph()->grobjects)
            if (o.otyp == otype::Polygon)
                return &o;
        return nullptr;
    }
};

} // namespace

TEST_F(EfacoeffDialog, SizesAndCoefficients)
{
    load(data, {diamond});
    TefacoeffForm &f = run(1, 1, 24, 1);
    ASSERT_TRUE(f.isVisible()) << messages().join("; ").toStdString();
    const platform::ResultGrid &g = *f.coeffGrid;
    EXPECT_EQ(g.colCount(), 122);
    EXPECT_EQ(g.rowCount(), 2);
    const QStringList headers = {"", "Size", "cosx 1", "sinx 1", "cosy 1", "siny 1", "cosx 2"};
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(g.cell(c, 0), headers[c]);
    EXPECT_EQ(g.cell(121, 0), "siny 30");
    EXPECT_EQ(g.cell(0, 1), "1");
    // 3 * 8 / pi^2, then a1 = d1 = 1, a3 = 1/9, d3 = -1/9.
    EXPECT_EQ(g.cell(1, 1), "2.43171");
    EXPECT_EQ(g.cell(2, 1), "1");
    EXPECT_EQ(g.cell(5, 1), "1");
    EXPECT_NEAR(g.cell(10, 1).toDouble(), 1.0 / 9, 1e-6);
    EXPECT_NEAR(g.cell(13, 1).toDouble(), -1.0 / 9, 1e-6);
    EXPECT_EQ(g.cell(6, 1), "0"); // cosx 2 of the series is 0, printed as 0
    EXPECT_EQ(g.cell(3, 1), "0");

    // Turned by 45 degrees: the same row only with the invariance on.
    load(data, {{"2.12132", "2.12132", "0.707107", "2.12132", "-0.707107", "2.12132", "-2.12132", "2.12132",
                 "-2.12132", "0.707107", "-2.12132", "-0.707107", "-2.12132", "-2.12132", "-0.707107", "-2.12132",
                 "0.707107", "-2.12132", "2.12132", "-2.12132", "2.12132", "-0.707107", "2.12132", "0.707107"}});
    run(1, 1, 24, 1);
    EXPECT_NEAR(g.cell(1, 1).toDouble(), 2.43171, 1e-5);
    EXPECT_GT(std::fabs(g.cell(3, 1).toDouble()), 0.1);
    f.rotCheck->setChecked(true);
    EXPECT_NEAR(g.cell(1, 1).toDouble(), 2.43171, 1e-5);
    EXPECT_EQ(g.cell(2, 1), "1");
    EXPECT_NEAR(g.cell(3, 1).toDouble(), 0, 1e-6);
    EXPECT_NEAR(g.cell(4, 1).toDouble(), 0, 1e-6);
    EXPECT_NEAR(std::fabs(g.cell(5, 1).toDouble()), 1, 1e-6);
}

TEST_F(EfacoeffDialog, Refusals)
{
    load(data, {lopsided});
    const struct {
        int columns;
        const char *message;
    } cases[] = {{19, "At least 20 columns required (10 x,y pairs)"}, {21, "Even number of columns required (x/y)"}};
    put(data, 21, 1, "1");
    for (const auto &c : cases) {
        testsupport::modal().clear();
        run(1, 1, c.columns, 1);
        EXPECT_EQ(messages(), QStringList{c.message}) << c.columns;
        EXPECT_FALSE(form->isVisible());
    }
    // A missing cell never becomes a coordinate.
    testsupport::modal().clear();
    put(data, 4, 1, "?");
    run(1, 1, 20, 1);
    EXPECT_EQ(messages(), QStringList{"Missing values not supported"});
    EXPECT_FALSE(form->isVisible());
    // A point repeated: the message of the coefficient routine, no window.
    testsupport::modal().clear();
    put(data, 3, 1, "3.9");
    put(data, 4, 1, "0");
    run(1, 1, 20, 1);
    EXPECT_EQ(messages(), QStringList{"Consecutive points identical - can not compute"});
    EXPECT_FALSE(form->isVisible());
}

// The drawing: 100 points of the chosen row's form, placed by the constant
// terms of the last row, at equal x and y ranges.
TEST_F(EfacoeffDialog, ShapeDrawing)
{
    load(data, {diamond});
    putRows(data, 2, {lopsided});
    // Row 1 is the diamond cut to its first ten points.
    TefacoeffForm &f = run(1, 1, 20, 2);
    ASSERT_TRUE(f.isVisible()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.shapeCombo->count(), 2);
    f.modesSpin->setValue(1);
    grcontextP grc = f.shapePanel->graph();
    const grobject *o = outline();
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->pointlistx->size(), 100u);
    double mx = 0, my = 0;
    for (int i = 0; i < 100; ++i) {
        mx += (*o->pointlistx)[i] / 100;
        my += (*o->pointlisty)[i] / 100;
    }
    EXPECT_NEAR(mx, 0.0419659123, 1e-6);
    EXPECT_NEAR(my, 0, 1e-6);
    EXPECT_FALSE(grc->axes);
}

// An outline keeps its proportions in the picture at any window size: the
// ellipse x = 3 cos t, y = sin t of 64 points, rebuilt from 5 harmonics, is
// 2.9011 times as wide as high (its Kuhl-Giardina harmonics and the curve
// they rebuild, computed in numpy), and so it is drawn in a low window and
// in a tall one.
TEST_F(EfacoeffDialog, ShapeKeepsItsProportionsAtAnySize)
{
    data.MainGrid.setColCount(std::max(data.MainGrid.colCount(), col(128) + 1));
    for (int k = 0; k < 64; ++k) {
        const double t = 2 * M_PI * k / 64;
        data.MainGrid.setCell(col(2 * k + 1), row(1), QString::number(3 * std::cos(t), 'g', 17));
        data.MainGrid.setCell(col(2 * k + 2), row(1), QString::number(std::sin(t), 'g', 17));
    }
    saveAsLoaded(data);
    TefacoeffForm &f = run(1, 1, 128, 1);
    ASSERT_TRUE(f.isVisible()) << messages().join("; ").toStdString();
    f.TabControl1->setCurrentWidget(f.shapePanel);
    QSize bitmap;
    for (const QSize window : {QSize(800, 400), QSize(600, 760)}) {
        const QRectF drawn = outlinepicture::drawnoutline(f, *f.shapePanel->PaintBox1, window);
        ASSERT_GT(drawn.height(), 50) << window.width();
        EXPECT_NEAR(drawn.width(), 2.9011 * drawn.height(), 2) << window.width() << " x " << window.height();
        EXPECT_NE(f.shapePanel->PaintBox1->bitmap.size(), bitmap) << "a picture of another shape";
        bitmap = f.shapePanel->PaintBox1->bitmap.size();
    }
}

} // namespace efacoeffUnit_test
