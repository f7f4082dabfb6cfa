// The clustering engine: trees and cophenetic correlations against R's hclust
// and cophenetic and, on random tables in either row order, scipy's linkage;
// Ward's joins and levels, the constraints and the stratigraphic post-pass,
// and the linkage matrix against a direct computation from leaf lists on
// tie-heavy presence-absence data.
#include "distance/cluster.h"

#include "numlib/distances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>

namespace cluster_test {

namespace {

using Rows = std::vector<std::vector<double>>;
using Clades = std::map<std::set<int>, double>; // rows below each internal node -> its level

TarrayDD matrixof(const Rows &rows)
{
    TarrayDD m(int(rows.size()) + 1, int(rows[0].size()) + 1, 0.0);
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            m[int(i) + 1][int(j) + 1] = rows[i][j];
    return m;
}

TarrayDD similarity(const Rows &rows, simindex index)
{
    TarrayDD sim;
    int err = 0;
    similaritymatrix(index, matrixof(rows), sim, int(rows.size()), int(rows[0].size()), err, true);
    EXPECT_EQ(err, 0);
    return sim;
}

Clusterleaves leaves(int n, const TarrayI &groups = {}, double leaflevel = 0)
{
    return clusterleaves(n, {}, {}, groups, leaflevel);
}

std::set<int> collect(const Clusternode &node, Clades &out)
{
    if (node.isleaf())
        return {node.indx};
    std::set<int> rows = collect(*node.left, out);
    rows.merge(collect(*node.right, out));
    out[rows] = node.level;
    return rows;
}

Clades cladesof(const Clusternode &root)
{
    Clades c;
    collect(root, c);
    return c;
}

void expectclades(const Clades &actual, const Clades &expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto &[rows, level] : expected) {
        const auto found = actual.find(rows);
        ASSERT_NE(found, actual.end()) << "missing clade of " << rows.size() << " rows starting " << *rows.begin();
        EXPECT_NEAR(found->second, level, tolerance);
    }
}

const Rows nine{{2.1, 3.4, 1.2}, {3.5, 2.9, 2.8}, {1.7, 4.4, 0.9}, {4.2, 2.2, 3.9}, {3.3, 3.7, 2.5},
                {5.1, 1.8, 4.4}, {2.8, 3.1, 1.9}, {4.6, 2.6, 3.1}, {0.5, 5.0, 0.2}};

} // namespace

// R: hclust(dist(x), m) with its merges as row sets and heights;
// cor(cophenetic(hc), dist(x)). Levels are the negated heights.
TEST(Cluster, LinkageMethodsMatchHclust)
{
    struct Case {
        Clustermethod method;
        Clades heights;
        double cophenetic;
    };
    const Case cases[] = {
        {Clustermethod::pairedgroup,
         {{{2, 5}, 0.877496438739212}, {{4, 8}, 0.979795897113271}, {{1, 7}, 1.03440804327886},
          {{4, 6, 8}, 1.35538697106981}, {{3, 9}, 1.51327459504216}, {{1, 2, 5, 7}, 1.53023457043386},
          {{1, 2, 4, 5, 6, 7, 8}, 2.70408267725634}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 3.9501283040157}},
         0.674966826464625},
        {Clustermethod::singlelinkage,
         {{{2, 5}, 0.877496438739212}, {{4, 8}, 0.979795897113271}, {{2, 5, 7}, 0.984885780179611},
          {{1, 2, 5, 7}, 1.03440804327886}, {{4, 6, 8}, 1.10453610171873}, {{1, 2, 3, 5, 7}, 1.1180339887499},
          {{1, 2, 3, 4, 5, 6, 7, 8}, 1.17898261225516}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 1.51327459504216}},
         0.629743211051274},
    };
    const TarrayDD sim = similarity(nine, simindex::euclidean);
    for (const Case &c : cases) {
        const Clustertree root = linkagecluster(c.method, sim, leaves(9), Clusterconstraint::none);
        ASSERT_TRUE(root);
        Clades negated;
        for (const auto &[rows, h] : c.heights)
            negated[rows] = -h;
        expectclades(cladesof(*root), negated, 1e-12);
        EXPECT_NEAR(copheneticcorrelation(*root, sim, 9), c.cophenetic, 1e-12);
    }
}

