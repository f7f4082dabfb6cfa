// Multivariate > Clustering > "Parsimony (cladistic)" driven end to end by
// vurn-drive: an exhaustive search of five taxa, the tree graph exported as SVG,
// and the Nexus file of the data and the kept trees.
#include "drivetest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace parsimony_test {

TEST(Parsimony, SearchDumpedExportedAndSaved)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("taxa.dat"), svg = dir.filePath("tree.svg"), nexus = dir.filePath("taxa.nex");
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":\t\t\t-\t-\t-\t\r\n\t\t\ta\tb\tc\t\r\n"
               "Black\tDot\tOut group\t0\t0\t0\t\r\nBlack\tDot\tBeta\t0\t1\t1\t\r\nBlack\tDot\tGamma\t1\t1\t0\t\r\n"
               "Black\tDot\tDelta\t1\t0\t1\t\r\nBlack\tDot\tEpsilon\t1\t1\t12\t\r\n");
    file.close();
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "3", "5", "--menu",
                                    "Multivariate > Clustering > Parsimony (cladistic)", "--click", "computeButton",
                                    "--dump", "--export-graph", svg, "--answer", nexus, "--click", "savenexusButton"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    for (const char *line : {"evaLabel: 15", "sLabel: ", "nsLabel: ", "ensembleCILabel: ", "ensembleRILabel: "})
        EXPECT_TRUE(run.out.contains(QLatin1String(line))) << line << "\n" << run.out.toStdString();
    const QString tree = readFile(svg); // the showing tab after a search: the trees
    for (const char *taxon : {"Out group", "Beta", "Gamma", "Delta", "Epsilon"})
        EXPECT_TRUE(tree.contains(QLatin1String(taxon))) << taxon << "\n" << tree.toStdString();
    const QString saved = readFile(nexus);
    EXPECT_TRUE(saved.startsWith(QStringLiteral(
        "#NEXUS\r\nbegin data;\r\n  dimensions ntax=5 nchar=3;\r\n"
        "  format symbols=\"0123456789ABCDEFGHIJKLMNOPQRSTUV\" missing=?;\r\n  matrix\r\n'Out group'\t000\r\n")))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("Epsilon\t11C\r\n;\r\nendblock;\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral("    1 'Out group',\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral("tree VURN_1 = [&U] (1,")));
    EXPECT_TRUE(saved.endsWith(QStringLiteral(";\r\n\r\nend;\r\n")));
}

} // namespace parsimony_test
