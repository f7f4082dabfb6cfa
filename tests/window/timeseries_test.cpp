// Timeseries > Spectral analysis driven end to end by vurn-drive.
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace timeseries_test {

namespace {

void expectparts(const DriveRun &run, const QStringList &parts)
{
    const QString out = QString(run.out).replace("\r\n", "\n");
    for (const QString &part : parts)
        EXPECT_TRUE(out.contains(part)) << part.toStdString() << "\n" << out.toStdString();
}

// An AR(1) series of 100 unit-spaced values (numpy, phi 0.6, rounded).
const QStringList HundredValues = QString(
    "-0.826 -0.253 -0.216 -0.224 0.189 0.779 0.657 0.573 -0.794 0.102 -0.264 0.831 1.812 -0.545 1.003 -0.079 "
    "-1.085 -0.884 -0.231 0.87 3.345 0.543 -0.04 0.352 -0.321 -1.912 -1.375 -0.852 -0.118 -0.463 1.072 0.862 "
    "1.312 -0.243 -2.697 -0.838 -0.141 0.615 0.523 0.012 -0.229 0.891 -0.204 -0.392 -0.252 0.193 2.333 0.889 "
    "3.072 2.019 1.248 0.328 1.132 2.379 0.557 0.253 -0.078 -0.571 -1.312 -0.327 0.583 0.679 -0.07 0.222 1.146 "
    "1.181 1.741 0.901 1.403 1.553 0.403 0.157 -0.536 -0.129 -0.185 0.001 0.024 -0.517 0.235 -0.933 -0.521 "
    "-2.572 -2.525 -0.788 -0.691 -0.114 -0.995 -2.094 -2.318 -1.39 -1.236 1.011 2.493 2.361 0.604 0.498 -0.151 "
    "-0.619 -0.69 -0.389").split(' ');

const char *const RedfitMenu = "Timeseries > Spectral analysis > REDFIT";

// A table file in dir: the hundred values in column 1 and, in rows 1 to 20
// of column 2, values alternating in sign.
QString redfittable(const QString &dir)
{
    QList<QStringList> rows;
    for (int r = 1; r <= 100; ++r)
        rows << QStringList{HundredValues[r - 1],
                            r <= 20 ? QString::number((r % 2 ? 1 : -1) * (1 + 0.1 * (r % 3))) : QString(), "1"};
    return writeColumnsTable(dir, {"ar1", "alternating"}, rows);
}

} // namespace

// scipy.signal.lombscargle of the detrended values over their sample
// variance at k / 72, k = 1 .. 41; the peak at k = 27.
TEST(Timeseries, LombPeriodogramOfTenValues)
{
    QStringList args = valuecolumn({"3", "1", "4", "1", "5", "9", "2", "6", "5", "3"});
    args << "--select" << "1" << "1" << "1" << "10" << "--menu" << "Timeseries > Spectral analysis > Simple periodogram"
         << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {"fLabel: 0.375\n", "powLabel: 3.113\n", "pLabel: 0.5974\n", "Label001: 7.601\n",
                      "Label005: 5.967\n", "Frequency\tPower\n", "\n0.013889\t0.00043386\n", "\n0.125\t0.98781\n",
                      "\n0.375\t3.1129\n", "\n0.5\t0.0012203\n", "\n0.56944\t1.1192\n"});
    EXPECT_FALSE(run.out.contains("\n0.58333\t")) << "41 rows only";
}

// The defaults (Rectangle, Oversample 2, Segments 2): 67 frequencies to
// 0.5 in 8 columns, tau of the segments' least-squares fits (scipy), the
// AR(1) spectrum scaled to the data's variance (numpy), the false-alarm
// level 1 - 1/66. Then Monte Carlo with Oversample 1 and Segments 1: 12
// columns and the runs test's interval for 51 frequencies.
TEST(Timeseries, RedfitOfHundredValues)
{
    QTemporaryDir dir;
    QStringList args{"--open", redfittable(dir.path())};
    args << "--select" << "1" << "1" << "1" << "100" << "--menu" << RedfitMenu << "--click" << "computeButton"
         << "--dump" << "--set" << "monteCheck=1" << "--set" << "ofacSpinBox=1" << "--set" << "segSpinBox=1"
         << "--click" << "computeButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = QString(run.out).replace("\r\n", "\n");
    const qsizetype second = out.indexOf("== messages ==", out.indexOf("== messages ==") + 1);
    ASSERT_GT(second, 0);
    DriveRun defaults{0, out.left(second)}, montecarlo{0, out.mid(second)};
    expectparts(defaults, {"tauLabel: 1.878\n", "bwLabel: 0.01833\n", "alLabel: 98.48\n",
                           "Freq\tPower\tTheor.AR(1)\tchi2 80%\tchi2 90%\tchi2 95%\tchi2 99%\tchi2 crit.\n",
                           "\n0.0075758\t0.43009\t9.1419\t", "\n0.037879\t11.25\t7.7148\t", "\n0.5\t"});
    EXPECT_FALSE(defaults.out.contains("MoCa")) << "8 columns without Monte Carlo";
    expectparts(montecarlo, {"alLabel: 99\n", "runsintLabel: 18-33\n",
                             "chi2 crit.\tMoCa 80%\tMoCa 90%\tMoca 95%\tMoca 99%\n", "\n0.5\t"});
    EXPECT_FALSE(out.contains("Error")) << out.toStdString();
}

