// Parsimony: the coding of characters, tree lengths against a brute-force
// minimum over all internal states (python, every tree of five taxa), the
// number of trees the exhaustive search meets ((2n - 5)!!), agreement of the
// three searches, the bootstrap's bound, consensus, the measures of a tree
// (CI and RI counted by hand) and the Nexus file.
#include "distance/parsimony.h"

#include "numlib/random.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace parsimony_test {

using namespace parsimony;

namespace {

constexpr double X = missingcode;

TarrayDD cells(const std::vector<std::vector<double>> &rows)
{
    TarrayDD m(int(rows.size()) + 1, int(rows[0].size()) + 1, 0.0);
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i)
            m[int(j) + 1][int(i) + 1] = rows[j][i];
    return m;
}

Coding code(const std::vector<std::vector<double>> &rows)
{
    Coding c;
    QString error;
    EXPECT_TRUE(codecharacters(cells(rows), int(rows.size()), int(rows[0].size()), c, error)) << error.toStdString();
    return c;
}

using Groups = std::set<std::vector<int>>;

// The groups of the ingroup below its root: the topology of a tree.
Groups groups(const Ptree &t)
{
    const std::vector<Taxaset> sets = taxasets(t);
    Groups g;
    for (size_t k = 3; k < t.node.size(); ++k)
        if (!t.node[k].isleaf()) {
            std::vector<int> taxa;
            for (int x = 1; x < 256; ++x)
                if (sets[k].has(x))
                    taxa.push_back(x);
            g.insert(taxa);
        }
    return g;
}

std::set<Groups> topologies(const std::vector<Ptree> &forest)
{
    std::set<Groups> s;
    for (const Ptree &t : forest)
        s.insert(groups(t));
    return s;
}

Searchresult run(const Coding &c, Algorithm a, bool ordered = false, int bremer = 0, int reorderings = 9,
                 uint32_t seed = 0)
{
    Searchsettings s;
    s.algorithm = a;
    s.ordered = ordered;
    s.bremer = bremer;
    s.reorderings = reorderings;
    TarrayI order(c.M + 1);
    for (int i = 0; i <= c.M; ++i)
        order[i] = i;
    RuntimeRandom rng;
    rng.seed(seed);
    return search(c, s, order, rng);
}

std::vector<std::vector<double>> randommatrix(int M, int N, int states, uint32_t seed)
{
    RuntimeRandom rng;
    rng.seed(seed);
    std::vector<std::vector<double>> rows(M, std::vector<double>(N));
    for (auto &row : rows)
        for (double &v : row)
            v = rng.integer(states);
    return rows;
}

// The fixture of 24 taxa by 50 random binary characters (R 4.2.2:
// set.seed(91); matrix(sample(0:1, 24 * 50, replace = TRUE), 24, 50)).
std::vector<std::vector<double>> fixture24()
{
    std::ifstream in(VURN_SOURCE_DIR "/tests/distance/data/parsimony24x50.txt");
    std::vector<std::vector<double>> rows(24, std::vector<double>(50));
    for (auto &row : rows)
        for (double &v : row)
            in >> v;
    EXPECT_TRUE(in.good());
    return rows;
}

// Five taxa with missing states, states above 9, a constant and a singleton
// column (taxon 5, state 4 against 0).
const std::vector<std::vector<double>> five = {
    {0, 0, 0, 0, 1, 0, 0, 0},   {0, 1, 1, X, 1, 12, 0, 0}, {1, 1, 1, 2, 0, 12, 0, 0},
    {1, 1, 0, 2, 0, 3, 0, 0},   {1, 0, 0, 11, 3, X, 0, 4},
};

} // namespace

TEST(ParsimonyCoding, ExcludesConstantAndSingletonCharacters)
{
    const Coding c = code({{0, 0, 0, 3.7}, {0, 0, 1, 3}, {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 2, 0, X}});
    EXPECT_EQ(c.Nred, 2);
    EXPECT_EQ(c.fulltored, (TarrayI{0, -1, -1, 1, 2}));
    EXPECT_EQ(c.Nsingletons, 1);
    EXPECT_EQ(c.Nsingletons_wagner, 2);
    EXPECT_EQ(c.Nsingletons_pertaxon[5], 1);
    EXPECT_EQ(c.Nsingletons_pertaxon_wagner[5], 2);
    EXPECT_EQ(c.redarr[1][2], 3); // 3.7 coded 3
    EXPECT_EQ(c.redarr[5][2], nostate);

    for (const double bad : {32.0, -1.0}) {
        Coding r;
        QString error;
        EXPECT_FALSE(codecharacters(cells({{0}, {1}, {1}, {bad}}), 4, 1, r, error));
        EXPECT_EQ(error, QStringLiteral("Character states must be in the range 0-31"));
    }
}

