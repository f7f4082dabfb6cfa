// Thin-plate spline deformation: the dialog run on landmark tables, its
// spline, grid, expansion factors, strain crosses, vectors and links.
#include "../plots/plotdialogtest.h"
#include "landmarks/landTPSUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <cmath>

namespace landTPS_test {

using namespace tabletest;

namespace {

// Landmark configurations as rows x1 y1 x2 y2 ...
const std::initializer_list<const char *> shape1 = {"0", "0", "2", "0.5", "3", "2", "1", "3", "1.5", "1.2"};
// shape1 under x' = 1.3 x + 0.4 y + 0.5, y' = 0.2 x + 0.8 y - 1.
const std::initializer_list<const char *> affine1 = {"0.5", "-1", "3.3", "-0.2", "5.2", "1.2", "3", "1.6", "2.93", "0.26"};

class LandTPS : public plottest::PlotDialogTest<TlandTPSForm> {
protected:
    TlandTPSForm &runon(std::initializer_list<std::initializer_list<const char *>> rows)
    {
        load(data, rows);
        return run(1, 1, static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
    }
    // From: 0 the mean shape, else a row; To: a row.
    void pair(int from, int to)
    {
        form->fromCombo->setCurrentIndex(from);
        form->toCombo->setCurrentIndex(to - 1);
    }
    std::vector<const grobject *> cells() const { return objects(otype::Polygon, 0); }
    std::vector<const grobject *> texts() const { return objects(otype::Txt); }
};

} // namespace

TEST_F(LandTPS, OpensOnTheMeanShapeAndTheFirstRow)
{
    runon({shape1, affine1});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->fromCombo->currentText(), "Mean shape");
    ASSERT_EQ(form->fromCombo->count(), 3);
    EXPECT_EQ(form->toCombo->count(), 2);
    const TpsDeformation &d = form->deformation();
    ASSERT_EQ(d.k, 5);
    // The vectors run from the mean landmarks to row 1's: landmark 2 from the
    // mean of (2, 0.5) and (3.3, -0.2).
    const auto lines = objects(otype::Line, 1);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NEAR(lines[1]->x1, 2.65, 1e-12);
    EXPECT_NEAR(lines[1]->y1, 0.15, 1e-12);
    EXPECT_NEAR(lines[1]->x2, 2, 1e-12);
    EXPECT_NEAR(lines[1]->y2, 0.5, 1e-12);
    EXPECT_EQ(objects(otype::Dot, 2).size(), 5u);
    EXPECT_EQ(cells().size(), 19u * 19u);
    expectfinite();
}

TEST_F(LandTPS, IdentityWhenFromAndToAreOneRow)
{
    runon({shape1, affine1});
    form->jacobiCheck->setChecked(true);
    form->strainCheck->setChecked(true);
    form->gridlinesSpin->setValue(4);
    pair(1, 1);
    const TpsSpline &s = form->deformation().spline;
    ASSERT_TRUE(form->deformation().solved);
    for (int i = 1; i <= 5; ++i)
        for (int c = 1; c <= 2; ++c)
            EXPECT_NEAR(s.weight(i, c), 0, 1e-12);
    // Undeformed rectangular cells, each expansion factor 1.
    double xlo, xhi, ylo, yhi;
    tpsgridrange(form->extents(), false, false, xlo, xhi, ylo, yhi);
    const double dx = (xhi - xlo) / 3, dy = (yhi - ylo) / 3;
    ASSERT_EQ(cells().size(), 9u);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const grobject &cell = *cells()[3 * i + j];
            const double ex[4] = {xlo + i * dx, xlo + (i + 1) * dx, xlo + (i + 1) * dx, xlo + i * dx};
            const double ey[4] = {ylo + j * dy, ylo + j * dy, ylo + (j + 1) * dy, ylo + (j + 1) * dy};
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR((*cell.pointlistx)[c], ex[c], 1e-9);
                EXPECT_NEAR((*cell.pointlisty)[c], ey[c], 1e-9);
            }
            EXPECT_NEAR(cell.fillValue, 1, 1e-9);
        }
    EXPECT_TRUE(graph()->colorscale);
    EXPECT_NEAR(graph()->colorscalemin, 1, 1e-9);
    EXPECT_NEAR(graph()->colorscalemax, 1, 1e-9);
    // Both arms of every strain cross labelled 1.
    ASSERT_EQ(texts().size(), 10u);
    for (const grobject *t : texts())
        EXPECT_EQ(t->text, "1");
}

