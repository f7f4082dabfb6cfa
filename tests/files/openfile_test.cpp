#include "filetestutil.h"

#include "platform/entries.h"
#include "testsupport.h"

#include <QFileInfo>

namespace openfile_test {

using filetest::cell;
using platform::Button;
using platform::ScriptedModal;

namespace {

QStringList messages() { return testsupport::modal().messages(); }

const QByteArray kNative = ":\t\t\t-\t\r\n\t\t\tlength\t\r\nBlack\tDot\tfirst\t12.5\t\r\n";
const QByteArray kText = "x\ty\n1\t2\n";

// A table with one edit and a name, as a user leaves it before opening.
void prepare(TfileData &d)
{
    d.MainGrid.setCell(4, 3, QStringLiteral("before"));
    d.undosave();
    d.PathName = QStringLiteral("/somewhere/before.dat");
    d.setCaption(QStringLiteral("before.dat"));
    d.dirtyflag = false;
}

void expectUnchanged(const TmainData &d)
{
    EXPECT_EQ(cell(d, 4, 3), "before");
    EXPECT_EQ(d.MainGrid.rowCount(), 102);
    EXPECT_EQ(d.PathName, QStringLiteral("/somewhere/before.dat"));
    EXPECT_EQ(d.caption(), QStringLiteral("before.dat"));
    EXPECT_TRUE(d.doundo);
}

} // namespace

// Which reader takes a file: the extension ".xls" (exactly so) goes to the
// spreadsheet reader alone; everything else is offered to the content
// recognisers; what no reader takes goes to the text import dialog.
TEST(OpenFile, DispatchByExtensionAndContent)
{
    const struct {
        const char *name;
        QByteArray content;
        bool loaded;
    } cases[] = {
        {"native.dat", kNative, true},
        {"native.XLS", kNative, true},  // upper case: not the spreadsheet reader
        {"native.xls", kNative, false}, // the spreadsheet reader refuses text: text import
        {"native.txt", kNative, true},
        {"old.dat", ". length\nfirst 12.5\n", true},
        {"plain.dat", kText, false},
        {"empty.dat", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        filetest::Folder folder;
        const QString path = folder.write(QString::fromLatin1(c.name), c.content);
        TfileData d;
        prepare(d);
        d.openfile(path);
        EXPECT_TRUE(messages().isEmpty());
        if (c.loaded) {
            EXPECT_EQ(cell(d, 4, 2), "length");
            EXPECT_EQ(cell(d, 3, 3), "first");
            EXPECT_EQ(cell(d, 4, 3), "12.5");
            EXPECT_EQ(d.PathName, path);
            EXPECT_EQ(d.caption(), QString::fromLatin1(c.name));
            EXPECT_TRUE(d.nativeformat);
            EXPECT_EQ(filetest::importDialog(), nullptr);
        } else {
            expectUnchanged(d);
            ASSERT_NE(filetest::importDialog(), nullptr);
            EXPECT_EQ(filetest::importDialog()->filename, path);
            EXPECT_TRUE(filetest::importDialog()->isVisible());
        }
        filetest::closeImportDialog();
        testsupport::modal().clear();
    }
}

// A table whose first column is named like a keyword of an exchange format
// (TPS's ID, LM and IMAGE, the datum file's DATUM) is no such file: it opens
// in the text import, without a message, whatever its separator.
TEST(OpenFile, TablesNamedLikeExchangeKeywordsOpenInTheImport)
{
    for (const char *first : {"ID", "LM", "IMAGE", "Datum"})
        for (const char *sep : {"\t", " ", ","}) {
            const QByteArray text = QByteArray(first) + sep + "x" + sep + "y\n1" + sep + "2.5" + sep + "3\n";
            SCOPED_TRACE(text.toStdString());
            filetest::Folder folder;
            const QString path = folder.write(QStringLiteral("table.txt"), text);
            TfileData d;
            d.openfile(path);
            EXPECT_TRUE(messages().isEmpty());
            ASSERT_NE(filetest::importDialog(), nullptr);
            filetest::importDialog()->okButtonClick();
            EXPECT_EQ(cell(d, 4, 2), first);
            EXPECT_EQ(cell(d, 5, 3), "2.5");
            filetest::closeImportDialog();
            testsupport::modal().clear();
        }
}

TEST(OpenFile, CompletedLoadResetsTheTableState)
{
    filetest::Folder folder;
    const QString path = folder.write(QStringLiteral("a.dat"), kNative);
    TfileData d;
    d.MainGrid.setCell(20, 90, QStringLiteral("stale"));
    prepare(d);
    d.setRowAttributesShown(true);
    d.openfile(path);
    EXPECT_EQ(d.MainGrid.rowCount(), 40) << "the table was reset before reading";
    EXPECT_FALSE(d.rowAttributesShown());
    EXPECT_FALSE(d.dirtyflag);
    EXPECT_TRUE(d.doundo);
    // The file's history starts with the file: nothing before it can be
    // undone into its window (and then saved over it).
    EXPECT_EQ(d.undostatelist.size(), 1u);
    EXPECT_EQ(d.undopt, 0);
    d.undo();
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Cannot undo"});
    EXPECT_EQ(d.MainGrid.rowCount(), 40);
    EXPECT_EQ(d.caption(), QStringLiteral("a.dat"));
}

TEST(OpenFile, FileThatCannotBeOpened)
{
    filetest::Folder folder;
    TfileData d;
    prepare(d);
    d.dirtyflag = true;
    // The message names the file and says why.
    const QString binary = folder.write(QStringLiteral("image.bin"), QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    const struct {
        QString path;
        const char *reason;
        bool readable; // asks about the unsaved changes before reading
    } cases[] = {
        {folder.path(QStringLiteral("missing.dat")), "The file does not exist.", false},
        {folder.path(QString()), "It is a folder, not a file.", false},
        {binary, "It is not a format Vurn reads.", true},
    };
    for (const auto &c : cases) {
        if (c.readable)
            testsupport::modal().push(Button::Discard);
        d.openfile(c.path);
        QStringList shown = messages();
        if (c.readable && !shown.isEmpty())
            shown.removeFirst();
        EXPECT_EQ(shown, QStringList{QStringLiteral("Could not open file \"%1\". %2").arg(c.path, QLatin1String(c.reason))});
        testsupport::modal().clear();
        EXPECT_EQ(filetest::importDialog(), nullptr) << c.reason;
        filetest::closeImportDialog();
    }
    expectUnchanged(d);
    EXPECT_TRUE(d.dirtyflag);
}

// Opening over unsaved changes asks to save them first, naming the table:
// Cancel keeps everything, Save writes (here through Save as) and then opens,
// Discard opens.
TEST(OpenFile, UnsavedChangesAreSavedDiscardedOrKept)
{
    filetest::Folder folder;
    const QString path = folder.write(QStringLiteral("a.dat"), kNative);
    const QString question =
        QStringLiteral("The table \"before.dat\" has unsaved changes. Save them before opening another file?");
    TfileData d;
    prepare(d);
    d.dirtyflag = true;
    testsupport::modal().push(Button::Cancel);
    d.openfile(path);
    EXPECT_EQ(messages(), QStringList{question});
    expectUnchanged(d);
    EXPECT_TRUE(d.dirtyflag);
    testsupport::modal().clear();

    // Save as cancelled: nothing is opened.
    testsupport::modal().push(Button::Save);
    testsupport::modal().push(QString());
    d.openfile(path);
    expectUnchanged(d);
    EXPECT_TRUE(d.dirtyflag);
    testsupport::modal().clear();

    const QString saved = folder.path(QStringLiteral("saved.dat"));
    testsupport::modal().push(Button::Save);
    testsupport::modal().push(ScriptedModal::FileChoice{saved, 1});
    d.openfile(path);
    EXPECT_EQ(messages(), QStringList{question});
    EXPECT_TRUE(filetest::readBytes(saved).contains("before"));
    EXPECT_EQ(cell(d, 4, 3), "12.5");
    EXPECT_EQ(d.PathName, path);
    EXPECT_FALSE(d.dirtyflag);
    testsupport::modal().clear();

    d.MainGrid.setCell(4, 3, QStringLiteral("edited"));
    d.dirtyflag = true;
    testsupport::modal().push(Button::Discard);
    d.openfile(path);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The table \"a.dat\" has unsaved changes. Save them before opening another file?")});
    EXPECT_EQ(cell(d, 4, 3), "12.5");
    EXPECT_FALSE(d.dirtyflag);
    EXPECT_EQ(testsupport::modal().pendingAnswers(), 0);
    EXPECT_TRUE(testsupport::modal().unexpectedPrompts().empty());
}