// Lengths of all 15 trees of five taxa, from a brute-force minimum over the
// states of the inner nodes (unordered: 0/1 cost; ordered: |i - j|); a
// missing leaf costs nothing.
TEST(ParsimonyLength, EveryTreeOfFiveTaxaMatchesBruteForce)
{
    const std::map<Groups, std::pair<int, int>> expected = {
        {{{3, 4, 5}, {4, 5}}, {12, 45}}, {{{3, 4}, {3, 4, 5}}, {12, 44}}, {{{3, 4, 5}, {3, 5}}, {12, 45}},
        {{{2, 3}, {4, 5}}, {13, 36}},    {{{2, 4}, {3, 5}}, {14, 46}},    {{{2, 3, 4}, {3, 4}}, {12, 44}},
        {{{2, 3}, {2, 3, 4}}, {12, 35}}, {{{2, 3, 4}, {2, 4}}, {13, 45}}, {{{2, 5}, {3, 4}}, {13, 45}},
        {{{2, 3, 5}, {3, 5}}, {14, 37}}, {{{2, 3}, {2, 3, 5}}, {13, 36}}, {{{2, 3, 5}, {2, 5}}, {14, 37}},
        {{{2, 4, 5}, {4, 5}}, {14, 46}}, {{{2, 4}, {2, 4, 5}}, {14, 46}}, {{{2, 4, 5}, {2, 5}}, {14, 46}}};
    const Coding c = code(five);
    for (const bool ordered : {false, true}) {
        const Searchresult r = run(c, Algorithm::exhaustive, ordered, 1000);
        ASSERT_EQ(r.forest.size(), 15u);
        for (const Ptree &t : r.forest) {
            const auto want = expected.at(groups(t));
            EXPECT_EQ(t.length, ordered ? want.second : want.first);
            const Treemeasures m = measuretree(c, t, ordered);
            EXPECT_EQ(m.length, t.length);
            // The outgroup has every state, so the branches carry the whole length.
            int sum = 0;
            for (const int b : m.branchlength)
                sum += b;
            EXPECT_EQ(sum, t.length);
            EXPECT_GT(r.lengthcounts[t.length], 0) << "a tree's length is in the count of lengths";
        }
        EXPECT_EQ(r.shortest, ordered ? 35 : 12);
        double total = 0;
        for (const double n : r.lengthcounts)
            total += n;
        EXPECT_EQ(total, 15);
    }
}

TEST(ParsimonySearch, ExhaustiveMeetsEveryTreeOnce)
{
    for (const auto &[M, trees] : {std::pair(5, 15), std::pair(6, 105), std::pair(7, 945)}) {
        const Coding c = code(randommatrix(M, 6, 3, 7));
        const Searchresult all = run(c, Algorithm::exhaustive, false, 100000);
        EXPECT_EQ(all.numtrees, trees);
        EXPECT_EQ(int(topologies(all.forest).size()), trees);
    }
}

// Branch and bound keeps the exhaustive search's shortest trees; the
// heuristic searches keep distinct trees of their shortest length, whose
// lengths a fresh evaluation confirms, and SPR and TBR, climbing from every
// shorter tree they meet, reach the exhaustive search's length.
TEST(ParsimonySearch, EnginesAgreeOnSmallData)
{
    for (uint32_t seed = 1; seed <= 6; ++seed)
        for (const bool ordered : {false, true}) {
            const Coding c = code(randommatrix(8, 10, 4, seed));
            const Searchresult ex = run(c, Algorithm::exhaustive, ordered);
            const Searchresult bb = run(c, Algorithm::branchbound, ordered);
            EXPECT_EQ(bb.shortest, ex.shortest);
            EXPECT_EQ(topologies(bb.forest), topologies(ex.forest));
            for (const Algorithm a : {Algorithm::nni, Algorithm::spr, Algorithm::tbr}) {
                const Searchresult h = run(c, a, ordered, 0, 9, seed);
                if (a == Algorithm::nni) {
                    EXPECT_GE(h.shortest, ex.shortest);
                } else {
                    EXPECT_EQ(h.shortest, ex.shortest);
                }
                EXPECT_EQ(topologies(h.forest).size(), h.forest.size());
                for (const Ptree &t : h.forest) {
                    EXPECT_EQ(t.length, h.shortest);
                    EXPECT_EQ(measuretree(c, t, ordered).length, t.length);
                    if (h.shortest == ex.shortest) {
                        EXPECT_TRUE(topologies(ex.forest).count(groups(t)));
                    }
                }
            }
        }
}

