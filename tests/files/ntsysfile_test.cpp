#include "exchangetest.h"

namespace ntsysfile_test {

using namespace exchangetest;

namespace {

int readNtsys(TfileData &d, const QByteArray &text) { return read(d, &TfileData::readntsysdata, text); }

} // namespace

// A rectangular matrix with its labels at the start of each row and a line
// of column labels: every cell where the header puts it.
TEST(NtsysFile, RectangularMatrixWithLabels)
{
    TfileData d;
    ASSERT_EQ(readNtsys(d, "\" a comment before the header\r\n"
                           "1 5B 3L 0\r\n"
                           "len wid ht\r\n"
                           "a 1 2 3\r\n"
                           "b 4.5,5 6\r\n"
                           "'another comment\r\n"
                           "c 7 8\r\n"
                           "  9\r\n"
                           "d 10 11 12\r\n"
                           "e 13 14 15\r\n"),
              0);
    EXPECT_EQ(d.MainGrid.rowCount(), 8);
    EXPECT_EQ(d.MainGrid.colCount(), 7);
    EXPECT_EQ((QStringList{colName(d, 1), colName(d, 2), colName(d, 3)}), (QStringList{"len", "wid", "ht"}));
    const QStringList names = {"a", "b", "c", "d", "e"};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(rowName(d, r), names[r - 1]);
    EXPECT_EQ(dataRow(d, 2, 1, 3), (QStringList{"4.5", "5", "6"}));
    EXPECT_EQ(dataRow(d, 3, 1, 3), (QStringList{"7", "8", "9"})) << "a row continues on the next line";
    EXPECT_EQ(dataRow(d, 5, 1, 3), (QStringList{"13", "14", "15"}));
    EXPECT_TRUE(messages().isEmpty());
}

// A lower triangle fills both triangles, the diagonal once; labels given
// after each row's values ("e") name both the rows and the columns.
TEST(NtsysFile, TriangularMatrixWithLabelsAtTheEnd)
{
    TfileData d;
    ASSERT_EQ(readNtsys(d, "2 4e 4 0\n"
                           "0 A\n"
                           "1 0 B\n"
                           "2 3 0 C\n"
                           "4 5 6 0\n"
                           "D\n"),
              0);
    const QStringList expected[] = {
        {"0", "1", "2", "4"}, {"1", "0", "3", "5"}, {"2", "3", "0", "6"}, {"4", "5", "6", "0"}};
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(dataRow(d, r, 1, 4), expected[r - 1]) << "row " << r;
    EXPECT_EQ((QStringList{rowName(d, 1), rowName(d, 4)}), (QStringList{"A", "D"}));

    ASSERT_EQ(readNtsys(d, "3 3L 3 0\nx y z\n1\n2 1\n3 4 1\n"), 0);
    EXPECT_EQ((QStringList{rowName(d, 3), colName(d, 3)}), (QStringList{"z", "z"}));
    EXPECT_EQ(at(d, 1, 3), QStringLiteral("3"));
    EXPECT_EQ(at(d, 3, 1), QStringLiteral("3"));
}

// Without labels rows keep their numbers, also beyond the reset table;
// columns beyond it get type "-" and no name. The missing-value code
// becomes "?".
TEST(NtsysFile, UnlabelledRowsAndMissingValues)
{
    QByteArray text = "1 150 40 1 -99\n";
    for (int r = 1; r <= 150; ++r) {
        for (int c = 1; c <= 40; ++c)
            text += r == 7 && c == 40 ? "-99 " : QByteArray::number(r * 100 + c) + ' ';
        text += '\n';
    }
    TfileData d;
    ASSERT_EQ(readNtsys(d, text), 0);
    EXPECT_EQ(d.MainGrid.rowCount(), 153);
    EXPECT_EQ(d.MainGrid.colCount(), 44);
    EXPECT_EQ(rowName(d, 150), QStringLiteral("150"));
    EXPECT_EQ(d.MainGrid.cell(1, 152), QStringLiteral("Black"));
    EXPECT_EQ(colType(d, 40), QStringLiteral("-"));
    EXPECT_EQ(colName(d, 40), QString());
    EXPECT_EQ(at(d, 40, 7), QStringLiteral("?"));
    EXPECT_EQ(at(d, 39, 7), QStringLiteral("739"));
    EXPECT_EQ(at(d, 40, 150), QStringLiteral("15040"));
}

TEST(NtsysFile, DecimalCommaLocaleShowsNumbersWithItsSeparator)
{
    numfmt::SeparatorGuard comma(',');
    TfileData d;
    ASSERT_EQ(readNtsys(d, "1 1 2 0\n1.25 3\n"), 0);
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"1,25", "3"}));
}