// A file no reader claims, whose import is cancelled: nothing changed, so a
// later Save cannot write over that file.
TEST(OpenFile, CancelledImportLeavesEverythingAsBefore)
{
    filetest::Folder folder;
    const QString path = folder.write(QStringLiteral("notes.txt"), kText);
    TfileData d;
    prepare(d);
    d.nativeformat = true;
    d.dirtyflag = true;
    testsupport::modal().push(Button::Discard);
    d.openfile(path);
    ASSERT_NE(filetest::importDialog(), nullptr);
    filetest::importDialog()->cancelButtonClick();
    filetest::closeImportDialog();
    expectUnchanged(d);
    EXPECT_TRUE(d.dirtyflag);
    EXPECT_EQ(filetest::readBytes(path), kText);
}

// A native file whose table does not fit in the memory left (100 bytes
// pretended: half of them for a store, less than the file's text) is
// refused in words, no import offered, and so is a text import; the table,
// its name and undo stay as they were; with the memory back it opens.
TEST(OpenFile, ATableTheMemoryCannotHoldLeavesTheTableBefore)
{
    filetest::Folder folder;
    const QString path = folder.write(QStringLiteral("big.dat"), kNative);
    TfileData d;
    prepare(d);
    const double machine = platform::setavailablememory(100);
    d.openfile(path);
    // the text import alike
    EXPECT_FALSE(d.importtext(kText, 3, 2, TfileData::Separator::Tab, QStringLiteral("notes.txt")));
    platform::setavailablememory(machine);
    EXPECT_EQ(messages(), QStringList({"Not enough memory for the table of big.dat",
                                       "Not enough memory for the table of notes.txt"}));
    EXPECT_EQ(filetest::importDialog(), nullptr);
    expectUnchanged(d);
    EXPECT_FALSE(d.dirtyflag);
    d.openfile(path);
    EXPECT_EQ(cell(d, 4, 3), "12.5");
    EXPECT_EQ(d.caption(), QStringLiteral("big.dat"));
}

