// Timeseries > ARMA and Insolation and Model > Change-point driven end to
// end by vurn-drive.
#include "drivetest.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace armainsolation_test {

namespace {

// 100 values x[t] = (2 z[t] + z[t - 1]) / 20 with z[t] = (37 t mod 101) - 50.
QString table(const QString &dir)
{
    // 37 and 101 share no factor, so z takes 101 different values from -50 to 50 as t goes from 0
    // to 100, a scrambled but repeatable noise. At t = 1, z is -13 and z(0) is -50, which makes x
    // = (-26 - 50) / 20 = -3.80. Each x is a multiple of 0.05, so the two decimals written lose
    // nothing against the series R was given.
    const auto z = [](int t) { return (37 * t) % 101 - 50; };
    QList<QStringList> rows;
    for (int t = 1; t <= 100; ++t)
        rows << QStringList{QString::number((2 * z(t) + z(t - 1)) / 20.0, 'f', 2), "1"};
    return writeColumnsTable(dir, {"x"}, rows);
}

// Works on a copy, so run.out keeps its CR LF. The patterns below can then anchor on a plain LF
// for grid rows and labels alike.
QString normalised(const DriveRun &run) { return QString(run.out).replace("\r\n", "\n"); }

// The number after "name: " in a dump.
double labelvalue(const QString &out, const QString &name)
{
    // The name goes into the pattern unescaped, so it must hold no regular expression signs. The
    // value must be one word alone to the end of its line. Without a match the result is NAN,
    // which fails equality and range checks alike.
    const QRegularExpression re(QStringLiteral("\n%1: (\\S+)\n").arg(name));
    const auto m = re.match(out);
    return m.hasMatch() ? m.captured(1).toDouble() : NAN;
}

// The two cells of the coefficient grid's row "AR\tMA" + k lines down.
QStringList coefficientrow(const QString &out, int k, qsizetype from = 0)
{
    const qsizetype header = out.indexOf(QStringLiteral("\nAR\tMA\n"), from);
    if (header < 0)
        return {};
    return out.mid(header + 1).split('\n').value(k).split('\t');
}

} // namespace

// R: arima(x - mean(x), order = c(p, 0, 0), include.mean = FALSE, method =
// "ML"): AR(2) ar -0.14231483, -0.22590557, log-likelihood -237.09835, AIC
// 480.1967 (ours without the variance: 2 lower); AR(1) ar -0.11737565,
// -239.71057, 483.42113.
TEST(ArmaDialog, HundredValuesAsR)
{
    QTemporaryDir dir;
    // The first dump shows the dialog as it opens, with no order set, and is held against AR(2);
    // the second follows the change to p = 1.
    QStringList args{"--open", table(dir.path()), "--select", "1", "1", "1", "100", "--menu", "Timeseries > ARMA",
                     "--dump", "--set", "pSpin=1", "--dump"};
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = normalised(run);
    // A dump starts with its messages heading, so the second heading is where the AR(1) output
    // begins.
    const qsizetype second = out.indexOf("== messages ==", out.indexOf("== messages ==") + 1);
    ASSERT_GT(second, 0) << out.toStdString();
    const QString ar2 = out.left(second), ar1 = out.mid(second);
    // The labels show four significant digits: -237.09835 reads -237.1, and the AIC without the
    // variance, 480.1967 - 2 = 478.1967, reads 478.2. Both sides parse from the same decimals, so
    // exact comparison works.
    EXPECT_EQ(labelvalue(ar2, "lhoodLabel"), -237.1);
    EXPECT_EQ(labelvalue(ar2, "akaLabel"), 478.2);
    // The grid gives the coefficients with the opposite sign to R's, hence the positive numbers
    // here.
    EXPECT_NEAR(coefficientrow(ar2, 1).value(0).toDouble(), 0.14231483, 2e-3);
    EXPECT_NEAR(coefficientrow(ar2, 2).value(0).toDouble(), 0.22590557, 2e-3);
    EXPECT_TRUE(coefficientrow(ar2, 3).value(0).startsWith("== grid")) << "p rows only";
    EXPECT_EQ(labelvalue(ar1, "lhoodLabel"), -239.7);
    EXPECT_EQ(labelvalue(ar1, "akaLabel"), 481.4);
    EXPECT_NEAR(coefficientrow(ar1, 1).value(0).toDouble(), 0.11737565, 2e-3);
    EXPECT_TRUE(ar2.contains("\nmagLabel: -\n")) << "no intervention with the whole series";
}

