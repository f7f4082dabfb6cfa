// Gridding: the intake with its trend surface, the four algorithms and their
// jackknife. Expected values: scipy.interpolate.RBFInterpolator (kernels
// "thin_plate_spline" and "linear", degree 1) on the points themselves, and
// re-fitted without each point for the jackknife; inverse distance weighting
// and ordinary kriging by hand in numpy (np.linalg.solve of the kriging
// system at every node and without every point), on the residuals of an
// np.linalg.lstsq trend surface.
#include "../analysis/dialogfixture.h"
#include "platform/entries.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "spatial/gridding.h"
#include "spatial/griddingUnit.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

namespace gridding_test {

namespace {

Tmyarray selection(const std::vector<std::array<double, 3>> &rows)
{
    Tmyarray s;
    s.numrows = int(rows.size());
    s.numcolumns = 3;
    s.arr = TarrayDD(s.numrows + 1, 4, 0.0);
    for (int i = 1; i <= s.numrows; i++) {
        for (int j = 1; j <= 3; j++)
            s.arr[i][j] = rows[size_t(i - 1)][size_t(j - 1)];
        s.rownames.append(QStringLiteral("p%1").arg(i));
    }
    return s;
}

// The places at offset + unit times, the values at zoffset + zunit times.
GriddingPoints tenpoints(double offset = 0, double unit = 1, double zoffset = 0, double zunit = 1)
{
    const double x[] = {1, 4, 7, 2, 9, 5, 3, 8, 6, 0.5}, y[] = {2, 8, 3, 6, 7, 1, 9, 5, 4.5, 0},
                 z[] = {3.1, 5.2, 4.4, 2.7, 6.1, 3.9, 5.5, 4.8, 4.0, 2.2};
    std::vector<std::array<double, 3>> rows;
    for (int k = 0; k < 10; k++)
        rows.push_back({offset + unit * x[k], offset + unit * y[k], zoffset + zunit * z[k]});
    GriddingPoints p;
    QString message;
    EXPECT_TRUE(takegriddingpoints(selection(rows), p, message));
    return p;
}

GriddingResult grid(const GriddingPoints &p, int algorithm, int size, SemivarModel model = {}, int neighbours = 10)
{
    GriddingSettings s;
    s.algorithm = algorithm;
    s.rows = s.columns = size;
    s.neighbours = neighbours;
    s.crossvalidate = true;
    s.model = model;
    return computegridding(p, s);
}

void expectrow(const TarrayDD &m, int i, const std::array<double, 5> &expected, double tolerance)
{
    for (int j = 1; j <= 5; j++)
        EXPECT_NEAR(m[i][j], expected[size_t(j - 1)], tolerance) << "row " << i << " column " << j;
}

void expectjack(const GriddingResult &r, const std::array<double, 10> &expected, double tolerance)
{
    ASSERT_TRUE(r.crossvalidated);
    for (int k = 1; k <= 10; k++)
        EXPECT_NEAR(r.zjack[size_t(k)], expected[size_t(k - 1)], tolerance) << "point " << k;
}

} // namespace

TEST(Gridding, IntakeSkipsIncompleteRowsAndFitsTheTrend)
{
    GriddingPoints p;
    QString message;
    Tmyarray two = selection({{1, 2, 3}});
    two.numcolumns = 2;
    EXPECT_FALSE(takegriddingpoints(two, p, message));
    EXPECT_EQ(message, QStringLiteral("Three columns required (x, y, z)"));
    EXPECT_FALSE(takegriddingpoints(selection({{0, 0, 1}, {1, 0, 2}, {0, 1, missingcode}, {1, 1, 3}}), p, message));
    EXPECT_EQ(message, QStringLiteral("At least 4 rows must be selected"));

    ASSERT_TRUE(takegriddingpoints(
        selection({{0, 0, 1}, {missingcode, 0, 2}, {1, 0, 3}, {0, 1, 0}, {1, 1, 2}, {2, 3, 5}}), p, message));
    EXPECT_EQ(p.n, 5);
    EXPECT_EQ(p.names, QStringList({"p1", "p3", "p4", "p5", "p6"}));
    const GriddingPoints ten = tenpoints();
    EXPECT_NEAR(ten.trend(0, 0), 2.0300798223275587, 1e-12);
    EXPECT_NEAR(ten.b1, 0.23863640183891838, 1e-12);
    EXPECT_NEAR(ten.b2, 0.2360713295176623, 1e-12);
}

TEST(Gridding, EveryAlgorithmReturnsAPlane)
{
    std::vector<std::array<double, 3>> rows;
    for (const auto &[x, y] : std::vector<std::pair<double, double>>{{0, 0}, {3, 1}, {1, 4}, {5, 5}, {2, 2}, {4, 0.5}})
        rows.push_back({x, y, 1 + 2 * x - 3 * y});
    GriddingPoints p;
    QString message;
    ASSERT_TRUE(takegriddingpoints(selection(rows), p, message));
    for (int algorithm : {inversedistance, thinplatespline, multiquadric, ordinarykriging}) {
        const GriddingResult r = grid(p, algorithm, 7, {spherical, 0, 1, 4}, 3);
        ASSERT_TRUE(r.ok) << algorithm;
        for (int i = 1; i <= 7; i++)
            for (int j = 1; j <= 7; j++)
                EXPECT_NEAR(r.grd[i][j], 1 + 2 * r.window.nodex(j, 7) - 3 * r.window.nodey(i, 7), 1e-9) << algorithm;
        for (int k = 1; k <= p.n; k++)
            EXPECT_NEAR(r.zjack[size_t(k)], p.zorg[k], 1e-9) << algorithm;
    }
}

TEST(Gridding, NodeOnAPointTakesItsValue)
{
    // Side 10.5 on 22 nodes: a step of 0.5 from -0.25, so (4.75, 4.75) is node
    // (row 12, column 11).
    const GriddingPoints p = [] {
        GriddingPoints q;
        QString message;
        takegriddingpoints(selection({{0, 0, 1}, {10, 10, 4}, {0, 10, 2}, {10, 0, 7}, {4.75, 4.75, 9}, {2, 7, 3}}),
                           q, message);
        return q;
    }();
    for (int algorithm : {inversedistance, thinplatespline, multiquadric, ordinarykriging}) {
        const GriddingResult r = grid(p, algorithm, 22, {exponential, 0, 5, 3}, 4);
        ASSERT_TRUE(r.ok);
        EXPECT_NEAR(r.grd[12][11], 9, 1e-9) << algorithm;
    }
    // With a nugget the kriged surface passes the point by.
    EXPECT_GT(std::fabs(grid(p, ordinarykriging, 22, {exponential, 1, 5, 3}).grd[12][11] - 9), 0.1);
}

TEST(Gridding, SplinesAgainstRadialBasisInterpolation)
{
    const GriddingPoints p = tenpoints();
    const GriddingResult thin = grid(p, thinplatespline, 5);
    ASSERT_TRUE(thin.ok);
    expectrow(thin.grd, 1, {4.218538380807703, 5.333279046780565, 6.293919234314841, 6.852191373761052,
                            7.4982900075297785}, 1e-9);
    expectrow(thin.grd, 4, {2.676334864282194, 3.3420157053153634, 3.8147792499243973, 4.441153506799064,
                            5.049199977112903}, 1e-9);
    expectjack(thin, {2.1644991492386967, 4.943960527039765, 4.188498033596831, 4.204968199596252,
                      5.9873386779740185, 3.660445235713171, 5.146415171869139, 4.983384801246007,
                      4.243231062240355, 3.126715840364964}, 1e-8);

    const GriddingResult multi = grid(p, multiquadric, 5);
    ASSERT_TRUE(multi.ok);
    expectrow(multi.grd, 2, {3.106372930915425, 3.566830179670273, 4.65663552488716, 5.342791993197275,
                             6.189583975685674}, 1e-9);
    expectrow(multi.grd, 5, {2.0143509289499786, 2.813787333814071, 3.526921812686277, 4.041369087342633,
                             4.583976296999688}, 1e-9);
    expectjack(multi, {2.4193294233152005, 4.968475200297736, 4.243175931485848, 4.2437074215555715,
                       5.828476417562493, 3.4031096543224235, 4.824736794892298, 5.086578804073257,
                       4.3408645181661605, 2.5803217320702605}, 1e-8);
}

TEST(Gridding, InverseDistanceNeighbourhoods)
{
    const GriddingPoints p = tenpoints();
    const GriddingResult three = grid(p, inversedistance, 5, {}, 3);
    expectrow(three.grd, 1, {4.173224724459545, 5.098525433546553, 5.538491709939434, 6.2928693694398525,
                             6.594194901985546}, 1e-12);
    expectrow(three.grd, 5, {2.1144827340437033, 2.7989431273852836, 3.391400203241528, 3.7496386276487668,
                             4.290657243464654}, 1e-12);
    expectjack(three, {2.570381430540497, 4.7832741535973575, 4.203740066276762, 4.364056521773812,
                       5.52920207115252, 3.3904287217250464, 4.661370066059588, 5.019791664729613,
                       4.494712723371407, 2.232679428618658}, 1e-12);
    // A neighbourhood of all the points: the jackknife uses the nine others.
    expectjack(grid(p, inversedistance, 5, {}, 10),
               {2.665306630155416, 4.869450063776046, 4.316556526629917, 4.101012452484069, 5.725198776618662,
                3.3717977036520836, 4.795085817174309, 5.104919259758988, 4.529152762601623, 2.2073193285893185},
               1e-12);
    // Neighbourhood 0: the residual of the nearest point plus the trend.
    const GriddingResult nearest = grid(p, inversedistance, 5, {}, 0);
    const double x = nearest.window.nodex(1, 5), y = nearest.window.nodey(5, 5); // nearest: point 10
    EXPECT_NEAR(nearest.grd[5][1], p.z[10] + p.trend(x, y), 1e-12);
}

TEST(Gridding, KrigingEstimatesErrorsAndJackknife)
{
    const GriddingPoints p = tenpoints();
    struct Case {
        SemivarModel model;
        std::array<double, 5> estimates, errors;
        std::array<double, 10> jack;
    };
    const Case cases[] = {
        {{spherical, 0.1, 2, 6},
         {3.167464320006948, 3.591554058458936, 4.635097936513477, 5.372367688860104, 6.121373419132633},
         {1.3172261596476678, 0.8879116896273989, 1.0289122985665795, 1.0946722494104348, 0.7976172564198692},
         {2.613540715547235, 4.961696507592709, 4.2273779805343175, 4.197062940277735, 5.681018957982227,
          3.556886478747435, 5.01319928212326, 5.073345857182476, 4.325048353747497, 2.4663839743123273}},
        {{exponential, 0, 1.5, 3},
         {3.2909162710967346, 3.6288424172248446, 4.691602536439963, 5.3312391613960335, 6.1281547378035945},
         {1.0809421845789215, 0.7654941020973682, 0.879083741361094, 0.9290097750200064, 0.6498964898709814},
         {2.5940616959745757, 4.963082658424838, 4.250874201304892, 4.189686844354592, 5.723398126122641,
          3.4358898758725593, 4.914063469050243, 5.084832392728556, 4.405233171999872, 2.4298921549613555}},
        {{gaussianmodel, 0.2, 1, 4},
         {3.057496774052895, 3.647755814787346, 4.603269743009898, 5.386772565056349, 6.084370639470997},
         {0.8598411123884201, 0.5739125576396239, 0.6229051389121939, 0.6487879761511346, 0.617230760268187},
         {2.432907041448377, 4.91334354723196, 4.2077645490879005, 4.235612932515105, 5.714483196016873,
          3.6015897079912285, 5.010522071578508, 5.05898439097566, 4.282345525730405, 2.7038670892742416}},
        {{cubic, 0.05, 1.2, 7},
         {2.9867790452144423, 3.4517017284898044, 4.580021386744117, 5.346182228708746, 6.172594174966217},
         {0.932925943353707, 0.44089744253279306, 0.5370479123240003, 0.6830709058442154, 0.4113158434453793},
         {2.6062373762477886, 5.03930052409977, 4.170327258860328, 4.2057020063593376, 5.669245859549392,
          3.6624430731044955, 5.155308805402, 5.053668973729238, 4.268550052091776, 2.519096068313474}},
    };
    for (const Case &c : cases) {
        const GriddingResult r = grid(p, ordinarykriging, 5, c.model);
        ASSERT_TRUE(r.ok);
        expectrow(r.grd, 2, c.estimates, 1e-9);
        expectrow(r.varians, 2, c.errors, 1e-9);
        expectjack(r, c.jack, 1e-9);
        for (int i = 1; i <= 5; i++)
            for (int j = 1; j <= 5; j++)
                EXPECT_GE(r.varians[i][j], 0);
    }
    // A row of 1,029 nodes, kriged in passes of 256: its nodes 1, 258, 515,
    // 772 and 1,029 lie where the five above do, one in each pass.
    GriddingSettings wide;
    wide.algorithm = ordinarykriging;
    wide.rows = 5;
    wide.columns = 1029;
    wide.model = cases[0].model;
    const GriddingResult r = computegridding(p, wide);
    ASSERT_TRUE(r.ok);
    for (int k = 0; k < 5; k++) {
        EXPECT_NEAR(r.grd[2][1 + 257 * k], cases[0].estimates[size_t(k)], 1e-9) << k;
        EXPECT_NEAR(r.varians[2][1 + 257 * k], cases[0].errors[size_t(k)], 1e-9) << k;
    }
}

// The figures of the tests above (scipy and numpy) with the places and the
// values far from 0 or in large and small units: each algorithm maps the same
// values (times the unit of z, plus its offset); kriging's semivariances then
// reach 1e-18 or 1e14 beside the ones of its Lagrange row. The tolerance is
// of the values' spread: an offset of 1e9 keeps 7 digits of the places.
TEST(Gridding, AnyOffsetAndUnitGivesTheSameMap)
{
    struct Case {
        double offset, unit, zoffset, zunit, tolerance;
    };
    const Case cases[] = {{0, 1, 0, 1e7, 1e-9},  {0, 1, 0, 1e-9, 1e-9}, {0, 1e9, 0, 1, 1e-9},
                          {0, 1e-9, 0, 1, 1e-9}, {1e6, 1, 0, 1, 1e-9},  {1e9, 1, 1e9, 1, 1e-6},
                          {0, 1e6, 0, 1e9, 1e-9}};
    testsupport::modal().clear();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " + " << c.unit << " x, " << c.zoffset << " + " << c.zunit
                                        << " z");
        const GriddingPoints p = tenpoints(c.offset, c.unit, c.zoffset, c.zunit);
        const double tolerance = c.tolerance * c.zunit;
        const auto z = [&c](double v) { return c.zoffset + c.zunit * v; };
        const auto estimates = [&](const GriddingResult &r, int i, const std::array<double, 5> &expected) {
            ASSERT_TRUE(r.ok);
            for (int j = 1; j <= 5; j++)
                EXPECT_NEAR(r.grd[i][j], z(expected[size_t(j - 1)]), tolerance) << "row " << i << " column " << j;
        };
        const GriddingResult kriged =
            grid(p, ordinarykriging, 5, {spherical, 0.1 * c.zunit * c.zunit, 2 * c.zunit * c.zunit, 6 * c.unit});
        estimates(kriged, 2,
                  {3.167464320006948, 3.591554058458936, 4.635097936513477, 5.372367688860104, 6.121373419132633});
        const double errors[] = {1.3172261596476678, 0.8879116896273989, 1.0289122985665795, 1.0946722494104348,
                                 0.7976172564198692};
        for (int j = 1; j <= 5; j++)
            EXPECT_NEAR(kriged.varians[2][j], c.zunit * errors[j - 1], tolerance) << "error " << j;
        EXPECT_NEAR(kriged.zjack[size_t(1)], z(2.613540715547235), tolerance);
        EXPECT_NEAR(kriged.zjack[size_t(10)], z(2.4663839743123273), tolerance);
        const GriddingResult thin = grid(p, thinplatespline, 5);
        estimates(thin, 1,
                  {4.218538380807703, 5.333279046780565, 6.293919234314841, 6.852191373761052, 7.4982900075297785});
        EXPECT_NEAR(thin.zjack[size_t(1)], z(2.1644991492386967), tolerance);
        const GriddingResult multi = grid(p, multiquadric, 5);
        estimates(multi, 2,
                  {3.106372930915425, 3.566830179670273, 4.65663552488716, 5.342791993197275, 6.189583975685674});
        EXPECT_NEAR(multi.zjack[size_t(10)], z(2.5803217320702605), tolerance);
        estimates(grid(p, inversedistance, 5, {}, 3), 1,
                  {4.173224724459545, 5.098525433546553, 5.538491709939434, 6.2928693694398525, 6.594194901985546});
    }
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