// The data of rnorm40x4.txt (R 4.2.2: set.seed(117); round(matrix(rnorm(160), 40), 4)) in another unit or
// with an offset give the same trees, their levels times the unit: R's hclust(dist(x * u), m) gives the same
// cophenetic correlation and root height at every u (average 0.706420993010471 and 4.29812038656765, single
// 0.632251731797583 and 2.48680218955992), and Ward's root is minus the root of the total sum of squares
// (R: -sqrt(sum(scale(x, scale = FALSE)^2)) = -11.8830326780456).
TEST(Cluster, TreesDoNotDependOnTheUnit)
{
    Rows rows(40, std::vector<double>(4));
    std::ifstream in(VURN_SOURCE_DIR "/tests/distance/data/rnorm40x4.txt");
    for (auto &r : rows)
        for (double &x : r)
            in >> x;
    ASSERT_TRUE(in.good());
    const struct {
        Clustermethod method;
        double cophenetic, root;
    } methods[] = {{Clustermethod::pairedgroup, 0.706420993010471, -4.29812038656765},
                   {Clustermethod::singlelinkage, 0.632251731797583, -2.48680218955992},
                   {Clustermethod::ward, NaN, -11.8830326780456}};
    const auto tree = [](Clustermethod method, const Rows &data) {
        return method == Clustermethod::ward
                   ? wardcluster(matrixof(data), int(data.size()), 4, leaves(int(data.size())))
                   : linkagecluster(method, similarity(data, simindex::euclidean), leaves(int(data.size())),
                                    Clusterconstraint::none);
    };
    const struct {
        double unit, offset, tolerance;
    } units[] = {{1e-9, 0, 1e-12}, {1e-12, 0, 1e-12}, {1e-16, 0, 1e-12}, {1e9, 0, 1e-12},
                 {1e21, 0, 1e-12}, {1e30, 0, 1e-12}, {1, 1e9, 1e-6}};
    for (const auto &m : methods) {
        const Clustertree reference = tree(m.method, rows);
        ASSERT_TRUE(reference);
        EXPECT_NEAR(reference->level, m.root, 1e-12);
        if (m.method != Clustermethod::ward) {
            EXPECT_NEAR(copheneticcorrelation(*reference, similarity(rows, simindex::euclidean), 40), m.cophenetic, 1e-12);
        }
        for (const auto &u : units) {
            Rows scaled = rows;
            for (auto &r : scaled)
                for (double &x : r)
                    x = x * u.unit + u.offset;
            SCOPED_TRACE(testing::Message() << "method " << int(m.method) << " unit " << u.unit << " offset " << u.offset);
            const Clustertree root = tree(m.method, scaled);
            if (!root) {
                ADD_FAILURE() << "no tree";
                continue;
            }
            Clades expected = cladesof(*reference);
            for (auto &[clade, level] : expected)
                level *= u.unit;
            expectclades(cladesof(*root), expected, u.tolerance * std::abs(m.root) * u.unit);
            if (m.method != Clustermethod::ward) {
                EXPECT_NEAR(copheneticcorrelation(*root, similarity(scaled, simindex::euclidean), 40), m.cophenetic,
                            u.tolerance);
            }
        }
    }
}

// Topology of hclust(dist(x), "ward.D2"); levels are minus the square root of
// the merged cluster's sum of squares (numpy). In the five-row data row 2's
// nearest is row 1: a scan that skipped candidate 1 would join rows 2 and 3,
// which are not mutually nearest.
TEST(Cluster, WardJoinsMutualPairsAtRootSumOfSquares)
{
    const Rows line{{0}, {1.0}, {2.1}, {-0.9}, {-1.6}};
    const Clustertree root = wardcluster(matrixof(line), 5, 1, leaves(5));
    ASSERT_TRUE(root);
    expectclades(cladesof(*root),
                 {{{4, 5}, -0.49497474683058335}, {{1, 2}, -0.7071067811865476}, {{1, 2, 3}, -1.485485330343813},
                  {{1, 2, 3, 4, 5}, -2.950932056147684}},
                 1e-12);

    const Clustertree nineroot = wardcluster(matrixof(nine), 9, 3, leaves(9));
    ASSERT_TRUE(nineroot);
    Clades topology;
    for (const auto &[rows, level] : cladesof(*nineroot))
        topology[rows] = 0;
    expectclades(topology,
                 {{{2, 5}, 0}, {{4, 8}, 0}, {{1, 7}, 0}, {{4, 6, 8}, 0}, {{3, 9}, 0}, {{1, 2, 5, 7}, 0},
                  {{1, 2, 3, 5, 7, 9}, 0}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 0}},
                 0);
}

