// The XY graph with error bars: the bars in both directions, with flipped
// axes, and the checks of the column quadruples.
#include "plots/graphXYerrorUnit.h"
#include "graph/graphUnit.h"
#include "graph/graphdraw.h"
#include "plotdialogtest.h"
#include "plottest.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>

// gtest finds the printer beside the type, in the global namespace.
void PrintTo(const ErrorBar &b, std::ostream *os)
{
    *os << (b.horizontal ? "horizontal " : "vertical ") << b.from << ".." << b.to << " at " << b.at;
}

namespace graphXYerror_test {

using namespace tabletest;

namespace {
using XYErrorGraph = plottest::PlotDialogTest<TgraphXYerrorForm>;
constexpr double M = missingcode;
} // namespace

TEST(XYErrorBars, BarsOfPresentPositiveErrors)
{
    // Rows: both errors; no errors (0, negative); missing errors; missing x.
    const TarrayD x{0, 1, 2, 3, M}, y{0, 10, 20, 30, 40}, xerror{0, 0.5, 0, M, 1}, yerror{0, 2, -1, M, 1};
    EXPECT_EQ(errorbars(x, y, xerror, yerror, false),
              std::vector<ErrorBar>({{true, 0.5, 1.5, 10}, {false, 8, 12, 1}}));
    // An error of 1e308 either side of 3 spans more than the doubles: no
    // bar (the window says so), where it left the whole graph blank.
    EXPECT_EQ(errorbars(TarrayD{0, 1}, TarrayD{0, 3}, TarrayD{0, 0.5}, TarrayD{0, 1e308}, false),
              std::vector<ErrorBar>({{true, 0.5, 1.5, 3}}));
    // Flipped, the x error runs up the vertical axis at the point's height.
    EXPECT_EQ(errorbars(x, y, xerror, yerror, true),
              std::vector<ErrorBar>({{false, 0.5, 1.5, 10}, {true, 8, 12, 1}}));
}

TEST_F(XYErrorGraph, BarsBeyondTheDoublesAreLeftOutAndSaid)
{
    putRows(data, 1, {{"1", "3", "0.5", "1e308"}, {"2", "5", "0", "1"}});
    run(1, 1, 4, 2);
    EXPECT_TRUE(std::isfinite(graph()->yscaleend - graph()->yscalestart));
    EXPECT_LT(graph()->yscaleend, 100);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("1 error bar")) << messages()[0].toStdString();
    EXPECT_FALSE(grsvgdocument(graph()).empty());
    EXPECT_FALSE(grpdfdocument(graph()).empty());
}

TEST_F(XYErrorGraph, BarsAroundEveryPoint)
{
    putRows(data, 1, {{"1", "10", "0.5", "2"}, {"2", "20", "0", "?"}});
    TgraphXYerrorForm &f = run(1, 1, 4, 2);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "XY graph with error bars");
    EXPECT_EQ(graph()->xlabeltext, "A");
    EXPECT_EQ(graph()->ylabeltext, "B");
    EXPECT_EQ(objects(otype::Dot).size(), 2u) << "points without bars are drawn";
    const auto horizontal = objects(otype::Horibarline), vertical = objects(otype::Vertbarline);
    ASSERT_EQ(horizontal.size(), 1u);
    ASSERT_EQ(vertical.size(), 1u);
    EXPECT_EQ(horizontal[0]->Color, colors::Black);
    EXPECT_EQ(horizontal[0]->tag, 1);
    auto span = [](const grobject *o) { return std::vector<double>({o->x1, o->y1, o->x2, o->y2}); };
    EXPECT_EQ(span(horizontal[0]), std::vector<double>({0.5, 10, 1.5, 10}));
    EXPECT_EQ(span(vertical[0]), std::vector<double>({1, 8, 1, 12}));

    // Flipped, each bar is centred on the flipped point (10, 1).
    f.flipCheck->setChecked(true);
    ASSERT_EQ(objects(otype::Vertbarline).size(), 1u);
    ASSERT_EQ(objects(otype::Horibarline).size(), 1u);
    EXPECT_EQ(span(objects(otype::Vertbarline)[0]), std::vector<double>({10, 0.5, 10, 1.5}));
    EXPECT_EQ(span(objects(otype::Horibarline)[0]), std::vector<double>({8, 1, 12, 1}));

    f.lineRadioButton->setChecked(true);
    EXPECT_EQ(objects(otype::Polyline).size(), 1u);
    EXPECT_TRUE(objects(otype::Dot).empty());
}

TEST_F(XYErrorGraph, TwoQuadruplesLeaveTheAxisTitles)
{
    putRows(data, 1, {{"1", "1", "1", "1", "5", "5", "1", "1"}, {"2", "2", "1", "1", "6", "6", "1", "1"}});
    run(1, 1, 8, 2);
    EXPECT_TRUE(graph()->xlabeltext.isEmpty());
    EXPECT_EQ(objects(otype::Horibarline).size(), 4u);
}

TEST_F(XYErrorGraph, RefusedSelections)
{
    putRows(data, 1, {{"1", "1", "1", "1", "5", "5", "1", "1"}, {"2", "2", "1", "1", "6", "6", "1", ""}});
    EXPECT_FALSE(run(1, 1, 6, 2).isVisible());
    EXPECT_EQ(messages(), QStringList({"Multiple of four columns required (x, y, x err, y err)"}));

    // The second quadruple's y error column is one row shorter: one message,
    // and the window goes without a graph.
    testsupport::modal().clear();
    run(1, 1, 8, 2);
    EXPECT_EQ(messages(), QStringList({"Unequal number of points in x/y/xerr/yerr columns"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

} // namespace graphXYerror_test
