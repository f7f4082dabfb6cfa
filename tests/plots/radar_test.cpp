// The radar chart: spokes, rings, polygons, the one-column form and blocks
// without a positive value.
#include "graph/graphdraw.h"
#include "plotdialogtest.h"
#include "plots/radarUnit.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>
#include <cmath>
#include <numbers>

namespace radar_test {

using namespace tabletest;

namespace {

constexpr double M = missingcode;
constexpr double pi = std::numbers::pi;

void expectValues(const std::vector<double> &got, const std::vector<double> &expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], expected[k], 1e-12) << k;
}

} // namespace

TEST(RadarGeometry, SpokesAndTheirLabels)
{
    EXPECT_EQ(radarangle(1, 5), 0);
    EXPECT_DOUBLE_EQ(radarangle(2, 4), pi / 2);
    EXPECT_DOUBLE_EQ(radarangle(3, 3), 4 * pi / 3);
    // Labels end at the spoke on the left half only; straight up and down
    // they start there.
    EXPECT_FALSE(radarlabelright(radarangle(2, 4)));
    EXPECT_TRUE(radarlabelright(radarangle(3, 4)));
    EXPECT_FALSE(radarlabelright(radarangle(4, 4)));
    EXPECT_TRUE(radarlabelright(radarangle(2, 3)));
    EXPECT_FALSE(radarlabelright(radarangle(1, 3)));
}

// Ring values worked from the tick rule: for 0..10 with 5 ticks the raw
// step 2.5 is nice; with 9 ticks 1.25 becomes 1.5. Rings stop below 11.5.
TEST(RadarGeometry, RingsAtNiceValuesBelowTheReach)
{
    expectValues(radarrings(10, false), {2.5, 5, 7.5, 10});
    expectValues(radarrings(10, true), {1.5, 3, 4.5, 6, 7.5, 9, 10.5});
    expectValues(radarrings(4, false), {1, 2, 3, 4});
    expectValues(radarrings(4, true), {0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5});
}

TEST(RadarGeometry, ReachAndDistancesOfBlocksWithoutPositiveValues)
{
    TarrayDD m(3, 3, M);
    EXPECT_EQ(radarreach(m, 2, 2), 1) << "no value at all";
    m[1][1] = -5;
    m[2][2] = 0;
    EXPECT_EQ(radarreach(m, 2, 2), 1);
    m[2][1] = 3e9;
    EXPECT_EQ(radarreach(m, 2, 2), 3e9);
    EXPECT_EQ(radardistance(M), 0);
    EXPECT_EQ(radardistance(-2), 0);
    EXPECT_EQ(radardistance(2.5), 2.5);
    expectValues(radarrings(1, false), {0.25, 0.5, 0.75, 1});
}

namespace {

class RadarDialog : public plottest::PlotDialogTest<TradarForm> {
protected:
    std::vector<std::pair<double, double>> vertices(const grobject &polygon) const
    {
        std::vector<std::pair<double, double>> v;
        for (size_t k = 0; k < polygon.pointlistx->size(); ++k)
            v.emplace_back((*polygon.pointlistx)[k], (*polygon.pointlisty)[k]);
        return v;
    }
    std::vector<const grobject *> onlayer(otype kind, int layer) const
    {
        std::vector<const grobject *> found;
        for (const grobject *o : objects(kind))
            if (o->tag == layer)
                found.push_back(o);
        return found;
    }
};

} // namespace