// The four rows of one column 0, 0.1, 0.3, 0.75 (x, y, p, q), in order and
// reversed: R's hclust(dist(v), "ward.D2") joins x and y (increase 0.005),
// then p with {x, y} (2/3 x 0.25^2 = 0.0417, below p and q's 0.10125),
// then q. Levels by hand: -sqrt(0.005), -sqrt(0.14 / 3), -sqrt(0.331875).
// A pass that sought p's partner among the clusters not yet joined in it
// took q, p's second nearest, and gave ((x, y), (p, q)).
TEST(Cluster, WardJoinsOnlyMutuallyNearestClustersInEitherRowOrder)
{
    const Rows v{{0}, {0.1}, {0.3}, {0.75}};
    const Rows reversed(v.rbegin(), v.rend());
    const Clustertree forward = wardcluster(matrixof(v), 4, 1, leaves(4));
    const Clustertree backward = wardcluster(matrixof(reversed), 4, 1, leaves(4));
    ASSERT_TRUE(forward && backward);
    expectclades(cladesof(*forward),
                 {{{1, 2}, -std::sqrt(0.005)}, {{1, 2, 3}, -std::sqrt(0.14 / 3)}, {{1, 2, 3, 4}, -std::sqrt(0.331875)}},
                 1e-12);
    expectclades(cladesof(*backward),
                 {{{4, 3}, -std::sqrt(0.005)}, {{4, 3, 2}, -std::sqrt(0.14 / 3)}, {{1, 2, 3, 4}, -std::sqrt(0.331875)}},
                 1e-12);
}

namespace {

// A table of clusterpeers.txt with scipy's trees by method (ward, average,
// single): clades with their levels, and the cophenetic correlation.
struct Peertable {
    std::string name;
    int n = 0, m = 0;
    Rows rows;
    std::map<std::string, std::pair<Clades, double>> trees;
};

std::vector<Peertable> peertables()
{
    std::ifstream in(VURN_SOURCE_DIR "/tests/distance/data/clusterpeers.txt");
    std::vector<Peertable> tables;
    std::string word;
    while (in >> word && word == "table") {
        Peertable t;
        in >> t.name >> t.n >> t.m;
        t.rows.assign(size_t(t.n), std::vector<double>(size_t(t.m)));
        for (auto &r : t.rows)
            for (double &x : r)
                in >> x;
        for (int k = 0; k < 3; ++k) {
            std::string method;
            double r = 0;
            in >> word >> method >> r;
            std::vector<std::set<int>> joined; // by join, from 1 (R's merge)
            Clades clades;
            for (int j = 1; j < t.n; ++j) {
                double level = 0;
                std::set<int> rows;
                int a = 0, b = 0;
                in >> level >> a >> b;
                for (const int c : {a, b}) {
                    if (c < 0)
                        rows.insert(-c);
                    else if (c >= 1 && c <= int(joined.size()))
                        rows.insert(joined[size_t(c - 1)].begin(), joined[size_t(c - 1)].end());
                }
                joined.push_back(rows);
                clades[rows] = level;
            }
            t.trees[method] = {clades, r};
        }
        tables.push_back(std::move(t));
    }
    EXPECT_TRUE(in.eof()) << "clusterpeers.txt read to " << tables.size() << " tables";
    return tables;
}

} // namespace