// What is not an NTSYS header goes to the text import without a message;
// a header whose data do not match is refused with a message.
TEST(NtsysFile, MalformedFiles)
{
    expectReadResults(
        &TfileData::readntsysdata,
        {
            {"", TfileData::ReaderNotMine, nullptr},
            {"4 2 2 0\n1 2\n3 4\n", TfileData::ReaderNotMine, nullptr},
            {"1 2X 2 0\n1 2\n3 4\n", TfileData::ReaderNotMine, nullptr},
            {"1 2 2\n1 2\n3 4\n", TfileData::ReaderNotMine, nullptr},
            {"1 0 2 0\n", TfileData::ReaderNotMine, nullptr},
            {"x y\n1 2\n", TfileData::ReaderNotMine, nullptr},
            {"1 2 2 0\n1 2\n3\n", TfileData::ReaderRefused, "The NTSYS file ends before the end of data row 2 of 2"},
            {"1 3 2 0\n1 2\n3 4\n", TfileData::ReaderRefused, "The NTSYS file ends before the end of data row 3 of 3"},
            {"1 2 2 0\n1 2\n3 4\n5 6\n", TfileData::ReaderRefused,
             "The NTSYS file has more data rows than the 2 of its header"},
            {"1 2L 2 0\na\n1 2\n3 4\n", TfileData::ReaderRefused, "The NTSYS file has fewer than 2 row labels"},
            {"1 2 2L 0\n", TfileData::ReaderRefused, "The NTSYS file has fewer than 2 column labels"},
            // What a row or label line holds beyond the header's counts would be lost.
            {"1 2L 2 0\na b c\n1 2\n3 4\n", TfileData::ReaderRefused,
             "The row label line of the NTSYS file holds more than its 2 labels"},
            {"1 2 2 0\n1 2 9\n3 4\n", TfileData::ReaderRefused,
             "Data row 1 of the NTSYS file goes on after its last value: \"9\""},
            {"1 2E 2 0\n1\n2 a x\n3 4 b\n", TfileData::ReaderRefused,
             "Data row 1 of the NTSYS file goes on after its last label: \"x\""},
            {"2 2 2 0\n1 0.5\n0.5 1\n", TfileData::ReaderRefused,
             "Data row 1 of the NTSYS file goes on after its last value: \"0.5\""},
            {"2 2 3 0\n1\n2 1\n", TfileData::ReaderRefused,
             "The symmetric matrix of the NTSYS file has 2 rows but 3 columns"},
            {"3 1 9990 0\n1\n", TfileData::ReaderRefused,
             "The symmetric matrix of the NTSYS file has 1 rows but 9990 columns"},
            {"1 2000000000 2000000000 0\n1 2\n", TfileData::ReaderRefused,
             "The NTSYS file ends before the end of its 2000000000 data rows"},
            {"2 2147483647 2147483647 0\n1\n", TfileData::ReaderRefused,
             "The NTSYS file ends before the end of its 2147483647 data rows"},
        });
}

TEST(NtsysFile, WriterLayout)
{
    filetest::Folder folder;
    TfileData d;
    tabletest::putRows(d, 1, {{"1.5", "2"}, {"?", "-3"}});
    d.MainGrid.setCell(3, 3, QStringLiteral("first row"));
    d.MainGrid.setCell(3, 4, QStringLiteral("'quoted,"));
    d.MainGrid.setCell(4, 2, QStringLiteral("x y"));
    d.MainGrid.setCell(5, 2, QString());
    tabletest::selectCells(d, 1, 1, 2, 2);
    d.dirtyflag = true;
    const QString path = folder.path(QStringLiteral("out.nts"));
    ASSERT_EQ(d.writeNTSYS(path), 0);
    EXPECT_FALSE(d.dirtyflag);
    EXPECT_EQ(filetest::readBytes(path), QByteArray("1 2B 2L 1 -9999\r\n"
                                                    "x_y _ \r\n"
                                                    "first_row 1.5 2 \r\n"
                                                    "_quoted_ -9999 -3 \r\n"));

    tabletest::selectCells(d, 5, 5, 6, 6);
    EXPECT_EQ(d.writeNTSYS(path), 1);
    EXPECT_EQ(messages(), QStringList{"No data selected"});
}

