// The network plot: scaled similarities, edges and their widths at a
// cutoff, node sizes, the circular and force-directed layouts, and the
// dialog with its messages and degenerate data.
#include "graph/graphUnit.h"
#include "plotdialogtest.h"
#include "plots/networklayout.h"
#include "plots/networkUnit.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <random>

namespace network_test {

using namespace tabletest;

namespace {

// Four points (0, 0), (1, 0), (0, 2), (3, 3): their Euclidean similarities
// scaled to 0..100 are 100 (1 - d / max d), computed in R.
constexpr double s21 = 76.429773960448415, s31 = 52.859547920896823, s41 = 0, s32 = 47.295372330527009,
                 s42 = 15.016341440120250, s43 = 25.464400750006998;

TarrayDD fourpoints()
{
    TarrayDD data(5, 3);
    const double xy[4][2] = {{0, 0}, {1, 0}, {0, 2}, {3, 3}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 2; ++j)
            data[i][j] = xy[i - 1][j - 1];
    return data;
}

// The force-directed layout as written out step by step, every pair of
// nodes visited: the reference for the bucketed one.
void referencelayout(const TarrayDD &carr, int M, double cutoff, TarrayD &x, TarrayD &y, int iterations)
{
    const double k = std::sqrt(100.0 / M);
    double t = 0.5;
    for (int it = 1; it <= iterations; ++it) {
        TarrayD Dx(M + 1, 0), Dy(M + 1, 0);
        for (int v = 1; v <= M; ++v)
            for (int u = 1; u <= M; ++u)
                if (u != v) {
                    const double dx = x[v] - x[u], dy = y[v] - y[u], d = std::hypot(dx, dy);
                    const double f = d > 10 / std::sqrt(double(M)) ? 0 : k * k / (2 * d);
                    Dx[v] += dx / d * f;
                    Dy[v] += dy / d * f;
                }
        if (it % 5 != 0)
            for (int v = 2; v <= M; ++v)
                for (int u = 1; u < v; ++u)
                    if (carr[v][u] >= cutoff) {
                        const double dx = x[v] - x[u], dy = y[v] - y[u], d = std::hypot(dx, dy);
                        const double f = d * d / (2 * k);
                        Dx[v] -= dx / d * f;
                        Dy[v] -= dy / d * f;
                        Dx[u] += dx / d * f;
                        Dy[u] += dy / d * f;
                    }
        for (int v = 1; v <= M; ++v) {
            const double L = std::hypot(Dx[v], Dy[v]);
            x[v] += L > t ? Dx[v] * t / L : Dx[v];
            y[v] += L > t ? Dy[v] * t / L : Dy[v];
            x[v] = std::min(5.0, std::max(-5.0, x[v]));
            y[v] = std::min(5.0, std::max(-5.0, y[v]));
        }
        t *= 0.99;
    }
    for (TarrayD *c : {&x, &y}) {
        const double lo = *std::min_element(c->begin() + 1, c->end()), hi = *std::max_element(c->begin() + 1, c->end());
        for (int i = 1; i <= M; ++i)
            (*c)[i] = ((*c)[i] - lo) * 2 / (hi - lo) - 1;
    }
}

// M random similarities (symmetric, 100 on the diagonal) and a random start
// in a square of the given width about the origin.
struct RandomNetwork {
    TarrayDD carr;
    TarrayD x, y;
    RandomNetwork(int M, double width, unsigned seed) : carr(M + 1, M + 1), x(M + 1), y(M + 1)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int i = 1; i <= M; ++i) {
            carr[i][i] = 100;
            for (int j = 1; j < i; ++j)
                carr[i][j] = carr[j][i] = 100 * unit(random);
            x[i] = width * (unit(random) - 0.5);
            y[i] = width * (unit(random) - 0.5);
        }
    }
};

