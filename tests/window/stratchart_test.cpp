// Stratigraphy > "Stratigraphic chart" driven end to end by vurn-drive: a
// panel of a typed table saved as SVG and PDF.
#include "documenttest.h"
#include "drivetest.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
         << "--answer" << dir.filePath("chart.svg") << "--click" << "expImageButton" << "--dump";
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
