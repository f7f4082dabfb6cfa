// The exchange formats in Open and Save as: each file goes to its reader by
// extension or content, and each save filter to its writer.
#include "exchangetest.h"

#include <QFileInfo>
#include <QLabel>

namespace exchangeopen_test {

using namespace exchangetest;
using platform::ScriptedModal;

// Every reader claims its own file before the native readers; the first
// data cell shows which reader read it.
TEST(ExchangeOpen, EachFormatReachesItsReader)
{
    filetest::Folder folder;
    folder.write(QStringLiteral("rasc.dic"), "A\nLAST\n");
    folder.write(QStringLiteral("rasc.dep"), "DECIMAL DEPTH FILE\nW\n\n\n0002.50,\nLAST\n");
    const struct {
        const char *name;
        QByteArray content;
        const char *firstCell;
    } cases[] = {
        {"m.nts", "1 1 1 0\n7\n", "7"},
        {"m.NTS", "1 1 1 0\n8\n", "8"},
        {"m.phy", "1 1\ntaxon     G\n", "G"},
        {"m.dat", "#NEXUS begin data; dimensions ntax=1 nchar=1; matrix t C; end;", "C"},
        {"m.txt", "LM=1\n3 4\n", "3"},
        {"m.dat", "DATUM SECTION A levels 1 to 1 t 1 1\n", "A"},
        {"rasc.dat", "W\n   1-999\nLAST\n", "2.5"},
        {"m.dat", ">s\nT\n", "T"},
        {"m.dat", "[Profile]\n[Data]\n[[Samples]]\nSampleData={\nh 1 A\n}\n", "0"},
        {"m.dat", ">s\t\t\t\r\n", nullptr},   // FASTA before the native reader: no sequence
        {"m.nts", ":\t\t\t-\t\r\n", nullptr}, // by extension alone: not NTSYS, text import
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name + (" " + c.content.toStdString()));
        testsupport::modal().clear();
        const QString path = folder.write(QString::fromLatin1(c.name), c.content);
        TfileData d;
        d.openfile(path);
        if (c.firstCell) {
            EXPECT_EQ(at(d, 1, 1), QString::fromLatin1(c.firstCell));
            EXPECT_EQ(d.caption(), QString::fromLatin1(c.name));
            EXPECT_FALSE(d.nativeformat);
            EXPECT_FALSE(d.dirtyflag);
            EXPECT_TRUE(messages().isEmpty());
        } else {
            EXPECT_EQ(at(d, 1, 1), QString());
        }
        filetest::closeImportDialog();
    }
}

// A format recognised by the file's start only guesses: a file its reader
// then refuses goes to the text import, which says why, with no message box;
// the table stays as it was until the import is confirmed. A refused file
// that is not text opens nothing.
TEST(ExchangeOpen, RefusedGuessOpensInTheImport)
{
    filetest::Folder folder;
    const struct {
        const char *name;
        QByteArray content;
        const char *notice; // nullptr: not text, refused
    } cases[] = {
        {"bad.tps", "LM=2\n1 2\n", "Not read as a TPS file: The TPS file ends inside the points of specimen 1"},
        {"table.txt", "id\tlm\nLM\t3\n", "Not read as a TPS file: The TPS file ends inside the points of specimen 1"},
        {"noise.tps", QByteArray("LM=2\n\0\x01\0\x02", 9), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::modal().clear();
        const QString path = folder.write(QString::fromLatin1(c.name), c.content);
        TfileData d;
        tabletest::load(d, {{"kept"}});
        d.openfile(path);
        EXPECT_EQ(at(d, 1, 1), QStringLiteral("kept"));
        EXPECT_EQ(d.caption(), QStringLiteral("Untitled"));
        if (!c.notice) {
            EXPECT_EQ(messages(), QStringList{"Could not open file \"" + path + "\". It is not a format Vurn reads."});
            EXPECT_EQ(filetest::importDialog(), nullptr);
            continue;
        }
        EXPECT_TRUE(messages().isEmpty());
        TimportfileForm *dialog = filetest::importDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->filename, path);
        EXPECT_EQ(dialog->readerLabel->text(), QString::fromLatin1(c.notice));
        EXPECT_FALSE(dialog->readerLabel->isHidden());
        dialog->okButtonClick();
        filetest::closeImportDialog();
        EXPECT_EQ(d.caption(), QString::fromLatin1(c.name));
    }
    // The table as the import reads it: names over data.
    TfileData d;
    d.openfile(folder.path(QStringLiteral("table.txt")));
    ASSERT_NE(filetest::importDialog(), nullptr);
    filetest::importDialog()->okButtonClick();
    filetest::closeImportDialog();
    EXPECT_EQ(colName(d, 1), QStringLiteral("lm"));
    EXPECT_EQ(rowName(d, 1), QStringLiteral("LM"));
    EXPECT_EQ(at(d, 1, 1), QStringLiteral("3"));
}

// The save filter picks the writer and the extension; RASC writes its three
// files under the name without extension.
TEST(ExchangeOpen, SaveAsEachExchangeFormat)
{
    filetest::Folder folder;
    TfileData d;
    tabletest::putRows(d, 1, {{"1", "2"}, {"3", "4"}});
    tabletest::selectCells(d, 1, 1, 2, 2);
    const struct {
        int filter;
        const char *written;
        const char *caption;
        const char *start;
    } cases[] = {
        {4, "s.nex", "s.nex", "#NEXUS"}, {5, "s.tps", "s.tps", "LM=1"},          {6, "s.nts", "s.nts", "1 2B 2L 0"},
        {7, "s.fas", "s.fas", ">1"},     {9, "s.dat", "s", "1\r\n   1   2-999"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        d.dirtyflag = true;
        testsupport::modal().push(ScriptedModal::FileChoice{folder.path(QStringLiteral("s.txt")), c.filter});
        d.MenuSaveAsClick();
        EXPECT_TRUE(filetest::readBytes(folder.path(QString::fromLatin1(c.written))).startsWith(c.start));
        EXPECT_EQ(d.caption(), QString::fromLatin1(c.caption));
        EXPECT_FALSE(d.dirtyflag);
        EXPECT_FALSE(d.nativeformat);
    }
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("s.dic"))));
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("s.dep"))));
    EXPECT_EQ(d.PathName, folder.path(QStringLiteral("s")));
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace exchangeopen_test