// Trees on random tables of 3 to 30 rows by 1 to 4 columns (and the issue's
// four rows, and R's USArrests) against scipy 1.10's linkage on Euclidean
// distances, written by clusterpeers.py: every clade and its level, the
// cophenetic correlation, and the same with the rows in reverse order. Ward's
// levels are minus the square root of the joined cluster's own sum of
// squares (numpy), not scipy's height, the square root of twice the
// increase; its cophenetic correlation is that of those levels. The tables
// have no cluster whose nearest and second nearest are within 1e-6 of each
// other, so that the tree is the same for any order of the rows.
TEST(Cluster, TreesMatchScipyOnRandomTables)
{
    const std::vector<Peertable> tables = peertables();
    ASSERT_EQ(tables.size(), 252u);
    const std::pair<const char *, Clustermethod> methods[] = {
        {"ward", Clustermethod::ward}, {"average", Clustermethod::pairedgroup}, {"single", Clustermethod::singlelinkage}};
    for (const Peertable &t : tables)
        for (const bool reverse : {false, true}) {
            Rows rows = t.rows;
            if (reverse)
                std::reverse(rows.begin(), rows.end());
            const TarrayDD sim = similarity(rows, simindex::euclidean);
            for (const auto &[name, method] : methods) {
                SCOPED_TRACE(testing::Message() << t.name << " " << name << (reverse ? " reversed" : ""));
                const Clustertree root = method == Clustermethod::ward
                                             ? wardcluster(matrixof(rows), t.n, t.m, leaves(t.n))
                                             : linkagecluster(method, sim, leaves(t.n), Clusterconstraint::none);
                ASSERT_TRUE(root);
                const auto &[peer, cophenetic] = t.trees.at(name);
                Clades expected;
                for (const auto &[clade, level] : peer) {
                    std::set<int> at;
                    for (const int i : clade)
                        at.insert(reverse ? t.n + 1 - i : i);
                    expected[at] = level;
                }
                // The peer's figures are written to 12 significant digits.
                expectclades(cladesof(*root), expected, 1e-11 * std::abs(root->level));
                EXPECT_NEAR(copheneticcorrelation(*root, sim, t.n), cophenetic, 1e-11);
            }
        }
}

// R 4.2.2's iris (write.table of its four measures and species), whose
// tenths tie in many merge costs: beside an offset (0.5, 273.15 from Celsius
// to kelvin, 610000.125) or in millimetres Ward's method gives the tree of
// iris itself, its levels those of iris times the unit. Compared exactly on
// uncentred centroids, the offsets gave trees 2 to 44 apart in
// Robinson-Foulds distance (ape's dist.topo). The root is minus the root of
// the total sum of squares (R: sqrt(sum(scale(iris[, 1:4], scale =
// FALSE)^2)) = 26.1030764470397).
TEST(Cluster, WardTreeOfTiedIrisDoesNotDependOnTheOrigin)
{
    Rows iris(150, std::vector<double>(4));
    std::ifstream in(VURN_SOURCE_DIR "/tests/distance/data/iris.txt");
    for (auto &r : iris) {
        std::string species;
        in >> r[0] >> r[1] >> r[2] >> r[3] >> species;
    }
    ASSERT_TRUE(in.good());
    const auto ward = [](const Rows &rows) { return wardcluster(matrixof(rows), 150, 4, leaves(150)); };
    const Clustertree base = ward(iris);
    ASSERT_TRUE(base);
    EXPECT_NEAR(base->level, -26.1030764470397, 1e-12);
    const struct {
        double offset, unit;
    } twins[] = {{0.5, 1}, {273.15, 1}, {610000.125, 1}, {0, 10}};
    for (const auto &t : twins) {
        SCOPED_TRACE(testing::Message() << "offset " << t.offset << " unit " << t.unit);
        Rows moved = iris;
        for (auto &r : moved)
            for (double &x : r)
                x = x * t.unit + t.offset;
        const Clustertree root = ward(moved);
        ASSERT_TRUE(root);
        Clades expected = cladesof(*base);
        for (auto &[clade, level] : expected)
            level *= t.unit;
        expectclades(cladesof(*root), expected, 1e-12 * t.unit);
    }
}

