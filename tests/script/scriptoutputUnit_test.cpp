// The script output window: what the text, graph and table procedures write,
// the files of savegraphic, Copy by tab, and sleep that Stop ends.
#include "documenttest.h"
#include "graph/graphrecord.h"
#include "graph/graphview.h"
#include "platform/events.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/scripteditor.h"
#include "script/scriptUnit.h"
#include "testsupport.h"

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace scriptoutputUnit_test {

namespace scriptoutputUnit {

// Drives the script output window end to end: short scripts run through a real script form, and
// the tests check the text, graph objects, table cells, files and clipboard content they leave
// behind. An OutputWindows holds both forms and publishes them through two globals while it lives.
// Its run() puts a script in the editor, clicks the run button and returns the messages raised, so
// an empty list means the script raised none. Output stays between runs of one OutputWindows, so
// later checks in a test depend on earlier scripts unless one clears it.
platform::ScriptedModal &modal() { return testsupport::modal(); }

// Only one of these may live at a time: the constructor overwrites both globals and the destructor
// sets them to null instead of restoring earlier values.
struct OutputWindows {
    OutputWindows()
    {
        // Both globals are set before execute(), so code reached from it already finds the two
        // windows. The forms themselves are complete by now, since members are constructed before
        // this body runs.
        scriptForm = &form;
        scriptoutputForm = &output;
        form.execute();
        modal().clear();
    }
    ~OutputWindows()
    {
        // A destructor body runs before the members are destroyed, so the globals are null before
        // either form goes away.
        scriptForm = nullptr;
        scriptoutputForm = nullptr;
        modal().clear();
    }
    // Runs the script; the messages it raised.
    QStringList run(const QString &script)
    {
        // Without this, messages of an earlier run would be returned again and the exact list
        // comparisons would fail.
        modal().clear();
        form.TMSFMXMemo1->setPlainText(script);
        // The callers read messages and output straight after this, so the whole run has to finish
        // inside the click.
        form.runSpeedButton->click();
        return modal().messages();
    }
    QString text() const { return output.Memo1->toPlainText(); }
    // This is the graph's own list, not a copy: references taken from it must not be used after
    // another run changes the list.
    const std::vector<grobject> &objects() const { return output.graph()->grobjects; }
    int count(otype kind) const
    {
        return int(std::count_if(objects().begin(), objects().end(), [kind](const grobject &o) { return o.otyp == kind; }));
    }
    // Declared before the script form, so it is constructed first and destroyed last.
    TscriptoutputForm output;
    TscriptForm form;
};

TEST(ScriptOutput, ColourNumbers)
{
    // Numbers 0 to 7 have their own opaque colours; 8 and -1, just outside either end, give black
    // like 0.
    const std::pair<int, TAlphaColor> cases[] = {{0, 0xFF000000u}, {1, 0xFFFF0000u}, {2, 0xFF0000FFu},
                                                 {3, 0xFF008000u}, {4, 0xFF800080u}, {5, 0xFFFFFF00u},
                                                 {6, 0xFF808080u}, {7, 0xFFA52A2Au}, {8, 0xFF000000u},
                                                 {-1, 0xFF000000u}};
    for (const auto &[number, colour] : cases)
        EXPECT_EQ(inttocolor(number), colour) << number;
}

TEST(ScriptOutput, TextoutWritesValuesVectorsAndMatrices)
{
    OutputWindows w;
    const std::pair<const char *, const char *> cases[] = {
        {"textout(3)", "3"},
        {"textout('a b')", "a b"},
        {"textout(1/3)", "0.333333333333333"},
        {"textout(2147483647)", "?"},
        {"var v: array[1..2] of double; begin v[1] := 1.5; v[2] := 2; textout(v) end.", "1.5\n2"},
        {"var v: array[1..2] of double; begin v[1] := 2147483647; v[2] := -1e-20; textout(v) end.", "?\n-1E-20"},
        {"var m: array[1..2, 1..2] of double; begin m[1, 1] := 1; m[1, 2] := 2; m[2, 1] := 3; m[2, 2] := 4.25;"
         " textout(m) end.",
         "1\t2\t\n3\t4.25\t"},
    };
    for (const auto &[script, expected] : cases) {
        // The cleartext line keeps each case independent. The expected texts show that 2147483647
        // is written as "?", a vector takes one line per element, and a matrix puts a tab after
        // each cell, the last of a row included.
        EXPECT_TRUE(w.run(QStringLiteral("cleartext;\n") + script).isEmpty()) << script;
        EXPECT_EQ(w.text(), QString::fromLatin1(expected)) << script;
    }
    // Lines carry over from run to run, until cleartext.
    w.run("cleartext;\ntextout(1)");
    w.run("textout(2)");
    EXPECT_EQ(w.text(), "1\n2");
    w.run("cleartext");
    EXPECT_EQ(w.text(), "");

    // The script still writes its numbers with points; the separator changes only what textout
    // prints.
    numfmt::setDecimalSeparator(',');
    w.run("var v: array[1..1] of double; begin v[1] := 0.5; textout(v); textout(2.5) end.");
    // The separator outlives this test, so it is set back at once or later tests would print
    // commas.
    numfmt::setDecimalSeparator('.');
    EXPECT_EQ(w.text(), "0,5\n2,5");

    EXPECT_EQ(w.run("var v: array[1..1] of variant; begin v[1] := 'x'; textout(v) end."),
              QStringList{"textout: 'x' is not a number; Line 1"});
}

TEST(ScriptOutput, DrawingProceduresAddTheirObjects)
{
    OutputWindows w;
    EXPECT_TRUE(w.run("var x, y: array[1..3] of double; one: array[1..1] of double;\n"
                      "begin\n"
                      "  x[1] := 0; x[2] := 1; x[3] := 2; y[1] := 0; y[2] := 2; y[3] := 1; one[1] := 5;\n"
                      "  drawline(0, 0, 1, 1, 9);\n"
                      "  drawpoints(1, 2, red);\n"
                      "  drawsymbols(x, y, blue, 2);\n"
                      "  drawsymbols(x, y, blue, 16);\n"
                      "  drawpolyline(one, one, green);\n"
                      "  drawpolyline(x, y, green);\n"
                      "  drawtext(1, 1, 'label', purple);\n"
                      "  drawrectangle(0, 0, 1, 1, brown);\n"
                      "  drawellipse(0, 0, 2, 1, 0.5, gray);\n"
                      "end.")
                    .isEmpty());
    // The polyline of a single point (one, one) has no segment and adds nothing.
    EXPECT_EQ(w.count(otype::Line), 3); // drawline and the two segments of the polyline
    EXPECT_EQ(w.count(otype::Dot), 1);
    EXPECT_EQ(w.count(otype::Square), 3);
    EXPECT_EQ(w.count(otype::Txt), 1);
    EXPECT_EQ(w.count(otype::Rec), 1);
    EXPECT_EQ(w.count(otype::Ellipse), 1);
    // The counts above are 3 + 1 + 3 + 1 + 1 + 1 = 10, so just one of the two drawsymbols calls
    // adds objects, its three squares.
    EXPECT_EQ(w.objects().size(), 10u);
    for (const grobject &o : w.objects())
        EXPECT_EQ(o.tag, o.otyp == otype::Txt ? 2 : 1) << int(o.otyp);
    const grobject &line = w.objects().front();
    // Colour number 9 lies outside the palette, so drawline falls back to black.
    EXPECT_EQ(line.Color, 0xFF000000u);
    EXPECT_EQ(w.objects()[1].Color, 0xFFFF0000u);
    EXPECT_DOUBLE_EQ(w.objects()[1].x1, 1);
    EXPECT_DOUBLE_EQ(w.objects()[1].y1, 2);

    // The objects stay for the next run; cleargraphic removes them.
    w.run("textout(1)");
    EXPECT_EQ(w.objects().size(), 10u);
    w.run("cleargraphic");
    EXPECT_TRUE(w.objects().empty());
}

TEST(ScriptOutput, CompositePlotsAndArgumentErrors)
{
    OutputWindows w;
    // Shared opening of the scripts below: it leaves a begin open, which each appended part closes
    // with end, and clears graph and text so that the counts start from zero.
    const QString data = "var a, b: array[1..6] of double; k: integer;\n"
                         "begin\n"
                         "  a[1] := 3; a[2] := 1; a[3] := 2; a[4] := 5; a[5] := 4; a[6] := 40;\n"
                         "  for k := 1 to 6 do b[k] := sqr(a[k]);\n"
                         "  cleargraphic; cleartext;\n";
    EXPECT_TRUE(w.run(data + "drawboxplot(a, 1, true); for k := 1 to 6 do textout(a[k]) end.").isEmpty());
    EXPECT_EQ(w.text(), "3\n1\n2\n5\n4\n40"); // the box plot sorted a copy
    EXPECT_EQ(w.count(otype::Circle) + w.count(otype::Star), 1); // 40 is an outlier
    w.run(data + "drawbars(a, red) end.");
    EXPECT_EQ(w.count(otype::Rec), 6);
    EXPECT_EQ(w.objects().front().Color, 0xFFFF0000u);
    w.run(data + "drawrose(a, 8, true, false) end.");
    EXPECT_EQ(w.count(otype::Sector), 8);
    w.run(data + "drawhistogram(a, 4, blue, true) end.");
    EXPECT_GE(w.count(otype::Rec), 2); // bins holding values
    w.run(data + "drawconvexhull(a, a, green); drawconvexhull(a, b, green) end.");
    // The pairs (a, a) lie on the line y = x and add no polygon; (a, b) lies on y = x squared,
    // which encloses an area, and adds the one.
    EXPECT_EQ(w.count(otype::Polygon), 1); // points on one line have no hull

    // The second script fails on its second line, which shows that the reported line is that of
    // the failing call.
    const std::pair<const char *, const char *> errors[] = {
        {"drawbars(1, red)", "drawbars: argument 1 must be an array; Line 1"},
        {"x := 1;\ndrawpolyline(x, x, red)", "drawpolyline: argument 1 must be an array; Line 2"},
        {"sleep(-1)", "sleep: negative time -1; Line 1"},
    };
    for (const auto &[script, message] : errors)
        EXPECT_EQ(w.run(script), QStringList{message}) << script;
}

TEST(ScriptOutput, SetaxesHoldsUntilTheRunsFinalAutoscale)
{
    OutputWindows w;
    w.output.setaxes(-100, 100, -50, 50);
    // A reference to the live graph, so the checks after the run see the new limits.
    const grcontext &grc = *w.output.graph();
    EXPECT_EQ(grc.xscalestart, -100);
    EXPECT_EQ(grc.yscaleend, 50);
    // Although setaxes is the last statement, the limits end up around the line from (1, 2) to (9,
    // 7). The bounds below leave room for autoscale to round outward.
    w.run("drawline(1, 2, 9, 7, red);\nsetaxes(-100, 100, -50, 50)");
    EXPECT_GE(grc.xscalestart, 0);
    EXPECT_LE(grc.xscalestart, 1);
    EXPECT_GE(grc.xscaleend, 9);
    EXPECT_LE(grc.xscaleend, 10);
    EXPECT_GE(grc.yscalestart, 0);
    EXPECT_LE(grc.yscaleend, 8);
}

TEST(ScriptOutput, DrawmatrixScalesColoursToThePresentValues)
{
    OutputWindows w;
    EXPECT_TRUE(w.run("var m: array[1..2, 1..3] of double;\n"
                      "begin\n"
                      "  m[1, 1] := 2000000; m[1, 2] := 1500000; m[1, 3] := 2147483647;\n"
                      "  m[2, 1] := 1200000; m[2, 2] := 1300000; m[2, 3] := 1400000;\n"
                      "  drawmatrix(m, false)\n"
                      "end.")
                    .isEmpty());
    const grcontext &grc = *w.output.graph();
    ASSERT_EQ(w.count(otype::Matrix), 1);
    EXPECT_EQ(w.objects().front().tag, 0);
    EXPECT_TRUE(grc.colorscale);
    // The cell 2147483647 counts as missing; taken as a value it would be the maximum here.
    EXPECT_EQ(grc.colorscalemin, 1200000);
    EXPECT_EQ(grc.colorscalemax, 2000000);
    EXPECT_TRUE(grc.negativey);
    // The run's final autoscale spans the matrix: x 0 to 3, y -2 to 0.
    EXPECT_LE(grc.xscalestart, 0);
    // Three columns span x 0 to 3, and two rows run downward from y = 0 to -2.
    EXPECT_GE(grc.xscaleend, 3);
    EXPECT_LE(grc.yscalestart, -2);
    EXPECT_GE(grc.yscaleend, 0);

    EXPECT_EQ(w.run("var m: array[1..1, 1..2] of double;\nbegin m[1, 1] := 2147483647; m[1, 2] := 2147483647;\n"
                    "drawmatrix(m, true) end."),
              QStringList{"drawmatrix: no values; Line 3"});
    // Still the matrix of the first run: the failed call neither added one nor removed the old.
    EXPECT_EQ(w.count(otype::Matrix), 1);
}

TEST(ScriptOutput, SavegraphicWritesDocumentsAndPictures)
{
    OutputWindows w;
    QTemporaryDir dir;
    const QString svg = dir.filePath("g.svg"), pdf = dir.filePath("g.pdf"), png = dir.filePath("g.png");
    // The documents are drawn afresh, without a redraw before them.
    EXPECT_TRUE(w.run(QStringLiteral("drawline(0, 0, 3, 4, red);\ndrawtext(1, 1, 'a<b&c', blue);\n"
                                     "savegraphic('%1');\nsavegraphic('%2')")
                          .arg(svg, pdf))
                    .isEmpty());
    QFile svgFile(svg), pdfFile(pdf);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    // The label 'a<b&c' holds characters that XML must escape, so a document with raw text would
    // not be valid.
    testsupport::expectValidSvg(svgFile.readAll().toStdString());
    testsupport::expectValidPdf(pdfFile.readAll().toStdString());

    // A picture is the bitmap as last drawn: the run's final redraw draws the same.
    EXPECT_TRUE(w.run(QStringLiteral("redraw;\nsavegraphic('%1')").arg(png)).isEmpty());
    const QImage saved(png);
    ASSERT_FALSE(saved.isNull());
    // Both images are converted to one pixel format, because a loaded PNG may use another format
    // than the bitmap and would then compare unequal.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_ARGB32), w.output.PaintBox1->bitmap.convertToFormat(QImage::Format_ARGB32));

    // The extension is compared as written: ".SVG" is no raster type.
    EXPECT_EQ(w.run(QStringLiteral("\nsavegraphic('%1')").arg(dir.filePath("g.SVG"))),
              QStringList{"Unknown file type \"SVG\": use .svg, .pdf, .jpg, .tif, .gif, .png or .bmp; Line 2"});
    // The type is refused before a file is created.
    EXPECT_FALSE(QFile::exists(dir.filePath("g.SVG")));
    // An SVG that cannot be written is shown, and the script goes on.
    const QStringList shown = w.run(QStringLiteral("savegraphic('%1');\ntextout('after')").arg(dir.filePath("no/g.svg")));
    // The folder "no" does not exist in the temporary directory, so the file cannot be opened.
    ASSERT_EQ(shown.size(), 1);
    // Script errors end with their line number; its absence marks this as a notice that does not
    // stop the run.
    EXPECT_FALSE(shown.front().contains("Line"));
    EXPECT_TRUE(w.text().endsWith("after"));
}

TEST(ScriptOutput, TableProceduresAndTheirErrors)
{
    OutputWindows w;
    EXPECT_EQ(w.output.TMSFMXGrid1->colCount(), 5);
    EXPECT_TRUE(w.run("tablesize(2, 3);\ntableout(1, 2, 'x');\ntableout(0, 0, 'a')").isEmpty());
    EXPECT_EQ(w.output.TMSFMXGrid1->rowCount(), 2);
    EXPECT_EQ(w.output.TMSFMXGrid1->colCount(), 3);
    // The argument order differs: tableout takes row then column, cell() column then row, so
    // tableout(1, 2, 'x') is read as cell(2, 1).
    EXPECT_EQ(w.output.TMSFMXGrid1->cell(2, 1), "x");
    EXPECT_EQ(w.output.TMSFMXGrid1->cell(0, 0), "a");

    // The tableout cases rely on the 2 by 3 table left by the run above: indices start at 0, so
    // row 2 is the first one outside.
    const std::pair<const char *, const char *> errors[] = {
        {"x := 1;\ntablesize(-1, 2)", "tablesize: negative count; Line 2"},
        {"tablesize(1001, 1000)", "tablesize: table too large; Line 1"},
        {"tablesize(1, 2000000)", "tablesize: table too large; Line 1"},
        {"tableout(2, 0, 'y')", "tableout: cell (2, 0) is outside the table; Line 1"},
        {"tableout(0, -1, 'y')", "tableout: cell (0, -1) is outside the table; Line 1"},
    };
    for (const auto &[script, message] : errors)
        EXPECT_EQ(w.run(script), QStringList{message}) << script;
    // The refused tablesize calls left the table as it was.
    EXPECT_EQ(w.output.TMSFMXGrid1->rowCount(), 2);
}

TEST(ScriptOutput, CopyTakesTheShownTab)
{
    OutputWindows w;
    w.run("textout('one');\ntextout('two');\ntablesize(2, 2);\ntableout(0, 0, 'a');\ntableout(1, 1, 'b');\n"
          "drawline(0, 0, 1, 1, red)");
    QClipboard *clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);

    // No tab is chosen first: the memo is the one shown at this point.
    w.output.Memo1->selectAll();
    w.output.copyButton->click();
    EXPECT_EQ(clipboard->text(), "one\ntwo");

    w.output.TabControl1->setCurrentIndex(2);
    w.output.copyButton->click();
    // Cells are separated by tabs and each row ends with CR LF, the last one too. Empty cells keep
    // their place, so "b" stays in the second column.
    EXPECT_EQ(clipboard->text(), "a\t\r\n\tb\r\n");

    w.output.TabControl1->setCurrentIndex(1);
    w.output.copyButton->click();
    EXPECT_EQ(clipboard->image().size(), w.output.PaintBox1->bitmap.size());
}

TEST(ScriptOutput, StopEndsALongSleep)
{
    OutputWindows w;
    // The script runs on this same thread, so unless events are processed during the sleep,
    // neither the timer nor the Stop click would get through.
    platform::setPendingMessageHandler([] { QCoreApplication::processEvents(); });
    // Started before run(), which does not return until the script has ended.
    QTimer::singleShot(200, [&] { w.form.stopSpeedButton->click(); });
    const QStringList messages = w.run("textout('before');\nsleep(600000);\ntextout('after')");
    // The handler is global too and is removed before the checks, so later tests do not inherit
    // it.
    platform::setPendingMessageHandler({});
    // The stop is reported at the line of the sleep it interrupted, and the textout after it never
    // runs.
    EXPECT_EQ(messages, QStringList{"Script stopped; Line 2"});
    EXPECT_EQ(w.text(), "before");
}

TEST(ScriptOutput, ClosingHidesTheWindow)
{
    OutputWindows w;
    w.run("textout(1)");
    ASSERT_TRUE(w.output.isVisible());
    w.output.closeButton->click();
    EXPECT_FALSE(w.output.isVisible());
    w.run("textout(2)");
    EXPECT_TRUE(w.output.isVisible());
    // Closing only hides the window: the "1" written before it is still there when the next run
    // shows the window again.
    EXPECT_EQ(w.text(), "1\n2");
}

} // namespace scriptoutputUnit

} // namespace scriptoutputUnit_test
