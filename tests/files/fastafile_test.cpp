#include "exchangetest.h"

namespace fastafile_test {

using namespace exchangetest;

namespace {

int readFasta(TfileData &d, const QByteArray &text) { return read(d, &TfileData::readfastadata, text); }

} // namespace

TEST(FastaFile, Recogniser)
{
    EXPECT_TRUE(recognises(&TfileData::isfastafile, ">s1\nACGT\n"));
    EXPECT_TRUE(recognises(&TfileData::isfastafile, "\xEF\xBB\xBF>s1\nACGT\n"));
    for (const char *no : {" >s1\nACGT\n", "\n>s1\nACGT\n", ""})
        EXPECT_FALSE(recognises(&TfileData::isfastafile, no)) << no;
}

// Sequences over several lines, upper-cased and trimmed; "-" and "N" are
// missing; every data column is numbered by its grid index.
TEST(FastaFile, SequencesIntoRows)
{
    TfileData d;
    ASSERT_EQ(readFasta(d, ">s1 first  \r\nACGT-N\r\nac\r\n\r\n>s2\n acg \n>trailing header"), 0);
    EXPECT_EQ(rowName(d, 1), QStringLiteral("s1 first"));
    EXPECT_EQ(dataRow(d, 1, 1, 8), (QStringList{"A", "C", "G", "T", "?", "?", "A", "C"}));
    EXPECT_EQ(rowName(d, 2), QStringLiteral("s2"));
    EXPECT_EQ(dataRow(d, 2, 1, 4), (QStringList{"A", "C", "G", ""}));
    EXPECT_EQ((QStringList{colName(d, 1), colName(d, 26), colType(d, 26)}), (QStringList{"4", "29", "-"}));
    EXPECT_TRUE(messages().isEmpty());
}

// An empty sequence keeps its row and name, wherever it stands: before the
// next header, on the last line, or alone in the file.
TEST(FastaFile, EmptySequencesKeepTheirRows)
{
    TfileData d;
    ASSERT_EQ(readFasta(d, ">empty\r\n>s2\nAC\n>trailing header"), 0);
    EXPECT_EQ((QStringList{rowName(d, 1), rowName(d, 2), rowName(d, 3)}),
              (QStringList{"empty", "s2", "trailing header"}));
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"", ""}));
    EXPECT_EQ(dataRow(d, 3, 1, 2), (QStringList{"", ""}));

    ASSERT_EQ(readFasta(d, ">only a header\n\n"), 0);
    EXPECT_EQ(rowName(d, 1), QStringLiteral("only a header"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST(FastaFile, LongSequenceWidensTheTable)
{
    TfileData d;
    ASSERT_EQ(readFasta(d, ">long\n" + QByteArray(40, 'G') + "\n>short\nC\n"), 0);
    EXPECT_EQ(d.MainGrid.colCount(), 44);
    EXPECT_EQ((QStringList{colName(d, 27), colName(d, 40), colType(d, 40)}), (QStringList{"30", "43", "-"}));
    EXPECT_EQ(at(d, 40, 1), QStringLiteral("G"));
    EXPECT_EQ(at(d, 2, 2), QString());
}

TEST(FastaFile, MalformedFiles)
{
    TfileData d;
    ASSERT_EQ(readFasta(d, "\xEF\xBB\xBF>s\r\nA\xC2\xC2G\n"), 0) << "bytes after a mark that are not UTF-8";
    EXPECT_EQ(at(d, 4, 1), QStringLiteral("G"));
    EXPECT_EQ(readFasta(d, "ACGT\n>s1\n"), TfileData::ReaderNotMine);
    EXPECT_EQ(readFasta(d, ""), TfileData::ReaderNotMine);
    EXPECT_TRUE(messages().isEmpty());
}

// An empty cell inside a sequence is written as a gap, so that the sites
// after it stay aligned; empty cells after the last symbol are left out.
TEST(FastaFile, WriterLayout)
{
    filetest::Folder folder;
    TfileData d;
    tabletest::putRows(d, 1, {{"A", "", "C", "", ""}, {"", "?", "G", "T", "A"}});
    d.MainGrid.setCell(3, 3, QStringLiteral("seq one"));
    d.dirtyflag = true;
    const QString path = folder.path(QStringLiteral("out.fas"));
    ASSERT_EQ(d.writeFASTA(path), 0);
    EXPECT_FALSE(d.dirtyflag);
    EXPECT_EQ(filetest::readBytes(path), QByteArray(">seq one\r\nA-C\r\n>2\r\n-?GTA\r\n"));

    d.MainGrid.setCell(8, 4, QStringLiteral("AT"));
    EXPECT_EQ(d.writeFASTA(path), 1);
    EXPECT_EQ(messages(), QStringList{"FASTA files hold one character per cell: the cell \"AT\" in row 2, column E "
                                      "cannot be written"});
    EXPECT_EQ(filetest::readBytes(path), QByteArray(">seq one\r\nA-C\r\n>2\r\n-?GTA\r\n")) << "the file is kept";
}

// What the writer writes reads back to the same cells; gaps come back as
// missing.
class FastaRoundTrip : public BothSeparators {};

TEST_P(FastaRoundTrip, KeepsAlignedSequences)
{
    filetest::Folder folder;
    TfileData d;
    tabletest::putRows(d, 1, {{"A", "C", "G", "T", "?", "R"}, {"", "C", "", "T"}});
    d.MainGrid.setCell(3, 3, QStringLiteral("Homo sapiens"));
    const QString path = folder.path(QStringLiteral("r.fas"));
    ASSERT_EQ(d.writeFASTA(path), 0);

    TfileData back;
    reopen(back, path);
    EXPECT_EQ(dataRow(back, 1, 1, 6), dataRow(d, 1, 1, 6));
    EXPECT_EQ(dataRow(back, 2, 1, 6), (QStringList{"?", "C", "?", "T", "", ""}));
    EXPECT_EQ((QStringList{rowName(back, 1), rowName(back, 2)}), (QStringList{"Homo sapiens", "2"}));
}

INSTANTIATE_TEST_SUITE_P(Locales, FastaRoundTrip, testing::Values('.', ','));

} // namespace fastafile_test
