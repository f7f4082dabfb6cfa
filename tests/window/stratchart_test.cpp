// Stratigraphy > "Stratigraphic chart" driven end to end by vurn-drive: a
// panel of a typed table saved as SVG and PDF.
#include "documenttest.h"
#include "drivetest.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace stratchart_test {

TEST(StratChartWindow, APanelOfTypedColumnsIsSavedAsSvgAndPdf)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("chart.svg"), pdf = dir.filePath("chart.pdf");
    const double levels[] = {0, 10, 20, 30}, values[] = {5, 15, 10, 20};
    QStringList args;
    for (int r = 0; r < 4; ++r)
        args << "--cell" << "1" << QString::number(r + 1) << QString::number(levels[r]) << "--cell" << "2"
             << QString::number(r + 1) << QString::number(values[r]);
    args << "--select" << "1" << "1" << "2" << "4" << "--menu" << "Stratigraphy > Stratigraphic chart"
         << "--click" << "addgraphButton" << "--set" << "Tspanel1/dataCombo=1" << "--set" << "ComboBox1=SVG"
         << "--answer" << dir.filePath("chart") << "--click" << "expImageButton" << "--set" << "ComboBox1=PDF"
         << "--answer" << dir.filePath("chart") << "--click" << "expImageButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("Error:")) << run.out.toStdString();

    const QString text = readFile(svg);
    testsupport::expectValidSvg(text.toStdString());
    EXPECT_TRUE(text.contains(R"(viewBox="0 0 160 375")"));
    // The first panel's levels 0 to 30 (heights) span the plot area from
    // y = 335 up to y = 40; after the data column was chosen its values
    // 5 to 20 span the 80 pixels from x = 50.
    static const QRegularExpression path(R"re(<path d="M ([^"]+)" stroke=)re");
    const QRegularExpressionMatch m = path.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    QStringList numbers = m.captured(1).split(' ');
    numbers.removeAll("L");
    ASSERT_EQ(numbers.size(), 8);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(numbers[2 * i].toDouble(), 50 + (values[i] - 5) * 80 / 15, 1e-4);
        EXPECT_NEAR(numbers[2 * i + 1].toDouble(), 335 - levels[i] * 295 / 30, 1e-4);
    }

    const QByteArray bytes = [&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(bytes.startsWith("%PDF-1.4"));
    testsupport::expectValidPdf(bytes.toStdString());
}

TEST(StratChartWindow, ZoneAndStackedPanelsTravelWithTheDataFile)
{
    // Levels 10 to 40, two numbers and a "String" column of zone names.
    QTemporaryDir dir;
    const QString table = dir.filePath("core.dat"), saved = dir.filePath("saved.dat");
    {
        QFile f(table);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(":\t\t\t-\t-\t-\tString\t\r\n\t\t\tlevel\ta\tb\tzone\t\r\n"
                "Black\tDot\t1\t10\t1\t3\tDanian\t\r\nBlack\tDot\t2\t20\t2\t2\tSelandian\t\r\n"
                "Black\tDot\t3\t30\t5\t0\tThanetian\t\r\nBlack\tDot\t4\t40\t1\t4\tYpresian\t\r\n");
    }
    const QStringList args = {"--open", table, "--select-all", "--menu", "Stratigraphy > Stratigraphic chart",
                              "--click", "addgraphButton", "--set", "Tspanel1/typecombo=Zones", "--set",
                              "Tspanel1/dataCombo=zone", "--click", "addgraphButton", "--set", "Tspanel2/dataCombo=a",
                              "--set", "Tspanel2/data2combo=b", "--set", "Tspanel2/typecombo=Stacked",
                              "--export-graph", dir.filePath("one.svg"), "--save", saved, "--open", saved,
                              "--export-graph", dir.filePath("two.svg")};
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString before = readFile(dir.filePath("one.svg")), after = readFile(dir.filePath("two.svg"));
    EXPECT_TRUE(readFile(saved).contains("<stratpanel 100 \"\" 0 1 2 5 0 0 0  >"));
    EXPECT_FALSE(after.isEmpty());
    EXPECT_EQ(after, before);

    // Three zone boxes (the last level starts none), then the bands. The
    // stacked panel's plot starts at x = 150 and is 80 wide; a's share at
    // the levels 10 to 40 is 1/4, 2/4, 5/5 and 1/5 of the row sums, so the
    // gray band's right edge, walked back down from level 40, lies at
    // x = 150 + 0.8 * 20, 100, 50 and 25 %.
    EXPECT_EQ(after.count("<rect"), 3);
    EXPECT_TRUE(after.contains(R"x(fill="rgb(253,180,98)")x"));
    static const QRegularExpression band(R"re(<path d="M ([^"]+)" stroke="none" fill="rgb\(128,128,128\)")re");
    const QRegularExpressionMatch m = band.match(after);
    ASSERT_TRUE(m.hasMatch()) << after.toStdString();
    QStringList numbers = m.captured(1).split(' ');
    numbers.removeAll("L");
    ASSERT_EQ(numbers.size(), 18);
    const double shares[] = {20, 100, 50, 25};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(numbers[8 + 2 * i].toDouble(), 150 + 0.8 * shares[i], 1e-4) << i;
}

} // namespace stratchart_test