// The network is computed on the window's background task and drawn when
// it is handed back: what the dialog shows once every run has ended.
class NetworkDialog : public plottest::PlotDialogTest<TnetworkForm> {
protected:
    grcontextP graph() const
    {
        settle();
        return PlotDialogTest::graph();
    }
    std::vector<const grobject *> objects(otype kind) const
    {
        settle();
        return PlotDialogTest::objects(kind);
    }
    // The edges, held as one series of segments, as the lines it stands for.
    std::vector<grobject> edgelines() const
    {
        const std::vector<const grobject *> series = objects(otype::Segments);
        EXPECT_LE(series.size(), 1u);
        EXPECT_TRUE(objects(otype::Line).empty());
        std::vector<grobject> lines;
        for (const grobject *o : series)
            for (size_t k = 0; k < o->segments->size(); ++k)
                lines.push_back(lineobject(*o, k));
        return lines;
    }
    void expectfinite() const
    {
        settle();
        PlotDialogTest::expectfinite();
    }
    static QStringList messages()
    {
        settle();
        return tabletest::messages();
    }
};

} // namespace

TEST(NetworkLayout, ScaledSimilaritiesEdgesAndWidths)
{
    TarrayDD carr;
    ASSERT_TRUE(networksimilarities(simindex::euclidean, fourpoints(), 4, 2, {"-", "-"}, carr));
    const double expected[5][5] = {{}, {0, 100, s21, s31, s41}, {0, s21, 100, s32, s42}, {0, s31, s32, 100, s43},
                                   {0, s41, s42, s43, 100}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_NEAR(carr[i][j], expected[i][j], 1e-12) << i << " " << j;

    TarrayI cardinality;
    int maxcard = 0;
    countedges(carr, 4, 50, cardinality, maxcard);
    EXPECT_EQ(cardinality, TarrayI({0, 2, 1, 1, 0}));
    EXPECT_EQ(maxcard, 2);
    EXPECT_EQ(networkedges(carr, 4, 50), (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}}));
    EXPECT_EQ(networkedges(carr, 4, 0).size(), 6u) << "a cutoff of 0 joins every pair";
    // Widths from 0.25 at the cutoff to 2.75 at 100 (R).
    EXPECT_NEAR(edgewidth(s21, 50, true), 1.57148869802242075, 1e-12);
    EXPECT_NEAR(edgewidth(s31, 50, true), 0.39297739604484117, 1e-12);
    EXPECT_EQ(edgewidth(s21, 50, false), -1);
    EXPECT_EQ(edgewidth(100, 100, true), 2.75);

    // No edge at all: maxcard stays 1.
    countedges(carr, 4, 101, cardinality, maxcard);
    EXPECT_EQ(maxcard, 1);
    EXPECT_EQ(cardinality, TarrayI(5, 0));
}

TEST(NetworkLayout, ScalingEqualAndBrokenEntries)
{
    TarrayDD carr(4, 4);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            carr[i][j] = -7;
    scalesimilarities(carr, 3);
    EXPECT_EQ(carr[2][1], 100) << "equal entries: every pair as similar as any";
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            carr[i][j] = -7;
    carr[2][1] = std::nan("");
    carr[3][1] = -2;
    carr[1][1] = 3;
    scalesimilarities(carr, 3);
    EXPECT_EQ(carr[2][1], 0) << "not a number: never joined";
    EXPECT_EQ(carr[1][1], 100);
    EXPECT_EQ(carr[3][1], 50);
    EXPECT_EQ(carr[3][2], 0);
}

TEST(NetworkLayout, NodeSizesAndTheCircle)
{
    // Circular, 4 nodes: 0.5 * share / 4 + 0.01; force-directed:
    // 0.1 * share / 2 + 0.005; the bases double from 20 nodes.
    EXPECT_DOUBLE_EQ(noderadius(true, true, 2, 2, 4), 0.135);
    EXPECT_DOUBLE_EQ(noderadius(true, true, 0, 1, 4), 0.01);
    EXPECT_DOUBLE_EQ(noderadius(true, false, 1, 2, 4), 0.125);
    EXPECT_DOUBLE_EQ(noderadius(false, true, 1, 2, 4), 0.03);
    EXPECT_DOUBLE_EQ(noderadius(false, false, 0, 1, 4), 0.05);
    EXPECT_DOUBLE_EQ(noderadius(true, false, 0, 1, 19), 0.5 / 19);
    EXPECT_DOUBLE_EQ(noderadius(true, false, 0, 1, 20), 1.0 / 20);
    EXPECT_DOUBLE_EQ(noderadius(false, false, 0, 1, 25), 0.2 / 5);

    TarrayD x, y;
    circularlayout(4, x, y);
    const double ex[] = {0, 1, 0, -1, 0}, ey[] = {0, 0, 1, 0, -1};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(x[i], ex[i], 1e-15);
        EXPECT_NEAR(y[i], ey[i], 1e-15);
    }
}

