// Files opened end to end by vurn-drive that no reader should take as its
// own format: they reach the text import, and a cancelled spreadsheet open
// leaves the table as it was.
#include "../files/filetestutil.h"
#include "drivetest.h"

#include <gtest/gtest.h>

namespace fileopen_test {

// Numbers written without their leading zero: the first row stays data.
TEST(FileOpen, DotStartTextOpensInTheImport)
{
    filetest::Folder folder;
    const QString path = folder.write(QStringLiteral("dotstart.tsv"), ".5\t1\n.25\t2\n.75\t3\n");
    const DriveRun run = runDriver({"--open", path, "--dump", "--click", "okButton", "--dump-table"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== messages ==\n") && run.out.contains("missingLabel: ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("Black\tDot\t1\t.5\t1\r\n"
                                 "Black\tDot\t2\t.25\t2\r\n"
                                 "Black\tDot\t3\t.75\t3\r\n"))
        << run.out.toStdString();
}

// Taken for TPS by its LM line, refused by the TPS reader: the import opens,
// saying why, and the table stays until the import is confirmed.
TEST(FileOpen, RefusedTpsGuessReachesTheImport)
{
    filetest::Folder folder;
    const QString path = folder.write(QStringLiteral("table.txt"), "id\tlm\nLM\t3\n");
    const DriveRun run = runDriver({"--cell", "1", "1", "kept", "--answer", "Discard", "--open", path, "--dump",
                                    "--dump-table", "--click", "okButton", "--dump-table"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== messages ==\nConfirmation: The table \"Untitled\" has unsaved changes. Save them "
                                 "before opening another file?\n"))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("Error:")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("readerLabel: Not read as a TPS file: The TPS file ends inside the points of specimen 1\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Black\tDot\t1\tkept\r\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("\t\tid\tlm\r\nBlack\tDot\tLM\t3\r\n")) << run.out.toStdString();
}

// Cancel in the spreadsheet settings: no import of the workbook's bytes, no
// message, the table as it was.
TEST(FileOpen, CancelledSpreadsheetSettingsLeaveTheTable)
{
    filetest::Folder folder;
    const QString book = folder.path(QStringLiteral("book.xls"));
    const DriveRun saved = runDriver({"--cell", "1", "1", "5", "--save-as", book, "Excel"});
    ASSERT_EQ(saved.status, 0) << saved.out.toStdString();
    const DriveRun run = runDriver({"--cell", "1", "1", "kept", "--answer", "Discard", "--answer", "Cancel", "--open",
                                    book, "--dump", "--dump-table"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== messages ==\nConfirmation: The table \"Untitled\" has unsaved changes. Save them "
                                 "before opening another file?\n"))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("Error:")) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("okButton") || run.out.contains("missingLabel")) << "no import dialog\n"
                                                                                    << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("\t\t\t-\r\n\t\t\tA\r\nBlack\tDot\t1\tkept\r\n")) << run.out.toStdString();
}

} // namespace fileopen_test