// Kriging and the radial functions of 20,000 points solve a system of
// 20,004 x 20,004 doubles (3.2 GB, by hand): with 4 GB pretended free, half
// of which one store may take, it is refused before the run starts, while
// inverse distance, which needs none, and 10 points go on.
TEST(Gridding, ASystemTheMemoryCannotHoldIsRefused)
{
    const double machine = platform::setavailablememory(4e9);
    const SemivarModel model{spherical, 0, 2, 3};
    for (const GriddingAlgorithm a : {ordinarykriging, thinplatespline, multiquadric}) {
        EXPECT_EQ(griddingsettingserror({a, 5, 5, 10, false, model}, 20000),
                  QStringLiteral("Not enough memory for the system of 20000 points"));
        EXPECT_EQ(griddingsettingserror({a, 5, 5, 10, false, model}, 10), QString());
    }
    EXPECT_EQ(griddingsettingserror({inversedistance, 5, 5, 10, false, model}, 20000), QString());
    platform::setavailablememory(machine);
}

TEST(Gridding, SettingsRefusedAndSingularSystems)
{
    GriddingSettings s;
    EXPECT_EQ(griddingsettingserror(s, 10), QString());
    s.rows = 1;
    EXPECT_EQ(griddingsettingserror(s, 10), QStringLiteral("Invalid numerical value for rows"));
    s.rows = 5;
    s.columns = -1;
    EXPECT_EQ(griddingsettingserror(s, 10), QStringLiteral("Invalid numerical value for columns"));
    s.columns = 5;
    s.neighbours = 11;
    EXPECT_EQ(griddingsettingserror(s, 10), QStringLiteral("Invalid neighbourhood value"));
    s.algorithm = ordinarykriging;
    EXPECT_EQ(griddingsettingserror(s, 10), QStringLiteral("Semivariogram not specified"));
    // A sill of 0 or below, also one that cancels within the rounding of
    // the nugget and scale (one spacing of the doubles at 1e9, 1.2E-7), is
    // refused; a negative nugget under a positive sill is the user's to try,
    // also -1e9 + 1e-4 under 1e9 (it was refused as below 1E-12 of them).
    const QString nosill = QStringLiteral("Kriging needs a semivariogram whose sill (nugget + scale) is above 0: set "
                                          "the nugget and scale on the Semivariogram tab, or press Optimize");
    for (const SemivarModel &m : {SemivarModel{spherical, 52879.1, -142564.3, 44.6}, SemivarModel{cubic, 0, 0, 3},
                                  SemivarModel{gaussianmodel, 1e5 + 0.1, -1e5 - 0.1, 3},
                                  SemivarModel{spherical, -1e9, std::nextafter(1e9, 2e9), 3}})
        EXPECT_EQ(griddingsettingserror({ordinarykriging, 5, 5, 10, false, m}, 10), nosill) << m.nugget;
    for (const SemivarModel &m : {SemivarModel{spherical, -1, 2, 3}, SemivarModel{spherical, -1e9 + 1e-4, 1e9, 3}})
        EXPECT_EQ(griddingsettingserror({ordinarykriging, 5, 5, 10, false, m}, 10), QString()) << m.nugget;

    // Two points at one place: the spline's system is singular.
    GriddingPoints p;
    QString message;
    ASSERT_TRUE(takegriddingpoints(selection({{0, 0, 1}, {1, 0, 2}, {0, 1, 0}, {1, 1, 3}, {1, 1, 5}}), p, message));
    testsupport::modal().clear();
    EXPECT_FALSE(grid(p, thinplatespline, 5).ok);
    EXPECT_EQ(testsupport::modal().messages(), QStringList({"Error in Gauss - ill conditioned matrix"}));

    // Kriging names the cause: with nugget 0 the two points' rows are equal;
    // a nugget sets them apart and the system is solved.
    testsupport::modal().clear();
    EXPECT_FALSE(grid(p, ordinarykriging, 5, {spherical, 0, 2, 1.5}).ok);
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList({"Kriging cannot be computed: two points lie at the same place (1, 1) and the nugget is 0. "
                           "Give the nugget a value above 0, or merge the points."}));
    testsupport::modal().clear();
    EXPECT_TRUE(grid(p, ordinarykriging, 5, {spherical, 0.5, 2, 1.5}).ok);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());

    // A nugget far below the sill is still a nugget (it was "the nugget is 0"
    // below 1E-12 of the scale): 1E-9 beside 1E3 sets the two rows apart and
    // the system is solved. Left out, each of the two points is estimated by
    // the other's value, as kriging without a nugget interpolates (closed
    // form; a nugget of 1E-12 of the sill moves that by about its share).
    // 1E-25 is below what the solver's rounding of figures of 1E3 tells
    // apart: the message names the nugget.
    testsupport::modal().clear();
    const GriddingResult small = grid(p, ordinarykriging, 5, {spherical, 1e-9, 1e3, 1.5});
    ASSERT_TRUE(small.ok);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    EXPECT_NEAR(small.zjack[4], 5, 1e-6);
    EXPECT_NEAR(small.zjack[5], 3, 1e-6);
    EXPECT_FALSE(grid(p, ordinarykriging, 5, {spherical, 1e-25, 1e3, 1.5}).ok);
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList({"Kriging cannot be computed: two points lie at the same place (1, 1) and the nugget, "
                           "1E-25, is too small beside the sill to set them apart within the rounding of the system. "
                           "Give the nugget a larger value, or merge the points."}));
}

