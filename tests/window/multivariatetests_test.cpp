// Multivariate > Tests > MANOVA, Box's M and Paired Hotelling driven end to
// end by vurn-drive on a table of three variables and a Group column.
#include "drivetest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace multivariatetests_test {

namespace {

// Fifteen rows of three variables in groups a, b, c of five rows (the
// MANOVA fixture of manova.R).
QString writeManovaTable(const QString &dir, const QStringList &groups)
{
    const double x[15][3] = {{2.1, 5.0, 1.0}, {3.4, 4.1, 1.4}, {1.9, 5.6, 0.7}, {2.8, 4.8, 1.9}, {3.0, 5.2, 1.2},
                             {4.2, 4.9, 2.2}, {5.1, 5.5, 1.8}, {3.9, 6.1, 2.9}, {4.8, 5.0, 2.4}, {4.4, 5.8, 2.0},
                             {3.1, 7.2, 1.1}, {2.2, 6.5, 0.6}, {3.6, 6.9, 1.5}, {2.9, 7.8, 1.3}, {3.3, 6.1, 0.9}};
    const QString name = dir + QStringLiteral("/manova.dat");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QString text = QStringLiteral(":\t\t\t-\t-\t-\tGroup\t\r\n\t\t\ty1\ty2\ty3\tSite\t\r\n");
    for (int i = 0; i < 15; ++i)
        text += QStringLiteral("Black\tDot\tr%1\t%2\t%3\t%4\t%5\t\r\n").arg(i + 1).arg(x[i][0]).arg(x[i][1]).arg(x[i][2]).arg(groups[i]);
    file.write(text.toUtf8());
    return name;
}

const QStringList threeGroups = {"a", "a", "a", "a", "a", "b", "b", "b", "b", "b", "c", "c", "c", "c", "c"};

// The dump's section of a view, up to the next one.
QString dumpSection(const QString &dump, const QString &heading, int occurrence = 0)
{
    QString rest = dump;
    for (int i = 0; i <= occurrence; ++i)
        rest = rest.section(heading, 1);
    return rest.section(QStringLiteral("\n== "), 0, 0);
}

} // namespace

// Wilks and Pillai as R's summary.manova gives them; one constraint moves
// df and p only, in the summary and in every pair.
TEST(MultivariateTestsDialogs, ManovaWithConstraint)
{
    QTemporaryDir dir;
    const QString table = writeManovaTable(dir.path(), threeGroups);
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "4", "15", "--menu",
                                    "Multivariate > Tests > MANOVA", "--dump", "--set", "constraintSpin=1", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString text0 = dumpSection(run.out, "== text TMSFMXHTMLText1 ==", 0);
    const QString text1 = dumpSection(run.out, "== text TMSFMXHTMLText1 ==", 1);
    EXPECT_TRUE(text0.contains(QStringLiteral("Wilks' lambda:\t0.04583\tPillai trace:\t1.571"))) << run.out.toStdString();
    EXPECT_TRUE(text0.contains("df1:\t6\tdf1:\t6")) << text0.toStdString();
    EXPECT_TRUE(text0.contains("df2:\t20\tdf2:\t22")) << text0.toStdString();
    EXPECT_TRUE(text0.contains("F:\t12.24\tF:\t13.44")) << text0.toStdString();
    EXPECT_TRUE(text1.contains(QStringLiteral("Wilks' lambda:\t0.04583\tPillai trace:\t1.571"))) << text1.toStdString();
    EXPECT_TRUE(text1.contains("df1:\t4\tdf1:\t4")) << text1.toStdString();
    EXPECT_TRUE(text1.contains("df2:\t22\tdf2:\t24")) << text1.toStdString();
    const QStringList grid0 = dumpSection(run.out, "== grid pairGrid ==\n", 0).split("\r\n");
    const QStringList grid1 = dumpSection(run.out, "== grid pairGrid ==\n", 1).split("\r\n");
    ASSERT_GE(grid0.size(), 4) << run.out.toStdString();
    ASSERT_GE(grid1.size(), 4) << run.out.toStdString();
    EXPECT_EQ(grid0[0], "\ta\tb\tc");
    // Pairwise Hotelling p to 5 significant digits: scipy 1.10 f.sf of
    // F = ma mb (N - p - 1) d2 / (N (N - 2) p), d2 on the pooled within-group
    // covariance W / (15 - 3): 0.0068014337, 0.0087700612; with one
    // constraint 0.0012729759, 0.0017239933.
    EXPECT_EQ(grid0[2], "b\t0.0068014\t\t0.0087701");
    EXPECT_EQ(grid1[2], "b\t0.001273\t\t0.001724");
}

