// A script run by vurn-drive writes text, a table cell and a graph file into
// the script output window.
#include "documenttest.h"
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace scriptoutput_test {

namespace scriptoutput {

// Writes a small Pascal script to a file, has the driver load it into the script window and run
// it, and checks each kind of output it makes. Text and table are read from the dump, the graph
// from the SVG file that the script saves itself. The script file must be complete before the
// driver starts, and the dump must follow the click that runs it.
TEST(ScriptOutputWindow, DriverScriptWritesTextTableAndSvg)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("stats.pas"), svg = dir.filePath("points.svg");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("var x: array[1..5] of double; s, ss, mean, sd: double; i: integer;\n"
                              "begin\n"
                              "  x[1] := 2; x[2] := 4; x[3] := 4; x[4] := 5; x[5] := 7;\n"
                              "  s := 0; for i := 1 to 5 do s := s + x[i];\n"
                              "  mean := s / 5;\n"
                              "  ss := 0; for i := 1 to 5 do ss := ss + sqr(x[i] - mean);\n"
                              "  sd := sqrt(ss / 4);\n"
                              "  textout(mean); textout(sd);\n"
                              "  tablesize(1, 2); tableout(0, 0, 'mean'); tableout(0, 1, FloatToStr(mean));\n"
                              "  drawpoints(x, x, red);\n"
                              "  savegraphic('%1')\n"
                              "end.\n")
                   .arg(svg)
                   .toUtf8());
    // Closing flushes the buffered text, so the driver reads the whole script.
    file.close();
    const DriveRun run = runDriver({"--menu", "Script > Open scripting", "--set", "TMSFMXMemo1=@" + script, "--click",
                                    "runSpeedButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Mean and standard deviation of 2, 4, 4, 5, 7: 4.4 and sqrt(3.3) = 1.816590212458495 (Python
    // statistics.stdev), written with 15 significant digits.
    EXPECT_TRUE(run.out.contains("== messages ==\n== ")) << run.out.toStdString(); // no message
    // The squared deviations 5.76, 0.16, 0.16, 0.36 and 6.76 add up to 13.2, and 13.2 / 4 = 3.3 is
    // the variance.
    EXPECT_TRUE(run.out.contains("== text Memo1 ==\n4.4\n1.81659021245849\n")) << run.out.toStdString();
    // Both cells land in one line, so the first argument of tableout is the row and the second the
    // column, both from 0.
    EXPECT_TRUE(run.out.contains("== grid TMSFMXGrid1 ==\nmean\t4.4\r\n")) << run.out.toStdString();
    const QString written = readFile(svg);
    // Stops here when the script saved no graph, before the markup is checked.
    ASSERT_FALSE(written.isEmpty());
    testsupport::expectValidSvg(written.toStdString());
}

} // namespace scriptoutput

} // namespace scriptoutput_test