// Points far from the origin, as UTM coordinates are, give the same map as
// the same points near it: every system is built on the differences.
TEST(Gridding, CoordinatesOfUtmSizeGiveTheSameMap)
{
    const auto points = [](double dx, double dy) {
        std::mt19937 draw(112);
        std::vector<std::array<double, 3>> rows;
        for (int k = 1; k <= 30; k++) {
            const double x = 100.0 * draw() / 4294967296.0, y = 100.0 * draw() / 4294967296.0;
            rows.push_back({x + dx, y + dy, 10 + 0.05 * x - 0.03 * y + 3 * std::sin(x / 15) * std::cos(y / 20)});
        }
        GriddingPoints p;
        QString message;
        EXPECT_TRUE(takegriddingpoints(selection(rows), p, message));
        return p;
    };
    const GriddingPoints near = points(0, 0), far = points(5e5, 6.5e6);
    for (int algorithm : {inversedistance, thinplatespline, multiquadric, ordinarykriging}) {
        const GriddingResult a = grid(near, algorithm, 9, {spherical, 0.1, 5, 40}, 5);
        const GriddingResult b = grid(far, algorithm, 9, {spherical, 0.1, 5, 40}, 5);
        ASSERT_TRUE(a.ok && b.ok) << algorithm;
        for (int i = 1; i <= 9; i++)
            for (int j = 1; j <= 9; j++) {
                EXPECT_NEAR(b.grd[i][j], a.grd[i][j], 1e-9 * std::fabs(a.grd[i][j])) << algorithm;
                EXPECT_NEAR(b.varians[i][j], a.varians[i][j], 1e-9 * std::fabs(a.varians[i][j]) + 1e-12) << algorithm;
            }
        for (int k = 1; k <= 30; k++)
            EXPECT_NEAR(b.zjack[size_t(k)], a.zjack[size_t(k)], 1e-9 * std::fabs(a.zjack[size_t(k)])) << algorithm;
    }
}