TEST_F(LandTPS, AffineToShape)
{
    runon({shape1, affine1});
    form->jacobiCheck->setChecked(true);
    form->strainCheck->setChecked(true);
    form->vectorCheck->setChecked(false);
    pair(1, 2);
    const TpsSpline &s = form->deformation().spline;
    ASSERT_TRUE(form->deformation().solved);
    // No bending: the spline is the affine map itself.
    for (int i = 1; i <= 5; ++i)
        for (int c = 1; c <= 2; ++c)
            EXPECT_NEAR(s.weight(i, c), 0, 1e-12);
    EXPECT_NEAR(s.constant(1), 0.5, 1e-12);
    EXPECT_NEAR(s.constant(2), -1, 1e-12);
    EXPECT_NEAR(s.linear(1, 1), 1.3, 1e-12);
    EXPECT_NEAR(s.linear(1, 2), 0.4, 1e-12);
    EXPECT_NEAR(s.linear(2, 1), 0.2, 1e-12);
    EXPECT_NEAR(s.linear(2, 2), 0.8, 1e-12);
    // Every expansion factor |det A| = 0.96.
    for (const grobject *cell : cells())
        EXPECT_NEAR(cell->fillValue, 0.96, 1e-9);
    EXPECT_NEAR(graph()->colorscalemin, 0.96, 1e-9);
    EXPECT_NEAR(graph()->colorscalemax, 0.96, 1e-9);
    // G = [[1, 0.393063584], [0, 0.554913295]]: numpy.linalg.svd gives
    // w = (1.0988136, 0.50501131), u1 = (0.9718341, 0.23566603) up to sign.
    ASSERT_EQ(texts().size(), 10u);
    for (size_t t = 0; t < texts().size(); t += 2) {
        EXPECT_EQ(texts()[t]->text, "1.099");
        EXPECT_EQ(texts()[t + 1]->text, "0.505");
    }
    const auto arms = objects(otype::Line, 1);
    ASSERT_EQ(arms.size(), 10u);
    // The first arm at To landmark 3 (5.2, 1.2): 0.05 w1 u1 centroid sizes
    // of the From shape on each side; shape1's centroid size is
    // sqrt(10.712) = 3.2729191862922615 (by hand: squared distances from its
    // centroid (1.5, 1.34) summed).
    const double size = 3.2729191862922615;
    const grobject &arm = *arms[4];
    EXPECT_NEAR((arm.x1 + arm.x2) / 2, 5.2, 1e-9);
    EXPECT_NEAR((arm.y1 + arm.y2) / 2, 1.2, 1e-9);
    EXPECT_NEAR(std::fabs(arm.x2 - arm.x1) / 2, 0.05 * size * 1.0988136 * 0.9718341, 1e-7);
    EXPECT_NEAR(std::fabs(arm.y2 - arm.y1) / 2, 0.05 * size * 1.0988136 * 0.23566603, 1e-7);
    EXPECT_EQ(arms[5]->Color, 0xFF800000u);
}

// The same shapes in units of 1e-6 draw the same picture: viewport, grid,
// strain crosses and vectors all scale by the unit (the crosses were 0.05
// data units per unit of strain and shrank the grid to a pixel).
TEST_F(LandTPS, PictureIsTheSameInAnyUnit)
{
    const std::vector<double> from = {0, 0, 2, 0.5, 3, 2, 1, 3, 1.5, 1.2};
    const std::vector<double> to = {0.2, 0.1, 2.3, 0.4, 3.1, 2.4, 0.8, 2.9, 1.9, 1.0};
    std::vector<std::vector<double>> pictures;
    for (const double unit : {1.0, 1e-6, 1e-9}) {
        for (int c = 1; c <= 10; ++c) {
            put(data, c, 1, QString::number(from[c - 1] * unit, 'g', 15).toUtf8().constData());
            put(data, c, 2, QString::number(to[c - 1] * unit, 'g', 15).toUtf8().constData());
        }
        run(1, 1, 10, 2);
        form->strainCheck->setChecked(true);
        form->jacobiCheck->setChecked(true);
        pair(1, 2);
        const grcontext &g = *graph();
        std::vector<double> picture = {g.xscalestart / unit, g.xscaleend / unit, g.yscalestart / unit,
                                       g.yscaleend / unit};
        for (const grobject *line : objects(otype::Line, 1))
            for (const double v : {line->x1, line->y1, line->x2, line->y2})
                picture.push_back(v / unit);
        pictures.push_back(picture);
    }
    for (size_t k = 1; k < pictures.size(); ++k) {
        ASSERT_EQ(pictures[k].size(), pictures[0].size());
        for (size_t i = 0; i < pictures[0].size(); ++i)
            EXPECT_NEAR(pictures[k][i], pictures[0][i], 1e-9 * (1 + std::fabs(pictures[0][i]))) << k << " " << i;
    }
}

