// Bray-Curtis on a table with a negative value, driven end to end through
// every analysis that offers the similarity indices: each shows the
// catalogue's refusal instead of a result.
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace countindices_test {

TEST(CountIndices, EveryAnalysisShowsTheRefusalOfNegativeValues)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), {"A", "B"},
                                            {{"4", "2", "a"}, {"-1", "3", "a"}, {"3", "5", "a"},
                                             {"6", "1", "b"}, {"5", "4", "b"}, {"2", "7", "b"}});
    const QString refusal = "Negative counts are not allowed (the index compares counts, abundances or presences)";
    struct Case {
        const char *menu;
        const char *button; // what recomputes after the index changed; null when the change does
    };
    const Case cases[] = {
        {"Multivariate > Similarity and distance indices", nullptr},
        {"Multivariate > Ordination > Principal coordinates (PCoA)", "recomputeButton"},
        {"Multivariate > Ordination > Non-metric MDS", "recomputeButton"},
        {"Multivariate > Ordination > Nonlinear (UMAP)", "recomputeButton"},
        {"Multivariate > Clustering > Classical", "recomputeButton"},
        {"Multivariate > Clustering > Neighbour joining", "recomputeButton"},
        {"Multivariate > Tests > One-way ANOSIM", "recomputeButton"},
        {"Multivariate > Tests > One-way PERMANOVA", "recomputeButton"},
        {"Multivariate > Tests > Multivariate dispersion", "recomputeButton"},
        {"Plot > Network plot", nullptr},
        {"Timeseries > Correlation > Mantel correlogram", nullptr},
    };
    for (const Case &c : cases) {
        // "Bray-Curtis" is item 4 of every index list.
        QStringList steps = {"--open", table, "--select", "1", "1", "3", "6", "--menu", c.menu, "--set", "corrCombo=4"};
        if (c.button)
            steps << "--click" << c.button;
        steps << "--dump";
        const DriveRun run = runDriver(steps);
        EXPECT_EQ(run.status, 0) << c.menu << "\n" << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(refusal)) << c.menu << "\n" << run.out.toStdString();
    }
}

} // namespace countindices_test