// Whatever the locale, the file has "." as its decimal separator, and the
// table read back holds the values, labels and missing cells written.
class NtsysRoundTrip : public BothSeparators {};

TEST_P(NtsysRoundTrip, KeepsValuesLabelsAndMissingCells)
{
    filetest::Folder folder;
    TfileData d;
    tabletest::putRows(d, 1, {{"1", "-2.5", "1e-20"}, {"?", "123456789012345", "0.1"}, {"7", "8", ""}});
    d.MainGrid.setCell(4, 3, local("0.75"));
    d.MainGrid.setCell(3, 4, QStringLiteral("row two"));
    d.MainGrid.setCell(6, 2, QStringLiteral("third_col"));
    tabletest::selectCells(d, 1, 1, 3, 3);
    const QString path = folder.path(QStringLiteral("r.nts"));
    ASSERT_EQ(d.writeNTSYS(path), 0);
    EXPECT_FALSE(filetest::readBytes(path).contains(','));

    TfileData back;
    reopen(back, path);
    EXPECT_EQ(dataRow(back, 1, 1, 3), (QStringList{local("0.75"), local("-2.5"), local("1E-20")}));
    EXPECT_EQ(dataRow(back, 2, 1, 3), (QStringList{"?", "123456789012345", local("0.1")}));
    EXPECT_EQ(dataRow(back, 3, 1, 3), (QStringList{"7", "8", "?"}));
    EXPECT_EQ((QStringList{rowName(back, 1), rowName(back, 2), rowName(back, 3)}), (QStringList{"1", "row_two", "3"}));
    EXPECT_EQ((QStringList{colName(back, 1), colName(back, 3)}), (QStringList{"A", "third_col"}));
}

INSTANTIATE_TEST_SUITE_P(Locales, NtsysRoundTrip, testing::Values('.', ','));

// ---- PHYLIP ----

// Blanks inside a sequence only group its characters.
TEST(PhylipFile, SequentialLayout)
{
    TfileData d;
    ASSERT_EQ(read(d, &TfileData::readphylipdata, " 2  4\nHomo sap  ACGT\n\nPan       AC -T\n\n"), 0);
    EXPECT_EQ(d.MainGrid.rowCount(), 5);
    EXPECT_EQ(d.MainGrid.colCount(), 8);
    EXPECT_EQ((QStringList{rowName(d, 1), rowName(d, 2)}), (QStringList{"Homo sap", "Pan"}));
    EXPECT_EQ(dataRow(d, 1, 1, 4), (QStringList{"A", "C", "G", "T"}));
    EXPECT_EQ(dataRow(d, 2, 1, 4), (QStringList{"A", "C", "-", "T"}));
    EXPECT_EQ((QStringList{colName(d, 1), colName(d, 4), colType(d, 4)}), (QStringList{"1", "4", "-"}));
    EXPECT_EQ(d.MainGrid.cell(2, 4), QStringLiteral("Dot"));
}

// R 4.2.2, ape 5.7: write.dna(as.DNAbin(list(long_taxon_name_one = c("a", "c", "g", "t"), b = c("a", "a", "g",
// "t"))), format = "sequential") pads the names to the longest and does not cut them at ten characters.
TEST(PhylipFile, RelaxedNamesLongerThanTenCharacters)
{
    TfileData d;
    ASSERT_EQ(read(d, &TfileData::readphylipdata, "2 4\nlong_taxon_name_one acgt\nb                   aagt\n"), 0);
    EXPECT_EQ((QStringList{rowName(d, 1), rowName(d, 2)}), (QStringList{"long_taxon_name_one", "b"}));
    EXPECT_EQ(dataRow(d, 1, 1, 4), (QStringList{"a", "c", "g", "t"}));
    EXPECT_EQ(dataRow(d, 2, 1, 4), (QStringList{"a", "a", "g", "t"}));
    // A short name followed by one blank.
    ASSERT_EQ(read(d, &TfileData::readphylipdata, "1 3\nab ACG\n"), 0);
    EXPECT_EQ(rowName(d, 1), QStringLiteral("ab"));
    EXPECT_EQ(dataRow(d, 1, 1, 3), (QStringList{"A", "C", "G"}));
    EXPECT_TRUE(messages().isEmpty());
}