TEST_F(LandTPS, GridLinesAndExtents)
{
    // Both rows one shape: the mean is that shape and the grid undeformed,
    // so its corners show the rectangle. Landmarks span x 0..3, y 0..3.
    runon({shape1, shape1});
    struct Case {
        bool extendx, extendy;
        double xlo, xhi, ylo, yhi;
    };
    for (const Case &c : {Case{false, false, -0.75, 3.75, -0.75, 3.75}, Case{true, false, -1.5, 4.5, -0.75, 3.75},
                          Case{false, true, -0.75, 3.75, -1.5, 4.5}}) {
        form->extendxCheck->setChecked(c.extendx);
        form->extendyCheck->setChecked(c.extendy);
        for (const int lines : {20, 4}) {
            form->gridlinesSpin->setValue(lines);
            const auto all = cells();
            ASSERT_EQ(all.size(), static_cast<size_t>((lines - 1) * (lines - 1)));
            EXPECT_NEAR((*all.front()->pointlistx)[0], c.xlo, 1e-9);
            EXPECT_NEAR((*all.front()->pointlisty)[0], c.ylo, 1e-9);
            EXPECT_NEAR((*all.back()->pointlistx)[2], c.xhi, 1e-9);
            EXPECT_NEAR((*all.back()->pointlisty)[2], c.yhi, 1e-9);
        }
    }
}

TEST_F(LandTPS, ExtentsOfTheMeanShapeKeptForOtherFromShapes)
{
    // Row 2 is row 1 moved by (0.3, 0.1), the mean shape by half that; with
    // row 1 as To the extents are x 0..3.15, y 0..3.05.
    runon({shape1, {"0.3", "0.1", "2.3", "0.6", "3.3", "2.1", "1.3", "3.1", "1.8", "1.3"}});
    const TpsExtents mean = form->extents();
    EXPECT_DOUBLE_EQ(mean.xstart, 0);
    EXPECT_DOUBLE_EQ(mean.xend, 3.15);
    EXPECT_DOUBLE_EQ(mean.ystart, 0);
    EXPECT_DOUBLE_EQ(mean.yend, 3.05);
    pair(2, 1);
    pair(2, 2);
    EXPECT_EQ(form->extents().xstart, mean.xstart);
    EXPECT_EQ(form->extents().xend, mean.xend);
    EXPECT_EQ(form->extents().yend, mean.yend);
    pair(0, 2); // the mean shape again: extents from it and row 2
    EXPECT_DOUBLE_EQ(form->extents().xstart, 0.15);
    EXPECT_DOUBLE_EQ(form->extents().xend, 3.3);
}

TEST_F(LandTPS, GridOffKeepsVectorsLinksAndStrains)
{
    data.landmarkpolygons = {{1, 2, 3}};
    runon({shape1, affine1});
    form->jacobiCheck->setChecked(true);
    form->strainCheck->setChecked(true);
    EXPECT_TRUE(graph()->colorscale);
    form->splineCheck->setChecked(false);
    EXPECT_FALSE(form->jacobiCheck->isEnabled());
    EXPECT_FALSE(form->gridlinesSpin->isEnabled());
    EXPECT_TRUE(cells().empty());
    EXPECT_FALSE(graph()->colorscale);
    EXPECT_EQ(objects(otype::Polygon, 1).size(), 1u); // the link
    EXPECT_EQ(texts().size(), 10u);                    // the strain labels
    EXPECT_EQ(objects(otype::Line, 1).size(), 15u);    // 10 strain arms, 5 vectors
    form->splineCheck->setChecked(true);
    EXPECT_TRUE(form->jacobiCheck->isEnabled());
    EXPECT_TRUE(form->gridlinesSpin->isEnabled());
}