TEST(Cluster, WardIdenticalRowsAndMissingCells)
{
    // Two identical rows join at -0; the third at minus the root of the
    // three-row sum of squares (numpy).
    const Clustertree root = wardcluster(matrixof({{0, 0}, {0, 0}, {3, 4}}), 3, 2, leaves(3));
    ASSERT_TRUE(root);
    const Clades c = cladesof(*root);
    EXPECT_EQ(c.at({1, 2}), 0.0);
    EXPECT_NEAR(c.at({1, 2, 3}), -4.08248290463863, 1e-12);

    // A missing cell counts as its column's mean (here 2): rows 1 and 3 coincide.
    const Clustertree filled = wardcluster(matrixof({{missingcode, 5}, {9, 0}, {2, 5}, {-5, 1}}), 4, 2, leaves(4));
    ASSERT_TRUE(filled);
    EXPECT_EQ(cladesof(*filled).at({1, 3}), 0.0);
    // A column without a known value counts as 0 everywhere.
    EXPECT_EQ(varmeans(matrixof({{missingcode, 1}, {missingcode, 3}}), 2, 2), (TarrayD{0, 0, 2}));

    const TarrayDD bad = matrixof({{NaN}, {NaN}, {NaN}});
    EXPECT_FALSE(wardcluster(bad, 3, 1, leaves(3)));
}

TEST(Cluster, PassRulesOfTheLinkageMethods)
{
    for (const Clustermethod method : {Clustermethod::pairedgroup, Clustermethod::singlelinkage}) {
        // Two rows: the cluster that started the pair (row 2) goes left.
        TarrayDD two(3, 3, 0.0);
        two[1][2] = two[2][1] = 0.4;
        const Clustertree pair = linkagecluster(method, two, leaves(2), Clusterconstraint::none);
        ASSERT_TRUE(pair);
        EXPECT_EQ(pair->left->indx, 2);
        EXPECT_EQ(pair->right->indx, 1);
        EXPECT_EQ(pair->level, 0.4);
        EXPECT_TRUE(std::isnan(copheneticcorrelation(*pair, two, 2)));
        EXPECT_EQ(cophenetictext(copheneticcorrelation(*pair, two, 2)), QStringLiteral("Undef"));

        // Three equally similar rows: 2 takes 1 in the first pass, 3 joins
        // that node in the second, from the left; every level is the same.
        TarrayDD three(4, 4, 0.7);
        const Clustertree root = linkagecluster(method, three, leaves(3), Clusterconstraint::none);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->left->indx, 3);
        EXPECT_EQ(root->right->left->indx, 2);
        EXPECT_EQ(root->right->right->indx, 1);
        EXPECT_EQ(root->level, 0.7);
        EXPECT_EQ(root->right->level, 0.7);
        // No spread in either: undefined, though the mean of three 0.7 is
        // 0.6999999999999998 and the centred sums are rounding (by hand).
        EXPECT_TRUE(std::isnan(copheneticcorrelation(*root, three, 3)));
    }
    // A user-supplied matrix need not be symmetric: a cluster's partner is
    // the one whose entry [k][j] down its column is largest. By hand: 1's
    // column prefers 2 (0.9), 2's prefers 3 (0.5), 3's prefers 2 (0.6), so
    // 2 and 3 join first at entry [2][3]; read along rows, 2 would take 1.
    // The same three rows among 130 (the rest far apart, similarity -1),
    // their entries in blocks of the matrix far from its diagonal.
    for (const std::array<int, 3> at : {std::array{1, 2, 3}, std::array{1, 100, 129}}) {
        const int n = at[2];
        TarrayDD skew(n + 1, n + 1, -1.0);
        const auto set = [&](int i, int j, double v) { skew[at[i - 1]][at[j - 1]] = v; };
        set(2, 1, 0.9), set(3, 1, 0.1), set(1, 2, 0.2), set(3, 2, 0.5), set(1, 3, 0.3), set(2, 3, 0.6);
        for (const Clustermethod method : {Clustermethod::pairedgroup, Clustermethod::singlelinkage}) {
            const Clustertree root = linkagecluster(method, skew, leaves(n), Clusterconstraint::none);
            ASSERT_TRUE(root);
            const Clades clades = cladesof(*root);
            ASSERT_TRUE(clades.count({at[1], at[2]})) << n;
            EXPECT_EQ(clades.at({at[1], at[2]}), 0.6);
        }
    }
    // Down its column 1 prefers 2 (0.9) and 2 prefers 1 (0.5), but 3's
    // entry in 1's column (0.7) is above 2's link to 1: no pair is mutual,
    // so the first pass joins nothing (by hand).
    TarrayDD rival(4, 4, 0.0);
    rival[2][1] = 0.9, rival[3][1] = 0.7, rival[1][2] = 0.5, rival[3][2] = 0.1, rival[1][3] = 0.2, rival[2][3] = 0.3;
    EXPECT_FALSE(linkagecluster(Clustermethod::pairedgroup, rival, leaves(3), Clusterconstraint::none));
    // Similarities that are not numbers join nothing.
    TarrayDD nan(3, 3, NaN);
    EXPECT_FALSE(linkagecluster(Clustermethod::pairedgroup, nan, leaves(2), Clusterconstraint::none));
}

