// The taxa and clique views of Stratigraphy > "Unitary Associations" driven
// end to end by vurn-drive: a table whose two cliques contradict each other,
// run, and its similarity, co-occurrence and contradiction grids dumped.
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace unitaryviews_test {

// C lies below A in N1 and N2, B below D in S1; A and B co-occur in E, C and
// D in W: the cliques {A, B} and {C, D}, one taxon pair each way.
TEST(UnitaryViewsWindow, AContradictionIsListedWithItsDetailsLink)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sections.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":\t\t\tGroup\t-\t-\t-\t-\t\r\n"
               "\t\t\tSection\tA\tB\tC\tD\t\r\n"
               "Black\tDot\tn1a\tN1\t1\t0\t0\t0\t\r\n"
               "Black\tDot\tn1b\tN1\t0\t0\t1\t0\t\r\n"
               "Black\tDot\tn2a\tN2\t1\t0\t0\t0\t\r\n"
               "Black\tDot\tn2b\tN2\t0\t0\t1\t0\t\r\n"
               "Black\tDot\ts1a\tS1\t0\t0\t0\t1\t\r\n"
               "Black\tDot\ts1b\tS1\t0\t1\t0\t0\t\r\n"
               "Black\tDot\te1\tE\t1\t1\t0\t0\t\r\n"
               "Black\tDot\tw1\tW\t0\t0\t1\t1\t\r\n");
    file.close();
    const DriveRun run = runDriver({"--open", path, "--select", "1", "1", "5", "8", "--menu",
                                    "Stratigraphy > Unitary Associations", "--click", "goButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("Error:")) << run.out.toStdString();
    const char *shown[] = {"contraLabel: 1\n",
                           "== grid secsimGrid ==\nSection 1\tSection 2\tCommon species\tPercentage\r\n"
                           "N1\tN2\t2\t100\r\n",
                           "== grid cooccurGrid ==\nTaxon 1\tTaxon 2\tCooccurrences\tSuperpositions\tRatio\t"
                           "FAD tax 1 (sol)\r\nB\tA\t1\t1\t1\te1\r\nD\tC\t1\t1\t1\tw1\r\n",
                           "== grid taxfreqGrid ==\nTaxon\tLocalities\r\nA\t3\r\nB\t2\r\nC\t3\r\nD\t2\r\n",
                           "== grid virtualedgesGrid ==\nTaxon 1\tTaxon 2\tFrequency\r\n\t\t\r\n",
                           "\t1\t1\t1\t<a href=\"1\">Click</a>\r\n"};
    for (const char *text : shown)
        EXPECT_TRUE(run.out.contains(text)) << text << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== grid contrasGrid ==\nClique i\tClique j\ti below j\tj below i\tRatio\tDetails\r\n2: "))
        << run.out.toStdString();
}

} // namespace unitaryviews_test