TEST_F(LandTPS, CollinearFromShapeDrawsNoGridAndSaysSoOnce)
{
    // The From landmarks of row 1 all lie on the x axis: the spline system is
    // singular. Dots, vectors and links are drawn; no cells, colour scale or
    // strains from the partly reduced system.
    data.landmarkpolygons = {{1, 2}};
    runon({{"0", "0", "1", "0", "2.5", "0", "4", "0"}, {"0", "1", "1", "0.5", "2", "0", "4", "1"}});
    form->jacobiCheck->setChecked(true);
    form->toCombo->setCurrentIndex(1);
    testsupport::modal().clear();
    form->fromCombo->setCurrentIndex(1); // row 1 onto row 2
    form->strainCheck->setChecked(true);
    form->gridlinesSpin->setValue(10);
    form->vectorCheck->setChecked(false);
    form->vectorCheck->setChecked(true);
    EXPECT_FALSE(form->deformation().solved);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("No thin-plate spline from \"%1\": its landmarks lie on one line "
                                                     "or nearly coincide")
                                          .arg(form->fromCombo->itemText(1))});
    EXPECT_TRUE(cells().empty());
    EXPECT_FALSE(graph()->colorscale);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(objects(otype::Dot, 2).size(), 4u);
    EXPECT_EQ(objects(otype::Line, 1).size(), 5u); // the link and 4 vectors
    expectfinite();
}

// A From shape with two landmarks at one place: one message, naming the
// shape and the landmarks, however often the drawing is made again; with a
// single row the mean shape is that row.
TEST_F(LandTPS, CoincidentLandmarksNamedOnce)
{
    const std::initializer_list<const char *> coincident = {"0", "0", "2", "0.5", "3", "2", "2", "0.5", "1.5", "1.2"};
    runon({shape1, coincident});
    testsupport::modal().clear();
    form->fromCombo->setCurrentIndex(2);
    form->strainCheck->setChecked(true);
    form->jacobiCheck->setChecked(true);
    form->gridlinesSpin->setValue(6);
    EXPECT_FALSE(form->deformation().solved);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("No thin-plate spline from \"%1\": its landmarks 2 and 4 coincide")
                                          .arg(form->fromCombo->itemText(2))});
    EXPECT_TRUE(cells().empty());
    expectfinite();

    delete form;
    testsupport::modal().clear();
    runon({coincident});
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("No thin-plate spline from \"Mean shape\": its landmarks 2 and 4 coincide")});
}

// The principal strains at the From landmarks come from the spline's own
// derivatives, so they read the same in any unit and far from 0. numpy: the
// singular values of G built from the Jacobian of the solved spline (the
// first configuration of the spline's tests).
TEST(TpsStrains, AnyOffsetAndUnitGiveTheSameStrains)
{
    const double from[] = {0.3, 1.2, 2.1, 0.4, 3.5, 2.2, 1.7, 3.9, 0.2, 2.8, 2.6, 1.9};
    const double to[] = {0.5, 1.0, 2.3, 0.7, 3.2, 2.5, 1.5, 3.6, 0.4, 3.1, 2.4, 2.3};
    const double expected[6][2] = {{1.4120880455796323, 0.9889574638809357}, {1.149738764813273, 0.9807350139781351},
                                   {1.036336154935297, 0.745832052262564},   {1.0571471659571872, 0.7662009793218106},
                                   {1.2796257911342523, 0.9950614538997637}, {1.030282980461293, 0.9124042451569884}};
    struct Case {
        double offset, unit, tolerance;
    };
    const Case cases[] = {{0, 1, 1e-10},    {0, 1e-3, 1e-10}, {0, 1e-6, 1e-10}, {0, 1e-9, 1e-10},
                          {0, 1e9, 1e-10},  {1e6, 1, 1e-8},   {1e9, 1e3, 1e-8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " + " << c.unit << " x");
        TarrayD fx(7), fy(7), tx(7), ty(7);
        for (int i = 1; i <= 6; ++i) {
            fx[i] = c.offset + c.unit * from[2 * i - 2];
            fy[i] = c.offset + c.unit * from[2 * i - 1];
            tx[i] = c.offset + c.unit * to[2 * i - 2];
            ty[i] = c.offset + c.unit * to[2 * i - 1];
        }
        TpsSpline s;
        ASSERT_TRUE(fitspline(fx, fy, tx, ty, 6, s));
        for (int i = 1; i <= 6; ++i) {
            TpsStrain strain;
            ASSERT_TRUE(tpsstrain(s, fx[i], fy[i], strain));
            EXPECT_NEAR(strain.w1, expected[i - 1][0], c.tolerance) << i;
            EXPECT_NEAR(strain.w2, expected[i - 1][1], c.tolerance) << i;
        }
    }
}

