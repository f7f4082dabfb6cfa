// The catalogue: its lists, the similarity forms of every index, and the
// user-supplied matrices.
#include "distfixtures.h"
#include "numlib/vurnlib.h" // the catalogue as dialogs include it
#include "platform/backgroundtask.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QThread>

#include <latch>
#include <vector>

namespace distances_test {

namespace {

QStringList messages() { return testsupport::modal().messages(); }

const QStringList master = {"Euclidean",
                            "Gower",
                            "Chord",
                            "Manhattan",
                            "Bray-Curtis",
                            "Cosine",
                            "Morisita",
                            "Horn",
                            "Mahalanobis",
                            "Correlation",
                            "Rho",
                            "Dice",
                            "Jaccard",
                            "Ochiai",
                            "Kulczynski",
                            "Simpson",
                            "Raup-Crick",
                            "Hamming/p-distance",
                            "Jukes-Cantor",
                            "Kimura",
                            "Tajima-Nei",
                            "Tamura",
                            "Mixed",
                            "User-supplied similarity",
                            "User-supplied distance"};

} // namespace

TEST(SimilarityIndexLists, EveryListInItsOrder)
{
    EXPECT_EQ(simindexitems(simindexlist::master), master);

    QStringList geographic = master;
    geographic.insert(22, "Geographical distance");
    EXPECT_EQ(simindexitems(simindexlist::withgeographic), geographic);

    QStringList partial = geographic;
    partial.removeAll("Tamura");
    EXPECT_EQ(simindexitems(simindexlist::geographicnotamura), partial);
    EXPECT_EQ(partial.indexOf("Geographical distance"), 21);
    EXPECT_EQ(partial.size(), 25);

    QStringList correlogram = master;
    correlogram.removeAll("Mixed");
    EXPECT_EQ(simindexitems(simindexlist::withoutmixed), correlogram);
    EXPECT_EQ(correlogram.indexOf("User-supplied distance"), 23);
}

TEST(SimilarityIndexLists, PositionsAndIndicesCorrespond)
{
    EXPECT_EQ(simindexat(simindexlist::master, 21), simindex::tamura);
    EXPECT_EQ(simindexat(simindexlist::withgeographic, 22), simindex::geographic);
    EXPECT_EQ(simindexat(simindexlist::withgeographic, 23), simindex::mixed);
    EXPECT_EQ(simindexat(simindexlist::geographicnotamura, 21), simindex::geographic);
    EXPECT_EQ(simindexat(simindexlist::withoutmixed, 22), simindex::usersimilarity);
    EXPECT_EQ(simindexat(simindexlist::master, 99), simindex::euclidean);
    EXPECT_EQ(simindexposition(simindexlist::master, simindex::geographic), -1);
    EXPECT_EQ(simindexposition(simindexlist::geographicnotamura, simindex::tamura), -1);
    EXPECT_EQ(simindexposition(simindexlist::withgeographic, simindex::userdistance), 25);

    QComboBox combo;
    fillsimindexcombo(combo, simindexlist::master);
    EXPECT_EQ(combo.count(), 25);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.currentText(), "Euclidean");
}