TEST_F(RadarDialog, RowsArePolygonsOnTheSpokesOfTheColumns)
{
    putRows(data, 1, {{"1", "2", "3"}, {"4", "?", "-1"}});
    data.MainGrid.setCell(1, row(2), QStringLiteral("Red"));
    data.MainGrid.setCell(3, row(1), QStringLiteral("first"));
    TradarForm &f = run(1, 1, 3, 2);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.M, 2);
    EXPECT_EQ(f.N, 3);
    EXPECT_EQ(f.graphsetButton->parentWidget(), f.Panel2);
    EXPECT_NE(f.helpButton, nullptr);
    EXPECT_FALSE(graph()->axes);
    EXPECT_TRUE(graph()->filledpoly);
    EXPECT_TRUE(graph()->legend);
    EXPECT_EQ(graph()->legendstringlist.value(0), "first");
    EXPECT_EQ(graph()->legendcolors[2], 0xFFFF0000u);

    // Spokes 1.2 v long with the column names at their ends.
    const auto spokes = onlayer(otype::Line, 1);
    ASSERT_EQ(spokes.size(), 3u);
    EXPECT_NEAR(spokes[0]->x2, 4.8, 1e-12);
    EXPECT_NEAR(spokes[1]->x2, 4.8 * std::cos(2 * pi / 3), 1e-12);
    EXPECT_NEAR(spokes[1]->y2, 4.8 * std::sin(2 * pi / 3), 1e-12);
    ASSERT_EQ(objects(otype::Txt).size(), 1u);
    EXPECT_EQ(objects(otype::Txt)[0]->text, "A");
    EXPECT_EQ(objects(otype::Txt)[0]->Color, 0xFF0000FFu);
    EXPECT_EQ(objects(otype::TxtRight).size(), 2u);

    const auto polygons = objects(otype::Polygon);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0]->tag, 0);
    EXPECT_EQ(polygons[0]->fillColor, 0u);
    EXPECT_EQ(polygons[1]->Color, 0xFFFF0000u);
    const auto first = vertices(*polygons[0]);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NEAR(first[0].first, 1, 1e-12);
    EXPECT_NEAR(first[1].first, -1, 1e-12);
    EXPECT_NEAR(first[1].second, std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(first[2].first, -1.5, 1e-12);
    EXPECT_NEAR(first[2].second, -1.5 * std::sqrt(3.0), 1e-12);
    const auto second = vertices(*polygons[1]);
    EXPECT_NEAR(second[0].first, 4, 1e-12);
    for (int k : {1, 2}) {
        EXPECT_EQ(second[k].first, 0) << "missing and negative values sit at the centre";
        EXPECT_EQ(second[k].second, 0);
    }

    // Radar rings at 1, 2, 3, 4: one grey segment per spoke each.
    const auto rings = onlayer(otype::Line, 0);
    ASSERT_EQ(rings.size(), 12u);
    EXPECT_EQ(rings[0]->Color, 0xFF808080u);
    EXPECT_NEAR(rings[11]->x1, 4 * std::cos(4 * pi / 3), 1e-12);
    EXPECT_NEAR(rings[11]->x2, 4, 1e-12) << "the last segment closes the ring";
    const auto values = objects(otype::TxtCenter);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[3]->text, "4");
    EXPECT_EQ(values[3]->x1, 4);
    EXPECT_EQ(values[3]->y1, -0.25);
    EXPECT_EQ(graph()->xscalestart, -5.6);
    EXPECT_NEAR(graph()->yscaleend, 5.2, 1e-12);

    f.densityFinebutton->setChecked(true);
    EXPECT_EQ(objects(otype::TxtCenter).size(), 9u);
    EXPECT_EQ(objects(otype::TxtCenter)[0]->text, "0.5");
    f.typePolarbutton->setChecked(true);
    const auto circles = objects(otype::Ellipse);
    ASSERT_EQ(circles.size(), 9u);
    EXPECT_TRUE(circles[0]->force_nofill);
    EXPECT_TRUE(onlayer(otype::Line, 0).empty());
    f.typeNonebutton->setChecked(true);
    EXPECT_TRUE(objects(otype::Ellipse).empty());
    EXPECT_TRUE(objects(otype::TxtCenter).empty());
    f.pointsCheck->setChecked(true);
    EXPECT_EQ(objects(otype::Dot).size(), 6u);
}

// Rings far beyond 1 step by sums that carry rounding noise: their labels
// show the ring's value, not the noise in its 15th digit.
TEST_F(RadarDialog, RingLabelsShowNoRoundingNoise)
{
    for (const auto &[low, top] : {std::pair{"1E300", "3E300"}, std::pair{"1E-7", "3.3E-7"}}) {
        putRows(data, 1, {{low}, {top}, {low}});
        run(1, 1, 1, 3);
        const auto labels = objects(otype::TxtCenter);
        ASSERT_FALSE(labels.empty()) << top;
        for (const grobject *label : labels) {
            const QString mantissa = label->text.section(QLatin1Char('E'), 0, 0).remove(QLatin1Char('.'));
            EXPECT_LE(mantissa.size(), 4) << top << ": " << label->text.toStdString();
        }
    }
}

