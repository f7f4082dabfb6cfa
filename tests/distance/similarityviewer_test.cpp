// The similarity and distance viewer: which form each entry shows, the
// user-supplied blocks, the geographical distance, and its grid.
#include "../table/tabletest.h"
#include "distance/genestatUnit.h"
#include "distance/similarityUnit.h"
#include "distance/similarityview.h"
#include "platform/resultgrid.h"
#include "platform/resulttext.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QProgressBar>

using namespace tabletest;

namespace {

Distanceinput viewerInput(std::initializer_list<std::initializer_list<double>> rows, simindex index)
{
    Distanceinput in;
    in.n = int(rows.size());
    in.m = int(rows.begin()->size());
    in.index = index;
    in.data = TarrayDD(in.n + 1, in.m + 1, 0.0);
    int i = 0;
    for (const auto &row : rows) {
        int j = 0;
        ++i;
        for (double v : row)
            in.data[i][++j] = v;
    }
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
    // An asymmetric block: entry (i, j) is the block's row i, column j.
    const Similarityview d = similarityview(viewerInput({{0, 5}, {7, 0}}, simindex::userdistance));
    EXPECT_EQ(d.matrix[1][2], 5);
    EXPECT_EQ(d.matrix[2][1], 7);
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

namespace {

class SimilarityViewer : public testing::Test {
protected:
    void SetUp() override { testsupport::modal().clear(); }
    void TearDown() override { delete form; }
    void wait()
    {
        const QDeadlineTimer deadline(60000);
        while (!form->AniIndicator1->isHidden() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    TmainData data;
    QPointer<TsimilarityForm> form;
};

} // namespace

TEST_F(SimilarityViewer, GridHeadersValuesAndFailures)
{
    putRows(data, 1, {{"0", "5", "1"}, {"7", "0", "1"}});
    selectCells(data, 1, 1, 3, 2);
    form = new TsimilarityForm;
    form->execute();
    wait();
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    const platform::ResultGrid &g = *form->simGrid;
    ASSERT_EQ(g.colCount(), 3);
    EXPECT_EQ(g.cell(1, 1), "0");
    // Euclidean of (0, 5, 1) and (7, 0, 1): sqrt(74).
    EXPECT_EQ(g.cell(2, 1), "8.6023253");
    // "User-supplied distance": row i, column j shows entry (i, j), untransposed.
    form->corrCombo->setCurrentIndex(simindexposition(simindexlist::withgeographic, simindex::userdistance));
    wait();
    EXPECT_EQ(g.cell(2, 1), "5");
    EXPECT_EQ(g.cell(1, 2), "7");
    EXPECT_EQ(gridtotext(g.cells()), g.cell(0, 0) + "\t" + g.cell(1, 0) + "\t" + g.cell(2, 0) + "\r\n" + g.cell(0, 1) +
                                         "\t0\t5\r\n" + g.cell(0, 2) + "\t7\t0\r\n");
    // "Mahalanobis" of 2 rows cannot invert its covariance: headers only.
    form->corrCombo->setCurrentIndex(simindexposition(simindexlist::withgeographic, simindex::mahalanobis));
    wait();
    EXPECT_FALSE(messages().isEmpty());
    EXPECT_EQ(g.cell(1, 1), "");
    EXPECT_FALSE(g.cell(1, 0).isEmpty());
    // Too few rows: refused, the matrix stays.
    testsupport::modal().clear();
    selectCells(data, 1, 1, 3, 1);
    form->execute();
    EXPECT_EQ(messages(), QStringList{"At least two rows required"});
    EXPECT_EQ(g.colCount(), 3);
}

TEST_F(SimilarityViewer, GeneticStatisticsGrid)
{
    putRows(data, 1, {{"1", "3", "4", "2"}, {"1", "3", "4", "1"}});
    selectCells(data, 1, 1, 4, 2);
    QPointer<TgenestatForm> gene = new TgenestatForm;
    gene->execute();
    const platform::ResultGrid &g = *gene->statGrid;
    ASSERT_EQ(g.rowCount(), 13);
    EXPECT_EQ(g.cell(0, 0), "Total length");
    EXPECT_EQ(g.cell(1, 0), "4");
    EXPECT_EQ(g.cell(1, 1), "1");
    EXPECT_EQ(g.cell(1, 7), "0.25");
    EXPECT_EQ(g.cell(1, 8), "0.3041");
    EXPECT_EQ(g.cell(1, 12), "0");
    delete gene;
}
