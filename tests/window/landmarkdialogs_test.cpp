// The landmark transforms as a user reaches them: from the Transform menu
// through vurn-drive, on a table read from a file and saved again.
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace landmarkdialogs_test {

namespace {

// The cells of one line of a saved table.
QStringList line(const QString &file, int index) { return file.split("\r\n").value(index).split('\t'); }

} // namespace

TEST(LandmarkDialogs, ProcrustesWithSizeColumnIsOneUndoStep)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("t.dat"), fit = dir.filePath("fit.dat"), undone = dir.filePath("undone.dat");
    // Two specimens of three landmarks: a right triangle and the same
    // triangle doubled and moved.
    QStringList make;
    const char *cells[2][6] = {{"0", "0", "3", "0", "0", "4"}, {"10", "10", "16", "10", "10", "18"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            make << "--cell" << QString::number(c + 1) << QString::number(r + 1) << cells[r][c];
    ASSERT_EQ(runDriver(make << "--save" << table).status, 0);

    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "6", "2", "--menu",
                                    "Transform > Landmarks > Procrustes (2D+3D)", "--set", "addsizeCheck=1", "--click",
                                    "computeButton", "--save", fit, "--menu", "Edit > Undo", "--save", undone, "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== messages ==\n")) << run.out.toStdString();
    const QString fitted = readFile(fit);
    // Lines 0 and 1 hold the types and names; by hand, the centroid sizes
    // are sqrt(50/3) and twice that.
    EXPECT_EQ(line(fitted, 0).mid(3, 2), (QStringList{"-", "-"}));
    EXPECT_EQ(line(fitted, 1).value(3), "Size");
    EXPECT_EQ(line(fitted, 2).value(3), "4.082483");
    EXPECT_EQ(line(fitted, 3).value(3), "8.164966");
    // Similar specimens come out as one configuration.
    EXPECT_EQ(line(fitted, 2).mid(4, 6), line(fitted, 3).mid(4, 6));
    EXPECT_NE(line(fitted, 2).value(4), "0");
    EXPECT_EQ(readFile(undone), readFile(table));
}

TEST(LandmarkDialogs, TransformAndRegularInterpolationFromTheMenu)
{
    const DriveRun run = runDriver({"--cell", "1", "1", "0", "--cell", "2", "1", "0", "--cell", "3", "1", "2", "--cell",
                                    "4", "1", "0", "--select", "1", "1", "4", "1", "--menu",
                                    "Transform > Landmarks > Transform (2D)", "--set", "rot180Radio=1", "--set",
                                    "flipleftRadio=1", "--click", "computeButton",
                                    // x 0, 2, 3 with y 1, 5, 3, resampled into five points.
                                    "--cell", "1", "3", "2", "--cell", "2", "3", "5", "--cell", "1", "4", "0", "--cell",
                                    "2", "4", "1", "--cell", "1", "5", "3", "--cell", "2", "5", "3", "--select", "1", "3",
                                    "2", "5", "--menu", "Transform > Regular interpolation", "--set", "nEdit=5",
                                    "--click", "nButton", "--dump-table"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Turned by 180 degrees about (1, 0) and mirrored left-right: y changes sign.
    EXPECT_TRUE(run.out.contains("Black\tDot\t1\t-1\t0\t1\t0\r\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Black\tDot\t3\t0\t1\t\t\r\n"
                                 "Black\tDot\t4\t0.75\t2.5\t\t\r\n"
                                 "Black\tDot\t5\t1.5\t4\t\t\r\n"
                                 "Black\tDot\t6\t2.25\t4.5\t\t\r\n"
                                 "Black\tDot\t7\t3\t3\t\t\r\n"))
        << run.out.toStdString();
}

} // namespace landmarkdialogs_test