// Every similarity form is its distance turned by the rule of its index:
// 1 - d for the similarity indices and Mixed, -d for the distances (Tamura
// and the geographical distance, which have no twin of their own, too).
TEST(SimilarityForms, EveryIndexFollowsItsRule)
{
    using enum simindex;
    const struct {
        simindex index;
        bool complement;
    } rules[] = {{euclidean, false}, {gower, false},      {chord, false},       {manhattan, false},  {braycurtis, true},
                 {cosine, true},     {morisita, true},    {horn, true},         {mahalanobis, false}, {correlation, true},
                 {rho, true},        {dice, true},        {jaccard, true},      {ochiai, true},       {kulczynski, true},
                 {simpson, true},    {hamming, false},    {jukescantor, false}, {kimura, false},      {tajimanei, false},
                 {tamura, false},    {geographic, false}};
    // Measurements for most indices, aligned sequences for the sequence distances.
    const TarrayDD measured = rowsof({{2.0, 3.1, 1.0}, {4.2, 1.0, 2.2}, {3.3, 3.9, 0.5}, {1.1, 2.2, 3.3},
                                      {5.0, 0.4, 1.9}, {2.7, 2.8, 2.6}, {3.9, 1.7, 0.8}});
    const TarrayDD sequences = rowsof({{1, 3, 4, 2, 1, 3, 4, 2, 1, 3},
                                       {1, 3, 4, 2, 4, 3, 4, 2, 1, 2},
                                       {1, 3, 3, 2, 1, 1, 4, 2, 1, 3},
                                       {1, 3, NA, 2, 1, 3, 4, 2, 3, 3}});
    for (const auto &rule : rules) {
        const bool sequence = rule.index >= hamming && rule.index <= tamura;
        const TarrayDD &x = sequence ? sequences : measured;
        const int n = x.rows() - 1, m = x.cols() - 1;
        TarrayDD d, s;
        int derr = 0, serr = 0;
        distancematrix(rule.index, x, d, n, m, derr, false);
        similaritymatrix(rule.index, x, s, n, m, serr, false);
        ASSERT_EQ(derr, 0) << simindexname(rule.index).toStdString();
        ASSERT_EQ(serr, 0);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                EXPECT_EQ(s[i][j], rule.complement ? 1 - d[i][j] : -d[i][j]) << simindexname(rule.index).toStdString();
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST(SimilarityForms, FailedBuilderLeavesItsMatrixUntransformed)
{
    TarrayDD s;
    int err = 0;
    similaritymatrix(simindex::gower, rowsof({{NA, 1}, {2, NA}}), s, 2, 2, err, true);
    EXPECT_EQ(err, 1);
    EXPECT_TRUE(messages().isEmpty());
    // The diagonal pairs were computed before the failure was found.
    EXPECT_EQ(s[1][1], 0);
}

// A negative value has no meaning as a count, an abundance or a presence:
// Bray-Curtis, Morisita, Horn and the presence-absence indices refuse it, in
// both forms, with one message (none when silent), rather than take it for
// an absence unseen. The measures of real values accept it.
TEST(NegativeValues, RefusedByTheMeasuresOfCounts)
{
    using enum simindex;
    const QString message = "Negative counts are not allowed (the index compares counts, abundances or presences)";
    const TarrayDD x = rowsof({{2.0, 3.0, 1.0}, {4.0, -1.0, 2.0}, {3.0, 0.0, NA}, {1.0, 1.0, 5.0}, {0.5, 2.0, 3.0}});
    const simindex refusing[] = {braycurtis, morisita, horn,       dice,    jaccard,
                                 ochiai,     simpson,  kulczynski, raupcrick};
    const simindex accepting[] = {euclidean, gower, chord, manhattan, cosine, mahalanobis, correlation, rho};
    for (simindex index : refusing) {
        const std::string name = simindexname(index).toStdString();
        TarrayDD d;
        int derr = 0, serr = 0, quiet = 0;
        distancematrix(index, x, d, 5, 3, derr, false);
        similaritymatrix(index, x, d, 5, 3, serr, false);
        distancematrix(index, x, d, 5, 3, quiet, true);
        EXPECT_EQ(derr, 1) << name;
        EXPECT_EQ(serr, 1) << name;
        EXPECT_EQ(quiet, 1) << name;
        EXPECT_EQ(messages(), QStringList({message, message})) << name;
        testsupport::modal().clear();
    }
    for (simindex index : accepting) {
        TarrayDD d;
        int err = 0;
        distancematrix(index, x, d, 5, 3, err, false);
        EXPECT_EQ(err, 0) << simindexname(index).toStdString();
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST(UserSuppliedMatrices, ReadTheBlockAsItStands)
{
    const TarrayDD sim = rowsof({{1, 0.4}, {0.4, 1}});
    TarrayDD d;
    distusersim(sim, d, 2, 2);
    expectmatrix(d, {{0, 0.6}, {0.6, 0}});
    simusersim(sim, d, 2, 2);
    expectmatrix(d, {{0, -0.6}, {-0.6, 0}});

    // Diagonal and asymmetry are kept.
    const TarrayDD raw = rowsof({{0.5, 2}, {3, 0}});
    distuserdist(raw, d, 2, 2);
    expectmatrix(d, {{0.5, 2}, {3, 0}});
    simuserdist(raw, d, 2, 2);
    expectmatrix(d, {{-0.5, -2}, {-3, 0}});

    // Similarity 1 on the first diagonal: 0.2 becomes distance 0.8.
    distusersim(rowsof({{1, 0.2}, {0.2, 1}}), d, 2, 2);
    EXPECT_DOUBLE_EQ(d[1][2], 0.8);
}

// A block with fewer columns than rows cannot be a square matrix.
TEST(UserSuppliedMatrices, NarrowBlockRefused)
{
    const TarrayDD narrow = rowsof({{1}, {2}, {3}});
    TarrayDD d;
    int err = 0;
    distancematrix(simindex::userdistance, narrow, d, 3, 1, err, true);
    EXPECT_EQ(err, 1);
    EXPECT_TRUE(messages().isEmpty());
    err = 0;
    similaritymatrix(simindex::usersimilarity, narrow, d, 3, 1, err, false);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(messages(), QStringList{"A user-supplied matrix needs as many columns as rows"});
    // Called directly, the builder reads what exists and marks the rest.
    distuserdist(narrow, d, 3, 1);
    EXPECT_EQ(d[3][1], 3);
    EXPECT_TRUE(std::isnan(d[1][2]));
}

// Every analysis reads a user-supplied matrix from one side of its diagonal
// or the other, so a square that has a gap or differs across the diagonal
// is refused, naming the cell. Equal but for rounding is symmetric at any
// offset and in any unit; a real difference is not.
TEST(UserSuppliedMatrices, RefusedUnlessCompleteAndSymmetric)
{
    const double noisy = (1e9 + 0.1) + 0.2; // 1e9 + 0.3 but for rounding
    ASSERT_NE(noisy, 1e9 + 0.3);
    const struct {
        TarrayDD block;
        int rows, cols;
        const char *message; // nullptr: accepted
    } cases[] = {
        {rowsof({{0, 5}, {7, 0}}), 2, 2,
         "The user-supplied matrix is not symmetric: row 2, column 1 holds 7 but row 1, column 2 holds 5"},
        {rowsof({{0, NA}, {1, 0}}), 2, 2, "The user-supplied matrix has no value in row 1, column 2"},
        {rowsof({{0, 1, 2}, {1, 0, 3}}), 2, 3, nullptr}, // columns beyond the square are not read
        {rowsof({{1e9, 1e9 + 0.3, 1e9 + 1}, {noisy, 1e9, 1e9 + 2}, {1e9 + 1, 1e9 + 2, 1e9}}), 3, 3, nullptr},
        {rowsof({{1e9, 1e9 + 0.3, 1e9 + 1}, {1e9 + 0.301, 1e9, 1e9 + 2}, {1e9 + 1, 1e9 + 2, 1e9}}), 3, 3,
         "The user-supplied matrix is not symmetric: row 2, column 1 holds 1000000000.301 but row 1, column 2 "
         "holds 1000000000.3"},
        {rowsof({{0, 3e-10, 1e-9}, {3.01e-10, 0, 2e-9}, {1e-9, 2e-9, 0}}), 3, 3,
         "The user-supplied matrix is not symmetric: row 2, column 1 holds 3.01E-10 but row 1, column 2 holds 3E-10"},
    };
    for (const auto &c : cases) {
        for (const bool similarity : {false, true}) {
            testsupport::modal().clear();
            TarrayDD d;
            int err = 0;
            if (similarity)
                similaritymatrix(simindex::usersimilarity, c.block, d, c.rows, c.cols, err, false);
            else
                distancematrix(simindex::userdistance, c.block, d, c.rows, c.cols, err, false);
            EXPECT_EQ(err, c.message ? 1 : 0) << (c.message ? c.message : "accepted");
            EXPECT_EQ(messages(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
        }
    }
}

// The build of a closed window's task stops at its next row of pairs
// (Raup-Crick and the covariance of Mahalanobis at their next pair): every
// index but the user's matrices fails quietly and computes no pair. A
// matrix of the right size already keeps its place, so pairs left alone
// still hold what was there.
TEST(DistanceCatalogue, AClosedWindowsBuildComputesNoPair)
{
    using platform::BackgroundTask;
    constexpr int n = 40, m = 6;
    constexpr double Untouched = -12345;
    // Nucleotide codes 1 to 4: data every index takes.
    TarrayDD x(n + 1, m + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= m; ++k)
            x[i][k] = 1 + (i * 7 + k * 3 + i * k) % 4;
    std::vector<simindex> indices;
    for (int p = 0; p <= int(simindex::geographic); ++p)
        if (simindex(p) != simindex::usersimilarity && simindex(p) != simindex::userdistance)
            indices.push_back(simindex(p));
    std::vector<int> errs(indices.size(), 0), computed(indices.size(), 0);

    QDialog window;
    window.show();
    BackgroundTask task(&window);
    std::latch started(1), closed(1);
    ASSERT_TRUE(task.start(
        [&] {
            started.count_down();
            closed.wait();
            for (size_t t = 0; t < indices.size(); ++t) {
                TarrayDD d(n + 1, n + 1, Untouched);
                Tmixeddistrequest mixed;
                mixed.datatypes = {"-", "-", "Ordinal", "Nominal", "Binary", "-"};
                mixed.reuse = true;
                distancematrix(indices[t], x, d, n, m, errs[t], false, &mixed);
                for (int i = 1; i <= n; ++i)
                    for (int j = 1; j <= n; ++j)
                        computed[t] += i != j && d[i][j] != Untouched;
            }
        },
        [] { ADD_FAILURE() << "done of a stopped run"; }));
    started.wait();
    window.close();
    closed.count_down();
    // A minute bounds a build that never looks at the flag.
    const QDeadlineTimer deadline(60000);
    while (BackgroundTask::running() > 0 && !deadline.hasExpired())
        QThread::msleep(1);
    ASSERT_EQ(BackgroundTask::running(), 0);
    for (size_t t = 0; t < indices.size(); ++t) {
        EXPECT_EQ(errs[t], 1) << simindexname(indices[t]).toStdString();
        EXPECT_EQ(computed[t], 0) << simindexname(indices[t]).toStdString();
    }
}

} // namespace distances_test
