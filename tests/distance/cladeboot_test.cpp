// The clade bootstrap of both trees: counts of one replicate, identical rows
// and a single column, the largest row number, a failing replicate that ends
// the bootstrap with one message, replicates that repeat from the seed, and
// the matrices a window keeps from one run to the next; Ward's run on
// USArrests beside R.
#include "distance/cladeboot.h"
#include "distance/clusterrun.h"
#include "distance/njrun.h"

#include "numlib/random.h"
#include "distancerows.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace cladeboot_test {

namespace {

Clusterrequest request(const std::vector<std::vector<double>> &rows, Clustermethod method, int bootn)
{
    Clusterrequest r;
    r.in = distancetest::rowsInput(rows, simindex::euclidean);
    r.method = method;
    r.bootn = bootn;
    return r;
}

void noprogress(int) {}
bool never() { return false; }

std::vector<int> percentages(const Clusternode &node, int bootn)
{
    if (node.isleaf())
        return {};
    std::vector<int> p = percentages(*node.left, bootn);
    const std::vector<int> r = percentages(*node.right, bootn);
    p.insert(p.end(), r.begin(), r.end());
    p.push_back(bootpercent(node.numrep, bootn));
    return p;
}

const std::vector<std::vector<double>> rows6{{1, 5, 2, 8}, {1, 5, 2, 8}, {4, 1, 7, 2}, {3, 2, 6, 3},
                                             {9, 9, 1, 1}, {8, 7, 2, 0}};

} // namespace

TEST(CladeBootstrap, CountsOfTheClusteringTree)
{
    for (const Clustermethod method : {Clustermethod::pairedgroup, Clustermethod::singlelinkage, Clustermethod::ward}) {
        setrandomseed(-2);
        const Clusterresult one = clustercompute(request(rows6, method, 1), noprogress, never);
        ASSERT_FALSE(one.failed);
        const std::vector<int> p = percentages(*one.root, 1);
        for (const int v : p)
            EXPECT_TRUE(v == 0 || v == 100);
        EXPECT_EQ(p.back(), 100); // the root

        const Clusterresult many = clustercompute(request(rows6, method, 50), noprogress, never);
        // Rows 1 and 2 are identical: their clade is in every replicate.
        const Clusternode *pair = nullptr;
        std::function<void(const Clusternode &)> find = [&](const Clusternode &n) {
            if (n.isleaf())
                return;
            if (n.nodesabove == 2 && n.left->isleaf() && n.right->isleaf() && n.left->indx + n.right->indx == 3)
                pair = &n;
            find(*n.left);
            find(*n.right);
        };
        find(*many.root);
        ASSERT_TRUE(pair);
        EXPECT_EQ(pair->numrep, 50);

        // One column: every replicate is the data.
        const Clusterresult single = clustercompute(request({{1}, {2}, {4}, {8}, {16}}, method, 7), noprogress, never);
        for (const int v : percentages(*single.root, 7))
            EXPECT_EQ(v, 100);
    }
}

// Replicates draw their columns in order from the shared generator: the same
// seed gives the same counts.
TEST(CladeBootstrap, RepeatsFromTheSeed)
{
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back({double(i % 5), double((i * 7) % 11), double((i * 3) % 4), double(i * i % 13), double(i % 3)});
    setrandomseed(-2);
    const std::vector<int> a = percentages(*clustercompute(request(rows, Clustermethod::pairedgroup, 40), noprogress, never).root, 40);
    setrandomseed(-2);
    const std::vector<int> b = percentages(*clustercompute(request(rows, Clustermethod::pairedgroup, 40), noprogress, never).root, 40);
    EXPECT_EQ(a, b);
}

// Ward's run, which the bootstrap's replicates share, on R's USArrests
// (data/usarrests.txt, write.table of R 4.2.2's): its two top clusters are
// R's cutree(hclust(dist(USArrests), "ward.D2"), 2); its cophenetic
// correlation is R's cor(cophenetic(h), dist(USArrests)) with each height
// of h replaced by the program's level, the square root of the joined
// cluster's own sum of squares about its mean (0.761455708009316; with R's
// own heights it is 0.760961253225603), and the root lies at minus the
// root of the total sum of squares (R: -596.496288001862). Two columns
// 0, 0.1, 0.3, 0.75 and twice those give every replicate the tree of the
// data, ((1, 2), 3), 4 (R: hclust(dist(v), "ward.D2")), so that each node
// of it is in all 20.
TEST(CladeBootstrap, WardRunOfUSArrestsBesideR)
{
    std::vector<std::vector<double>> arrests(50, std::vector<double>(4));
    std::ifstream in(VURN_SOURCE_DIR "/tests/distance/data/usarrests.txt");
    for (auto &row : arrests) {
        std::string state;
        in >> state >> row[0] >> row[1] >> row[2] >> row[3];
    }
    ASSERT_TRUE(in.good());
    const Clusterresult c = clustercompute(request(arrests, Clustermethod::ward, 0), noprogress, never);
    ASSERT_FALSE(c.failed);
    std::set<int> left, right;
    for (const Clusternode *leaf : leavesinorder(*c.root->left))
        left.insert(leaf->indx);
    for (const Clusternode *leaf : leavesinorder(*c.root->right))
        right.insert(leaf->indx);
    const std::set<int> first{1, 2, 3, 5, 8, 9, 13, 18, 20, 22, 24, 28, 31, 32, 33, 40};
    EXPECT_TRUE(left == first || right == first);
    EXPECT_EQ(left.size() + right.size(), 50u);
    EXPECT_NEAR(c.cophenetic, 0.761455708009316, 1e-12);
    EXPECT_NEAR(c.root->level, -596.496288001862, 1e-9);

    setrandomseed(-2);
    const Clusterresult boot =
        clustercompute(request({{0, 0}, {0.1, 0.2}, {0.3, 0.6}, {0.75, 1.5}}, Clustermethod::ward, 20), noprogress, never);
    ASSERT_FALSE(boot.failed);
    const Clusternode &root = *boot.root;
    const Clusternode &three = root.left->isleaf() ? *root.right : *root.left;
    const Clusternode *leaf4 = root.left->isleaf() ? root.left.get() : root.right.get();
    ASSERT_FALSE(three.isleaf());
    EXPECT_EQ(leaf4->indx, 4);
    EXPECT_EQ(three.nodesabove, 3);
    EXPECT_EQ(three.numrep, 20);
    EXPECT_EQ(root.numrep, 20);
}