// A series alternating in sign fails the estimate: the warning, then the
// error, and nothing drawn; Compute on a new selection then succeeds.
TEST(Timeseries, RedfitAfterAFailedEstimate)
{
    QTemporaryDir dir;
    QStringList args{"--open", redfittable(dir.path())};
    args << "--select" << "2" << "1" << "2" << "20" << "--menu" << RedfitMenu << "--click" << "computeButton"
         << "--dump" << "--select" << "1" << "1" << "1" << "100" << "--menu" << RedfitMenu << "--click"
         << "computeButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {"== messages ==\nWarning: Warning: rho estimation: < 0\nError: Error in GETTAU\n",
                      "tauLabel: -\n", "tauLabel: 1.878\n", "alLabel: 98.48\n"});
}

// 32 values, detrended in the dialog: 48 scales by the label column, the
// level and 32 times; powers against numpy's transcription of Torrence and
// Compo (1998) of the detrended series (Morlet, then Paul).
TEST(Timeseries, WaveletOfThirtyTwoValues)
{
    QStringList args = valuecolumn(QString("3 1 4 1 5 9 2 6 5 3 5 8 9 7 9 3 2 3 8 4 6 2 6 4 3 3 8 3 2 7 9 5").split(' '));
    args << "--select" << "1" << "1" << "1" << "32" << "--menu" << "Timeseries > Spectral analysis > Wavelet transform"
         << "--dump" << "--set" << "basisCombo=Paul, m=4" << "--dump" << "--set" << "sigCheck=1" << "--set" << "lagEdit=1" << "--click"
         << "computeButton" << "--set" << "lagEdit=0.999" << "--set" << "intervalEdit=0" << "--click"
         << "computeButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = QString(run.out).replace("\r\n", "\n");
    const QStringList dumps = out.split("== messages ==");
    ASSERT_EQ(dumps.size(), 4);
    QString header = "log2 scale\tp=0.05 level";
    for (int t = 1; t <= 32; ++t)
        header += "\t" + QString::number(t);
    // The level is the variance times chi-square(0.95, 2) / 2 = 18.3095 (scipy chi2.ppf).
    expectparts(DriveRun{0, dumps[1]}, {header + "\n", "\n1\t18.3095\t", "\t1.4357\t1.9787\t2.2986\t", "\t3.1098\t",
                                        "\t1.0761\n", "\n2.1875\t18.3095\t", "\t0.7999\t1.0561\t", "\n3.9375\t18.3095\t",
                                        "\t4.3714\t4.6185\t"});
    EXPECT_FALSE(dumps[1].contains("\n4\t")) << "48 scales";
    expectparts(DriveRun{0, dumps[2]}, {"\t1.8018\t2.1356\t", "\t6.2203\t7.2359\t"});
    expectparts(DriveRun{0, dumps[3]}, {"Lag must be between 0 and 1", "Sample interval must be positive"});
}

// 400 event times 1 .. 400: the periods from a quarter of the mean
// interval 1 to a third of the span, 133, in 500 rows of five columns below
// the header.
TEST(Timeseries, PointEventsSpectrumOfFourHundredEvents)
{
    QTemporaryDir dir;
    QList<QStringList> rows;
    for (int i = 400; i >= 1; --i)
        rows << QStringList{QString::number(i), "1"};
    QStringList args{"--open", writeColumnsTable(dir.path(), {"time"}, rows)};
    args << "--select" << "1" << "1" << "1" << "400" << "--menu"
         << "Timeseries > Spectral analysis > Point events spectrum" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = QString(run.out).replace("\r\n", "\n");
    expectparts(run, {"Period\tR\t95% level\tPhase\t95% level, one period\n", "\n0.25\t1\t", "\n133\t"});
    const qsizetype start = out.indexOf("Period\tR\t");
    const QStringList lines = out.mid(start).split('\n');
    int tablerows = 0;
    while (tablerows < lines.size() && lines[tablerows].count('\t') == 4)
        ++tablerows;
    EXPECT_EQ(tablerows, 501);
}

// The 16 values of the manual's example: the peak at sequency 5/16.
TEST(Timeseries, WalshOfSixteenValues)
{
    QStringList args = valuecolumn(QString("1 0 0 1 1 1 0 1 0 0 1 0 1 1 1 0").split(' '));
    args << "--select" << "1" << "1" << "1" << "16" << "--menu" << "Timeseries > Spectral analysis > Walsh transform"
         << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {"fLabel: 0.3125\n", "powLabel: 0.4063\n", "Sequency\tPower\n", "\n0\t0.015625\n",
                      "\n0.3125\t0.40625\n", "\n0.5\t0.015625\n"});
}

