// Neighbour joining: an additive matrix is reproduced by the tree's path
// lengths under every rooting, the three-row rootings, negative lengths, and
// the Nexus tree file of both windows' trees.
#include "distance/clusterrun.h"
#include "distance/neighjoin.h"
#include "distance/nexustree.h"
#include "distance/njrun.h"

#include "platform/numberformat.h"
#include "platform/textfile.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace neighjoin_test {

namespace {

TarrayDD distances(const std::vector<std::vector<double>> &d)
{
    TarrayDD m(int(d.size()) + 1, int(d.size()) + 1, 0.0);
    for (size_t i = 0; i < d.size(); ++i)
        for (size_t j = 0; j < d.size(); ++j)
            m[int(i) + 1][int(j) + 1] = d[i][j];
    return m;
}

QStringList abc(int n)
{
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QString(QChar('A' + i));
    return names;
}

Njtree join(const std::vector<std::vector<double>> &d, int outgroup)
{
    const int n = int(d.size());
    return neighjoin(njleaves(n, abc(n), {}), distances(d), outgroup);
}

// Path length from the root to every leaf, and the root-side path of each.
void depths(const Njnode &node, double depth, std::vector<const Njnode *> path, std::map<int, std::pair<double, std::vector<const Njnode *>>> &out)
{
    path.push_back(&node);
    if (node.isleaf()) {
        out[node.index] = {depth, path};
        return;
    }
    depths(*node.left, depth + node.lbranchlength, path, out);
    depths(*node.right, depth + node.rbranchlength, path, out);
}

// The leaf-to-leaf path lengths of a tree.
TarrayDD pathlengths(const Njnode &root, int n)
{
    std::map<int, std::pair<double, std::vector<const Njnode *>>> leaf;
    depths(root, 0, {}, leaf);
    TarrayDD p(n + 1, n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const auto &a = leaf[i].second, &b = leaf[j].second;
            size_t k = 0;
            while (k < a.size() && k < b.size() && a[k] == b[k])
                ++k;
            double common = 0; // depth of the last common node
            const Njnode *lca = a[k - 1];
            std::function<bool(const Njnode &, double)> find = [&](const Njnode &x, double dep) {
                if (&x == lca) {
                    common = dep;
                    return true;
                }
                return !x.isleaf() && (find(*x.left, dep + x.lbranchlength) || find(*x.right, dep + x.rbranchlength));
            };
            find(root, 0);
            p[i][j] = leaf[i].first + leaf[j].first - 2 * common;
        }
    return p;
}

// Leaf distances of the unrooted tree ((A:1.2,B:0.7):0.5,(C:2.1,(D:0.4,E:0.9):1.3):0.8,(F:1.5,G:0.3):0.6) (numpy).
const std::vector<std::vector<double>> additive{
    {0.0, 1.9, 4.6, 4.2, 4.7, 3.8, 2.6}, {1.9, 0.0, 4.1, 3.7, 4.2, 3.3, 2.1}, {4.6, 4.1, 0.0, 3.8, 4.3, 5.0, 3.8},
    {4.2, 3.7, 3.8, 0.0, 1.3, 4.6, 3.4}, {4.7, 4.2, 4.3, 1.3, 0.0, 5.1, 3.9}, {3.8, 3.3, 5.0, 4.6, 5.1, 0.0, 1.8},
    {2.6, 2.1, 3.8, 3.4, 3.9, 1.8, 0.0}};

const std::vector<std::vector<double>> threerows{{0, 2, 4}, {2, 0, 4}, {4, 4, 0}};

} // namespace

TEST(NeighbourJoining, PathLengthsReproduceAnAdditiveMatrix)
{
    for (int outgroup = 0; outgroup <= 7; ++outgroup) {
        const Njtree root = join(additive, outgroup);
        const TarrayDD p = pathlengths(*root, 7);
        for (int i = 1; i <= 7; ++i)
            for (int j = 1; j <= 7; ++j)
                EXPECT_NEAR(p[i][j], additive[i - 1][j - 1], 1e-12) << "outgroup " << outgroup << " pair " << i << "," << j;
        EXPECT_EQ(root->nodesabove, 7);
        EXPECT_EQ(root->lbranchlength, root->rbranchlength);
        if (outgroup > 0) {
            EXPECT_EQ(root->left->index, outgroup);
        }
    }
}

