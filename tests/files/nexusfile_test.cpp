/*
 * Checks how NEXUS character matrices are recognised, read, refused and written. Text goes through
 * readNexus into a table that is reset before each read, and the tests then compare names, cells
 * and the messages shown. The writer tests compare exact bytes, and the round trip opens a written
 * file through openfile under both decimal separators. Messages gather in a shared list, so a test
 * that expects a fresh one after an earlier message clears the list in between.
 */
#include "exchangetest.h"

namespace nexusfile_test {

using namespace exchangetest;

namespace {

int readNexus(TfileData &d, const QByteArray &text) { return read(d, &TfileData::readnexusdata, text); }

// The closing "end;" follows whatever the commands leave open. In MalformedFiles the unclosed
// quote of "matrix 'a AC" therefore swallows the line break and "end;", and both appear in the
// expected taxon name.
QByteArray dataBlock(const QByteArray &commands) { return "#NEXUS\nbegin data;\n" + commands + "\nend;\n"; }

} // namespace

// The mark must be the first word after blanks and comments, in either case, and must end there: a
// letter or digit straight after it makes it another word. Comments nest, so "[a [nested]
// comment]" is closed by its second "]", not by its first.
TEST(NexusFile, Recogniser)
{
    const struct {
        const char *text;
        bool nexus;
    } cases[] = {
        {"[written by hand] #nexus\n", true},
        {"\n\n  [a [nested] comment]\t#NEXUS begin", true},
        {"#NEXUS", true},
        {"#NEXUSX\n", false},
        {"#NEXUS5\n", false},
        {"#NEX US\n", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recognises(&TfileData::isnexusFile, c.text), c.nexus) << c.text;
}

// "=" is a token of its own and keywords are compared in upper case; a
// comma separates like a blank; comments go wherever they stand, also
// inside a word.
TEST(NexusFile, DimensionsAndTokens)
{
    for (const char *dimensions : {"DIMENSIONS NTAX=2 NCHAR=3;", "dimensions ntax = 2 nchar = 3 ;",
                                   "Dimensions [comment] NTAX=2,NCHAR=3;", "dimen[x]sions nt[y]ax=2 nchar=3;"}) {
        SCOPED_TRACE(dimensions);
        TfileData d;
        ASSERT_EQ(readNexus(d, dataBlock(QByteArray(dimensions) + "\nmatrix\nt1 ACG\nt2 TTA\n;")), 0);
        EXPECT_EQ(dataRow(d, 1, 1, 3), (QStringList{"A", "C", "G"}));
        EXPECT_EQ(dataRow(d, 2, 1, 3), (QStringList{"T", "T", "A"}));
        // The third row lies below the matrix and keeps its default number, which shows that no
        // row beyond NTAX was touched.
        EXPECT_EQ((QStringList{rowName(d, 1), rowName(d, 2), rowName(d, 3)}), (QStringList{"t1", "t2", "3"}));
        EXPECT_TRUE(messages().isEmpty());
    }
}

// Labels have their blanks made "_"; a quoted name in the matrix keeps
// them; quotes inside quotes are doubled. A TAXA block gives labels and NTAX
// to the CHARACTERS block after it.
TEST(NexusFile, LabelsAndQuotedNames)
{
    // The names in the matrix win over the taxon labels: the label "Homo_sapiens" gives way to the
    // quoted name with its blank, and "Pan" to "it's". Character labels have no such second
    // source, so "first site" stays "first_site".
    TfileData d;
    ASSERT_EQ(readNexus(d, "#NEXUS\n"
                           "begin taxa; dimensions ntax=2; taxlabels 'Homo sapiens' Pan; end;\n"
                           "begin characters; dimensions nchar=2; charlabels 'first site' second;\n"
                           "matrix\n'Homo sapiens' AC\n'it''s' [comment] GT;\nend;\n"),
              0);
    EXPECT_EQ(rowName(d, 1), QStringLiteral("Homo sapiens"));
    EXPECT_EQ(rowName(d, 2), QStringLiteral("it's"));
    EXPECT_EQ((QStringList{colName(d, 1), colName(d, 2)}), (QStringList{"first_site", "second"}));
    EXPECT_EQ(dataRow(d, 2, 1, 2), (QStringList{"G", "T"}));

    // Thirty labels against NCHAR=1: the labels alone widen the table. Label 30 goes to grid
    // column 33, and the added column must also get its type "-".
    QByteArray labels;
    for (int k = 1; k <= 30; ++k)
        labels += " c" + QByteArray::number(k);
    ASSERT_EQ(readNexus(d, dataBlock("dimensions ntax=1 nchar=1; charlabels" + labels + "; matrix x A;")), 0);
    EXPECT_EQ((QStringList{colName(d, 30), colType(d, 30)}), (QStringList{"c30", "-"})) << "beyond the reset table";

    // The label must not stay behind when the matrix uses another name for the same row. NTAX
    // comes from the TAXA block here, as the DATA block gives only NCHAR.
    ASSERT_EQ(readNexus(d, "#NEXUS begin taxa; dimensions ntax=1; taxlabels 'Homo sapiens'; end;"
                           "begin data; dimensions nchar=1; matrix\nx A;\nend;"),
              0);
    EXPECT_EQ(rowName(d, 1), QStringLiteral("x"));
}

// Missing and gap symbols read as "?"; a polymorphism group fills one cell
// and is reported once the data are loaded.
TEST(NexusFile, SymbolsAndPolymorphisms)
{
    // A group counts as one character, so "AC-(AG)N" fills exactly the five of NCHAR. The declared
    // gap "-" and missing "N" both become "?".
    TfileData d;
    ASSERT_EQ(readNexus(d, dataBlock("dimensions ntax=1 nchar=5; format datatype=dna gap=- missing=N;\n"
                                     "matrix\nt1 AC-(AG)N\n;")),
              0);
    EXPECT_EQ(dataRow(d, 1, 1, 5), (QStringList{"A", "C", "?", "(AG)", "?"}));
    EXPECT_EQ(messages(), QStringList{"Polymorphisms not supported"});

    // The first read left its message in the list, which would make the comparison below see two.
    // Without a FORMAT that names a gap, "-" stays as it is, while "?" counts as missing by
    // default; "interleave=no" gives a sequential matrix.
    testsupport::modal().clear();
    ASSERT_EQ(readNexus(d, dataBlock("dimensions ntax=1 nchar=5; format interleave=no; matrix\nt1 AC-{AG}?\n;")), 0);
    EXPECT_EQ(dataRow(d, 1, 1, 5), (QStringList{"A", "C", "-", "{AG}", "?"}));
    EXPECT_EQ(messages(), QStringList{"Polymorphisms not supported"});
}

// A sequential matrix ends after NTAX taxa; its characters may run over
// several lines. Blocks other than the character blocks leave the table
// alone.
TEST(NexusFile, SequentialMatrixAndOtherBlocks)
{
    // Tree and assumption blocks stand before and after the data, and their brackets, commas and
    // "=" must not be taken for matrix content. Taxon t1 is complete only after its second line,
    // so "TTA" continues its row instead of naming a new taxon.
    TfileData d;
    ASSERT_EQ(readNexus(d, "#NEXUS\nbegin trees; tree one = ((a,b),c); end;\n"
                           "begin assumptions; options deftype=unord; end;\n"
                           "begin data; dimensions ntax=2 nchar=6;\nmatrix\n"
                           "t1 ACG\n   TTA\nt2 GGGCCC\n;\nend;\n"
                           "begin trees; tree two = (a,(b,c)); end;\n"),
              0);
    EXPECT_EQ(dataRow(d, 1, 1, 6), (QStringList{"A", "C", "G", "T", "T", "A"}));
    EXPECT_EQ(dataRow(d, 2, 1, 6), (QStringList{"G", "G", "G", "C", "C", "C"}));
    EXPECT_EQ(rowName(d, 3), QStringLiteral("3"));
    EXPECT_EQ(at(d, 1, 3), QString());
    EXPECT_EQ(d.MainGrid.rowCount(), 102) << "the reset table only grows";
}

// An interleaved matrix counts the taxa of every block from 1 again; each
// block continues the characters where the one before ended. Columns it adds
// are named with their character number.
TEST(NexusFile, InterleavedMatrix)
{
    // A blank line separates the first two blocks but not the last two, so blocks are told apart
    // by counting NTAX names, not by blank lines. Character 11 is the first of the second block,
    // and character 30 of taxon c is the closing "G" of the third.
    TfileData d;
    ASSERT_EQ(readNexus(d, dataBlock("dimensions ntax=3 nchar=30; format interleave;\nmatrix\n"
                                     "a AAAAAAAAAA\nb CCCCCCCCCC\nc GGGGGGGGGG\n\n"
                                     "a TTTTTTTTTT\nb AAAAAAAAAA\nc CCCCCCCCCC\n"
                                     "a ACGTACGTAC\nb ACGTACGTAC\nc ACGTACGTAG\n;")),
              0);
    EXPECT_EQ(at(d, 10, 1), QStringLiteral("A"));
    EXPECT_EQ(at(d, 11, 1), QStringLiteral("T"));
    EXPECT_EQ(at(d, 20, 3), QStringLiteral("C"));
    EXPECT_EQ(at(d, 30, 3), QStringLiteral("G"));
    EXPECT_EQ(rowName(d, 3), QStringLiteral("c"));
    // Character 30 lies in grid column 33, and the count includes index 0, hence 34.
    EXPECT_EQ(d.MainGrid.colCount(), 34);
    EXPECT_EQ(d.MainGrid.cell(30, 2), QStringLiteral("27")) << "a column beyond the reset table";
    EXPECT_EQ(d.MainGrid.cell(33, 1), QStringLiteral("-"));

    // The reset inside readNexus clears the "27" that the interleaved read put into column 30, so
    // the empty name below is the sequential reader's own result. The 27th character is the
    // closing "G", since six times ACGT makes 24.
    ASSERT_EQ(readNexus(d, dataBlock("dimensions ntax=1 nchar=27; matrix\nt ACGTACGTACGTACGTACGTACGTACG;")), 0);
    EXPECT_EQ(d.MainGrid.cell(30, 2), QString()) << "a sequential matrix names no column";
    EXPECT_EQ(d.MainGrid.cell(30, 3), QStringLiteral("G"));
}

// Each text must be refused with exactly one message, read into a table of its own. Refusing
// matters most where the text could still be laid out in some way: characters would then land in
// the wrong row or be dropped without a word.
TEST(NexusFile, MalformedFiles)
{
    const int refused = TfileData::ReaderRefused;
    // Where the faults lie: NCHAR without "=" has an empty value, although "end" follows it. In
    // the interleaved matrix of 2 taxa by 2 characters, two blocks fill everything, so the third
    // "a" is one too many. In the last case taxon b has 3 + 1 = 4 characters, just as NCHAR asks,
    // yet is refused because the taxa of a block must be equally long.
    expectReadResults(
        &TfileData::readnexusdata,
        {
            {"#NEXUS\n", refused, "The Nexus file holds no character matrix"},
            {"#NEXUS begin trees; tree t = (a,b); end;", refused, "The Nexus file holds no character matrix"},
            {dataBlock("dimensions ntax=2; matrix a A\nb C;"), refused, "The Nexus file gives no NCHAR for its matrix"},
            {dataBlock("dimensions ntax=two nchar=1;"), refused,
             "The value of NTAX in the Nexus file is not a whole number: \"two\""},
            {dataBlock("dimensions ntax=1 nchar=-1;"), refused,
             "The value of NCHAR in the Nexus file is not a whole number: \"-1\""},
            {dataBlock("dimensions ntax=1 nchar"), refused,
             "The value of NCHAR in the Nexus file is not a whole number: \"\""},
            {dataBlock("dimensions nchar=2; format interleave; matrix a AC;"), refused,
             "The interleaved matrix of the Nexus file needs NTAX"},
            {"#NEXUS begin data; dimensions ntax=2 nchar=2; matrix a AC", refused,
             "The Nexus file ends inside its matrix"},
            {"#NEXUS begin data; dimensions ntax=2 nchar=2; matrix a AC [open comment", refused,
             "The Nexus file ends inside its matrix"},
            {dataBlock("dimensions ntax=3 nchar=2; matrix a AC b GT;"), refused,
             "The matrix of the Nexus file ends before its 3 taxa by 2 characters"},
            {dataBlock("dimensions ntax=2 nchar=4; matrix a ACGT\nb GT;"), refused,
             "Taxon b of the Nexus matrix has 2 of its 4 characters"},
            {dataBlock("dimensions ntax=1 nchar=4; matrix 'a AC"), refused,
             "Taxon a AC\nend;\n of the Nexus matrix has 0 of its 4 characters"},
            {dataBlock("dimensions ntax=2 nchar=4; format interleave; matrix a AC\nb GT\n;"), refused,
             "The matrix of the Nexus file ends before its 2 taxa by 4 characters"},
            // More than the dimensions hold, or blocks that do not line up:
            // characters would be lost or put in another taxon's row.
            {dataBlock("dimensions ntax=2 nchar=3; matrix\nt1 ACGT\nt2 TTA\n;"), refused,
             "Taxon t1 of the Nexus matrix has more than its 3 characters"},
            {dataBlock("dimensions ntax=2 nchar=3; matrix\nt1 ACG\nt2 TTA\nt3 AAA\n;"), refused,
             "The matrix of the Nexus file holds more than its 2 taxa by 3 characters: \"t3\" follows them"},
            {dataBlock("dimensions ntax=2 nchar=2; format interleave; matrix\na A\nb G\na C\nb T\na T\n;"), refused,
             "The matrix of the Nexus file holds more than its 2 taxa by 2 characters: \"a\" follows them"},
            {dataBlock("dimensions ntax=2 nchar=4; format interleave; matrix\na AC\nb GT\nb AC\na GT\n;"), refused,
             "The interleaved matrix of the Nexus file has taxon b where its first block has a"},
            {dataBlock("dimensions ntax=2 nchar=4; format interleave; matrix\na AC\nb GTA\na GT\nb C\n;"), refused,
             "The interleaved matrix of the Nexus file has 3 characters of taxon b in the block where the first "
             "taxon has 2"},
        });
}

// An empty table still gives a complete block with both dimensions 0. Otherwise empty cells become
// "?", the symbol declared as missing, so that the characters after them keep their places. The
// second name holds a blank and an apostrophe, so it is quoted and the apostrophe doubled, while
// the plain name "a" stays bare.
TEST(NexusFile, WriterLayout)
{
    filetest::Folder folder;
    TfileData d;
    const QString path = folder.path(QStringLiteral("out.nex"));
    ASSERT_EQ(d.writeNexus(path), 0);
    EXPECT_EQ(filetest::readBytes(path), QByteArray("#NEXUS\r\nbegin data;\r\n  dimensions ntax=0 nchar=0;\r\n"
                                                    "  format missing=?;\r\n  matrix\r\n;\r\nend;\r\n"));

    tabletest::putRows(d, 1, {{"1", "2", "3"}, {"", "(AG)", ""}});
    d.MainGrid.setCell(3, 3, QStringLiteral("a"));
    d.MainGrid.setCell(3, 4, QStringLiteral("Homo sapiens's"));
    // Set by hand so that the check below shows the successful write clearing it.
    d.dirtyflag = true;
    ASSERT_EQ(d.writeNexus(path), 0);
    EXPECT_FALSE(d.dirtyflag);
    EXPECT_EQ(filetest::readBytes(path), QByteArray("#NEXUS\r\nbegin data;\r\n  dimensions ntax=2 nchar=3;\r\n"
                                                    "  format missing=?;\r\n  matrix\r\n"
                                                    "a\t12 3\r\n"
                                                    "'Homo sapiens''s'\t?(AG) ?\r\n"
                                                    ";\r\nend;\r\n"));
}

// A cell that Nexus cannot hold is refused before anything is written.
TEST(NexusFile, WriterRefusesCellsOfMoreThanOneCharacter)
{
    filetest::Folder folder;
    // The first two are too long or an unclosed group. The other two are single characters, but
    // ";" would end the matrix and "[" would open a comment when the file is read back.
    for (const char *bad : {"12", "(AG", ";", "["}) {
        SCOPED_TRACE(bad);
        testsupport::modal().clear();
        TfileData d;
        tabletest::putRows(d, 1, {{"A", bad}});
        // The message names a column by its name in row 2, so the expected text says "site".
        d.MainGrid.setCell(5, 2, QStringLiteral("site"));
        const QString path = folder.path(QStringLiteral("bad.nex"));
        EXPECT_EQ(d.writeNexus(path), 1);
        // The cells are checked before the file is created, so a refusal leaves no file behind,
        // not even an empty one.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Nexus files hold one character per cell: the cell \"%1\" in "
                                                         "row 1, column site cannot be written")
                                              .arg(QString::fromLatin1(bad))});
    }
}

