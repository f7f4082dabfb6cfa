// The chart's lines in the native data file: what the window writes, and
// how reading a file rebuilds the chart from them.
#include "../table/tabletest.h"
#include "files/filedata.h"
#include "platform/numberformat.h"
#include "numlib/random.h"
#include "strat/stratchartUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace stratchartfile_test {

using namespace tabletest;

namespace {

// A file that can't be opened gives an empty array, not an error, so the exports and saves are
// asserted before their bytes are compared or edited.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own table, form and temporary directory, and the form is the installed source
// and receiver of chart lines while the test runs. The destructor body puts the previous receiver
// back before the members are destroyed, so the global pointer does not outlive the form.
class StratChartFile : public testing::Test {
protected:
    StratChartFile() : previous_(setChartFileLines(&form)) {}
    ~StratChartFile() override { setChartFileLines(previous_); }

    void SetUp() override
    {
        // A level, two numbers, the rock codes and zone names (text).
        load(data, {{"10", "1", "5", "SST", "Danian"},
                    {"20", "2", "50", "SHA", "Selandian"},
                    {"30", "3", "15", "LST", "Thanetian"},
                    {"40", "4", "25", "IGN", "Danian"}});
        const char *names[] = {"level", "a", "b", "rock", "zone"};
        // Row 2 of the grid holds the column names and row 1 the types; the data rows filled by
        // load are addressed separately.
        for (int c = 1; c <= 5; ++c)
            data.MainGrid.setCell(col(c), 2, QLatin1String(names[c - 1]));
        for (int c = 4; c <= 5; ++c)
            data.MainGrid.setCell(col(c), 1, QStringLiteral("String"));
        selectCells(data, 1, 1, 5, 4);
        form.execute();
    }

