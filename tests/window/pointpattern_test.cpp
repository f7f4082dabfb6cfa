// Geometry > Point pattern analysis (2D) driven end to end by vurn-drive.
// Expected numbers from scipy (see tests/spatial).
#include "drivetest.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pointpattern_test {

namespace {

// Both tests analyse one fixed pattern of 40 points, kept as text and typed into columns 1 and 2.
// fortypoints turns it into driver arguments for a given menu path, and expectparts looks for each
// expected piece in the dump. The expected numbers belong to exactly these coordinates, so a
// changed point invalidates them in both tests.
const QStringList X40 = QString("68.4 84.1 39.4 42.9 29.1 18.8 94.9 55.0 7.1 55.4 34.6 95.9 52.7 23.7 85.8 7.0 97.7 "
                                "19.8 61.9 93.7 33.7 69.8 67.2 62.1 30.1 60.9 59.5 89.3 60.4 19.7 42.5 45.6 6.9 "
                                "73.5 81.6 85.4 8.5 65.2 15.0 4.5")
                            .split(' ');
// Paired with X40 by index; both need 40 entries because fortypoints reads indices 0 to 39. The
// space that ends each piece of the string keeps neighbouring numbers apart.
const QStringList Y40 = QString("46.8 34.0 15.6 72.6 33.7 48.3 96.1 64.5 25.1 49.3 79.7 58.9 68.3 90.0 75.1 77.1 "
                                "49.4 65.9 20.7 58.8 15.0 2.1 16.4 15.5 64.5 76.3 20.4 25.8 26.3 68.6 16.7 73.5 "
                                "84.4 25.7 77.5 84.1 75.2 69.4 23.4 79.2")
                            .split(' ');

QStringList fortypoints(const char *menu)
{
    QStringList args;
    for (int r = 0; r < 40; ++r)
        args << "--cell" << "1" << QString::number(r + 1) << X40[r] << "--cell" << "2" << QString::number(r + 1)
             << Y40[r];
    // --dump has to stay the last argument: the nearest neighbour test inserts its setting just
    // before it.
    args << "--select" << "1" << "1" << "2" << "40" << "--menu" << menu << "--dump";
    return args;
}

void expectparts(const QString &out, const QStringList &parts)
{
    for (const QString &part : parts)
        EXPECT_TRUE(out.contains(part)) << part.toStdString() << "\n" << out.toStdString();
}

} // namespace

// The tree's edge classes as scipy.sparse.csgraph.minimum_spanning_tree
// gives them; p from the 999 random patterns lies in [0.001, 1].
TEST(PointPattern, MinimalSpanningTree)
{
    const DriveRun run = runDriver(fortypoints("Geometry > Point pattern analysis (2D) > Minimal Spanning Tree"));
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = QString(run.out).replace("\r\n", "\n");
    // The leading newline and the trailing tab pin a class and its whole count. Class middles are
    // 1.65464 apart: 0.82732, then 2.482, then 4.1366.
    expectparts(out, {"distLabel: 10.07\n", "d\tm(d)\tm(d) 2.5%\tm(d) 97.5%\tm(d) mean\n", "\n0.82732\t0\t",
                      "\n2.482\t7\t", "\n4.1366\t2\t", "\n5.7913\t5\t", "\n7.4459\t3\t", "\n9.1005\t3\t",
                      "\n10.755\t4\t", "\n12.41\t1\t", "\n14.064\t3\t", "\n15.719\t4\t"});
    const QRegularExpressionMatch p = QRegularExpression("\npLabel: ([0-9.eE-]+)\n").match(out);
    ASSERT_TRUE(p.hasMatch()) << out.toStdString();
    EXPECT_GE(p.captured(1).toDouble(), 0.001);
    EXPECT_LE(p.captured(1).toDouble(), 1);
}

// Clark and Evans with the convex hull and no correction (numpy, cKDTree).
TEST(PointPattern, NearestNeighbours)
{
    QStringList args = fortypoints("Geometry > Point pattern analysis (2D) > Nearest neighbours");
    // Both insertions go in front of the final --dump, the second after the first, giving --set,
    // edgeCombo=None, --dump.
    args.insert(args.size() - 1, "--set");
    args.insert(args.size() - 1, "edgeCombo=None");
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = QString(run.out).replace("\r\n", "\n");
    // R is the mean distance over the one expected at random, 0.5 * sqrt(6924.7 / 40) = 6.5787:
    // 7.2319 / 6.5787 = 1.0993.
    expectparts(out, {"Area:\t6924.7\n", "Mean distance:\t7.2319\n", "R :\t1.0993\n", "Z :\t1.2012\t",
                      "p (random):\t0.22966\n", "Direction\tDistance\n"});
}

} // namespace pointpattern_test
