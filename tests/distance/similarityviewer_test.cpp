// The matrix of the similarity and distance viewer: which form each entry
// shows, the user-supplied blocks and the geographical distance.
#include "../numlib/numlibtesthelpers.h"
#include "distance/similarityview.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace similarityviewer_test {

namespace {

Distanceinput viewerInput(std::initializer_list<std::initializer_list<double>> rows, simindex index)
{
    Distanceinput in;
    in.n = int(rows.size());
    in.m = int(rows.begin()->size());
    in.index = index;
    in.data = numtest::mat(rows);
    return in;
}

} // namespace

TEST(SimilarityView, EachEntryInItsNaturalKind)
{
    const std::vector<simindex> entries = simindexentries(simindexlist::withgeographic);
    ASSERT_EQ(entries.size(), 26u);
    EXPECT_EQ(entries[22], simindex::geographic);
    EXPECT_EQ(entries[23], simindex::mixed);
    const simindex similarities[] = {simindex::braycurtis, simindex::cosine,  simindex::morisita,  simindex::horn,
                                     simindex::correlation, simindex::rho,    simindex::dice,      simindex::jaccard,
                                     simindex::ochiai,      simindex::kulczynski, simindex::simpson, simindex::raupcrick};
    for (simindex index : entries)
        EXPECT_EQ(viewedassimilarity(index),
                  std::find(std::begin(similarities), std::end(similarities), index) != std::end(similarities))
            << simindexname(index).toStdString();
    // Identical rows: distance 0 for Euclidean, similarity 1 for Bray-Curtis.
    const Similarityview e = similarityview(viewerInput({{1, 2}, {1, 2}}, simindex::euclidean));
    const Similarityview b = similarityview(viewerInput({{1, 2}, {1, 2}}, simindex::braycurtis));
    EXPECT_EQ(e.matrix[1][2], 0);
    EXPECT_EQ(b.matrix[1][2], 1);
}

TEST(SimilarityView, UserBlocksAndGeographicalDistance)
{
    // A similarity of 1 becomes distance 0, of 0.2 distance 0.8.
    const Similarityview s = similarityview(
        viewerInput({{1, 0.2, 0.2}, {0.2, 1, 0.2}, {0.2, 0.2, 1}}, simindex::usersimilarity));
    EXPECT_FALSE(s.failed);
    EXPECT_DOUBLE_EQ(s.matrix[2][2], 0);
    EXPECT_DOUBLE_EQ(s.matrix[1][3], 0.8);
    // A distance block as it stands; one that is not symmetric is refused.
    const Similarityview d = similarityview(viewerInput({{0, 5}, {5, 0}}, simindex::userdistance));
    EXPECT_EQ(d.matrix[1][2], 5);
    testsupport::modal().clear();
    EXPECT_TRUE(similarityview(viewerInput({{0, 5}, {7, 0}}, simindex::userdistance)).failed);
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList{"The user-supplied matrix is not symmetric: row 2, column 1 holds 7 but row 1, column 2 holds 5"});
    // One degree of longitude on the equator (latitude, longitude); the
    // Vincenty worked example of Geoscience Australia: Flinders Peak to
    // Buninyong, 54972.271 m.
    const Similarityview g = similarityview(viewerInput({{0, 0}, {0, 1}}, simindex::geographic));
    EXPECT_NEAR(g.matrix[1][2], 111319.49, 0.01);
    const Similarityview f = similarityview(viewerInput(
        {{-(37 + 57 / 60.0 + 3.72030 / 3600), 144 + 25 / 60.0 + 29.52440 / 3600},
         {-(37 + 39 / 60.0 + 10.15610 / 3600), 143 + 55 / 60.0 + 35.38390 / 3600}},
        simindex::geographic));
    EXPECT_NEAR(f.matrix[1][2], 54972.271, 0.001);
    // Too few columns for a user-supplied block: refused.
    testsupport::modal().clear();
    EXPECT_TRUE(similarityview(viewerInput({{0, 1}, {1, 0}, {2, 2}}, simindex::userdistance)).failed);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"A user-supplied matrix needs as many columns as rows"});
}

} // namespace similarityviewer_test