    // The indices count the selected columns from 0: level 0, a 1, b 2, rock 3, zone 4. The panel
    // returned belongs to the form and is its last one.
    Tspanel *add(int kind, int first, int last)
    {
        form.addgraphButton->click();
        Tspanel *p = form.graphs.back();
        p->dataCombo->setCurrentIndex(first);
        p->data2combo->setCurrentIndex(last);
        p->typecombo->setCurrentIndex(kind);
        return p;
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // The file as saved, with its chart line replaced.
    void rewriteChartLine(const QString &file, const QByteArray &chartline)
    {
        // Only the text from the tag up to the carriage return is exchanged, so the line ending
        // and the panel lines stay as saved. The file is closed when f goes out of scope, before
        // the caller reads it.
        QByteArray bytes = readAll(file);
        const qsizetype at = bytes.indexOf("<stratchart");
        bytes.replace(at, bytes.indexOf('\r', at) - at, chartline);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    TfileData data;
    TstratchartForm form;
    // Must stay declared after form: members are initialised in declaration order, and the
    // constructor hands over the form's address while setting this one.
    ChartFileLines *previous_;
};

} // namespace

TEST_F(StratChartFile, TheTwoLinesOfASmallChart)
{
    EXPECT_TRUE(form.lines(data).isEmpty()) << "no panel, no lines";
    Tspanel *p = add(5, 1, 2);
    p->titleEdit->setText(QStringLiteral("Core A"));
    p->levelsCheck->setChecked(true);
    // The chart line holds height, bottom level, top level, depth, font name, font size and level
    // ticks. The panel line holds width, title, level column, first and last data column, kind,
    // the two level checks and the x start. A ticked box is written as -1, so levelsCheck alone
    // gives "-1 0".
    EXPECT_EQ(form.lines(data), (QStringList{R"(<stratchart 375 10 40 0 "Segoe UI" 9 11 >)",
                                         R"(<stratpanel 100 "Core A" 0 1 2 5 -1 0 0  >)"}));

    // Decimals are written with a point whatever the system's separator;
    // an edit that holds no value is written as the value in use.
    numfmt::SeparatorGuard comma(',');
    form.bottomlevelEdit->setText(QStringLiteral("12,5"));
    // The emptied edit still yields 100 in the line, the width in use.
    p->widthEdit->clear();
    p->typecombo->setCurrentIndex(0);
    p->xstartEdit->setText(QStringLiteral("0,25"));
    // Double quotes delimit the title in the line, so those inside it are written as single
    // quotes.
    p->titleEdit->setText(QStringLiteral("say \"x\""));
    EXPECT_EQ(form.lines(data), (QStringList{R"(<stratchart 375 12.5 40 0 "Segoe UI" 9 11 >)",
                                         R"(<stratpanel 100 "say 'x'" 0 1 2 0 -1 0 0.25  >)"}));
}

TEST_F(StratChartFile, EveryKindTravelsWithTheFile)
{
    const char *titles[] = {"Core A", "", "say \"hi\"", "d", "e", "f", "g", "h", "i"};
    for (int kind = 0; kind < 9; ++kind) {
        // Zones on the zone names, lithology on the rock codes.
        const int first = kind == 7 ? 4 : kind == 8 ? 3 : 1, last = kind == 7 ? 4 : kind == 8 ? 3 : 2;
        Tspanel *p = add(kind, first, last);
        p->widthEdit->setText(QString::number(100 + 10 * kind));
        p->titleEdit->setText(QLatin1String(titles[kind]));
        // Taking the remainders by 2 and 3 covers all four combinations of the two boxes: kind 0
        // has both, 1 neither, 2 the first only and 3 the second only.
        p->levelsCheck->setChecked(kind % 2 == 0);
        p->levelsrCheck->setChecked(kind % 3 == 0);
    }
    form.graphs[2]->depthCombo->setCurrentIndex(2);
    // After the last reset (a reset takes every panel's x range from its data).
    form.graphs[0]->xstartEdit->setText(QStringLiteral("0.5"));
    form.depthCheck->setChecked(true);
    form.leveltickSpinBox->setValue(7);
    QStringList expected = form.lines(data);
    // One chart line and nine panel lines.
    ASSERT_EQ(expected.size(), 10);
    EXPECT_EQ(expected[1], R"(<stratpanel 100 "Core A" 0 1 2 0 -1 -1 0.5  >)");
    // The final 1 is the x start taken from the data, whereas panel 0 keeps the 0.5 typed after
    // the last reset.
    EXPECT_EQ(expected[2], R"(<stratpanel 110 "" 0 1 2 1 0 0 1  >)");
    EXPECT_TRUE(expected[3].startsWith(R"(<stratpanel 120 "say 'hi'" 2 )")) << expected[3].toStdString();
    runtimegenerator().seed(7); // the lithology grains' jitter, the same in both exports
    ASSERT_TRUE(form.exportGraph(path("before.svg")));
    ASSERT_EQ(data.writeVurn(path("chart.dat")), 0);

    // Reading replaces whatever the chart holds by the stored panels.
    add(0, 1, 1)->widthEdit->setText(QStringLiteral("300"));
    form.heightEdit->setText(QStringLiteral("500"));
    ASSERT_EQ(data.readvurnfile(path("chart.dat")), 0);
    EXPECT_EQ(form.lines(data), expected);
    EXPECT_EQ(form.graphs.size(), 9u);
    // The widths run from 100 to 180 in steps of 10: nine times 100 plus 10 * (0 + 1 + ... + 8) =
    // 900 + 360, and 60 beside them, 1320 in all.
    EXPECT_EQ(form.chart.chartwidth(), 60 + 9 * 100 + 10 * 36);
    EXPECT_EQ(form.graphs[1]->titleEdit->text(), "");
    EXPECT_EQ(form.graphs[2]->titleEdit->text(), "say 'hi'");
    runtimegenerator().seed(7);
    ASSERT_TRUE(form.exportGraph(path("after.svg")));
    // The same chart, but for the title whose double quotes became single ones.
    EXPECT_EQ(readAll(path("after.svg")), readAll(path("before.svg")).replace("&#34;", "&#39;"));
    const GridRect all = data.MainGrid.selection();
    EXPECT_EQ((std::vector<int>{all.left, all.top, all.right, all.bottom}),
              (std::vector<int>{col(1), row(1), data.MainGrid.colCount() - 1, data.MainGrid.rowCount() - 1}))
        << "the chart takes the whole table";
}

TEST_F(StratChartFile, DecimalsReadWithEitherSeparator)
{
    add(0, 1, 1);
    ASSERT_EQ(data.writeVurn(path("chart.dat")), 0);
    const struct {
        char system;
        const char *line;
    } cases[] = {{'.', R"(<stratchart 375 250 10,5 -1 "Arial" 9,0 7 >)"},
                 {',', R"(<stratchart 375 250 10.5 -1 "Arial" 9.0 7 >)"}};
    // Each case pairs a system separator with the other one in the file. The second pass rewrites
    // the line left by the first, and the panel count stays at one because every read replaces the
    // panels.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        numfmt::SeparatorGuard separator(c.system);
        rewriteChartLine(path("chart.dat"), c.line);
        ASSERT_EQ(data.readvurnfile(path("chart.dat")), 0);
        // The panel's level column is the first: the stored levels stay.
        EXPECT_EQ(form.chart.bottomlevel, 250);
        // The table's levels are 10 to 40, so 10.5 and 250 can only come from the stored line.
        EXPECT_EQ(form.chart.toplevel, 10.5);
        EXPECT_TRUE(form.chart.depth);
        EXPECT_TRUE(form.depthCheck->isChecked());
        EXPECT_EQ(form.chart.fontname, "Arial");
        EXPECT_EQ(form.chart.fontsize, 9);
        EXPECT_EQ(form.chart.levelticks, 7);
        EXPECT_EQ(form.graphs.size(), 1u);
    }
}

TEST_F(StratChartFile, AFileWithoutChartLinesLeavesTheChart)
{
    {
        KeptChartLines none;
        // With an empty holder installed during the save, the file gets no chart lines. The form
        // is put back before the holder leaves its scope.
        ChartFileLines *chart = setChartFileLines(&none);
        ASSERT_EQ(data.writeVurn(path("plain.dat")), 0);
        setChartFileLines(chart);
    }
    add(1, 2, 2)->titleEdit->setText(QStringLiteral("kept"));
    ASSERT_EQ(data.readvurnfile(path("plain.dat")), 0);
    ASSERT_EQ(form.graphs.size(), 1u);
    EXPECT_EQ(form.graphs[0]->titleEdit->text(), "kept");
}

TEST_F(StratChartFile, TokensThatDoNotReadLeaveTheirFields)
{
    add(0, 1, 1);
    ASSERT_EQ(data.writeVurn(path("chart.dat")), 0);
    QByteArray bytes = readAll(path("chart.dat"));
    const qsizetype at = bytes.indexOf("<stratpanel");
    // One panel line becomes three. The first has unreadable width, last column and x start, the
    // second a ">" inside its quoted title, and the third a title without a closing quote. The
    // last needs no line ending of its own, since the original one still follows.
    bytes.replace(at, bytes.indexOf('\r', at) - at,
                  R"(<stratpanel wide "T" 9 0 x 7 1 0 abc  >)"
                  "\r\n"
                  R"(<stratpanel 150 ">" 0 0 0 1 0 0 2  >)"
                  "\r\n<stratpanel 100 \"unclosed");
    QFile f(path("chart.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closed by hand because rewriteChartLine opens the same file again while f is still in scope;
    // bytes still buffered would be missing from what it reads.
    f.close();
    rewriteChartLine(path("chart.dat"), R"(<stratchart x 7 y 0 "Mono" z 4 >)");
    // Earlier messages are dropped so that the mismatch found below comes from this read.
    testsupport::modal().clear();
    ASSERT_EQ(data.readvurnfile(path("chart.dat")), 0);

    EXPECT_EQ(form.chart.chartheight, 375);
    EXPECT_EQ(form.chart.fontname, "Mono");
    // The 4 follows three unreadable tokens and still lands in its own field: a bad token is
    // passed over without shifting the later ones.
    EXPECT_EQ(form.chart.levelticks, 4);
    ASSERT_EQ(form.graphs.size(), 3u);
    const Tspanel *bad = form.graphs[0];
    EXPECT_EQ(bad->widthEdit->text(), "100");
    EXPECT_EQ(bad->titleEdit->text(), "T");
    EXPECT_EQ(bad->typecombo->currentIndex(), 7);
    // The line holds 1 here, not the -1 the form writes, and the box is ticked all the same.
    EXPECT_TRUE(bad->levelsCheck->isChecked());
    EXPECT_TRUE(testsupport::modal().messages().contains("Mismatch between data selection and chart setup"))
        << "a level column beyond the table";
    EXPECT_EQ(form.graphs[1]->titleEdit->text(), ">");
    EXPECT_EQ(form.graphs[1]->typecombo->currentIndex(), 1);
    EXPECT_EQ(form.graphs[1]->xstartEdit->text(), "2");
    EXPECT_EQ(form.graphs[2]->titleEdit->text(), "unclosed");
}

TEST(StratChartFileWithoutTable, PanelLinesWaitForAChart)
{
    TmainData data;
    TstratchartForm form;
    // The form was never executed, so it has no chart for the panel to join, and the line adds
    // nothing.
    form.readPanelLine(data, QStringLiteral(R"(<stratpanel 100 "A" 0 0 0 0 0 0 0  >)"));
    EXPECT_TRUE(form.graphs.empty());
}

TEST_F(StratChartFile, TheReadersSeedFilesReadCleanly)
{
    // The native reader's fuzz seeds, with the chart installed.
    const QDir seeds(QStringLiteral(VURN_SOURCE_DIR "/tests/fuzz/corpus/nativefile"));
    const QStringList files = seeds.entryList(QDir::Files);
    // Without this check a missing or empty directory would skip the loop, and no seed would be
    // read.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        // The table is new for each file, but the fixture's form receives the chart lines of them
        // all.
        TfileData table;
        table.readvurndata(readAll(seeds.filePath(name)));
    }
    EXPECT_EQ(form.graphs.size(), 1u) << "table.dat holds one panel";
}

} // namespace stratchartfile_test