// A variable constant within each group, in tenths: the within-groups
// matrix is singular and the MANOVA is refused with its message and no
// window, as the whole numbers are (R's summary.manova: "residuals have rank
// 1 < 2"); the tenths had shown Wilks' lambda 1.25E-39 with p 5.5E-98.
TEST(MultivariateTestsDialogs, ManovaRefusesASingularWithinGroupsMatrix)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), {"a", "b"},
                                            {{"0.1", "0.1", "A"}, {"0.1", "0.2", "A"}, {"0.1", "0.7", "A"}, {"0.1", "0.3", "A"},
                                             {"0.3", "0.1", "B"}, {"0.3", "0.4", "B"}, {"0.3", "0.7", "B"}, {"0.3", "0.3", "B"}});
    const DriveRun run = runDriver({"--open", table, "--select-all", "--menu", "Multivariate > Tests > MANOVA", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Singular within-groups matrix (a variable constant within the groups, or a "
                                 "combination of the others) - MANOVA failed"))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("Wilks' lambda"))) << run.out.toStdString();
}

// Box's M runs in the background and shows its result; a group of one row
// is refused and no empty window stays. Paired Hotelling refuses three labels.
TEST(MultivariateTestsDialogs, BoxMAndPairedHotelling)
{
    QTemporaryDir dir;
    const QString table = writeManovaTable(dir.path(), threeGroups);
    const DriveRun boxm = runDriver({"--open", table, "--select", "1", "1", "4", "15", "--menu",
                                     "Multivariate > Tests > Box's M for equal var-covar", "--dump"});
    ASSERT_EQ(boxm.status, 0) << boxm.out.toStdString();
    EXPECT_TRUE(boxm.out.contains(QStringLiteral("Box's M:\t"))) << boxm.out.toStdString();
    EXPECT_TRUE(boxm.out.contains("Monte Carlo p:\t")) << boxm.out.toStdString();

    QStringList lonely = threeGroups;
    lonely[14] = "d";
    const QString single = writeManovaTable(dir.path(), lonely);
    const DriveRun stopped = runDriver({"--open", single, "--select", "1", "1", "4", "15", "--menu",
                                        "Multivariate > Tests > Box's M for equal var-covar", "--dump"});
    EXPECT_TRUE(stopped.out.contains("Each group needs more rows than variables")) << stopped.out.toStdString();
    EXPECT_FALSE(stopped.out.contains(QStringLiteral("Box's M:"))) << stopped.out.toStdString();

    const DriveRun refused = runDriver({"--open", table, "--select", "1", "1", "4", "15", "--menu",
                                        "Multivariate > Tests > Paired Hotelling", "--dump"});
    EXPECT_TRUE(refused.out.contains("Two groups not properly marked")) << refused.out.toStdString();
}

// "Within-groups" with a row whose group is "?": the message, and the
// results of the whole data stay; with every label known the rows are
// centred on their groups (Mardia's skewness changes).
TEST(MultivariateTestsDialogs, MultinormWithinGroups)
{
    QTemporaryDir dir;
    QStringList unknown = threeGroups;
    unknown[3] = "?";
    for (const QStringList &groups : {unknown, threeGroups}) {
        const QString table = writeManovaTable(dir.path(), groups);
        const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "4", "15", "--menu",
                                        "Multivariate > Tests > Multivariate normality", "--dump", "--set",
                                        "groupCheck=1", "--dump"});
        ASSERT_EQ(run.status, 0) << run.out.toStdString();
        const QString before = dumpSection(run.out, "== text TMSFMXHTMLText ==", 0);
        const QString after = dumpSection(run.out, "== text TMSFMXHTMLText ==", 1);
        EXPECT_TRUE(before.contains("Skewness:\t")) << run.out.toStdString();
        const bool refused = groups == unknown;
        EXPECT_EQ(run.out.contains("Group column can not contain unknown values"), refused) << run.out.toStdString();
        EXPECT_EQ(before.trimmed() == after.trimmed(), refused) << run.out.toStdString();
    }
}

} // namespace multivariatetests_test
