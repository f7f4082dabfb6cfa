// Stratigraphy > "Stratigraphic chart" driven end to end by vurn-drive: a
// panel of a typed table saved as SVG and PDF.
#include "../table/tabletest.h"
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "documenttest.h"
#include "drivetest.h"
#include "strat/stratchartUnit.h"
#include "testsupport.h"

#include <QAction>
#include <QPushButton>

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

// The chart belongs to the table it was drawn from: after another file was
// opened (with a chart of its own) or a new table made, the table is saved
// without it and the chart command does not bring it back there; an edit or
// an undo of its own table keeps it.
TEST(StratChartWindow, TheChartStaysWithItsTable)
{
    enum class Change { Open, New, Edit, Undo };
    for (const Change change : {Change::Open, Change::New, Change::Edit, Change::Undo}) {
        SCOPED_TRACE(static_cast<int>(change));
        QTemporaryDir dir;
        const QString other = writeColumnsTable(dir.path(), {"Depth", "Pinus"}, {{"10", "4"}, {"20", "6"}});
        {
            QFile f(other);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("<stratchart 400 10 20 0 \"Arial\" 9 5 >\r\n<stratpanel 150 \"Own\" 0 1 1 0 0 0 0  >\r\n");
        }
        const QString saved = dir.filePath("saved.dat");
        VurnWindows windows;
        TmainForm &m = windows.main();
        tabletest::load(m, {{"123", "5"}, {"200", "7"}, {"478.3", "2"}});
        tabletest::put(m, 2, 1, "9"); // an edit to undo
        m.undosavecell(tabletest::col(2), tabletest::row(1));
        tabletest::selectCells(m, 1, 1, 2, 3);
        m.menuAction("Stratigraphy > Stratigraphic chart")->trigger();
        stratchartForm->addgraphButton->click();
        ASSERT_EQ(stratchartForm->graphs.size(), 1u);

        m.dirtyflag = false; // no question about unsaved changes
        switch (change) {
        case Change::Open: m.openfile(other); break;
        case Change::New: m.MenuNewClick(); break;
        case Change::Edit:
            tabletest::put(m, 1, 2, "250");
            m.undosavecell(tabletest::col(1), tabletest::row(2));
            break;
        case Change::Undo: m.undo(); break;
        }
        const bool own = change == Change::Edit || change == Change::Undo;
        ASSERT_EQ(m.writeVurn(saved), 0);
        const QString text = readFile(saved);
        EXPECT_EQ(text.contains("<stratchart 375 123 478.3 "), own) << text.toStdString();
        EXPECT_EQ(text.contains("<stratpanel 150 \"Own\""), change == Change::Open);
        EXPECT_EQ(text.count("<stratpanel"), change == Change::New ? 0 : 1);
        tabletest::selectCells(m, 1, 1, 2, 2);
        m.menuAction("Stratigraphy > Stratigraphic chart")->trigger();
        EXPECT_EQ(stratchartForm->graphs.size(), change == Change::New ? 0u : 1u);
        testsupport::modal().clear();
    }
}

} // namespace stratchart_test