TEST(OpenFile, SaveWritesNativeOnlyOverNativeFiles)
{
    filetest::Folder folder;
    const QString nativePath = folder.write(QStringLiteral("a.dat"), kNative);
    const QString textPath = folder.write(QStringLiteral("b.txt"), kText);
    TfileData d;
    d.openfile(nativePath);
    d.MainGrid.setCell(4, 3, QStringLiteral("13"));
    d.dirtyflag = true;
    d.MenuSaveClick();
    EXPECT_FALSE(d.dirtyflag);
    EXPECT_TRUE(filetest::readBytes(nativePath).contains("\t13\t"));

    d.openfile(textPath);
    filetest::importDialog()->okButtonClick();
    filetest::closeImportDialog();
    EXPECT_EQ(d.caption(), QStringLiteral("b.txt"));
    EXPECT_FALSE(d.nativeformat);
    testsupport::modal().push(Button::Cancel);
    d.MenuSaveClick();
    ASSERT_EQ(testsupport::modal().prompts().size(), 1u);
    EXPECT_EQ(testsupport::modal().prompts()[0].type, platform::Prompt::Type::SaveFile);
    EXPECT_EQ(filetest::readBytes(textPath), kText);

    TfileData fresh; // "Untitled"
    testsupport::modal().push(Button::Cancel);
    fresh.MenuSaveClick();
    EXPECT_EQ(testsupport::modal().prompts().size(), 2u);
}

