// vurn-drive run as a separate program, as the end-to-end tests of the
// dialogs use it, and its dumping and control setting in-process.
#include "drivesupport.h"
#include "drivetest.h"
#include "platform/forms.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace drive_test {

TEST(Drive, TypesSelectsCopiesPastesAndDumpsTheTable)
{
    // The paste target is one cell, yet both copied rows must arrive: the block keeps its own size
    // and fills column 2 from row 1 down.
    const DriveRun run = runDriver({"--cell", "1", "1", "5", "--cell", "1", "2", "7.5", "--select", "1", "1", "1", "2",
                           "--menu", "Edit > Copy", "--select", "2", "1", "2", "1", "--menu", "Edit > Paste",
                           "--dump-table"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Only the end of the output is compared, so notes printed earlier do no harm. Two heading
    // lines come first, the column types and the names; each data row then starts with its colour,
    // symbol and label.
    EXPECT_TRUE(run.out.endsWith("\t\t\t-\t-\r\n"
                                 "\t\t\tA\tB\r\n"
                                 "Black\tDot\t1\t5\t5\r\n"
                                 "Black\tDot\t2\t7.5\t7.5\r\n"))
        << run.out.toStdString();
}

TEST(Drive, DumpsMessagesAndTheFrontDialog)
{
    const DriveRun run = runDriver({"--menu", "Edit > Undo", "--open", "/nonexistent/file.dat", "--menu", "Help > About Vurn",
                           "--dump"});
    // Messages shown by the program are not failures of the driver: both commands end in an error
    // message, the later steps still run and the status stays 0.
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== messages ==\nError: Cannot undo\nError: Could not open file \"/nonexistent/file.dat\". The file does not exist.\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== text HTMLText ==\nVurn ")) << run.out.toStdString();
}

TEST(Drive, AnswersQuestionsInOrder)
{
    // An answer is given before the step that asks the question. Cancel leaves the table and its
    // unsaved change alone, so the second New asks again and takes Discard.
    const DriveRun run = runDriver({"--cell", "2", "3", "x", "--answer", "Cancel", "--menu", "File > New", "--dump",
                                    "--answer", "Discard", "--menu", "File > New", "--dump-table"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(
        "Confirmation: The table \"Untitled\" has unsaved changes. Save them before starting a new table?\n"));
    // The search covers the whole output, but it is the final table dump that shows the typed cell
    // is gone after Discard.
    EXPECT_FALSE(run.out.contains("\tx")) << run.out.toStdString();
}

TEST(Drive, UnknownStepsMenuPathsAndControlsExitWithStatus2)
{
    // Each list is a run of its own, since a bad step ends the driver. The last three are a
    // save-as without its filter, with an unknown filter name and with a position that is not
    // offered.
    for (const QStringList &args :
         {QStringList{"--menu", "Edit > Nothing"}, QStringList{"--menu", "Geometry > Elliptic Fourier (2D outlines) > EFA linear regression, 1 indep."},
          QStringList{"--set", "nothing=1"}, QStringList{"--click", "nothing"}, QStringList{"--cell", "27", "1", "x"},
          QStringList{"--frobnicate"}, QStringList{"--save-as", "out"}, QStringList{"--save-as", "out", "Nothing"},
          QStringList{"--save-as", "out", "10"}}) {
        const DriveRun run = runDriver(args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString() << "\n" << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("vurn-drive: ")) << run.out.toStdString();
    }
    // Status 1 is kept apart from 2: these steps are well formed, but the folder does not exist
    // and the file cannot be written.
    EXPECT_EQ(runDriver({"--save", "/nonexistent/out.dat"}).status, 1);
    EXPECT_EQ(runDriver({"--save-as", "/nonexistent/out.txt", "Text (*.txt)"}).status, 1);
}

// Save as with a filter by its name or position writes that format; the
// Nexus file opens back to the cells typed.
TEST(Drive, SavesAsEveryFormatByFilter)
{
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("table.dat"));
    // Three columns of single characters in two rows, with "?" among them, are cells that a Nexus
    // matrix can hold as ACG-style states.
    const DriveRun typed = runDriver({"--cell", "1", "1", "A", "--cell", "2", "1", "C", "--cell", "3", "1", "?", "--cell",
                                      "1", "2", "G", "--cell", "2", "2", "T", "--cell", "3", "2", "A", "--save", table});
    ASSERT_EQ(typed.status, 0) << typed.out.toStdString();
    // Both saves are made from one opened table. Positions count from one and the fourth filter is
    // Nexus, so "fourth" gets the ending .nex and must equal the file chosen by name.
    const DriveRun saved = runDriver({"--open", table, "--save-as", dir.filePath(QStringLiteral("out.nex")), "Nexus",
                                      "--save-as", dir.filePath(QStringLiteral("fourth")), "4"});
    ASSERT_EQ(saved.status, 0) << saved.out.toStdString();
    const QString nexus = readFile(dir.filePath(QStringLiteral("out.nex")));
    // This check also guards the comparison after it: readFile gives an empty string for a missing
    // file, and two missing files would compare equal.
    EXPECT_TRUE(nexus.startsWith(QStringLiteral("#NEXUS"))) << nexus.toStdString();
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("fourth.nex"))), nexus);

    // A new process has nothing left of the typed table, so the cells can only come from the Nexus
    // file.
    const DriveRun reopened = runDriver({"--open", dir.filePath(QStringLiteral("out.nex")), "--dump-table"});
    ASSERT_EQ(reopened.status, 0) << reopened.out.toStdString();
    EXPECT_TRUE(reopened.out.endsWith("\t\t\t-\t-\t-\r\n"
                                      "\t\t\tA\tB\tC\r\n"
                                      "Black\tDot\t1\tA\tC\t?\r\n"
                                      "Black\tDot\t2\tG\tT\tA\r\n"))
        << reopened.out.toStdString();
}