// The inherited guard sets the decimal separator before the test body runs and holds it for the
// whole test, covering both the writing and the reading.
class NexusRoundTrip : public BothSeparators {};

TEST_P(NexusRoundTrip, KeepsNamesAndCells)
{
    filetest::Folder folder;
    TfileData d;
    // The "-" survives because the writer declares only a missing symbol and no gap. "é" is one
    // character but two bytes in UTF-8, so lengths must be counted in characters. The group "{CT}"
    // causes the one message expected at the end.
    tabletest::putRows(d, 1, {{"A", "C", "G", "T", "-", "?", "1", "0"}, {"a", "{CT}", "é", "N", "x", "y", "z", "2"}});
    d.MainGrid.setCell(3, 3, QStringLiteral("Homo sapiens"));
    // Brackets, a blank and ";" each have a meaning of their own in NEXUS, so this name comes back
    // whole only if it is written in quotes.
    d.MainGrid.setCell(3, 4, QStringLiteral("(odd) name;"));
    const QString path = folder.path(QStringLiteral("r.nex"));
    ASSERT_EQ(d.writeNexus(path), 0);

    TfileData back;
    // Goes through openfile, so the file must also be recognised as NEXUS, not just parsed.
    reopen(back, path);
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(rowName(back, r), rowName(d, r));
        EXPECT_EQ(dataRow(back, r, 1, 8), dataRow(d, r, 1, 8)) << "row " << r;
    }
    EXPECT_EQ(messages(), QStringList{"Polymorphisms not supported"});
}