TEST(OpenFile, SaveAsByFilter)
{
    filetest::Folder folder;
    TfileData d;
    d.MainGrid.setCell(4, 3, QStringLiteral("5"));
    d.dirtyflag = true;
    testsupport::modal().push(ScriptedModal::FileChoice{folder.path(QStringLiteral("x.txt")), 1});
    d.MenuSaveAsClick();
    const platform::Prompt &prompt = testsupport::modal().prompts().back();
    EXPECT_EQ(prompt.file.filters,
              (QStringList{"VURN (*.dat)", "Text (*.txt)", "Excel (*.xls)", "Nexus (*.nex)", "TPS (*.tps)",
                           "NTSYS (*.nts)", "FASTA (*.fas)", "Rich text (*.rtf)", "RASC (*.dic)"}));
    EXPECT_EQ(d.PathName, folder.path(QStringLiteral("x.dat")));
    EXPECT_EQ(d.caption(), QStringLiteral("x.dat"));
    EXPECT_EQ(d.savedir, QFileInfo(folder.path(QStringLiteral("x.dat"))).absolutePath());
    EXPECT_FALSE(d.dirtyflag);
    EXPECT_TRUE(d.nativeformat);
    EXPECT_TRUE(d.isvurnfile(d.PathName));
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("x.txt"))));

    testsupport::modal().push(ScriptedModal::FileChoice{folder.path(QStringLiteral("y")), 2});
    d.MenuSaveAsClick();
    EXPECT_EQ(d.caption(), QStringLiteral("y.txt"));
    EXPECT_FALSE(d.nativeformat);
    EXPECT_TRUE(filetest::readBytes(folder.path(QStringLiteral("y.txt"))).startsWith("\xFF\xFE"));

    // A failed write changes neither the name nor the flag.
    d.dirtyflag = true;
    const QString blocker = folder.write(QStringLiteral("blocker"), "x");
    testsupport::modal().push(ScriptedModal::FileChoice{blocker + QStringLiteral("/z.dat"), 1});
    d.MenuSaveAsClick();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(d.caption(), QStringLiteral("y.txt"));
    EXPECT_EQ(d.PathName, folder.path(QStringLiteral("y.txt")));
    EXPECT_TRUE(d.dirtyflag);
}

TEST(OpenFile, OpenDialog)
{
    filetest::Folder folder;
    const QString path = folder.write(QStringLiteral("a.dat"), kNative);
    TfileData d;
    testsupport::modal().push(Button::Cancel);
    d.MenuOpenClick();
    EXPECT_EQ(d.caption(), QStringLiteral("Untitled"));
    testsupport::modal().push(path);
    d.MenuOpenClick();
    EXPECT_EQ(d.caption(), QStringLiteral("a.dat"));
    EXPECT_EQ(testsupport::modal().prompts().back().file.filters.mid(0, 4),
              (QStringList{"All files (*)", "VURN files (*.dat)", "Text files (*.txt)", "Excel files (*.xls)"}));
}

TEST(OpenFile, FixgridRepairsAttributeCells)
{
    TfileData d;
    const struct {
        int c, r;
        const char *before, *after;
    } cases[] = {
        {1, 3, "", "Black"},         {1, 4, "no colour", "Black"}, {1, 5, "red", "red"},
        {1, 6, "#FF00FF00", "#FF00FF00"}, {1, 7, "red", "red"},    {2, 3, "dot", "Dot"},
        {2, 4, "Image 8", "Image 8"}, {2, 5, "Fill inv. tri", "Fill inv. tri"}, {3, 3, "", "1"},
        {3, 90, "", "88"},           {4, 1, "Group", "Group"},      {5, 1, "group", "-"},
        {6, 1, "", "-"},             {1, 2, "not touched", "not touched"}, {2, 1, "x", "x"},
    };
    for (const auto &c : cases)
        d.MainGrid.setCell(c.c, c.r, QString::fromUtf8(c.before));
    d.fixgrid();
    for (const auto &c : cases)
        EXPECT_EQ(cell(d, c.c, c.r), c.after) << c.c << "," << c.r;
}

} // namespace openfile_test
