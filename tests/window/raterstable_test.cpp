// Analyses of a table of one value per row and column, driven end to end by
// vurn-drive: Two-way ANOVA without replication and Intraclass correlation.
#include "drivetest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace raterstable_test {

namespace {

// A native table file of numeric columns A, B, ... in dir; its name.
QString writeRatersTable(const QString &dir, const QList<QStringList> &rows)
{
    const QString name = dir + QStringLiteral("/raters.dat");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QString types = QStringLiteral(":\t\t"), names = QStringLiteral("\t\t");
    for (int j = 0; j < rows.value(0).size(); ++j) {
        types += QStringLiteral("\t-");
        names += QStringLiteral("\t") + QChar('A' + j);
    }
    QString text = types + QStringLiteral("\t\r\n") + names + QStringLiteral("\t\r\n");
    for (int i = 0; i < rows.size(); ++i)
        text += QStringLiteral("Black\tDot\tr%1\t%2\t\r\n").arg(i + 1).arg(rows[i].join('\t'));
    file.write(text.toUtf8());
    return name;
}

const QList<QStringList> sixCasesFourRaters = {{"9", "2", "5", "8"}, {"6", "1", "3", "2"}, {"8", "4", "6", "8"},
                                               {"7", "1", "2", "6"}, {"10", "5", "6", "9"}, {"6", "2", "4", "7"}};

} // namespace

TEST(RatersTable, TwowayWithoutReplicationAndIntraclassCorrelation)
{
    QTemporaryDir dir;
    const QString table = writeRatersTable(dir.path(), sixCasesFourRaters);
    // R: anova(lm(y ~ row + col)).
    const DriveRun norep = runDriver({"--open", table, "--select", "1", "1", "4", "6", "--menu",
                                      "Univariate > ANOVA etc. (several samples) > Two-way ANOVA without replication",
                                      "--dump"});
    ASSERT_EQ(norep.status, 0) << norep.out.toStdString();
    EXPECT_TRUE(norep.out.contains("Columns:\t97.4583\t3\t32.4861\t31.87\t9.454E-07\r\n")) << norep.out.toStdString();

    // R: psych::ICC.
    const DriveRun icc = runDriver({"--open", table, "--select", "1", "1", "4", "6", "--menu",
                                    "Univariate > Intraclass correlation", "--dump"});
    ASSERT_EQ(icc.status, 0) << icc.out.toStdString();
    EXPECT_TRUE(icc.out.contains("ICC(2,1)\t0.2898\t[0.01879, 0.7611]\r\n")) << icc.out.toStdString();
}

} // namespace raterstable_test