// From the same addition sequence TBR never ends longer than SPR, whose
// rearrangements it includes; on the fixture the heuristic TBR search
// reaches phangorn's length or a shorter one (R 4.2.2, phangorn 2.11.1:
// optim.parsimony(NJ(dist.hamming(d)), d, rearrangements = "TBR") gives 315,
// "SPR" 312, pratchet 311; phangorn's parsimony() of the tree Vurn finds
// gives its length, 310).
TEST(ParsimonySearch, TbrReachesPhangornsLength)
{
    for (uint32_t seed = 1; seed <= 4; ++seed)
        for (const bool ordered : {false, true}) {
            const Coding c = code(randommatrix(20, 30, 3, seed));
            const int spr = run(c, Algorithm::spr, ordered, 0, 0).shortest;
            EXPECT_LE(run(c, Algorithm::tbr, ordered, 0, 0).shortest, spr) << seed;
        }
    // Without an informative character every tree has the length of the singletons.
    const Coding flat = code({{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
    EXPECT_EQ(flat.Nred, 0);
    EXPECT_EQ(run(flat, Algorithm::tbr).shortest, 1);
    const Coding c = code(fixture24());
    const Searchresult tbr = run(c, Algorithm::tbr);
    EXPECT_LE(tbr.shortest, 315);
    for (const Ptree &t : tbr.forest)
        EXPECT_EQ(measuretree(c, t, false).length, tbr.shortest);
}

TEST(ParsimonySearch, LongestTreeKept)
{
    const Coding c = code(five);
    EXPECT_TRUE(run(c, Algorithm::exhaustive, false, 11).forest.empty()); // below the shortest (12)
    EXPECT_EQ(run(c, Algorithm::exhaustive, false, 12).forest.size(), 5u);
    EXPECT_EQ(run(c, Algorithm::exhaustive, false, 13).forest.size(), 9u);
    EXPECT_EQ(run(c, Algorithm::branchbound, false, 13).forest.size(), 9u);
    // The heuristic keeps what it meets up to that length: here every such tree.
    const Searchresult tbr = run(c, Algorithm::tbr, false, 13);
    EXPECT_EQ(topologies(tbr.forest), topologies(run(c, Algorithm::exhaustive, false, 13).forest));
    EXPECT_EQ(run(c, Algorithm::exhaustive, false, 0).forest.size(), 5u);
    EXPECT_EQ(run(c, Algorithm::exhaustive, false, 0).shortest, 12);
}

TEST(ParsimonySearch, RefusesTooManyTaxa)
{
    EXPECT_EQ(searchrefusal(Algorithm::exhaustive, 13),
              QStringLiteral("Can not do exhaustive search for more than 12< taxa"));
    EXPECT_TRUE(searchrefusal(Algorithm::exhaustive, 12).isEmpty());
    EXPECT_EQ(searchrefusal(Algorithm::branchbound, 18),
              QStringLiteral("Can not do branch&bound search for more than 17 taxa"));
    EXPECT_TRUE(searchrefusal(Algorithm::spr, 250).isEmpty());
    const Coding c = code(randommatrix(18, 5, 3, 2));
    EXPECT_TRUE(run(c, Algorithm::branchbound).forest.empty());
}

TEST(ParsimonySearch, SeedRepeatsWhileOthersDraw)
{
    const Coding c = code(randommatrix(14, 20, 3, 11));
    std::atomic<bool> done{false};
    std::thread other([&] {
        while (!done)
            runtimegenerator().uniform();
    });
    const Searchresult a = run(c, Algorithm::spr, false, 0, 5, 42);
    const Searchresult b = run(c, Algorithm::spr, false, 0, 5, 42);
    done = true;
    other.join();
    ASSERT_EQ(a.forest.size(), b.forest.size());
    for (size_t k = 0; k < a.forest.size(); ++k)
        EXPECT_EQ(newicknumbers(a.forest[k]), newicknumbers(b.forest[k]));
    EXPECT_EQ(a.numtrees, b.numtrees);
}

// Replicates that drop a character must not be bounded by its states: branch
// and bound then agrees with exhaustive searches of the same replicates.
TEST(ParsimonyBootstrap, BranchAndBoundAgreesWithExhaustiveReplicates)
{
    for (uint32_t seed = 3; seed <= 5; ++seed) {
        Coding c = code(randommatrix(8, 6, 4, seed));
        const TarrayII original = c.redarr;
        Bootcounts counts[2];
        for (const Algorithm a : {Algorithm::exhaustive, Algorithm::branchbound}) {
            Searchsettings s;
            s.algorithm = a;
            s.bootreps = 20;
            TarrayI order(c.M + 1);
            RuntimeRandom rng;
            rng.seed(seed);
            counts[a == Algorithm::branchbound] = bootstrap(c, s, order, rng);
            for (int j = 1; j <= c.M; ++j)
                for (int ch = 1; ch <= c.Nred; ++ch)
                    EXPECT_EQ(c.redarr[j][ch], original[j][ch]);
        }
        EXPECT_EQ(counts[0], counts[1]);
    }
}

TEST(ParsimonyBootstrap, PercentagesRoundHalfUp)
{
    Taxaset g;
    g.add(2);
    g.add(3);
    for (const auto &[count, reps, percent] : {std::tuple(73, 100, 73), {1, 3, 33}, {2, 3, 67}, {1, 8, 13}})
        EXPECT_EQ(bootval(Bootcounts{{g, count}}, g, reps), percent);
    EXPECT_EQ(bootval(Bootcounts{}, g, 10), 0);
}

// The five shortest trees (length 12) of five taxa: three hold {3,4,5}, two
// {3,4}, two {2,3,4}, one {4,5}, one {3,5}, one {2,3}.
TEST(ParsimonyConsensus, StrictAndMajority)
{
    const Coding c = code(five);
    const std::vector<Ptree> forest = run(c, Algorithm::exhaustive).forest;
    ASSERT_EQ(forest.size(), 5u);
    const auto inner = [](const std::vector<Cnode> &t) {
        Groups g;
        std::vector<int> todo{0};
        while (!todo.empty()) {
            const int k = todo.back();
            todo.pop_back();
            todo.insert(todo.end(), t[k].children.begin(), t[k].children.end());
            if (k > 0 && !t[k].children.empty()) {
                std::vector<int> taxa;
                for (int x = 1; x <= 5; ++x)
                    if (t[k].taxa.has(x))
                        taxa.push_back(x);
                g.insert(taxa);
            }
        }
        return g;
    };
    // Only the ingroup survives a strict consensus; majority needs 3 of 5.
    EXPECT_EQ(inner(consensus(forest, false)), (Groups{{2, 3, 4, 5}}));
    EXPECT_EQ(inner(consensus(forest, true)), (Groups{{3, 4, 5}, {2, 3, 4, 5}}));
    const std::vector<Ptree> one(forest.begin(), forest.begin() + 1);
    Groups own = groups(one[0]);
    own.insert({2, 3, 4, 5});
    EXPECT_EQ(inner(consensus(one, false)), own);
    EXPECT_EQ(inner(consensus(one, true)), own);
}

// CI and RI counted by hand over the two shortest trees of six taxa (no
// missing state; the last character a singleton of taxon 6).
TEST(ParsimonyMeasures, ConsistencyAndRetention)
{
    const Coding c = code({{0, 0, 0, 0, 0, 1, 0},
                           {0, 1, 0, 1, 0, 1, 0},
                           {1, 1, 0, 2, 1, 0, 0},
                           {1, 1, 1, 2, 0, 0, 0},
                           {1, 0, 1, 0, 0, 1, 0},
                           {1, 0, 1, 3, 1, 0, 2}});
    const Searchresult r = run(c, Algorithm::exhaustive);
    ASSERT_EQ(r.forest.size(), 2u);
    EXPECT_EQ(r.shortest, 12);
    for (const Ptree &t : r.forest) {
        const Treemeasures m = measuretree(c, t, false);
        EXPECT_DOUBLE_EQ(m.ensembleCI, 9.0 / 12.0);
        EXPECT_DOUBLE_EQ(m.ensembleRI, 2.0 / 3.0);
        double ci, ri;
        characterindices(c, m, false, 7, ci, ri); // excluded
        EXPECT_EQ(ci, 1);
        EXPECT_EQ(ri, 1);
        characterindices(c, m, false, 4, ci, ri); // 4 states, 3 changes, g = 4
        EXPECT_DOUBLE_EQ(ci, 1);
        EXPECT_DOUBLE_EQ(ri, 1);
        const Treemeasures o = measuretree(c, t, true);
        EXPECT_TRUE(std::isnan(o.ensembleRI));
        characterindices(c, o, true, 4, ci, ri);
        EXPECT_TRUE(std::isnan(ri));
    }
    // The tree with {3,4}: character 2 changes twice (CI 1/2, RI (3-2)/(3-1)).
    const Ptree &t = groups(r.forest[0]).count({3, 4}) ? r.forest[0] : r.forest[1];
    double ci, ri;
    characterindices(c, measuretree(c, t, false), false, 2, ci, ri);
    EXPECT_DOUBLE_EQ(ci, 0.5);
    EXPECT_DOUBLE_EQ(ri, 0.5);
    // No kept character changes: CI is undefined.
    const Coding flat = code({{0, 0}, {0, 0}, {0, 0}, {0, 1}});
    EXPECT_TRUE(std::isnan(measuretree(flat, run(flat, Algorithm::exhaustive).forest[0], false).ensembleCI));
}

TEST(ParsimonyMeasures, AssignedStatesAndSingletonBranch)
{
    // Outgroup 0; ((2:0, 3:1), 4:1) ... taxon 5 deviates alone in column 2.
    const Coding c = code({{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 2}});
    for (const Ptree &t : run(c, Algorithm::exhaustive).forest) {
        const Treemeasures m = measuretree(c, t, true);
        for (size_t k = 1; k < t.node.size(); ++k)
            if (t.node[k].isleaf()) {
                EXPECT_EQ(m.state[k][1], c.redarr[t.node[k].taxon][1]);
                if (t.node[k].taxon == 5) {
                    EXPECT_GE(m.branchlength[k], 2);
                }
            }
        EXPECT_EQ(m.length, 3);
    }
}

TEST(ParsimonyNexus, FileText)
{
    const TarrayDD m = cells({{0, 1, 1, 0, 1, 0, X}, {12, 0, 0, 0, 0, 0, 1}, {1, 1, 0, 0, 1, 1, 0}, {0, 0, 0, 1, 1, 0, 1}});
    const QStringList names{QStringLiteral("out group"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    EXPECT_EQ(nexusfile(m, 4, 7, names, false, {}),
              QStringLiteral("#NEXUS\r\nbegin data;\r\n  dimensions ntax=4 nchar=7;\r\n"
                             "  format symbols=\"0123456789ABCDEFGHIJKLMNOPQRSTUV\" missing=?;\r\n  matrix\r\n"
                             "'out group'\t011010?\r\nB\tC000001\r\nC\t1100110\r\nD\t0001101\r\n;\r\nend;\r\n"));
    const Coding c = code({{0, 0}, {1, 1}, {1, 1}, {0, 0}});
    const std::vector<Ptree> forest = run(c, Algorithm::exhaustive).forest;
    ASSERT_EQ(forest.size(), 1u);
    const TarrayDD small = cells({{0, 0}, {1, 1}, {1, 1}, {0, 0}});
    EXPECT_EQ(nexusfile(small, 4, 2, names, true, forest),
              QStringLiteral("#NEXUS\r\nbegin data;\r\n  dimensions ntax=4 nchar=2;\r\n  format missing=?;\r\n"
                             "  matrix\r\n'out group'\t00\r\nB\t11\r\nC\t11\r\nD\t00\r\n;\r\nendblock;\r\n"
                             "begin trees;\r\n  translate\r\n    1 'out group',\r\n    2 B,\r\n    3 C,\r\n"
                             "    4 D\r\n    ;\r\ntree VURN_1 = [&U] (1,(4,(2,3)));\r\n\r\nend;\r\n"));
}

// The file of a search R's ape read back: read.nexus.data gives the states
// of every taxon ("out group" as out_group, "C" as "c", "?" missing) and
// read.nexus the kept trees with the taxa's names (R 4.2.2, ape 5.7-1).
TEST(ParsimonyNexus, FileThatApeReads)
{
    const std::vector<std::vector<double>> rows{{0, 1, 1, 0, 1, 0, X}, {12, 0, 0, 0, 0, 0, 1}, {1, 1, 0, 0, 1, 1, 0},
                                                {0, 0, 0, 1, 1, 0, 1}, {1, 1, 0, 1, 1, 0, 1}};
    const QStringList names{QStringLiteral("out group"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                            QStringLiteral("E")};
    const Searchresult r = run(code(rows), Algorithm::exhaustive);
    std::ifstream in(VURN_SOURCE_DIR "/tests/distance/data/parsimony.nex", std::ios::binary);
    const std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(nexusfile(cells(rows), 5, 7, names, true, r.forest).toStdString(), fixture);
}

} // namespace parsimony_test