// The extents of landmarks beyond 2^31 (by hand): no search starts from a
// value of fixed size.
TEST(TpsExtentsOf, LandmarksInAnyUnit)
{
    for (const double unit : {1e-9, 1.0, 1e10}) {
        TpsDeformation d;
        d.k = 2;
        d.fx = {0, 3 * unit, 4 * unit};
        d.fy = {0, -2 * unit, 1 * unit};
        d.tx = {0, 5 * unit, 3.5 * unit};
        d.ty = {0, -1 * unit, 2 * unit};
        const TpsExtents e = landmarkextents(d);
        EXPECT_EQ(e.xstart, 3 * unit);
        EXPECT_EQ(e.xend, 5 * unit);
        EXPECT_EQ(e.ystart, -2 * unit);
        EXPECT_EQ(e.yend, 2 * unit);
    }
}

TEST_F(LandTPS, LinksThroughTheToLandmarks)
{
    // One-point links and links naming landmarks beyond the 5 drawn are
    // skipped and left in the list.
    const std::vector<std::vector<int>> links = {{1, 2}, {5}, {2, 6}, {0, 1}, {3, 4, 5}, {1, 2, 3, 4}};
    data.landmarkpolygons = links;
    runon({shape1, affine1});
    form->vectorCheck->setChecked(false);
    pair(0, 2);
    const auto lines = objects(otype::Line, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->x1, 0.5); // To landmarks 1 and 2
    EXPECT_DOUBLE_EQ(lines[0]->y2, -0.2);
    const auto polygons = objects(otype::Polygon, 1);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(*polygons[0]->pointlistx, (std::vector<double>{5.2, 3, 2.93}));
    EXPECT_EQ(*polygons[1]->pointlisty, (std::vector<double>{-1, -0.2, 1.2, 1.6}));
    EXPECT_EQ(polygons[0]->Color, 0xFF000000u);
    EXPECT_FALSE(polygons[0]->force_nofill || polygons[0]->colormapped);
    EXPECT_EQ(data.landmarkpolygons, links);
    form->linkCheck->setChecked(false);
    EXPECT_TRUE(objects(otype::Polygon, 1).empty());
}

TEST_F(LandTPS, OddLastColumnIgnored)
{
    runon({{"0", "0", "2", "0.5", "3", "2", "1", "3", "99"}, {"0.5", "-1", "3.3", "-0.2", "5.2", "1.2", "3", "1.6", "-99"}});
    EXPECT_EQ(form->deformation().k, 4);
    EXPECT_EQ(objects(otype::Dot, 2).size(), 4u);
}

TEST_F(LandTPS, RefusalsKeepAnOpenWindow)
{
    runon({shape1, affine1});
    const size_t drawn = graph()->grobjects.size();
    // Fewer than three landmarks determine no spline: 2, 4 and 5 columns.
    for (const int columns : {2, 4, 5}) {
        testsupport::modal().clear();
        run(1, 1, columns, 2);
        EXPECT_EQ(messages(), QStringList{"At least 3 landmarks required (6 columns)"}) << columns;
    }
    EXPECT_EQ(form->deformation().k, 5);
    put(data, 3, 2, "?");
    testsupport::modal().clear();
    run(1, 1, 10, 2);
    ASSERT_EQ(messages(), QStringList{"Missing values not supported"});
    ASSERT_NE(graph(), nullptr);
    EXPECT_EQ(graph()->grobjects.size(), drawn);
    form->strainCheck->setChecked(true); // still draws from the data it had
    EXPECT_EQ(texts().size(), 10u);

    delete form;
    testsupport::modal().clear();
    run(1, 1, 10, 2);
    EXPECT_EQ(messages(), QStringList{"Missing values not supported"});
    EXPECT_FALSE(form->isVisible());
    testsupport::modal().clear();
    run(1, 1, 4, 1);
    EXPECT_EQ(messages(), QStringList{"At least 3 landmarks required (6 columns)"});
    EXPECT_FALSE(form->isVisible());
}

} // namespace landTPS_test