TEST(Cluster, ConstraintsKeepNeighboursAndGroupsTogether)
{
    // Rows 1 and 4 are by far the most similar.
    TarrayDD s(5, 5, 0.0);
    const double v[5][5] = {{0}, {0, 1, 0.2, 0.1, 0.9}, {0, 0.2, 1, 0.3, 0.15}, {0, 0.1, 0.3, 1, 0.25}, {0, 0.9, 0.15, 0.25, 1}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            s[i][j] = v[i][j];
    const Clustertree free = linkagecluster(Clustermethod::pairedgroup, s, leaves(4), Clusterconstraint::none);
    EXPECT_TRUE(cladesof(*free).count({1, 4}));
    Clustertree strat = linkagecluster(Clustermethod::pairedgroup, s, leaves(4), Clusterconstraint::stratigraphic);
    ASSERT_TRUE(strat);
    for (const auto &[rows, level] : cladesof(*strat)) // every clade is a run of neighbours
        EXPECT_EQ(*rows.rbegin() - *rows.begin() + 1, int(rows.size()));

    // Groups A = rows 1-3 and B = rows 4-5, rows of B closer to rows of A than to each other.
    TarrayDD g(6, 6, 0.1);
    g[1][2] = g[2][1] = 0.5;
    g[1][3] = g[3][1] = g[2][3] = g[3][2] = 0.4;
    g[4][1] = g[1][4] = g[5][2] = g[2][5] = 0.9;
    g[4][5] = g[5][4] = 0.2;
    const TarrayI groups{0, 1, 1, 1, 2, 2};
    const Clustertree grouped = linkagecluster(Clustermethod::singlelinkage, g, leaves(5, groups), Clusterconstraint::groups);
    ASSERT_TRUE(grouped);
    const Clades c = cladesof(*grouped);
    EXPECT_TRUE(c.count({1, 2, 3}));
    EXPECT_TRUE(c.count({4, 5}));
    EXPECT_EQ(grouped->group, 0);
    EXPECT_EQ(grouped->left->group == 0 && grouped->right->group == 0, true);
}

// After the post-pass no node lies above a child in similarity and the
// subtrees run in row order from left to right.
TEST(Cluster, StratigraphicPostPassRemovesReversals)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(0, 10);
    Rows rows(30, std::vector<double>(4));
    for (auto &r : rows)
        for (double &x : r)
            x = u(gen);
    const TarrayDD sim = similarity(rows, simindex::euclidean);
    Clustertree root = linkagecluster(Clustermethod::pairedgroup, sim, leaves(30), Clusterconstraint::stratigraphic);
    ASSERT_TRUE(root);
    stratigraphicpostpass(*root);
    std::function<void(const Clusternode &)> check = [&](const Clusternode &n) {
        if (n.isleaf())
            return;
        EXPECT_LE(n.level, n.left->level);
        EXPECT_LE(n.level, n.right->level);
        EXPECT_LT(n.left->ordpos, n.right->ordpos);
        check(*n.left);
        check(*n.right);
    };
    check(*root);
    int k = 0;
    for (const Clusternode *leaf : leavesinorder(*root))
        EXPECT_EQ(leaf->indx, ++k);
}

