// The Venn diagram dialog: the layouts of the data, the two-set drawing, the
// "none" box, the three-set numbers, and data that must not break the
// geometry (zeros, a set inside another) or are refused (missing cells,
// negative counts).
#include "graph/graphUnit.h"
#include "plotdialogtest.h"
#include "plots/venncircles.h"
#include "plots/vennUnit.h"

#include <QCheckBox>
#include <cmath>
#include <numbers>

namespace venn_test {

using namespace tabletest;

namespace {

constexpr double pi = std::numbers::pi;

class VennDialog : public plottest::PlotDialogTest<TvennForm> {
protected:
    // Runs the command on one column of values, or on a 2 x 2 table.
    TvennForm &column(std::initializer_list<const char *> values)
    {
        putColumn(data, 1, 1, values);
        return run(1, 1, 1, static_cast<int>(values.size()));
    }
    TvennForm &table(const char *ab, const char *aonly, const char *bonly, const char *none)
    {
        putRows(data, 1, {{ab, aonly}, {bonly, none}});
        return run(1, 1, 2, 2);
    }
    QStringList texts(otype kind) const
    {
        QStringList t;
        for (const grobject *o : objects(kind))
            t << o->text;
        return t;
    }
};

} // namespace

TEST(VennValues, LayoutsOfTheSelection)
{
    TarrayDD cells(9, 3);
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 2; ++j)
            cells[i][j] = 10 * i + j;
    Tvenndata d;
    ASSERT_TRUE(venndata(2, 2, cells, d));
    EXPECT_EQ(d.numsets, 2);
    EXPECT_TRUE(d.haveoutside);
    EXPECT_EQ(d.values[0], 12) << "A only: row 1, column 2";
    EXPECT_EQ(d.values[1], 21) << "B only: row 2, column 1";
    EXPECT_EQ(d.values[2], 11) << "A and B: row 1, column 1";
    EXPECT_EQ(d.outside, 22);
    for (int rows : {3, 4, 7, 8}) {
        ASSERT_TRUE(venndata(rows, 1, cells, d)) << rows;
        EXPECT_EQ(d.numsets, rows < 7 ? 2 : 3);
        EXPECT_EQ(d.haveoutside, rows == 4 || rows == 8);
        EXPECT_EQ(d.values[rows < 7 ? 2 : 6], rows < 7 ? 31 : 71);
        if (d.haveoutside) {
            EXPECT_EQ(d.outside, 10 * rows + 1);
        }
    }
    for (auto [rows, cols] : {std::pair{2, 1}, {5, 1}, {9, 1}, {3, 2}, {2, 3}, {1, 1}})
        EXPECT_FALSE(venndata(rows, cols, cells, d)) << rows << " x " << cols;
}