// R's quakes, written by
//   write.table(quakes[, c("long", "lat", "depth")], "quakes.txt", row.names = FALSE, quote = FALSE, sep = "\t")
GriddingPoints quakes()
{
    std::ifstream in(VURN_SOURCE_DIR "/tests/spatial/data/quakes.txt");
    std::string line;
    std::getline(in, line); // header
    std::vector<std::array<double, 3>> rows;
    for (std::array<double, 3> r; in >> r[0] >> r[1] >> r[2];)
        rows.push_back(r);
    EXPECT_EQ(rows.size(), 1000u);
    GriddingPoints p;
    QString message;
    EXPECT_TRUE(takegriddingpoints(selection(rows), p, message));
    return p;
}

// Depths of 40 to 680 km. The fit on their 10 classes once took a scale of
// -142,564 under a nugget of 52,879, and kriging mapped -1,852 to 1,361 km.
// gstat (fit.variogram, fit.method = 6, on the same classes given as a
// gstatVariogram) at the spherical range 4.610094: left free, its nugget is
// -10,731.86; held at 0, the partial sill 36,691.86 with SSErr 4,086,971,540.46.
// The search over all models and ranges: R's solve.QP with nugget and scale at
// least 0 on the same grid, the cubic model of range 5.204945 (nugget 0,
// scale 36,865.40). Two places hold two quakes each, whose mean semivariance,
// 2,980 (gstat's class at distance 0), is the nugget that lets them be kriged.
TEST(Gridding, QuakesFitAPositiveSillAndKrigeWithinTheData)
{
    const GriddingPoints p = quakes();
    const SemivarBins bins = calcbins(SemivarPairs::frompoints(p.x, p.y, p.z, p.n), 10);
    const SemivarFit sph = fitsemivariogram(bins, spherical, 4.6100942585266074);
    EXPECT_EQ(sph.nugget, 0);
    EXPECT_NEAR(sph.scale, 36691.8617823, 1e-6);
    EXPECT_NEAR(sph.chisq, 4086971540.46, 0.01);

    const SemivarOptimum best = optimizesemivariogram(bins, semivarstart(bins, spherical));
    EXPECT_EQ(best.model.model, cubic);
    EXPECT_NEAR(best.model.range, 5.20494513059, 1e-10);
    EXPECT_EQ(best.model.nugget, 0);
    EXPECT_NEAR(best.model.scale, 36865.3987103, 1e-6);

    GriddingSettings s;
    s.algorithm = ordinarykriging;
    s.rows = s.columns = 15;
    s.model = {spherical, 52879.10182, -142564.25717, 44.61382};
    EXPECT_NE(griddingsettingserror(s, p.n), QString());
    s.model = best.model;
    EXPECT_EQ(griddingsettingserror(s, p.n), QString());
    s.model.nugget = 2980;
    const GriddingResult r = computegridding(p, s);
    ASSERT_TRUE(r.ok);
    // Ordinary kriging by R's solve() of the same system at every node: the
    // map runs from 17.0 to 684.6 km, no deeper than a tenth of the data's
    // span below their deepest, and nowhere above the surface.
    EXPECT_NEAR(r.grd[8][8], 444.554131473, 1e-6);
    EXPECT_NEAR(r.grd[1][1], 202.569413544, 1e-6);
    for (int i = 1; i <= 15; i++)
        for (int j = 1; j <= 15; j++) {
            EXPECT_GT(r.grd[i][j], 0) << i << " " << j;
            EXPECT_LT(r.grd[i][j], 680 + 64) << i << " " << j;
        }
}

