// Univariate > Two-sample tests driven end to end by vurn-drive.
#include "drivetest.h"

#include <QMap>
#include <gtest/gtest.h>

namespace twosample_test {

namespace {

// The result texts of one dump by the name of their view.
QMap<QString, QString> views(const QString &dump)
{
    QMap<QString, QString> texts;
    for (const QString &section : dump.split(QStringLiteral("== text ")).mid(1)) {
        const qsizetype end = section.indexOf(QStringLiteral(" ==\n"));
        texts[section.left(end)] = section.mid(end + 4);
    }
    return texts;
}

} // namespace

TEST(TwoSampleTests, DumpThenRecomputeTheTTab)
{
    QStringList args;
    const QStringList a{"5.1", "4.9", "6.2", "5.7", "6.0", "5.5", "5.3"};
    const QStringList b{"6.3", "6.8", "5.9", "7.1", "6.6", "7.4", "6.0", "6.9"};
    for (int r = 0; r < a.size(); ++r)
        args << "--cell" << "1" << QString::number(r + 1) << a[r];
    for (int r = 0; r < b.size(); ++r)
        args << "--cell" << "2" << QString::number(r + 1) << b[r];
    args << "--select" << "1" << "1" << "2" << "8" << "--menu"
         << "Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)" << "--dump"
         << "--set" << "permEdit=999" << "--click" << "computeButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList dumps = run.out.split("== messages ==\n");
    ASSERT_EQ(dumps.size(), 3) << run.out.toStdString();
    const QMap<QString, QString> first = views(dumps[1]), second = views(dumps[2]);
    // The worked example of the manual page (scipy ttest_ind, median_test).
    EXPECT_TRUE(first["t_HTMLText"].contains("t :\t4.2116\tp (same mean):\t0.0010173\t")) << dumps[1].toStdString();
    EXPECT_TRUE(first["t_HTMLText"].contains("Exact permutation:\tp (same mean):\t0.002331\r\n"));
    EXPECT_TRUE(first["mood_HTMLText"].contains("Chi2:\t5.5293\tp (same med.):\t0.0187\r\n")) << dumps[1].toStdString();
    ASSERT_EQ(first.keys(), second.keys());
    EXPECT_EQ(first.size(), 8);
    for (const QString &view : first.keys())
        EXPECT_EQ(first[view] != second[view], view == "t_HTMLText") << view.toStdString();
}

// A sample of values near +-1e308 has a variance beyond the doubles: the t
// and F tabs say so and show no statistic or p beside it (the exact
// permutation p of 0 among them), while its mean is 1 by hand.
TEST(TwoSampleTests, VarianceBeyondTheDoubles)
{
    QStringList args;
    const QStringList a{"1e308", "-1e308", "1e308", "-1e308", "5"};
    for (int r = 0; r < a.size(); ++r)
        args << "--cell" << "1" << QString::number(r + 1) << a[r] << "--cell" << "2" << QString::number(r + 1)
             << QString::number(r + 1);
    args << "--select" << "1" << "1" << "2" << "5" << "--menu"
         << "Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList dumps = run.out.split("== messages ==\n");
    ASSERT_EQ(dumps.size(), 2) << run.out.toStdString();
    const QMap<QString, QString> shown = views(dumps[1]);
    EXPECT_TRUE(shown["t_HTMLText"].contains("Mean:\t1\tMean:\t3\r\n")) << shown["t_HTMLText"].toStdString();
    for (const char *view : {"t_HTMLText", "F_HTMLText"}) {
        EXPECT_TRUE(shown[view].contains("Variance:\tNA\tVariance:\t2.5\r\n")) << shown[view].toStdString();
        EXPECT_TRUE(shown[view].contains("Variance too large to compute, can not perform tests"));
        EXPECT_FALSE(shown[view].contains("p (same")) << shown[view].toStdString();
    }
}

} // namespace twosample_test
