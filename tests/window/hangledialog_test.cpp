// Geometry > Hangle Fourier (2D outlines) > Hangle coefficients driven end to end by vurn-drive.
#include "drivetest.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace hangledialog_test {

// An ellipse of semi-axes 2 and 1 as 200 points, a copy turned, enlarged and
// moved, and its mirror image (clockwise): every row has the coefficients of
// the exact ellipse's tangent angle at 1024 equal arc lengths, from scipy
// (quad for the arc length, brentq for its inverse, numpy.fft.fft / 1024).
TEST(HangleDialog, EllipseRowsAsScipyGivesThem)
{
    const double twopi = 2 * std::numbers::pi;
    QStringList columns;
    QList<QStringList> rows(3);
    for (int j = 0; j < 200; ++j) {
        const double t = twopi * j / 200, x = 2 * std::cos(t), y = std::sin(t);
        const double a = 0.8, s = 4.5;
        const double point[3][2] = {{x, y},
                                    {s * (x * std::cos(a) - y * std::sin(a)) + 10, s * (x * std::sin(a) + y * std::cos(a)) - 3},
                                    {x, -y}};
        columns << QStringLiteral("x%1").arg(j + 1) << QStringLiteral("y%1").arg(j + 1);
        for (int r = 0; r < 3; ++r)
            rows[r] << QString::number(point[r][0], 'g', 17) << QString::number(point[r][1], 'g', 17);
    }
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), columns, rows);
    const QStringList args = {"--open", table, "--select", "1", "1", "400", "3", "--menu",
                              "Geometry > Hangle Fourier (2D outlines) > Hangle coefficients", "--set", "startCombo=None",
                              "--dump"};
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList lines = run.out.split(QRegularExpression(QStringLiteral("\r?\n")));
    const qsizetype header = lines.indexOf(QRegularExpression(QStringLiteral("^\tcos 2\tsin 2\tcos 3.*\tsin 24$")));
    ASSERT_GE(header, 0) << run.out.toStdString();
    const double exactsine[] = {-0.23539761644646906, -0.06334934697268844, -0.023305599425225552,
                                -0.009743141406056054, -0.004367619412243216};
    for (int r = 1; r <= 3; ++r) {
        const QStringList cells = lines.value(header + r).split('\t');
        ASSERT_EQ(cells.size(), 47) << r;
        EXPECT_EQ(cells[0], QStringLiteral("r%1").arg(r));
        for (int c = 1; c <= 46; ++c) {
            const int harmonic = (c + 1) / 2 + 1;
            const bool sine = c % 2 == 0;
            if (sine && harmonic % 2 == 0 && harmonic <= 10) {
                EXPECT_NEAR(cells[c].toDouble(), exactsine[harmonic / 2 - 1], 1e-6) << r << " " << c;
            } else if (!sine || harmonic % 2 == 1) {
                EXPECT_NEAR(cells[c].toDouble(), 0, 1e-9) << r << " " << c;
            }
        }
    }
}

} // namespace hangledialog_test