TEST(NetworkLayout, BucketedForcesMatchThePairwiseOnes)
{
    // From the usual start, and spread over the whole frame (many cells).
    for (const auto &[M, width, iterations] :
         {std::tuple{60, 1.0, 5}, std::tuple{30, 1.0, 20}, std::tuple{400, 10.0, 3}}) {
        const double tolerance = 1e-9;
        RandomNetwork net(M, width, 17 + M);
        TarrayD x = net.x, y = net.y, rx = net.x, ry = net.y;
        forcelayout(networkedges(net.carr, M, 60), M, x, y, iterations);
        referencelayout(net.carr, M, 60, rx, ry, iterations);
        for (int i = 1; i <= M; ++i) {
            EXPECT_NEAR(x[i], rx[i], tolerance) << M << " " << i;
            EXPECT_NEAR(y[i], ry[i], tolerance) << M << " " << i;
        }
    }
}

TEST(NetworkLayout, ForceLayoutOfDegenerateStarts)
{
    // All nodes on one point, and nodes held at a corner of the frame:
    // pushed apart into a finite layout filling -1..1.
    for (const double start : {0.0, 5.0}) {
        const int M = 12;
        TarrayD x(M + 1, start), y(M + 1, start);
        std::vector<std::pair<int, int>> edges;
        for (int i = 2; i <= M; ++i)
            edges.emplace_back(i, 1);
        forcelayout(edges, M, x, y);
        for (int i = 1; i <= M; ++i) {
            EXPECT_TRUE(std::isfinite(x[i]) && std::isfinite(y[i])) << start << " " << i;
            EXPECT_GE(x[i], -1);
            EXPECT_LE(x[i], 1);
            for (int j = 1; j < i; ++j)
                EXPECT_GT(std::hypot(x[i] - x[j], y[i] - y[j]), 1e-3) << start << " " << i << " " << j;
        }
    }
    // Two nodes fill the square corner to corner; one node sits at 0.
    TarrayD x = {0, 0.1, -0.2}, y = {0, 0.3, 0.1};
    forcelayout({{2, 1}}, 2, x, y);
    EXPECT_EQ(std::fabs(x[1] - x[2]), 2);
    EXPECT_EQ(std::fabs(y[1] - y[2]), 2);
    TarrayD one = {0, 0.2}, other = {0, -0.1};
    forcelayout({}, 1, one, other);
    EXPECT_EQ(one[1], 0);
    EXPECT_EQ(other[1], 0);
}