// Five points 1e8 off the origin, spread over a thousandth, on the plane
// z = 1e8 + 0.4 x' + 0.2 y' (x', y' their offsets from 1e8), which every
// algorithm returns. The window is 0.00105 across from 1e8 - 0.000025 and
// z spreads over 0.0006: nodes and values print 15 digits, their millionths
// (the plane at each node, by hand). At twelve digits the nodes and most of
// the values had all read 100000000.
using GriddingNumbers = DialogOnTable<TgriddingForm>;
TEST_F(GriddingNumbers, NodesAndValuesKeepTheDigitsOfTheirSpread)
{
    tabletest::putRows(data, 1,
                       {{"100000000", "100000000", "100000000"},
                        {"100000000.001", "100000000", "100000000.0004"},
                        {"100000000", "100000000.001", "100000000.0002"},
                        {"100000000.001", "100000000.001", "100000000.0006"},
                        {"100000000.0005", "100000000.0005", "100000000.0003"}});
    TgriddingForm &f = run(1, 1, 3, 5);
    f.rowEdit->setText("3");
    f.columnEdit->setText("3");
    f.compute();
    ASSERT_TRUE(wait());
    const platform::ResultGrid &grid = *f.numbersGrid;
    ASSERT_EQ(grid.rowCount(), 4);
    const char *nodes[] = {"99999999.999975", "100000000.0005", "100000000.001025"};
    const char *values[3][3] = {{"100000000.000195", "100000000.000405", "100000000.000615"},
                                             {"100000000.00009", "100000000.0003", "100000000.00051"},
                                             {"99999999.999985", "100000000.000195", "100000000.000405"}};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(grid.cell(k, 0).toStdString(), nodes[k - 1]) << k;
        EXPECT_EQ(grid.cell(0, k).toStdString(), nodes[3 - k]) << k;
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(grid.cell(j, k).toStdString(), values[k - 1][j - 1]) << k << " " << j;
    }
}

