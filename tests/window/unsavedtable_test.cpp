// A user's table is never lost or written over another file through undo,
// Save or quitting: run through the program as a user would (vurn-drive).
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace unsavedtable_test {

namespace {

// Two native files the program wrote: a.dat holds 7 and b.dat 5 in the first
// data cell.
struct TwoFiles {
    QTemporaryDir dir;
    QString a = dir.filePath(QStringLiteral("a.dat")), b = dir.filePath(QStringLiteral("b.dat"));
    TwoFiles()
    {
        EXPECT_EQ(runDriver({"--cell", "1", "1", "7", "--save", a}).status, 0);
        EXPECT_EQ(runDriver({"--cell", "1", "1", "5", "--save", b}).status, 0);
    }
};

// The first data row of the driver's table dump.
QString firstDataRow(const QString &out)
{
    const qsizetype at = out.indexOf(QLatin1String("Black\tDot\t1\t"));
    return at < 0 ? QString() : out.mid(at, out.indexOf(QLatin1Char('\r'), at) - at);
}

} // namespace

// Open a, edit, open b discarding the edit: nothing of a can be undone into
// b's window, and Save leaves b as it was.
TEST(UnsavedTable, UndoNeverReachesTheFileOpenedBefore)
{
    TwoFiles files;
    const QString before = readFile(files.b);
    const DriveRun run = runDriver({"--open", files.a, "--cell", "1", "1", "8", "--answer", "Discard", "--open",
                                    files.b, "--menu", "Edit > Undo", "--menu", "File > Save", "--dump-table", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== messages ==\n"
                                 "Confirmation: The table \"a.dat\" has unsaved changes. Save them before opening "
                                 "another file?\n"
                                 "Error: Cannot undo\n"))
        << run.out.toStdString();
    EXPECT_EQ(firstDataRow(run.out), "Black\tDot\t1\t5");
    EXPECT_EQ(readFile(files.b), before);

    // File > New starts afresh too.
    const DriveRun fresh = runDriver({"--open", files.a, "--menu", "File > New", "--menu", "Edit > Undo", "--dump"});
    ASSERT_EQ(fresh.status, 0) << fresh.out.toStdString();
    EXPECT_TRUE(fresh.out.contains("== messages ==\nError: Cannot undo\n")) << fresh.out.toStdString();
}

// The table is unsaved exactly when its cells differ from the file's: an
// undo past the saved state is unsaved, an undo back to it is not.
TEST(UnsavedTable, UndoAndRedoFollowTheSavedState)
{
    TwoFiles files;
    const DriveRun undone = runDriver({"--open", files.a, "--cell", "1", "1", "8", "--menu", "File > Save", "--menu",
                                       "Edit > Undo", "--answer", "Cancel", "--open", files.b, "--dump-table", "--dump"});
    ASSERT_EQ(undone.status, 0) << undone.out.toStdString();
    EXPECT_TRUE(undone.out.contains("Confirmation: The table \"a.dat\" has unsaved changes. Save them before opening "
                                    "another file?\n"))
        << undone.out.toStdString();
    EXPECT_EQ(firstDataRow(undone.out), "Black\tDot\t1\t7") << "Cancel keeps the table";

    // Undo back to the file's cells, or redo back to them, asks nothing.
    const DriveRun back = runDriver({"--open", files.a, "--cell", "1", "1", "8", "--menu", "Edit > Undo", "--open",
                                     files.b, "--cell", "1", "1", "6", "--menu", "File > Save", "--menu", "Edit > Undo",
                                     "--menu", "Edit > Redo", "--quit"});
    ASSERT_EQ(back.status, 0) << back.out.toStdString();
    EXPECT_FALSE(back.out.contains("unsaved changes")) << back.out.toStdString();
    EXPECT_TRUE(back.out.contains("vurn-drive: the program quit\n")) << back.out.toStdString();
}

// Quitting with unsaved changes asks Save, Discard or Cancel: Cancel and a
// save that did not happen keep the program open; Save quits once saved.
TEST(UnsavedTable, QuittingOffersToSave)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("kept.dat"));
    const DriveRun run = runDriver({"--cell", "1", "1", "5", "--answer", "Cancel", "--quit", "--dump", "--answer",
                                    "Save", "--answer", "Cancel", "--quit", "--answer", "Save", "--answer", saved,
                                    "--quit"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== messages ==\nConfirmation: The table \"Untitled\" has unsaved changes. Save them "
                                 "before quitting?\n"))
        << run.out.toStdString();
    EXPECT_EQ(run.out.count(QLatin1String("vurn-drive: the program stays open\n")), 2) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("vurn-drive: the program quit\n")) << run.out.toStdString();
    EXPECT_TRUE(readFile(saved).contains("\t5\t"));

    const DriveRun discarded = runDriver({"--cell", "1", "1", "5", "--answer", "Discard", "--quit", "--dump"});
    ASSERT_EQ(discarded.status, 0) << discarded.out.toStdString();
    EXPECT_TRUE(discarded.out.endsWith("vurn-drive: the program quit\n")) << discarded.out.toStdString();
}

} // namespace unsavedtable_test