// A run in matrices kept from an earlier run (another index, so other
// similarities in them) gives the cophenetic correlation and bootstrap
// counts of a run in fresh ones.
TEST(CladeBootstrap, KeptWorkspaceGivesTheResultOfAFreshOne)
{
    Clusterrequest earlier = request(rows6, Clustermethod::pairedgroup, 0);
    earlier.in = distancetest::rowsInput(rows6, simindex::manhattan);
    earlier.workspace = std::make_shared<Clusterworkspace>();
    ASSERT_FALSE(clustercompute(earlier, noprogress, never).failed);
    Clusterrequest kept = request(rows6, Clustermethod::singlelinkage, 20);
    kept.workspace = earlier.workspace;
    setrandomseed(-2);
    const Clusterresult reused = clustercompute(kept, noprogress, never);
    setrandomseed(-2);
    const Clusterresult fresh = clustercompute(request(rows6, Clustermethod::singlelinkage, 20), noprogress, never);
    ASSERT_TRUE(reused.root && fresh.root);
    EXPECT_EQ(reused.cophenetic, fresh.cophenetic);
    EXPECT_EQ(percentages(*reused.root, 20), percentages(*fresh.root, 20));
}

TEST(CladeBootstrap, NeighbourJoiningCountsAndRooting)
{
    Njrequest r;
    r.in = distancetest::rowsInput(rows6, simindex::euclidean);
    r.bootn = 10;
    r.outgroup = 5;
    setrandomseed(-2);
    const Njresult result = njcompute(r, never);
    ASSERT_FALSE(result.failed);
    EXPECT_EQ(result.root->left->index, 5);
    EXPECT_EQ(result.root->numrep, 10);
    const std::vector<std::vector<double>> two{{1, 2}, {3, 5}};
    r.in = distancetest::rowsInput(two, simindex::euclidean);
    r.outgroup = 0;
    EXPECT_EQ(njcompute(r, never).root->numrep, 10);
}

// The largest row a clade can hold: rows 4093 to 4095.
TEST(CladeBootstrap, RowsUpTo4095)
{
    TarrayDD sim(4, 4, 0.0);
    sim[2][3] = sim[3][2] = 1;
    const Clustertree shown =
        linkagecluster(Clustermethod::pairedgroup, sim, clusterleaves(3, {}, {}, {}, 0), Clusterconstraint::none);
    const auto row = [](const Clusternode &n) { return n.indx + maxbootstraprows - 3; };
    Cladetable<Clusternode> table(*shown, row);
    table.count(*shown, row);
    EXPECT_EQ(shown->numrep, 1);
    const Clusternode &pair = shown->left->isleaf() ? *shown->right : *shown->left;
    EXPECT_EQ(pair.numrep, 1);
}

// A replicate whose rows share no column fails: the builder's message, then
// one failure message; the counts of the earlier replicates stay.
TEST(CladeBootstrap, FailingReplicateEndsWithOneMessage)
{
    testsupport::modal().clear();
    setrandomseed(-2);
    const std::vector<std::vector<double>> gappy{{1, missingcode, missingcode, 3}, {missingcode, 2, missingcode, 3},
                                                 {1, 2, 5, 3}, {2, 2, 4, 1}};
    const Clusterresult c = clustercompute(request(gappy, Clustermethod::pairedgroup, 200), noprogress, never);
    EXPECT_TRUE(c.failed);
    ASSERT_TRUE(c.root);
    QStringList messages = testsupport::modal().messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QStringLiteral("Ill conditioned data, cannot cluster"));
    EXPECT_LT(c.root->numrep, 200);

    testsupport::modal().clear();
    Njrequest r;
    r.in = distancetest::rowsInput(gappy, simindex::euclidean);
    r.bootn = 200;
    const Njresult nj = njcompute(r, never);
    EXPECT_TRUE(nj.failed);
    messages = testsupport::modal().messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QStringLiteral("Ill conditioned replicate, cannot cluster"));
    testsupport::modal().clear();
}

// Rows near 1E308: their differences overflow, the Euclidean distances are
// infinite and the joins would give branch lengths that are not numbers.
// Neighbour joining refuses them with clustering's message and leaves no
// tree to draw or save. Rows near 1E200, whose squares alone overflowed,
// are joined.
TEST(CladeBootstrap, OverflowingDistancesAreRefused)
{
    testsupport::modal().clear();
    Njrequest r;
    r.in = distancetest::rowsInput({{1e200, 0}, {-1e200, 1}, {3e200, 2}, {0, -2e200}}, simindex::euclidean);
    EXPECT_TRUE(njcompute(r, never).root);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    r.in = distancetest::rowsInput({{1.5e308, 0}, {-1.5e308, 1}, {1e308, 2}, {0, -1.5e308}}, simindex::euclidean);
    const Njresult nj = njcompute(r, never);
    EXPECT_FALSE(nj.root);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{QStringLiteral("Ill conditioned data, cannot cluster")});
    testsupport::modal().clear();
}

} // namespace cladeboot_test