// The jackknife of inverse distance weighting from the nearest point alone,
// on the corners of a unit square and its centre with z = 1e8 + 1e-4 z':
// z' = 0, 4, 2, 6 at (0,0), (1,0), (0,1), (1,1) and 1 at the centre. By hand:
// the trend is 2.6 + 4 (x - 0.5) + 2 (y - 0.5), every corner lies 0.4 above
// it and the centre 1.6 below. A corner's nearest other point is the centre,
// so its estimate is its trend less 1.6 (z' = -2, 2, 0, 4), and the centre's
// is its trend plus a corner's 0.4 (z' = 3): every difference is 2e-4, the
// centre's -2e-4. The estimates spread over 6e-4 print their ten-thousandths
// (15 digits); at twelve the three above 1e8 read 100000000. The differences are
// decided no better than the rounding of values beside 1e8 (1.5e-8 each).
TEST_F(GriddingNumbers, CrossValidationKeepsTheDigitsOfTheSpread)
{
    tabletest::putRows(data, 1,
                       {{"0", "0", "100000000"},
                        {"1", "0", "100000000.0004"},
                        {"0", "1", "100000000.0002"},
                        {"1", "1", "100000000.0006"},
                        {"0.5", "0.5", "100000000.0001"}});
    TgriddingForm &f = run(1, 1, 3, 5);
    f.NNEdit->setText("1");
    f.crossvalCheck->setChecked(true);
    f.rowEdit->setText("3");
    f.columnEdit->setText("3");
    f.compute();
    ASSERT_TRUE(wait());
    const platform::ResultGrid &grid = *f.crossvalGrid;
    ASSERT_EQ(grid.rowCount(), 6);
    const char *estimates[] = {"99999999.9998", "100000000.0002", "100000000", "100000000.0004", "100000000.0003"};
    const double differences[] = {2e-4, 2e-4, 2e-4, 2e-4, -2e-4};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(grid.cell(4, k).toStdString(), estimates[k - 1]) << k;
        double difference = 0;
        ASSERT_TRUE(numfmt::parse(grid.cell(5, k), difference)) << k;
        EXPECT_NEAR(difference, differences[k - 1], 1e-7) << k;
    }
}

} // namespace gridding_test