// Rings of the same values as an XY axis's ticks read as that axis reads
// them: a reach of 700000 rings every 200000 (by hand: 700000 / 4 raised to
// the nice step 200000), labelled as whole numbers, where they read
// "2E+05 | 4E+05 | 6E+05 | 8E+05" beside axes of 75000 ... 600000.
TEST_F(RadarDialog, RingLabelsInTheAxesFormat)
{
    putRows(data, 1, {{"75000"}, {"300000"}, {"700000"}, {"150000"}});
    run(1, 1, 1, 4);
    QStringList texts;
    for (const grobject *label : objects(otype::TxtCenter))
        texts << label->text;
    EXPECT_EQ(texts, QStringList({"200000", "400000", "600000", "800000"}));
}

// A row of 1e308, 1, 3: the chart's width, 2.8 times the reach, is beyond
// the doubles. It is drawn in a unit of 2^1023: the first vertex at
// 1e308 / 2^1023 (by hand), the rings labelled with their values.
TEST_F(RadarDialog, ValuesNearTheLargestDoubleAreDrawn)
{
    putRows(data, 1, {{"1e308", "1", "3"}});
    run(1, 1, 3, 1);
    EXPECT_TRUE(std::isfinite(graph()->xscaleend - graph()->xscalestart));
    EXPECT_NEAR(graph()->xscaleend, 1.4 * 1e308 / std::ldexp(1.0, 1023), 1e-12);
    const auto polygons = objects(otype::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_NEAR(vertices(*polygons[0])[0].first, 1e308 / std::ldexp(1.0, 1023), 1e-15);
    const auto labels = objects(otype::TxtCenter);
    ASSERT_FALSE(labels.empty());
    EXPECT_TRUE(labels.back()->text.contains("E+308") || labels.back()->text.contains("E+307"))
        << labels.back()->text.toStdString();
    // Its pictures are written.
    EXPECT_FALSE(grsvgdocument(graph()).empty());
    EXPECT_FALSE(grpdfdocument(graph()).empty());
}

TEST_F(RadarDialog, OneColumnIsOnePolygonOverTheRows)
{
    putRows(data, 1, {{"2"}, {"4"}, {"6"}, {"8"}});
    data.MainGrid.setCell(3, row(3), QStringLiteral("third"));
    TradarForm &f = run(1, 1, 1, 4);
    ASSERT_TRUE(f.isVisible());
    EXPECT_FALSE(graph()->legend);
    EXPECT_EQ(objects(otype::Polygon).size(), 1u);
    EXPECT_EQ(graph()->legendstringlist.size(), 1);
    const auto spokes = objects(otype::Line);
    EXPECT_NEAR(spokes[1]->y2, 9.6, 1e-12) << "4 spokes, the second straight up";
    const auto left = objects(otype::TxtRight);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->text, "third");
    const auto polygon = vertices(*objects(otype::Polygon)[0]);
    EXPECT_NEAR(polygon[2].first, -6, 1e-12);
}

TEST_F(RadarDialog, TwoColumnsAreRefusedAndBlocksWithoutValuesStillDraw)
{
    putRows(data, 1, {{"1", "2"}});
    TradarForm &f = run(1, 1, 2, 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"Either one, or at least three, columns must be given"}));

    putRows(data, 1, {{"-1", "-2", "-3"}});
    run(1, 1, 3, 1);
    ASSERT_TRUE(f.isVisible());
    EXPECT_FALSE(graph()->legend) << "one row";
    EXPECT_EQ(graph()->xscaleend, 1.4);
    for (const grobject &o : graph()->grobjects)
        EXPECT_TRUE(std::isfinite(o.x1 + o.y1 + o.x2 + o.y2));

    // A second run keeps the graph's settings; refused data take the graph.
    graph()->grid = true;
    run(1, 1, 3, 1);
    EXPECT_TRUE(graph()->grid);
    run(1, 1, 2, 1);
    EXPECT_EQ(graph(), nullptr);
    f.pointsCheck->setChecked(true);
    EXPECT_EQ(graph(), nullptr) << "no re-plot without data";
}

} // namespace radar_test