namespace {

// The passes computed directly: every linkage from the leaf lists.
struct Directnode {
    std::vector<int> leaves;
    int left = -1, right = -1; // indices into the node store
    double level = 0;
};

// Larger by more than tolerance of the two values' size.
bool above(double v, double ref, double tolerance) { return v - ref > tolerance * std::max(std::abs(v), std::abs(ref)); }

Clades directclades(Clustermethod method, const TarrayDD &s, int n)
{
    std::vector<Directnode> store;
    std::vector<int> list;
    for (int i = 1; i <= n; ++i) {
        store.push_back({{i}});
        list.push_back(i - 1);
    }
    const auto link = [&](int a, int b) {
        double v = method == Clustermethod::pairedgroup ? 0 : -INFINITY;
        for (int p : store[a].leaves)
            for (int q : store[b].leaves)
                v = method == Clustermethod::pairedgroup ? v + s[p][q] : std::max(v, s[p][q]);
        return method == Clustermethod::pairedgroup ? v / (store[a].leaves.size() * store[b].leaves.size()) : v;
    };
    while (list.size() > 1) {
        const int m = int(list.size());
        std::vector<int> partner(m, 0); // 1-based partner, negative for the second
        for (int j = 1; j < m; ++j) {
            if (partner[j])
                continue;
            double best = -INFINITY;
            int b = -1;
            for (int k = 0; k < m; ++k)
                if (k != j && (b < 0 || above(link(list[k], list[j]), best, 1e-12))) {
                    best = link(list[k], list[j]);
                    b = k;
                }
            bool mutual = b >= 0;
            for (int k = 0; k < m && mutual; ++k)
                if (k != b && k != j && above(link(list[k], list[b]), best, 1e-10))
                    mutual = false;
            if (mutual && partner[b] == 0) {
                partner[j] = b + 1;
                partner[b] = -(j + 1);
            }
        }
        std::vector<int> next;
        for (int k = 0; k < m; ++k) {
            if (partner[k] < 0)
                continue;
            if (partner[k] == 0) {
                next.push_back(list[k]);
                continue;
            }
            const int a = list[k], b = list[partner[k] - 1];
            Directnode node;
            node.leaves = store[a].leaves;
            node.leaves.insert(node.leaves.end(), store[b].leaves.begin(), store[b].leaves.end());
            node.level = link(a, b);
            store.push_back(node);
            next.push_back(int(store.size()) - 1);
        }
        list = next;
    }
    Clades c;
    for (const Directnode &d : store)
        if (d.leaves.size() > 1)
            c[std::set<int>(d.leaves.begin(), d.leaves.end())] = d.level;
    return c;
}

} // namespace

// Presence-absence rows with many equal Jaccard similarities: the linkage
// matrix updated as clusters join gives the trees of the direct computation
// (linkages equal up to rounding count as ties there too).
TEST(Cluster, UpdatedLinkageEqualsDirectComputationOnTies)
{
    std::mt19937 gen(5);
    std::bernoulli_distribution present(0.4);
    for (int round = 0; round < 4; ++round) {
        Rows rows(60, std::vector<double>(6));
        for (auto &r : rows) {
            for (double &x : r)
                x = present(gen);
            r[round % 6] = 1; // no empty row
        }
        const TarrayDD sim = similarity(rows, simindex::jaccard);
        for (const Clustermethod method : {Clustermethod::pairedgroup, Clustermethod::singlelinkage}) {
            const Clustertree root = linkagecluster(method, sim, leaves(60), Clusterconstraint::none);
            ASSERT_TRUE(root);
            expectclades(cladesof(*root), directclades(method, sim, 60), 1e-12);
        }
    }
}

// A working matrix kept from run to run (another size before, another
// method's linkages in it) gives the trees of a fresh one, to the last bit.
TEST(Cluster, KeptWorkspaceGivesTheTreesOfAFreshOne)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> value(0, 10);
    TarrayDD workspace;
    for (const int n : {30, 45, 45}) {
        Rows rows(n, std::vector<double>(4));
        for (auto &r : rows)
            for (double &x : r)
                x = value(gen);
        const TarrayDD sim = similarity(rows, simindex::euclidean);
        for (const Clustermethod method : {Clustermethod::pairedgroup, Clustermethod::singlelinkage}) {
            const Clustertree fresh = linkagecluster(method, sim, leaves(n), Clusterconstraint::none);
            const Clustertree kept = linkagecluster(method, sim, leaves(n), Clusterconstraint::none, &workspace);
            ASSERT_TRUE(fresh && kept);
            EXPECT_EQ(cladesof(*kept), cladesof(*fresh));
        }
    }
}

} // namespace cluster_test