TEST(NeighbourJoining, RootingsOfThreeRows)
{
    const Njtree final = join(threerows, 0);
    EXPECT_EQ(final->left->name, QStringLiteral("C"));
    EXPECT_EQ(final->lbranchlength, 1.5);
    EXPECT_EQ(final->right->left->name, QStringLiteral("B"));
    EXPECT_EQ(final->right->right->name, QStringLiteral("A"));
    EXPECT_EQ(final->right->lbranchlength, 1);
    EXPECT_EQ(newickstring(njnewick(*final)), "(C:1.5,(B:1,A:1):1.5):0;");
    // C hangs from the root already: the same tree.
    EXPECT_EQ(newickstring(njnewick(*join(threerows, 3))), "(C:1.5,(B:1,A:1):1.5):0;");
    EXPECT_EQ(newickstring(njnewick(*join(threerows, 1))), "(A:0.5,(B:1,C:3):0.5):0;");

    const Njtree two = join({{0, 3}, {3, 0}}, 0);
    EXPECT_EQ(newickstring(njnewick(*two)), "(A:1.5,B:1.5):0;");
}

TEST(NeighbourJoining, NegativeLengthMovesToTheSister)
{
    // All Q are -7: the pair (B, A) joins with a left length of -1.5.
    const Njtree root = join({{0, 1, 5}, {1, 0, 1}, {5, 1, 0}}, 0);
    const Njnode &pair = root->left->isleaf() ? *root->right : *root->left;
    EXPECT_EQ(pair.left->name, QStringLiteral("B"));
    EXPECT_EQ(pair.lbranchlength, 0);
    EXPECT_EQ(pair.rbranchlength, 1);
    // Distances that are not numbers: the first pair still joins.
    const Njtree nan = join({{0, NaN, NaN}, {NaN, 0, NaN}, {NaN, NaN, 0}}, 0);
    EXPECT_EQ(nan->nodesabove, 3);
}

// The one-letter names of the leaves below node, sorted.
QString leafset(const Njnode &node)
{
    if (node.isleaf())
        return node.name;
    QString names = leafset(*node.left) + leafset(*node.right);
    std::sort(names.begin(), names.end());
    return names;
}

// With three clusters left every pair's criterion is the same (minus the sum
// of the three distances), so the last join is always a three-way tie, and
// which pair joins decides the root. Five rows of tenths, euclidean: ape's
// nj (R 4.2) gives the unrooted tree ((A,B),E,(C,D)); joined by hand, A and
// B join first, then the four-way tie of C, D against E, (A, B) takes C and
// D (first in list order), and the last tie the first pair in list order,
// E with (A, B): the root lies between C, D and A, B, E. At offsets of 1e9 and
// -3.7e7, where the distances carry the rounding of the values' last digits,
// the tie went to whichever pair's criterion rounded lowest.
TEST(NeighbourJoining, RootAtTheLastTieDoesNotMoveWithAnOffset)
{
    const double rows[5][2] = {{0.1, 0.2}, {0.3, 0.1}, {2.4, 0.3}, {2.2, 0.6}, {1.1, 2.7}};
    for (const double offset : {0.0, 1e9, -3.7e7, 12345.6}) {
        Njrequest r;
        r.in.n = 5;
        r.in.m = 2;
        r.in.data = TarrayDD(6, 3, 0.0);
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 2; ++j)
                r.in.data[i][j] = offset + rows[i - 1][j - 1];
        r.rownames = abc(5);
        const Njresult result = njcompute(r, [] { return false; });
        ASSERT_TRUE(result.root) << offset;
        const QStringList sides{leafset(*result.root->left), leafset(*result.root->right)};
        EXPECT_TRUE(sides.contains("CD") && sides.contains("ABE")) << offset << " " << sides.join('|').toStdString();
    }
}

// The splits of an unrooted tree of the leaves A.., each named by its side
// without A, from node down.
void splits(const Njnode &node, const QString &all, std::set<QString> &out)
{
    if (node.isleaf())
        return;
    QString side = leafset(node);
    if (side.contains('A')) {
        QString other;
        for (const QChar c : all)
            if (!side.contains(c))
                other += c;
        side = other;
    }
    if (side.size() > 1 && side.size() < all.size() - 1)
        out.insert(side);
    splits(*node.left, all, out);
    splits(*node.right, all, out);
}