TEST(DriveSupport, SetsControlsAndDumpsGridsAndTexts)
{
    // The dialog is on the stack and is the parent of the controls, so it deletes them when the
    // test ends. Controls are looked up by object name, which is why each one that the test
    // addresses gets a name.
    Tform dialog;
    dialog.setObjectName("testForm");
    auto *combo = new QComboBox(&dialog);
    combo->setObjectName("methodCombo");
    combo->addItems({"Mean", "Median"});
    auto *check = new QCheckBox(&dialog);
    check->setObjectName("logCheck");
    auto *spin = new QSpinBox(&dialog);
    spin->setObjectName("nSpin");
    // The upper limit matters further down: 9999 is accepted, while 100000 must be refused.
    spin->setRange(0, 99999);
    auto *edit = new QLineEdit(&dialog);
    edit->setObjectName("nEdit");
    auto *grid = new QTableWidget(2, 2, &dialog);
    grid->setObjectName("resultGrid");
    grid->setHorizontalHeaderLabels({"x", "y"});
    grid->setVerticalHeaderLabels({"a", "b"});
    grid->setItem(0, 0, new QTableWidgetItem("1"));
    grid->setItem(1, 1, new QTableWidgetItem("4"));
    auto *text = new QTextBrowser(&dialog);
    text->setObjectName("resultText");
    // Only the markup property is set, not the browser's own text, so the dump has to read the
    // property. The tags go, ind becomes a tab and br a line end, giving "p", a tab and "0.05".
    text->setProperty("markup", "<b>p</b><ind x=\"80\">0.05<br>");
    auto *label = new QLabel("Bootstrap N:", &dialog);
    label->setObjectName("Label2");
    // A label without an object name must be left out of the dump, as the expected text at the end
    // shows.
    new QLabel("unnamed", &dialog);
    auto *list = new QListWidget(&dialog);
    list->setObjectName("modelList");
    // Rows of two lines let the steps below tell a match on the full text from one on the first
    // line.
    list->addItems({"Linear\nwith slope", "Power\nAllometric"});

    QString error;
    EXPECT_TRUE(drive::setControl(&dialog, "methodCombo", "Median", error));
    EXPECT_EQ(combo->currentIndex(), 1);
    // No entry reads "0", so the value is taken as an index from zero. "Mode" is neither an entry
    // nor a number and is refused.
    EXPECT_TRUE(drive::setControl(&dialog, "methodCombo", "0", error));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_FALSE(drive::setControl(&dialog, "methodCombo", "Mode", error));
    EXPECT_TRUE(drive::setControl(&dialog, "logCheck", "1", error));
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(drive::setControl(&dialog, "nSpin", "9999", error));
    EXPECT_EQ(spin->value(), 9999);
    EXPECT_TRUE(drive::setControl(&dialog, "nEdit", "12", error));
    EXPECT_EQ(edit->text(), "12");
    // A list row by its text, by its first line or by its index.
    EXPECT_TRUE(drive::setControl(&dialog, "modelList", "Power", error));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(drive::setControl(&dialog, "modelList", "Linear\nwith slope", error));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(drive::setControl(&dialog, "modelList", "1", error));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_FALSE(drive::setControl(&dialog, "modelList", "Gaussian", error));
    EXPECT_FALSE(drive::setControl(&dialog, "missing", "1", error));
    // The same error string is passed to each call, so this reads what the call just before it
    // wrote, with the name of the control and of the form.
    EXPECT_EQ(error, "no control named missing in testForm");
    EXPECT_FALSE(drive::clickControl(&dialog, "nEdit", error));
    // What a user could not do is refused, not done differently or not at all.
    EXPECT_FALSE(drive::setControl(&dialog, "nSpin", "100000", error));
    // QSpinBox::setValue would clamp 100000 to 99999; the old value shows that the request was
    // turned down before it reached the spin box.
    EXPECT_EQ(spin->value(), 9999);
    auto *button = new QPushButton(&dialog);
    button->setObjectName("computeButton");
    button->setEnabled(false);
    EXPECT_FALSE(drive::clickControl(&dialog, "computeButton", error));
    EXPECT_EQ(error, "computeButton is disabled");
    // The dialog holds no graph, so there is nothing to export and the call must fail.
    EXPECT_FALSE(drive::exportGraph(&dialog, "/tmp/x.svg", error));

    // Grids and texts come first and the labels section last, with line edits listed beside
    // labels. An empty cell still keeps its tab, as in row a, and a list is dumped as a grid with
    // the line break inside its rows kept. The combo box, check box, spin box and button do not
    // appear.
    EXPECT_EQ(drive::dialogText(&dialog), "== grid resultGrid ==\n"
                                          "\tx\ty\r\n"
                                          "a\t1\t\r\n"
                                          "b\t\t4\r\n"
                                          "== text resultText ==\n"
                                          "p\t0.05\r\n\n"
                                          "== grid modelList ==\n"
                                          "Linear\nwith slope\r\n"
                                          "Power\nAllometric\r\n"
                                          "== labels ==\n"
                                          "nEdit: 12\n"
                                          "Label2: Bootstrap N:\n");
}

} // namespace drive_test
