// Closing the correlation table and the smoothing spline while their long
// runs go on: many pairs of long columns with permutation p (each pair a
// run of its own, so the loop over pairs must stop too), and a bootstrap
// whose every replicate cross-validates hundreds of factors.
#include "closebusy.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace closebusycorrelation_test {

using namespace closebusy;

// 780 pairs of 5,000 rows, 9,999 rounds each.
TEST(CloseBusyCorrelation, PermutationOverManyPairs)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), names("c", 40), randomrows(5000, 40));
    const QStringList open = {"--open", table, "--select", "1", "1", "40", "5000", "--menu", "Univariate > Correlation"};
    for (const char *statistic : {"pearsonRadio=1", "kendallRadio=1"}) {
        SCOPED_TRACE(statistic);
        expectpromptclose(open + QStringList{"--set", statistic, "--set", "permutRadio=1"});
    }
}

// 1,000 replicates of 300 points, each choosing its factor among 401.
TEST(CloseBusyCorrelation, SmoothingSplineBootstrap)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), {"x", "y"}, randomrows(300, 2));
    expectpromptclose({"--open", table, "--select", "1", "1", "2", "300", "--menu", "Model > Smoothing spline",
                       "--click", "bootstrapButton"});
}

} // namespace closebusycorrelation_test