TEST_F(NetworkDialog, DrawsNodesEdgesAndWidthsAtTheCutoff)
{
    putRows(data, 1, {{"0", "0"}, {"1", "0"}, {"0", "2"}, {"3", "3"}});
    data.MainGrid.setCell(3, row(2), QStringLiteral("second"));
    TnetworkForm &f = run(1, 1, 2, 4);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Network plot");
    EXPECT_EQ(f.corrCombo->count(), 25);
    EXPECT_EQ(f.corrCombo->currentText(), "Euclidean");
    EXPECT_FALSE(graph()->axes);
    EXPECT_TRUE(graph()->filledpoly);
    EXPECT_EQ(graph()->xscalestart, -1.1);
    EXPECT_EQ(graph()->yscaleend, 1.1);

    const auto nodes = objects(otype::Bubble);
    ASSERT_EQ(nodes.size(), 4u);
    const double radii[] = {0.135, 0.0725, 0.0725, 0.01};
    const double ex[] = {1, 0, -1, 0}, ey[] = {0, 1, 0, -1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(nodes[i]->r, radii[i]) << i;
        EXPECT_NEAR(nodes[i]->x1, ex[i], 1e-15);
        EXPECT_NEAR(nodes[i]->y1, ey[i], 1e-15);
        EXPECT_EQ(nodes[i]->Color, colors::Black);
    }
    auto edges = edgelines();
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_NEAR(edges[0].width, 1.57148869802242075, 1e-12);
    EXPECT_EQ(edges[0].x1, nodes[1]->x1);
    EXPECT_EQ(edges[0].x2, nodes[0]->x1);
    EXPECT_NEAR(edges[1].width, 0.39297739604484117, 1e-12);
    EXPECT_EQ(edges[1].tag, 0);

    f.labelsCheck->setChecked(true);
    const auto labels = objects(otype::Txt);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[1]->text, "second");
    EXPECT_NEAR(labels[1]->x1r, 0.05, 1e-15) << "anchored beside the second node, at (0, 1)";
    f.edgelengthCheck->setChecked(false);
    EXPECT_EQ(edgelines()[0].width, -1);
    f.scalenodesCheck->setChecked(false);
    EXPECT_DOUBLE_EQ(objects(otype::Bubble)[3]->r, 0.125);

    // Any number is a cutoff: below 0 every pair is joined, 100 and above
    // leave only the nodes, all of the smallest size.
    typeInto(f.cutoffEdit, "-5");
    EXPECT_EQ(edgelines().size(), 6u);
    f.scalenodesCheck->setChecked(true);
    typeInto(f.cutoffEdit, "100");
    EXPECT_TRUE(edgelines().empty());
    for (const grobject *node : objects(otype::Bubble))
        EXPECT_DOUBLE_EQ(node->r, 0.01);
    expectfinite();
    typeInto(f.cutoffEdit, "x");
    EXPECT_EQ(messages(), QStringList({"Invalid value for cutoff"}));
    EXPECT_EQ(objects(otype::Bubble).size(), 4u) << "the graph stays";
}

// The graph is built and drawn on the window's task. A change asked for
// while it is drawn gives way to a new drawing (an option) or computation
// (the cutoff); a new size of the view draws it again there, and what the
// task drew is what the view shows.
TEST_F(NetworkDialog, ChangesDuringADrawingAndNewSizesDrawOnTheTask)
{
    putRows(data, 1, {{"0", "0"}, {"1", "0"}, {"0", "2"}, {"3", "3"}});
    TnetworkForm &f = run(1, 1, 2, 4);
    f.labelsCheck->setChecked(true);
    ASSERT_TRUE(f.drawing());
    f.edgelengthCheck->setChecked(false);
    EXPECT_EQ(objects(otype::Txt).size(), 4u);
    ASSERT_EQ(edgelines().size(), 2u);
    EXPECT_EQ(edgelines()[0].width, -1) << "the later change drawn";

    f.scalenodesCheck->setChecked(false);
    ASSERT_TRUE(f.drawing());
    typeInto(f.cutoffEdit, "-5");
    EXPECT_EQ(edgelines().size(), 6u) << "the cutoff typed during the drawing";
    EXPECT_DOUBLE_EQ(objects(otype::Bubble)[3]->r, 0.125);

    f.PaintBox1->resize(f.PaintBox1->size() + QSize(60, 40));
    EXPECT_TRUE(f.drawing()) << "a new size is drawn on the task";
    // The window's layout gives the view its size back: drawn at that one.
    settle();
    const QImage &shown = f.PaintBox1->bitmap;
    EXPECT_EQ(shown.size(), f.PaintBox1->size());
    EXPECT_EQ(objects(otype::Bubble).size(), 4u);
    // The edges from (1, 0) to (-1, 0) and from (0, 1) to (0, -1) cross at
    // the centre of the plot area.
    const grcontextP g = graph();
    const int px = int(g->left + g->width / 2), py = int(g->top + g->height / 2);
    int inked = 0;
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            inked += shown.pixelColor(px + dx, py + dy) != QColor(Qt::white);
    EXPECT_GT(inked, 0) << "the drawing of the task is shown";
}

