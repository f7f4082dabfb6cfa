/*
 * Checks how a table is read from and written to the three RASC text files: a dictionary of taxon
 * names, a sequence file of taxon numbers per well, and a depth file. In the table wells are rows,
 * taxa are columns and a cell holds a depth. The reading tests mostly pass the three texts
 * straight to the reader, while the others go through a temporary folder, where the files share a
 * base name. Refusals are checked by return code and by the exact list of messages shown. The last
 * test joins both directions by writing a table and opening it again.
 */
#include "exchangetest.h"

namespace rascfile_test {

using namespace exchangetest;

namespace {

// A taxon's number is its line in this list, counted from 1, so "A sp." is 1 and C is 3.
const QByteArray kDictionary = "A sp.\r\nB\r\nC\r\nLAST\r\n";
// Taxon numbers stand in fields of four characters, so "  -3-999" is -3 followed by the end mark
// -999. A minus sign puts the taxon on the same level as the one before it.
const QByteArray kSequence = "W 1\r\n   2   1  -3-999\r\nLAST\r\n";
// One depth per level, not per taxon: well "W 1" has three taxa and two depths. Two lines stand
// between the well's name and its depths.
const QByteArray kDepths = "DECIMAL DEPTH FILE\r\nW 1\r\nM000.000000.0\r\nAUTHOR none\r\n0010.00,0020.00,\r\nLAST\r\n";

// Returns the reader's own code, 0 for success. The grid is reset first because a test may read
// twice into the same object, and cells of the earlier read must not satisfy the later checks.
int readRasc(TfileData &d, const QByteArray &seq, const QByteArray &dic, const QByteArray &dep)
{
    d.initializeGrid();
    return d.readrascdata(seq, dic, dep);
}

} // namespace

// Taxon 2 on the first level, taxa 1 and 3 together on the second; names
// with blanks read with "_".
TEST(RascFile, WellsByTaxa)
{
    TfileData d;
    ASSERT_EQ(readRasc(d, kSequence, kDictionary, kDepths), 0);
    EXPECT_EQ(rowName(d, 1), QStringLiteral("W_1"));
    EXPECT_EQ((QStringList{colName(d, 1), colName(d, 2), colName(d, 3), colType(d, 3)}),
              (QStringList{"A_sp.", "B", "C", "-"}));
    // Taxon 2 is alone on level 1 and gets 10; taxa 1 and 3 share level 2 and both get 20. In
    // column order 1, 2, 3 that is 20, 10, 20.
    EXPECT_EQ(dataRow(d, 1, 1, 3), (QStringList{"20", "10", "20"}));
    EXPECT_TRUE(messages().isEmpty());
}

// Nine values fill a line of 71 characters and need no ","; wells come in
// any order in the depth file; cells of absent taxa hold "0"; the integer
// layout has lines of thirteen zero-padded fields.
TEST(RascFile, DepthLayouts)
{
    const QByteArray dictionary = "t1\nt2\nt3\nt4\nt5\nt6\nt7\nt8\nt9\nt10\nLAST\n";
    // The first well has nine levels and the second a single one, taxon 10, so each leaves cells
    // for absent taxa.
    const QByteArray sequence = "first\n   1   2   3   4   5   6   7   8   9-999\nsecond\n  10-999\nLAST\n";
    TfileData d;
    ASSERT_EQ(readRasc(d, sequence, dictionary,
                       "DECIMAL_DEPTH_FILE\nsecond\n\n\n0099.50,\nfirst\nx\ny\n"
                       "0001.00,0002.00,0003.00,0004.00,0005.00,0006.00,0007.00,0008.00,0009.25\nLAST\n"),
              0);
    EXPECT_EQ(dataRow(d, 1, 8, 10), (QStringList{"8", "9.25", "0"}));
    EXPECT_EQ(dataRow(d, 2, 9, 10), (QStringList{"0", "99.5"}));

    // The fractional depths are compared before this point; below it only whole numbers are, and
    // their text has no decimal separator.
    numfmt::SeparatorGuard comma(',');
    // Nine levels take the first nine fields, and the zeros after them only fill the line up to
    // thirteen. Thirteen fields of five digits and twelve blanks between them make 77 characters.
    const QByteArray line1 = "00010 00020 00030 00040 00050 00060 00070 00080 00090 00000 00000 00000 00000";
    const QByteArray line2 = "00099 00000 00000 00000 00000 00000 00000 00000 00000 00000 00000 00000 00000";
    ASSERT_EQ(line1.size(), 77);
    ASSERT_EQ(readRasc(d, sequence, dictionary, "first\nx\n" + line1 + " \nsecond\nx\n" + line2 + " \nLAST\n"), 0)
        << "a line is 78 characters with its trailing blank";
    EXPECT_EQ(dataRow(d, 1, 1, 3), (QStringList{"10", "20", "30"}));
    EXPECT_EQ(at(d, 10, 2), QStringLiteral("99"));
}

// Each case spoils one of the three texts and leaves the others valid, so the message can come
// only from that fault. A well without -999 runs on into the next line, which is why "LAST" is
// reported there as a field that is no whole number.
TEST(RascFile, MalformedFiles)
{
    const struct {
        QByteArray seq, dic, dep;
        const char *message;
    } cases[] = {
        {kSequence, kDictionary, "DECIMAL DEPTH FILE\nW 2\n\n\n0001.00,\nLAST\n",
         "Could not find well W_2 in depth file"},
        {kSequence, "A\nB\nLAST\n", kDepths, "Taxon 3 of well W_1 in the RASC sequence file is not in the dictionary"},
        {"W\n   0-999\nLAST\n", kDictionary, kDepths,
         "Taxon 0 of well W in the RASC sequence file is not in the dictionary"},
        {"W 1\n   2   x-999\nLAST\n", kDictionary, kDepths,
         "The field \"x\" of well W_1 in the RASC sequence file is not a whole number"},
        {"W 1\n   2   1\nLAST\n", kDictionary, kDepths,
         "The field \"LAST\" of well W_1 in the RASC sequence file is not a whole number"},
        {"W 1\n   2   1\n", kDictionary, kDepths, "A RASC file does not end with the line LAST"},
        {kSequence, "A\nB\nC\n", kDepths, "A RASC file does not end with the line LAST"},
        {kSequence, kDictionary, "DECIMAL DEPTH FILE\nW 1\n\n\n0010.00,\nLAST\n",
         "Well W_1 has 2 levels in the RASC sequence file and 1 depths in the depth file"},
        {kSequence, kDictionary, "DECIMAL DEPTH FILE\nW 1\n\n\n0010.00,deep...,\nLAST\n",
         "The depth \"deep...\" of well W_1 in the RASC depth file is not a number"},
        {kSequence, kDictionary, "DECIMAL DEPTH FILE\nW 1\nLAST\n", "The RASC depth file ends inside well W_1"},
        {"LAST\n", kDictionary, kDepths, "The RASC sequence file holds no wells"},
        // What the table cannot hold beside the rest would be lost.
        {"W 1\n   2   1-999   3\nLAST\n", kDictionary, kDepths,
         "Well W_1 in the RASC sequence file has \"3\" after its end (-999)"},
        {"W 1\n   2   1  -2-999\nLAST\n", kDictionary, kDepths,
         "Taxon 2 occurs twice in well W_1 of the RASC sequence file"},
        {kSequence, kDictionary, "DECIMAL DEPTH FILE\nW 1\n\n\n0010.00,0020.00,0030.00,\nLAST\n",
         "Well W_1 has 2 levels in the RASC sequence file and 3 depths in the depth file"},
        {kSequence, kDictionary, "DECIMAL DEPTH FILE\nW 1\n\n\n0010.00,0020.00,\nW 1\n\n\n0030.00,0040.00,\nLAST\n",
         "Well W_1 has its depths twice in the RASC depth file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // The message list is compared as a whole, so one left from the case before would fail
        // this one.
        testsupport::modal().clear();
        TfileData d;
        EXPECT_EQ(readRasc(d, c.seq, c.dic, c.dep), TfileData::ReaderRefused);
        EXPECT_EQ(messages(), QStringList{QString::fromLatin1(c.message)});
    }
}

// The three files are found by their base name from any of them; a
// missing companion leaves the file to the text import.
TEST(RascFile, OpeningAnyOfTheThreeFiles)
{
    filetest::Folder folder;
    folder.write(QStringLiteral("w.dic"), kDictionary);
    const QString dat = folder.write(QStringLiteral("w.dat"), kSequence);
    folder.write(QStringLiteral("w.dep"), kDepths);
    TfileData d;
    EXPECT_TRUE(d.israscFile(dat));
    for (const char *name : {"w.dat", "w.dic", "w.dep"}) {
        SCOPED_TRACE(name);
        // Without the reset, the values read through the previous name would still be in the table
        // and the check below would prove nothing.
        d.initializeGrid();
        ASSERT_EQ(d.readrascfile(folder.path(QString::fromLatin1(name))), 0);
        EXPECT_EQ(dataRow(d, 1, 1, 3), (QStringList{"20", "10", "20"}));
    }
    const QString lone = folder.write(QStringLiteral("lone.dat"), kSequence);
    // No lone.dic or lone.dep exists, so the answer is "not mine", unlike the refusal that
    // malformed contents get.
    EXPECT_EQ(d.readrascfile(lone), TfileData::ReaderNotMine);
    // Blanks after LAST and empty lines below it still count as the end; a longer word that begins
    // with LAST does not.
    EXPECT_TRUE(d.israscFile(folder.write(QStringLiteral("x.dat"), "W\nLAST \n\n")));
    EXPECT_FALSE(d.israscFile(folder.write(QStringLiteral("x.dat"), "W\nLASTING\n")));
}

// The writer's three files: the dictionary from the column names, taxa in
// order of depth with shared levels negated (equal depths in the order the
// heapsort leaves them), depths of seven characters with a "," after a line
// that is not full.
TEST(RascFile, WriterLayout)
{
    filetest::Folder folder;
    TfileData d;
    // A 0 marks an absent taxon and is left out. The first row gives taxon 4 at 3, then taxon 1 at
    // 5; the second gives taxon 2 at 1, then taxa 1 and 3 together at 12.5, so three taxa need
    // only two depths.
    tabletest::putRows(d, 1, {{"5", "0", "0", "3"}, {"12.5", "1", "12.5", "0"}});
    // Grid row 2 holds the column names and grid column 3 the row names. The underscores become
    // blanks in the files, and columns left unnamed are written under their letters.
    d.MainGrid.setCell(4, 2, QStringLiteral("Globigerina_bulloides"));
    d.MainGrid.setCell(3, 3, QStringLiteral("well_one"));
    // Set by hand so that the check after writing shows that a successful write clears it.
    d.dirtyflag = true;
    const QString base = folder.path(QStringLiteral("out"));
    ASSERT_EQ(d.writeRASC(base), 0);
    EXPECT_FALSE(d.dirtyflag);
    EXPECT_EQ(filetest::readBytes(base + ".dic"), QByteArray("Globigerina bulloides\r\nB\r\nC\r\nD\r\nLAST\r\n"));
    EXPECT_EQ(QString::fromLatin1(filetest::readBytes(base + ".dat")),
              QString::fromLatin1("well one\r\n   4   1-999\r\n2\r\n   2   3  -1-999\r\nLAST\r\n"));
    EXPECT_EQ(QString::fromLatin1(filetest::readBytes(base + ".dep")),
              QString::fromLatin1("DECIMAL DEPTH FILE\r\n"
                                  "well one\r\nM000.000000.0\r\nAUTHOR none\r\n"
                                  "0003.00,0005.00,\r\n"
                                  "2\r\nM000.000000.0\r\nAUTHOR none\r\n"
                                  "0001.00,0012.50,\r\n"
                                  "LAST\r\n"));
}

// Depths are stored as four digits, a point and two decimals. 10000 would need an eighth
// character, and 0.001 would shrink to 0000.00. The cells on both sides are valid, so the message
// has to name column B.
TEST(RascFile, WriterRefusesWhatTheFilesCannotHold)
{
    filetest::Folder folder;
    const struct {
        const char *cell;
        const char *message;
    } cases[] = {
        {"", "Invalid value \"\" in row 1 column B"},
        {"?", "Invalid value \"?\" in row 1 column B"},
        {"-2", "The depth -2 in row 1 column B does not fit a RASC depth file (0.01 to 9999.99)"},
        {"10000", "The depth 10000 in row 1 column B does not fit a RASC depth file (0.01 to 9999.99)"},
        {"0.001", "The depth 0.001 in row 1 column B does not fit a RASC depth file (0.01 to 9999.99)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        testsupport::modal().clear();
        TfileData d;
        tabletest::putRows(d, 1, {{"1", c.cell, "2"}});
        const QString base = folder.path(QStringLiteral("bad"));
        EXPECT_EQ(d.writeRASC(base), 1);
        EXPECT_EQ(messages(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_FALSE(QFile::exists(base + ".dic")) << "nothing written";
    }
}

// Wells of fewer, exactly nine and more than nine levels read back to the
// same table.
class RascRoundTrip : public BothSeparators {};

// The first row has nine levels, exactly one full line of depths. The second has eleven taxa on
// ten levels, because 1.25 occurs twice, and so needs a second line; it also holds the largest
// depth allowed, 9999.99. The third gets one level from the cell set below.
TEST_P(RascRoundTrip, KeepsDepthsAndNames)
{
    filetest::Folder folder;
    TfileData d;
    std::initializer_list<std::initializer_list<const char *>> rows = {
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "0", "0"},
        {"0.5", "0", "1.25", "1.25", "9999.99", "3", "4", "5", "6", "7", "8", "9"},
        {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}};
    tabletest::putRows(d, 1, rows);
    d.MainGrid.setCell(5, 5, local("2.75"));
    d.MainGrid.setCell(3, 3, QStringLiteral("first_well"));
    d.MainGrid.setCell(4, 2, QStringLiteral("taxon_one"));
    const QString base = folder.path(QStringLiteral("r"));
    ASSERT_EQ(d.writeRASC(base), 0);

    TfileData back;
    // Only the .dat file is named; the dictionary and the depths have to be found beside it.
    reopen(back, base + ".dat");
    for (int r = 1; r <= 3; ++r) {
        // The expected cells come from the written table, brought to a point first and then to the
        // separator under test, so the comparison holds whichever of the two a cell was entered
        // with.
        QStringList expected = dataRow(d, r, 1, 12);
        for (QString &cell : expected)
            cell = local(cell.replace(QLatin1Char(','), QLatin1Char('.')).toLatin1().constData());
        EXPECT_EQ(dataRow(back, r, 1, 12), expected) << "row " << r;
        EXPECT_EQ(rowName(back, r), rowName(d, r));
    }
    // Column 12 was never named, so its letter L went into the dictionary and returns as its name.
    EXPECT_EQ((QStringList{colName(back, 1), colName(back, 12)}), (QStringList{"taxon_one", "L"}));
}

// Both decimal separators are run because the depth file always has a point, while the table's
// cells follow the separator in use.
INSTANTIATE_TEST_SUITE_P(Locales, RascRoundTrip, testing::Values('.', ','));

} // namespace rascfile_test