// R 4.2.2, ape 5.7: data(woodmouse); x <- woodmouse[1:4, 1:75]; write.dna(x, f, format = "interleaved") and
// format = "sequential": the first 60 sites a line, the last 15 in a second block (interleaved) or on a line
// after each taxon's first (sequential). Expected: rownames(x) and as.character(x).
TEST(PhylipFile, SitesOverSeveralLinesAsApeWritesThem)
{
    const QStringList names = {"No305", "No304", "No306", "No0906S"};
    const char *const sequences[] = {
        "nttcgaaaaacacacccactactaaaanttatcagtcactccttcatcgacttaccagctccatctaacatttca",
        "attcgaaaaacacacccactactaaaaattatcaaccactccttcatcgacttaccagctccatctaacatttca",
        "attcgaaaaacacacccactactaaaaattatcaatcactccttcatcgacttaccagctccatctaacatttca",
        "attcgaaaaacacacccactactaaaaatcatcaatcactccttcatcgatttaccagctccatctaacatttca"};
    for (const char *file : {"apeinterleaved.phy", "apesequential.phy"}) {
        TfileData d;
        ASSERT_EQ(read(d, &TfileData::readphylipdata, filetest::fixture(file)), 0) << file;
        EXPECT_EQ(d.MainGrid.colCount(), 75 + 4) << file;
        for (int t = 1; t <= 4; ++t) {
            EXPECT_EQ(rowName(d, t), names[t - 1]) << file;
            EXPECT_EQ(dataRow(d, t, 1, 75).join(QString()), QLatin1String(sequences[t - 1])) << file << " " << t;
        }
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST(PhylipFile, MalformedFiles)
{
    expectReadResults(
        &TfileData::readphylipdata,
        {
            {"", TfileData::ReaderNotMine, nullptr},
            {"taxa 4\n", TfileData::ReaderNotMine, nullptr},
            {"0 4\n", TfileData::ReaderNotMine, nullptr},
            {"1 5\nHomo sap  ACGT\n", TfileData::ReaderRefused,
             "Taxon 1 (\"Homo sap\") of the PHYLIP file has 4 characters after its name, but the first line gives 5"},
            {"1 4\nHomo sap  ACGTsurplus\n", TfileData::ReaderRefused,
             "Taxon 1 (\"Homo sap\") of the PHYLIP file has 11 characters after its name, but the first line gives "
             "4"},
            // Lines beyond the sites the first line gives, read as a second block: too many characters.
            {"2 3\nHomo sap  ACG\nPan       ACC\n\nHomo sap  TTA\nPan       TTA\n", TfileData::ReaderRefused,
             "Taxon 1 (\"Homo sap\") of the PHYLIP file has 13 characters after its name, but the first line gives "
             "3"},
            // A second block short of a line: too few characters in either layout.
            {"2 6\nHomo sap  ACG\nPan       ACC\n\nTTA\n", TfileData::ReaderRefused,
             "Taxon 2 (\"Pan\") of the PHYLIP file has 3 characters after its name, but the first line gives 6"},
            {"2 4\nHomo sap  ACGT\n\n\n\n\n\n\n\n\n\n\n\n", TfileData::ReaderRefused,
             "The PHYLIP file ends after 1 of its 2 taxa"},
            {"100000 100000\nx\n", TfileData::ReaderRefused,
             "The PHYLIP file ends before its 100000 taxa of 100000 characters"},
            // Counts at the top of an int: refused with the figures the file gives, never wrapped.
            {"2 2147483647\nabc       AC\n", TfileData::ReaderRefused,
             "The PHYLIP file ends before its 2 taxa of 2147483647 characters"},
            {"2147483647 2147483647\nabc       AC\n", TfileData::ReaderRefused,
             "The PHYLIP file ends before its 2147483647 taxa of 2147483647 characters"},
        });
}

} // namespace ntsysfile_test
