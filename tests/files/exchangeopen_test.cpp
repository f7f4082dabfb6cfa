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

// A format recognised by the file's start or its extension only guesses: a
// file its reader then refuses goes to the text import, which says why, with
// no message box;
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
        // Chosen by the extension, refused by the reader.
        {"bad.phy", "2 4\ntaxonA    ACGT\n", "Not read as a PHYLIP file: The PHYLIP file ends after 1 of its 2 taxa"},
        {"bad.nts", "1 2 2 0\n7\n",
         "Not read as an NTSYS file: The NTSYS file ends before the end of data row 1 of 2"},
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

// A sequence or a column that has a name and no data yet stays in the table
// and in what is saved of it, wherever it stands: FASTA headers at the end
// (with or without the last line's end, with CR or CR LF), and a text file
// of names alone, saved in the native format; also names that read like
// those a new table has (the second row's "2", the first columns' "A B C").
TEST(ExchangeOpen, NamesWithoutDataAreKeptAndSaved)
{
    filetest::Folder folder;
    const struct {
        const char *text, *first, *second;
    } fastas[] = {{">a\nACGT\n>b\n", "a", "b"},     {">a\nACGT\n>b", "a", "b"}, {">a\rACGT\r>b\r", "a", "b"},
                  {">a\r\nACGT\r\n>b\r\n", "a", "b"}, {">1\nACGT\n>2\n", "1", "2"}};
    for (const auto &c : fastas) {
        SCOPED_TRACE(c.text);
        TfileData d;
        d.openfile(folder.write(QStringLiteral("s.fas"), c.text));
        EXPECT_EQ((QStringList{rowName(d, 1), at(d, 4, 1), rowName(d, 2)}), (QStringList{c.first, "T", c.second}));
        ASSERT_EQ(d.writeFASTA(folder.path(QStringLiteral("back.fas"))), 0);
        EXPECT_EQ(filetest::readBytes(folder.path(QStringLiteral("back.fas"))),
                  QByteArray(">") + c.first + "\r\nACGT\r\n>" + c.second + "\r\n\r\n");
        ASSERT_EQ(d.writeVurn(folder.path(QStringLiteral("back.dat"))), 0);
        TfileData back;
        back.openfile(folder.path(QStringLiteral("back.dat")));
        EXPECT_EQ((QStringList{rowName(back, 1), at(back, 4, 1), rowName(back, 2)}),
                  (QStringList{c.first, "T", c.second}));
    }
    EXPECT_TRUE(messages().isEmpty());

    for (const QStringList &names : {QStringList{"a", "b", "c"}, QStringList{"A", "B", "C"}}) {
        TfileData d;
        d.readtextfile(folder.write(QStringLiteral("header.txt"), names.join(QLatin1Char('\t')).toUtf8() + "\n"));
        ASSERT_NE(filetest::importDialog(), nullptr);
        filetest::importDialog()->okButtonClick();
        filetest::closeImportDialog();
        ASSERT_EQ(d.writeVurn(folder.path(QStringLiteral("header.dat"))), 0);
        // In the file, not only in the new table it is read into, which names its columns A, B, C too.
        EXPECT_TRUE(filetest::readBytes(folder.path(QStringLiteral("header.dat"))).contains(names.join('\t').toUtf8()));
        TfileData back;
        back.openfile(folder.path(QStringLiteral("header.dat")));
        EXPECT_EQ((QStringList{colName(back, 1), colName(back, 2), colName(back, 3)}), names);
        EXPECT_TRUE(back.nativeformat);
    }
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