// 25 points of whole numbers 0 to 9 in three columns (R: set.seed(11);
// matrix(sample(0:9, 75, replace = TRUE), 25, 3)), Euclidean: the splits of
// ape's nj(dist(x)) (R 4.2, prop.part), as they are, beside 1e13 (where they
// are held exactly), and as tenths beside 1e12. Joins tied within the
// rounding of the values as stored (0.03 beside 1e13) took joins the data
// tell apart for ties, 8 splits off (Robinson-Foulds).
TEST(NeighbourJoining, TreeOfWholePointsIsApesAtEveryOffset)
{
    const double points[25][3] = {{9, 1, 5}, {1, 8, 0}, {7, 7, 3}, {8, 6, 2}, {0, 7, 2}, {4, 7, 3}, {5, 8, 2},
                                  {4, 6, 6}, {5, 3, 2}, {6, 0, 7}, {4, 4, 4}, {2, 1, 0}, {6, 4, 0}, {1, 3, 0},
                                  {0, 0, 7}, {7, 5, 1}, {6, 1, 3}, {5, 6, 2}, {2, 0, 7}, {2, 0, 4}, {1, 5, 6},
                                  {1, 4, 0}, {2, 5, 7}, {9, 5, 8}, {9, 4, 6}};
    const std::set<QString> ape = {"BCDEFGHIKLMNOPQRSTUVW", "BCDEFGHIKLMNOPQRSTUVWXY", "BCDEFGHIKLMNOPRSTUVW",
                                   "BCDEFGIMPR", "BCDEFGMPR", "BE", "BEFG", "BEFGR", "CD", "CDMP", "FG",
                                   "HKLNOSTUVW", "HKUW", "HUW", "LNOSTV", "LNV", "MP", "NV", "OS", "OST", "UW", "XY"};
    const struct {
        double offset, unit;
    } placements[] = {{0, 1}, {1e13, 1}, {1e12, 0.1}};
    for (const auto &c : placements) {
        Njrequest r;
        r.in.n = 25;
        r.in.m = 3;
        r.in.data = TarrayDD(26, 4, 0.0);
        for (int i = 1; i <= 25; ++i)
            for (int j = 1; j <= 3; ++j)
                r.in.data[i][j] = c.offset + points[i - 1][j - 1] * c.unit;
        r.rownames = abc(25);
        const Njresult result = njcompute(r, [] { return false; });
        ASSERT_TRUE(result.root) << c.offset;
        std::set<QString> ours;
        splits(*result.root, abc(25).join(QString()), ours);
        EXPECT_EQ(ours, ape) << c.offset << " " << c.unit;
    }
}

TEST(NexusTree, ClusteringTreesWithAndWithoutBootstrap)
{
    // Paired group on d(A,B) = 1, d(A,C) = d(B,C) = 3.
    TarrayDD sim(4, 4, 0.0);
    sim[1][2] = sim[2][1] = -1;
    sim[1][3] = sim[3][1] = sim[2][3] = sim[3][2] = -3;
    const Clustertree root =
        linkagecluster(Clustermethod::pairedgroup, sim, clusterleaves(3, abc(3), {}, {}, 0), Clusterconstraint::none);
    ASSERT_TRUE(root);
    EXPECT_EQ(newickstring(clusternewick(*root, 0)), "(C:3,(B:1,A:1):2):0;");
    root->numrep = root->right->numrep = 10;
    EXPECT_EQ(newickstring(clusternewick(*root, 10)), "(C:3,(B:1,A:1)100:2)100:0;");
    EXPECT_EQ(nexustreefile(clusternewick(*root, 0)),
              QStringLiteral("#NEXUS\r\nbegin trees;\r\n\r\ntree VURN_cluster = [&R] (C:3,(B:1,A:1):2):0;\r\n\r\nend;\r\n"));
}

TEST(NexusTree, LengthsAndNames)
{
    const numfmt::SeparatorGuard comma(',');
    struct Case {
        double v;
        const char *text;
    } cases[] = {{1.0 / 3, "0.3333"}, {12345.6, "1.235E04"}, {0, "0"}, {2.5, "2.5"}, {0.0001, "0.0001"},
                 {0.00001234, "1.234E-05"}};
    for (const Case &c : cases)
        EXPECT_EQ(newicklength(c.v), c.text);
    Newicktree tree{{QString(), 0, -1, 1, 2}, {QStringLiteral("a b"), 0.5}, {QStringLiteral("it's(x)"), 0.25}};
    EXPECT_EQ(newickstring(tree), "('a b':0.5,'it''s(x)':0.25):0;");
    tree[1].name.clear();
    tree[2].name = QStringLiteral("plain");
    EXPECT_EQ(newickstring(tree), "(?:0.5,plain:0.25):0;");
}

TEST(NexusTree, SaveWritesTheFileOrSaysWhy)
{
    testsupport::modal().clear();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.nex"));
    const Newicktree tree{{QString(), 0, -1, 1, 2}, {QStringLiteral("Å"), 1}, {QStringLiteral("B"), 1}};
    testsupport::modal().push(path);
    savenexustree(tree);
    QString text;
    ASSERT_TRUE(platform::readTextFile(path, text));
    EXPECT_TRUE(text.contains(QStringLiteral("(Å:1,B:1):0;\r\n")));
    testsupport::modal().push(dir.filePath(QStringLiteral("no/such/dir/t.nex")));
    savenexustree(tree);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{QStringLiteral("Could not open file")});
    testsupport::modal().clear();
}

} // namespace neighjoin_test