// The order of the edits matters: 98 is refused against n - 4 = 96, then 50 and 30 each pass that
// check, and only together do they break the end point rule.
TEST(ArmaDialog, RangeEditsAndGaps)
{
    QTemporaryDir dir;
    QStringList args{"--open", table(dir.path()), "--select", "1", "1", "1", "100", "--menu", "Timeseries > ARMA",
                     "--set", "firstNedit=98", "--set", "lastNEdit=50", "--set", "firstNedit=30", "--dump"};
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = normalised(run);
    EXPECT_EQ(out.count("Invalid value"), 1) << out.toStdString(); // 98 > n - 4; Last N 50 is valid
    EXPECT_TRUE(out.contains("Analyzed range must include one end point")) << "First N 30 with Last N 50";

    // The fourth value is empty, a gap inside the series and not at an end.
    QStringList gap = valuecolumn({"1", "2", "3", "", "5", "6", "7"});
    gap << "--select" << "1" << "1" << "1" << "7" << "--menu" << "Timeseries > ARMA" << "--dump";
    const DriveRun refused = runDriver(gap);
    EXPECT_TRUE(normalised(refused).contains("Missing values not allowed in the series")) << refused.out.toStdString();
}

// The file runs from 0 down to -2199, past the default range, so the absence of -2001 shows that
// the dialog ends the table and not the data. From -2000 to 0 there are 2001 rows.
TEST(InsolationDialog, DefaultsGive2001Rows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orbit.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "t ecc obl peri\n";
    for (int k = 0; k < 2200; ++k)
        text += QStringLiteral("%1 0.0167 0.4091 1.7963\n").arg(-k).toLatin1();
    file.write(text);
    // Closing writes out what is still buffered, which must happen before the driver reads the
    // file.
    file.close();
    const DriveRun run =
        runDriver({"--answer", path, "--menu", "Timeseries > Insolation", "--click", "computeButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = normalised(run);
    EXPECT_TRUE(out.contains("Please open the orbital parameters file (see VURN manual)")) << out.toStdString();
    EXPECT_TRUE(out.contains("\nkyr\tW/m2\n-2000\t")) << out.toStdString();
    EXPECT_TRUE(out.contains("\n-1999\t"));
    EXPECT_TRUE(out.contains("\n0\t"));
    EXPECT_FALSE(out.contains("\n-2001\t"));
    EXPECT_TRUE(out.contains("statusLabel: Done"));
}

// The level jumps from 0 to 5 after row 30, with a ripple of at most 0.3 on top. 49999 simulations
// test the lower limit from just below, 50000 the limit itself.
TEST(ChangepointDialog, StepOfSixtyRows)
{
    QTemporaryDir dir;
    QList<QStringList> rows;
    for (int r = 1; r <= 60; ++r)
        rows << QStringList{QString::number((r > 30 ? 5 : 0) + 0.3 * std::sin(1.7 * r), 'f', 3), "1"};
    QStringList args{"--open", writeColumnsTable(dir.path(), {"x"}, rows)};
    args << "--select" << "1" << "1" << "1" << "60" << "--menu" << "Model > Change-point" << "--set" << "NsimEdit=49999"
         << "--click" << "computeButton" << "--set" << "NsimEdit=50000" << "--click" << "computeButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = normalised(run);
    EXPECT_TRUE(out.contains("Number of simulations must be at least 50000")) << out.toStdString();
    // The data have one change, so the average should lie near 1; the wide bounds leave room for
    // the random runs.
    const double average = labelvalue(out, "nLabel");
    EXPECT_GT(average, 0.9) << out.toStdString(); // the run-time generator differs from run to run
    EXPECT_LT(average, 3.0);
    // Reads the model value from the row named r10, r50 and so on; a row that is not found reads
    // as 0.
    const auto modelat = [&](int row) {
        const QRegularExpression re(QStringLiteral("\\nr%1\\t(\\S+)\\n").arg(row));
        return re.match(out).captured(1).toDouble();
    };
    EXPECT_NEAR(modelat(10), 0, 0.5);
    EXPECT_NEAR(modelat(50), 5, 0.5);
}

} // namespace armainsolation_test
