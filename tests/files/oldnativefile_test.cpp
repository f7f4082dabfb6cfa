#include "filetestutil.h"

#include "testsupport.h"

#include <QLabel>

namespace oldnativefile_test {

using filetest::cell;

TEST(OldNativeFile, CodesQuotesAndMissingCells)
{
    filetest::Folder folder;
    const QString path = folder.write(QStringLiteral("old.dat"),
                                      ". _2xkind plain \"two words\"\r\n"
                                      "_3xab 1 . .5\r\n"
                                      "_12xab \"q \"\"x\"\" q\" tail\t7\r\n"
                                      "_99xab 1\r\n"
                                      "_Axab   2\r\n"
                                      "plain\t\t3  \r\n");
    TfileData d;
    EXPECT_TRUE(d.isoldvurnfile(path));
    EXPECT_FALSE(d.isvurnfile(path));
    d.openfile(path);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    EXPECT_EQ(d.MainGrid.rowCount(), 8);

    EXPECT_EQ(cell(d, 4, 1), "Nominal");
    EXPECT_EQ(cell(d, 4, 2), "kind");
    EXPECT_EQ(cell(d, 5, 2), "plain");
    EXPECT_EQ(cell(d, 6, 2), "two words");

    const struct {
        int row;
        const char *symbol, *color, *name;
    } rows[] = {
        {3, "X", "Green", "ab"},   {4, "Fill triang", "Yellow", "ab"}, {5, "Dot", "Black", "ab"},
        {6, "Dot", "Black", "ab"}, {7, "Dot", "Black", "plain"},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(cell(d, 2, r.row), r.symbol) << r.row;
        EXPECT_EQ(cell(d, 1, r.row), r.color) << r.row;
        EXPECT_EQ(cell(d, 3, r.row), r.name) << r.row;
    }
    EXPECT_EQ(cell(d, 4, 4), "q \"x\" q") << "quoted: blanks kept, doubled quotes single, the tail dropped";
    EXPECT_EQ(cell(d, 5, 4), "7");
    EXPECT_EQ(cell(d, 4, 3), "1");
    EXPECT_EQ(cell(d, 5, 3), "") << "a lone \".\" is an empty cell";
    EXPECT_EQ(cell(d, 6, 3), ".5") << "a number written without its leading zero survives";
    EXPECT_EQ(cell(d, 4, 7), "3") << "TABs and blanks between fields are one separator";
}

// A quoted field runs to the next TAB; after dequoting, text behind the
// closing quote is gone.
TEST(OldNativeFile, QuotedFieldSwallowsToTheNextTab)
{
    TfileData d;
    d.initializeGrid();
    ASSERT_EQ(d.readoldvurndata(". a b\n\"first name\" \"a b\" c\td\n"), 0);
    EXPECT_EQ(cell(d, 3, 3), "first name");
    EXPECT_EQ(cell(d, 4, 3), "d");
    EXPECT_EQ(d.MainGrid.rowCount(), 4);
}

// The marker is a lone "." at the start of the first line. A text whose
// first number lacks its leading zero is no such file: it opens in the text
// import, which keeps its first row as data.
TEST(OldNativeFile, OnlyALoneDotMarksTheLayout)
{
    const struct {
        QByteArray content;
        bool claimed;
    } cases[] = {
        {". a b\n", true},  {".\ta\n", true},  {".\r\nr 1\r\n", true}, {".", true},
        {"\xEF\xBB\xBF.\ta\n", true}, // after a byte-order mark
        {".5\t1\n", false}, {"..\ta\n", false}, {".a b\n", false}, {"", false},
    };
    filetest::Folder folder;
    for (const auto &c : cases) {
        TfileData d;
        EXPECT_EQ(d.isoldvurnfile(folder.write(QStringLiteral("f"), c.content)), c.claimed) << c.content.toStdString();
    }

    const QString path = folder.write(QStringLiteral("dotstart.tsv"), ".5\t1\n.25\t2\n.75\t3\n");
    TfileData d;
    d.openfile(path);
    ASSERT_NE(filetest::importDialog(), nullptr);
    filetest::importDialog()->okButtonClick();
    filetest::closeImportDialog();
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    const char *expected[3][2] = {{".5", "1"}, {".25", "2"}, {".75", "3"}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 2; c++)
            EXPECT_EQ(cell(d, 4 + c, 3 + r), expected[r][c]) << r << "," << c;
    EXPECT_EQ(cell(d, 3, 3), "1") << "rows named by number";
    EXPECT_FALSE(d.nativeformat);
}

// A lone "." is also a missing value as several statistics packages write
// it: a file whose first line holds numbers after it is a table whose first
// cell is missing, not the older layout with its numbers for column names.
// It opens in the text import, which says why and reads the "." as missing
// in a column of numbers.
TEST(OldNativeFile, NumbersAfterTheDotAreData)
{
    filetest::Folder folder;
    const QString path = folder.write(QStringLiteral("missing.tsv"), ".\t1\t2\n3\t4\t5\n6\t7\t.\n");
    TfileData d;
    d.openfile(path);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    TimportfileForm *dialog = filetest::importDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->readerLabel->text(), QStringLiteral("Not read as an older Vurn data file: The first line holds "
                                                          "no column names after its \".\", only numbers and missing "
                                                          "values"));
    EXPECT_EQ(dialog->missingLabel->text(), QStringLiteral("Cells read as missing (NA or . among numbers): 2"));
    dialog->okButtonClick();
    filetest::closeImportDialog();
    const char *expected[3][3] = {{"?", "1", "2"}, {"3", "4", "5"}, {"6", "7", "?"}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(cell(d, 4 + c, 3 + r), expected[r][c]) << r << "," << c;
    EXPECT_EQ(cell(d, 4, 2), "1") << "columns named by number";

    // Words after the dot name columns: the older layout.
    for (const char *names : {". a 1\nr 2 3\n", ". . _2xkind\nr 2 3\n"}) {
        TfileData old;
        old.initializeGrid();
        EXPECT_EQ(old.readoldvurndata(names), 0) << names;
    }
}

} // namespace oldnativefile_test