// A series in a unit near the largest double gives what its twin in small
// numbers gives, where the sums of squares of the plain values overflowed.
// Point events at -2, -1, 0, 1.2, 2 (by hand: U = 0.1, M = 0.05) times 5e307;
// the ARMA(2, 0) fit of twelve values (R's arima(method = "ML"): ar
// -0.85113, -0.64923 in its signs, log-likelihood -10.987) and in units of
// 1e308 the same coefficients and a log-likelihood lower by 12 log 1e308 =
// 8510.9 (each density divided by the unit); REDFIT's tau of 40 values times 1e307, whose power (1e614)
// no double holds, so the window says why instead of staying empty.
TEST(Timeseries, UnitsNearTheLargestDouble)
{
    const auto runin = [](const QStringList &values, double unit, const QString &menu, const QStringList &steps) {
        QStringList scaled;
        for (const QString &value : values)
            scaled << QString::number(value.toDouble() * unit, 'g', 17);
        QStringList args = valuecolumn(scaled);
        args << "--select" << "1" << "1" << "1" << QString::number(values.size()) << "--menu" << menu << steps
             << "--dump";
        const DriveRun run = runDriver(args);
        EXPECT_EQ(run.status, 0) << run.out.toStdString();
        return QString(run.out).replace("\r\n", "\n");
    };
    const QStringList events{"-2", "-1", "0", "1.2", "2"};
    const QString twin = runin(events, 1, "Timeseries > Point events", {}),
                  huge = runin(events, 5e307, "Timeseries > Point events", {});
    for (const char *part : {"U:\t0.1\tp (no trend):\t0.92034\n", "M statistic:\t0.05\n"}) {
        EXPECT_TRUE(twin.contains(part)) << twin.toStdString();
        EXPECT_TRUE(huge.contains(part)) << huge.toStdString();
    }
    EXPECT_TRUE(huge.contains("Mean waiting time:\t5E307\n")) << huge.toStdString();
    EXPECT_EQ(huge.mid(huge.indexOf("M statistic")), twin.mid(twin.indexOf("M statistic")));

    const QStringList series = QString("1 -1 1 -1 0 1 -1 -1 1 0 -1 1").split(' ');
    const auto coefficients = [](const QString &dump) {
        const qsizetype start = dump.indexOf("== grid TMSFMXGrid2 ==");
        return dump.mid(start, dump.indexOf("== grid", start + 1) - start);
    };
    const QString armatwin = runin(series, 1, "Timeseries > ARMA", {}),
                  armahuge = runin(series, 1e308, "Timeseries > ARMA", {});
    EXPECT_TRUE(coefficients(armatwin).contains("AR\tMA\n0.851211\t\n0.649504\t\n")) << armatwin.toStdString();
    EXPECT_EQ(coefficients(armahuge), coefficients(armatwin));
    EXPECT_TRUE(armatwin.contains("lhoodLabel: -10.99\n"));
    EXPECT_TRUE(armahuge.contains("lhoodLabel: -8521\n")) << armahuge.toStdString();

    const QStringList forty = HundredValues.mid(0, 40);
    const QString redtwin = runin(forty, 1, RedfitMenu, {"--click", "computeButton"}),
                  redhuge = runin(forty, 1e307, RedfitMenu, {"--click", "computeButton"});
    EXPECT_TRUE(redtwin.contains("== messages ==\n== grid")) << redtwin.toStdString();
    EXPECT_TRUE(redhuge.contains("== messages ==\nError: Spectral power beyond the range of numbers\n"))
        << redhuge.toStdString();
    for (const QString &dump : {redtwin, redhuge})
        EXPECT_TRUE(dump.contains("tauLabel: 1.101\n")) << dump.toStdString();
}

// Timeseries > Date/time conversion left open while File > Open replaces the
// table with a shorter one: Convert says that the table was replaced instead
// of reading the new table's cells under the old selection.
TEST(Timeseries, DateConversionAfterAnotherFileOpened)
{
    QTemporaryDir dir;
    const QString other = writeColumnsTable(dir.path(), {"date"}, {{"2000/1/1"}});
    ASSERT_FALSE(other.isEmpty());
    QStringList args = valuecolumn({"2014/8/14", "2014/8/15", "2014/8/17"});
    args << "--select" << "1" << "1" << "1" << "3" << "--menu" << "Timeseries > Date/time conversion" << "--answer"
         << "Discard" << "--open" << other << "--click" << "goButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {"Error: The table was replaced (a file opened or a new table) after the cells were read: "
                      "nothing was written\n"});
    EXPECT_FALSE(run.out.contains("Illegal date")) << run.out.toStdString();
}

} // namespace timeseries_test
