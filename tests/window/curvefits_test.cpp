// Model > Nonlinear fit, Sum-of-sinusoids and Logarithmic spiral driven end
// to end by vurn-drive.
#include "drivetest.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace curvefits_test {

namespace {

// --cell steps for the pairs (x, y) from data cell (1, 1).
QStringList pairs(const std::vector<std::pair<double, double>> &points)
{
    QStringList args;
    int r = 1;
    for (auto [x, y] : points) {
        args << "--cell" << "1" << QString::number(r) << QString::number(x, 'g', 15);
        args << "--cell" << "2" << QString::number(r++) << QString::number(y, 'g', 15);
    }
    return args;
}

} // namespace

// scipy: curve_fit(lambda x, a, b: a*x/(b+x), x, y, method="lm").
TEST(CurveFits, NonlinearFitOfTheChosenModel)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("fit.svg");
    QStringList args = pairs({{1, 2.1}, {2, 3.4}, {3, 4.0}, {4, 4.6}, {5, 4.8}, {6, 5.1}});
    args << "--select" << "1" << "1" << "2" << "6" << "--menu" << "Model > Nonlinear fit" << "--set"
         << "TMSFMXTableView1=Michaelis" << "--dump" << "--export-graph" << svg;
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    for (const char *part : {"aLabel: 7.0123\n", "bLabel: 2.2197\n", "R2Label: 0.996\n", "aicLabel: 8.0245\n"})
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("y = 7.0123x / (2.2197 + x)"));
}

// A cosine of period 39 / 2.95, amplitude 2, phase 0.7 and offset 1.5, then
// the same 1e8 higher: the offset is a level of y, shown to y's spread.
TEST(CurveFits, SumOfSinusoidsFindsThePeriod)
{
    for (const auto &[level, offsettext] : {std::pair{0.0, "1.5"}, std::pair{1e8, "100000001.5"}}) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < 40; ++i)
            points.push_back({double(i), level + 1.5 + 2 * std::cos(6.283185307179586 * i / (39 / 2.95) - 0.7)});
        QStringList args = pairs(points);
        args << "--select" << "1" << "1" << "2" << "40" << "--menu" << "Model > Sum-of-sinusoids" << "--set"
             << "periodCheck=1" << "--click" << "Button1" << "--dump";
        const DriveRun run = runDriver(args);
        ASSERT_EQ(run.status, 0) << run.out.toStdString();
        const std::string constant = std::string("constLabel: ") + offsettext + "\n";
        for (const std::string &part : {std::string("Edit1: 13.22\n"), std::string("a1Label: 2\n"),
                                        std::string("p1Label: 0.7\n"), constant})
            EXPECT_TRUE(run.out.contains(QString::fromStdString(part))) << part << "\n" << run.out.toStdString();
    }
}

// r = 2 e^(0.2 theta) about (1, 1) over 540 degrees: W = e^(0.4 pi).
TEST(CurveFits, LogarithmicSpiral)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i <= 30; ++i) {
        const double t = 3 * 3.14159265358979323846 * i / 30, r = 2 * std::exp(0.2 * t);
        points.push_back({1 + r * std::cos(t), 1 + r * std::sin(t)});
    }
    QStringList args = pairs(points);
    args << "--select" << "1" << "1" << "2" << "31" << "--menu" << "Model > Logarithmic spiral" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("wLabel: 3.5136\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Angle (degrees):")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("540")) << run.out.toStdString();
}

} // namespace curvefits_test