TEST_F(NetworkDialog, EqualAndDuplicateRowsAtTheTopCutoff)
{
    // Equal rows are as similar as can be: joined at any cutoff up to 100,
    // at the width of the most similar.
    putRows(data, 1, {{"1", "2"}, {"1", "2"}, {"1", "2"}});
    TnetworkForm &f = run(1, 1, 2, 3);
    EXPECT_EQ(edgelines().size(), 3u);
    typeInto(f.cutoffEdit, "100");
    auto edges = edgelines();
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[0].width, 2.75);
    expectfinite();

    // Force-directed: three nodes held together by their edges, apart.
    f.algoCombo->setCurrentIndex(1);
    expectfinite();
    const auto nodes = objects(otype::Bubble);
    EXPECT_GT(std::hypot(nodes[0]->x1 - nodes[1]->x1, nodes[0]->y1 - nodes[1]->y1), 0.1);
    for (const grobject *node : nodes) {
        EXPECT_LE(std::fabs(node->x1), 1);
        EXPECT_LE(std::fabs(node->y1), 1);
    }
    // Drawing options keep the positions; Redraw starts anew (the layout
    // fills -1..1, so only the coordinates between the extremes tell).
    auto positions = [&] {
        std::vector<double> p;
        for (const grobject *node : objects(otype::Bubble))
            p.insert(p.end(), {node->x1, node->y1});
        return p;
    };
    const std::vector<double> before = positions();
    f.labelsCheck->setChecked(true);
    EXPECT_EQ(positions(), before);
    f.redrawButton->click();
    EXPECT_NE(positions(), before);
}

TEST_F(NetworkDialog, AFailedIndexShowsItsMessageAndDrawsNoEdges)
{
    // Rows 1 and 2 share no known value: no distance between them, and no
    // network from a partial matrix, whatever the cutoff.
    putRows(data, 1, {{"1", "?"}, {"?", "2"}, {"1", "2"}});
    TnetworkForm &f = run(1, 1, 2, 3);
    ASSERT_TRUE(f.isVisible());
    typeInto(f.cutoffEdit, "-1");
    f.corrCombo->setCurrentText("Hamming/p-distance");
    EXPECT_EQ(messages(), QStringList(3, "Matrix contains pairs of rows with no common known values"));
    EXPECT_TRUE(edgelines().empty());
    EXPECT_EQ(objects(otype::Bubble).size(), 3u);
    for (const grobject *node : objects(otype::Bubble))
        EXPECT_DOUBLE_EQ(node->r, 0.01) << "no edges: every node of the smallest size";
    expectfinite();

    // Complete rows: a network again.
    putRows(data, 1, {{"1", "3"}, {"2", "2"}, {"1", "2"}});
    run(1, 1, 2, 3);
    typeInto(f.cutoffEdit, "-1");
    EXPECT_EQ(edgelines().size(), 3u);
    EXPECT_EQ(messages().size(), 3);
}

TEST_F(NetworkDialog, TooSmallSelectionsAreRefused)
{
    putRows(data, 1, {{"1", "2"}, {"3", "4"}});
    TnetworkForm &f = run(1, 1, 2, 1);
    EXPECT_FALSE(f.isVisible());
    run(1, 1, 1, 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(),
              QStringList({"At least 2 rows and 2 columns required", "At least 2 rows and 2 columns required"}));
}

TEST_F(NetworkDialog, ARefusedRunOnTheOpenWindowLeavesNothingToReplot)
{
    putRows(data, 1, {{"1", "2"}, {"3", "4"}, {"2", "5"}});
    TnetworkForm &f = run(1, 1, 2, 3);
    ASSERT_TRUE(f.isVisible());
    run(1, 1, 2, 1);
    EXPECT_EQ(messages(), QStringList({"At least 2 rows and 2 columns required"}));
    // The options find no data and draw nothing.
    f.labelsCheck->toggle();
    f.redrawButton->click();
    EXPECT_EQ(graph(), nullptr);
}

} // namespace network_test