TEST_F(VennDialog, TwoByTwoTableDrawsOverlappingCirclesAndTheNoneBox)
{
    TvennForm &f = table("1", "2", "3", "4");
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Venn diagram");
    EXPECT_FALSE(graph()->axes);
    EXPECT_FALSE(graph()->frame);
    EXPECT_TRUE(graph()->filledpoly);
    EXPECT_TRUE(f.outsideboxCheck->isEnabled());

    // A of area 3 at the origin, B of area 4 to the right, overlapping by 1
    // (distance 1.2555226729 by scipy.optimize.brentq, within the search's
    // 0.0001).
    const auto circles = objects(otype::Bubble);
    ASSERT_EQ(circles.size(), 2u);
    const double r1 = std::sqrt(3 / pi), r2 = std::sqrt(4 / pi), d = circles[1]->x1;
    EXPECT_DOUBLE_EQ(circles[0]->r, r1);
    EXPECT_DOUBLE_EQ(circles[1]->r, r2);
    EXPECT_EQ(circles[0]->x1, 0);
    EXPECT_NEAR(d, 1.255522672920556, 1e-4);
    EXPECT_NE(circles[0]->Color, circles[1]->Color);
    EXPECT_EQ(circles[0]->fillColor, 0u);

    // Numbers in their regions: A only, A and B, B only.
    const auto numbers = objects(otype::TxtCenter);
    ASSERT_EQ(texts(otype::TxtCenter), QStringList({"2", "1", "3"}));
    EXPECT_DOUBLE_EQ(numbers[0]->x1, (d - r1 - r2) / 2);
    EXPECT_DOUBLE_EQ(numbers[1]->x1, (d - r2 + r1) / 2);
    EXPECT_DOUBLE_EQ(numbers[2]->x1, (r1 + d + r2) / 2);
    // The view shows the circles at one scale for x and y, centred.
    EXPECT_DOUBLE_EQ(graph()->scalex, graph()->scaley);
    EXPECT_LE(graph()->xscalestart, -r1);
    EXPECT_GE(graph()->xscaleend, d + r2);
    EXPECT_NEAR(graph()->xscalestart + graph()->xscaleend, d + r2 - r1, 1e-12);
    EXPECT_GE(graph()->yscaleend, r2);
    EXPECT_NEAR(graph()->yscalestart, -graph()->yscaleend, 1e-12);

    // The box holds all 10 elements at the scale of the circles, as wide
    // against high as the circles.
    f.outsideboxCheck->setChecked(true);
    const auto box = objects(otype::Rec);
    ASSERT_EQ(box.size(), 1u);
    const double W = std::fabs(box[0]->x2 - box[0]->x1), H = std::fabs(box[0]->y2 - box[0]->y1);
    EXPECT_NEAR(W * H, 10, 1e-12);
    EXPECT_NEAR(W / H, (r1 + d + r2) / (2 * r2), 1e-12);
    EXPECT_EQ(box[0]->Color, 0xFFD3D3D3u);
    EXPECT_TRUE(box[0]->transparent);
    EXPECT_EQ(texts(otype::Txt), QStringList({"4"})) << "B is the larger circle: the count left-aligned";
    EXPECT_GE(graph()->xscaleend - graph()->xscalestart, W - 1e-12);
    EXPECT_GE(graph()->yscaleend - graph()->yscalestart, H - 1e-12);
    EXPECT_DOUBLE_EQ(graph()->scalex, graph()->scaley);

    f.numbersCheck->setChecked(false);
    EXPECT_TRUE(objects(otype::TxtCenter).empty());
    EXPECT_TRUE(objects(otype::Txt).empty());

    // The paint box is never higher than the width left of the options.
    f.resize(700, 900);
    EXPECT_EQ(f.PaintBox1->maximumHeight(), 700 - 216);
}

TEST_F(VennDialog, TwoSetShapesWithoutProportions)
{
    // No overlap: apart by a tenth of A's radius.
    column({"2", "3", "0", "1"});
    auto circles = objects(otype::Bubble);
    EXPECT_NEAR(circles[1]->x1 - circles[1]->r - circles[0]->r, 0.1 * circles[0]->r, 1e-12);
    EXPECT_EQ(texts(otype::TxtCenter), QStringList({"2", "3"})) << "no number for the empty overlap";

    // B without elements of its own lies inside A, touching its boundary.
    put(data, 1, 2, "0");
    put(data, 1, 3, "1");
    run(1, 1, 1, 4);
    circles = objects(otype::Bubble);
    EXPECT_NEAR(circles[1]->x1 + circles[1]->r, circles[0]->r, 1e-12);

    // Without "Proportional": equal circles overlapping by a third; the box
    // holds 5.5 of their units.
    form->proportionalCheck->setChecked(false);
    form->outsideboxCheck->setChecked(true);
    circles = objects(otype::Bubble);
    const double r = circles[0]->r;
    EXPECT_DOUBLE_EQ(r, std::sqrt(1.5 / pi));
    EXPECT_DOUBLE_EQ(circles[1]->r, r);
    EXPECT_NEAR(fx(circles[1]->x1, r, r, 0), 0.5, 1e-3);
    const auto box = objects(otype::Rec);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_NEAR(std::fabs((box[0]->x2 - box[0]->x1) * (box[0]->y2 - box[0]->y1)), 5.5, 1e-12);
    EXPECT_EQ(texts(otype::TxtCenter), QStringList({"2", "1", "0"})) << "every number, as entered";
    EXPECT_EQ(texts(otype::TxtRight), QStringList({"1"})) << "A is the larger: the count right-aligned";
}

