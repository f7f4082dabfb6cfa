// Multivariate > Ordination > Correspondence (CA) and Seriation driven end to
// end by vurn-drive: the eigenvalues of a small table, and the ordered table
// saved as an SVG file that xmllint accepts.
#include "drivetest.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace correspondence_test {

namespace {

// --cell steps putting the 5 x 4 table, each value times unit as typed
// (15 digits), into data columns 1 to 4 from row 1.
QStringList tablecells(const double (&table)[5][4], double unit)
{
    QStringList args;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c)
            args << "--cell" << QString::number(c) << QString::number(r)
                 << QString::number(table[r - 1][c - 1] * unit, 'g', 15);
    return args;
}

} // namespace

// vegan: cca(A)$CA$eig = 0.50272926, 0.11465447, 0.01352911.
TEST(CorrespondenceDialogs, EigenvaluesThenSeriationPicture)
{
    const char *rows[5][4] = {{"10", "4", "1", "0"}, {"6", "8", "3", "1"}, {"2", "7", "9", "3"},
                              {"1", "2", "6", "11"}, {"0", "1", "4", "9"}};
    // A native table file whose first row name needs escaping in the picture.
    QTemporaryDir dir;
    const QString table = dir.filePath("counts.dat"), svg = dir.filePath("ordered.svg");
    QString text = QStringLiteral(":\t\t\t-\t-\t-\t-\t\r\n\t\t\tA\tB\tC\tD\t\r\n");
    for (int r = 0; r < 5; ++r)
        text += QStringLiteral("Black\tDot\t%1\t%2\t%3\t%4\t%5\t\r\n")
                    .arg(r == 0 ? QStringLiteral("Smith & <Jones>") : QStringLiteral("s%1").arg(r + 1), rows[r][0],
                         rows[r][1], rows[r][2], rows[r][3]);
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "4", "5", "--menu",
                                    "Multivariate > Ordination > Correspondence (CA)", "--dump", "--menu",
                                    "Multivariate > Ordination > Seriation", "--answer", svg, "--click",
                                    "seriationForm/saveButton"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== grid summaryGrid ==")) << run.out.toStdString();
    for (const char *part : {"Axis\tEigenvalue\t% of total\tCumulative\r\n1\t0.502729\t79.683\t79.683\r\n",
                             "2\t0.114654\t18.173\t97.856\r\n3\t0.0135291\t2.1444\t100\r\n"})
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();

    const QString picture = readFile(svg);
    ASSERT_TRUE(picture.startsWith("<svg xmlns=")) << run.out.toStdString();
    EXPECT_TRUE(picture.contains("Smith &amp; &lt;Jones&gt;</text>\r\n"));
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint not installed";
    QProcess lint;
    lint.start(xmllint, {"--noout", svg});
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

// Rows proportional to each other in decimals: their residuals are rounding
// (eigenvalues near 6e-33), which the summary showed as three axes of
// 64.6, 25.6 and 9.8 %; vegan's cca() finds rank 0, as for whole numbers.
TEST(CorrespondenceDialogs, ProportionalDecimalRowsHaveNoAxes)
{
    const double proportional[5][4] = {{1, 2, 7, 3}, {2, 4, 14, 6}, {3, 6, 21, 9}, {4, 8, 28, 12}, {5, 10, 35, 15}};
    QStringList args = tablecells(proportional, 0.1);
    args << "--select" << "1" << "1" << "4" << "5" << "--menu" << "Multivariate > Ordination > Correspondence (CA)"
         << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== messages ==\nError: Total inertia is zero\n")) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("% of total")) << run.out.toStdString();
}

// DCA of a table in whole numbers and in units of 1e307 (row totals beyond
// the largest double): the same window, with decorana's values (vegan 2.6-4
// decorana(): 0.3979, 0.02657, 0.0007814, 0.0001083); a cell of 1 beside
// one of 1e308 is refused with the reason instead of an empty window.
TEST(CorrespondenceDialogs, DetrendedInAnyUnit)
{
    const double table[5][4] = {{1, 5, 0, 2}, {3, 1, 4, 0}, {0, 2, 6, 1}, {2, 0, 1, 5}, {4, 3, 0, 1}};
    const auto runin = [&table](double unit, const QStringList &more) {
        QStringList args = tablecells(table, unit);
        args << more << "--select" << "1" << "1" << "4" << "5" << "--menu"
             << "Multivariate > Ordination > Detrended correspondence (DCA)" << "--dump";
        const DriveRun run = runDriver(args);
        EXPECT_EQ(run.status, 0) << run.out.toStdString();
        // The window's dump.
        return run.out.mid(run.out.indexOf("== messages =="));
    };
    const QString whole = runin(1, {}), huge = runin(1e307, {});
    for (const char *label : {"e1Label: 0.3979\n", "e2Label: 0.02657\n", "e3Label: 0.0007814\n", "e4Label: 0.0001083\n"})
        EXPECT_TRUE(whole.contains(label)) << label << "\n" << whole.toStdString();
    EXPECT_EQ(huge, whole);
    EXPECT_TRUE(runin(1, {"--cell", "1", "1", "1e308"})
                    .contains("== messages ==\nError: Abundances too far apart in size for the analysis\n"));
}

} // namespace correspondence_test