INSTANTIATE_TEST_SUITE_P(Locales, NexusRoundTrip, testing::Values('.', ','));

// Many taxon labels and many character labels in a short file, or a long
// line in an interleaved matrix of many taxa, would make a table beyond the
// size limit: refused while the table is still small.
TEST(NexusFile, RefusesATableTooLargeForMemory)
{
    // Both texts are small but ask for 12000 rows by 10000 columns, 120 million cells. The labels
    // do it without any DIMENSIONS or matrix, so the limit has to be checked while labels are
    // being placed.
    const QByteArray labels =
        "taxlabels " + QByteArray("t ").repeated(12000) + ";\ncharlabels " + QByteArray("c ").repeated(10000) + ";";
    // The first 11999 taxa have one character each, and the last one has a line of 10000. That
    // block is also uneven, but the size message is the one expected, so the limit must act before
    // the block lengths are compared.
    const QByteArray interleaved = "dimensions ntax=12000 nchar=10000; format interleave; matrix\n" +
                                   QByteArray("t A\n").repeated(11999) + "t " + QByteArray("A").repeated(10000) + "\n;";
    for (const QByteArray &commands : {labels, interleaved}) {
        testsupport::modal().clear();
        TfileData d;
        EXPECT_EQ(readNexus(d, dataBlock(commands)), TfileData::ReaderRefused);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().front().startsWith(QStringLiteral("The file is too large")))
            << messages().front().toStdString();
        // The product is taken in 64 bits so that it cannot overflow an int. The check shows that
        // the refusal came before the table grew past the limit, not after.
        EXPECT_LE(qint64(d.MainGrid.rowCount()) * d.MainGrid.colCount(), TfileData::MaxFileCells);
    }
}

} // namespace nexusfile_test