TEST_F(VennDialog, ThreeColumnsRowsDisableTheBox)
{
    TvennForm &f = column({"5", "4", "2", "1"});
    f.outsideboxCheck->setChecked(true);
    EXPECT_EQ(objects(otype::Rec).size(), 1u);
    put(data, 1, 4, "");
    run(1, 1, 1, 3);
    EXPECT_FALSE(f.outsideboxCheck->isEnabled());
    EXPECT_FALSE(f.outsideboxCheck->isChecked());
    EXPECT_TRUE(objects(otype::Rec).empty());
}

TEST_F(VennDialog, ThreeSetsWriteEachNonEmptyRegion)
{
    TvennForm &f = column({"3", "3", "1", "3", "1", "1", "1", "13"});
    EXPECT_EQ(objects(otype::Bubble).size(), 3u);
    EXPECT_EQ(texts(otype::TxtCenter), QStringList({"3", "3", "1", "3", "1", "1", "1"}));
    expectfinite();

    // The box holds twice the circles' union.
    f.outsideboxCheck->setChecked(true);
    const auto box = objects(otype::Rec);
    ASSERT_EQ(box.size(), 1u);
    const double W = box[0]->x2 - box[0]->x1, H = box[0]->y2 - box[0]->y1;
    EXPECT_NEAR(W * H, 2, 1e-12);
    const auto none = objects(otype::Txt);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0]->text, "13");
    EXPECT_DOUBLE_EQ(none[0]->x1r, box[0]->x1);
    EXPECT_NEAR(none[0]->y1r, box[0]->y2 - H / 30, 1e-12);
    // The view holds the box at one scale for x and y.
    EXPECT_LE(graph()->xscalestart, box[0]->x1 + 1e-12);
    EXPECT_GE(graph()->yscaleend, box[0]->y2 - 1e-12);
    EXPECT_DOUBLE_EQ(graph()->scalex, graph()->scaley);

    // Empty regions get no number: without B and C in common, nor all three.
    putColumn(data, 1, 1, {"3", "3", "1", "3", "1", "0", "0", "1"});
    run(1, 1, 1, 8);
    EXPECT_EQ(texts(otype::TxtCenter), QStringList({"3", "3", "1", "3", "1"}));
}

TEST_F(VennDialog, ZerosAndNestedSetsDrawFiniteDiagrams)
{
    const std::vector<std::vector<const char *>> cases = {
        {"0", "0", "0", "5"},                          // nothing in any set
        {"0", "0", "4", "2"},                          // two equal sets
        {"0", "0", "0", "0", "0", "0", "0", "4"},      // nothing in three sets
        {"5", "0", "2", "3", "1", "0", "0", "1"},      // B inside A
        {"0", "0", "0", "0", "0", "0", "7", "0"},      // three equal sets
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const auto &values = cases[k];
        for (size_t i = 0; i < values.size(); ++i)
            put(data, 1, static_cast<int>(i) + 1, values[i]);
        for (int i = static_cast<int>(values.size()) + 1; i <= 8; ++i)
            put(data, 1, i, "");
        TvennForm &f = run(1, 1, 1, static_cast<int>(values.size()));
        ASSERT_TRUE(f.isVisible());
        f.outsideboxCheck->setChecked(true);
        expectfinite();
        f.proportionalCheck->setChecked(false);
        expectfinite();
        f.proportionalCheck->setChecked(true);
        f.outsideboxCheck->setChecked(false);
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

TEST_F(VennDialog, OtherShapesAndMissingCellsAreRefused)
{
    TvennForm &f = column({"1", "2", "3", "4", "5"});
    EXPECT_FALSE(f.isVisible());
    putColumn(data, 1, 1, {"1", "?", "3", ""});
    run(1, 1, 1, 3);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"Venn requires either 2 rows and 2 columns (for two sets); or 1 column and 3 or "
                                       "4 rows (two sets), or 7 or 8 rows (three sets)",
                                       "Missing values not supported"}));
    EXPECT_EQ(graph(), nullptr);

    // A negative count has no area: refused, naming its rows (-3 was drawn
    // as 3, by its size).
    testsupport::modal().clear();
    column({"1", "-1", "2", "0", "-3", "1", "2", "4"});
    EXPECT_FALSE(f.isVisible());
    table("-2", "3", "1", "-1");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"Negative counts in 2 rows (2, 5): a Venn diagram shows counts of 0 or more only",
                                       "Negative counts in 2 rows (1, 2): a Venn diagram shows counts of 0 or more only"}));
}

} // namespace venn_test
