// Multivariate > Ordination > Correspondence (CA) and Seriation driven end to
// end by vurn-drive: the eigenvalues of a small table, and the ordered table
// saved as an SVG file that xmllint accepts.
#include "drivetest.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// vegan: cca(A)$CA$eig = 0.50272926, 0.11465447, 0.01352911.
TEST(CorrespondenceDialogs, EigenvaluesThenSeriationPicture)
{
    const char *rows[5][4] = {{"10", "4", "1", "0"}, {"6", "8", "3", "1"}, {"2", "7", "9", "3"},
                              {"1", "2", "6", "11"}, {"0", "1", "4", "9"}};
    QStringList args;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][c];
    QTemporaryDir dir;
    const QString svg = dir.filePath("ordered.svg");
    args << "--cell" << "0" << "1" << "Smith & <Jones>"
         << "--select" << "1" << "1" << "4" << "5" << "--menu" << "Multivariate > Ordination > Correspondence (CA)"
         << "--dump" << "--menu" << "Multivariate > Ordination > Seriation" << "--answer" << svg << "--click"
         << "seriationForm/saveButton";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== grid summaryGrid ==")) << run.out.toStdString();
    for (const char *part : {"Axis\tEigenvalue\t% of total\tCumulative\r\n1\t0.502729\t79.683\t79.683\r\n",
                             "2\t0.114654\t18.173\t97.856\r\n3\t0.0135291\t2.1444\t100\r\n"})
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();

    const QString text = readFile(svg);
    ASSERT_TRUE(text.startsWith("<svg xmlns=")) << run.out.toStdString();
    EXPECT_TRUE(text.contains("Smith &amp; &lt;Jones&gt;</text>\r\n"));
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint not installed";
    QProcess lint;
    lint.start(xmllint, {"--noout", svg});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}
