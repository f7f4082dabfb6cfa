#include "exchangetest.h"

namespace arlequinfile_test {

using namespace exchangetest;
using tabletest::column;

namespace {

int readArlequin(TfileData &d, const QByteArray &text) { return read(d, &TfileData::readarlequindata, text); }

QByteArray arlequin(const QByteArray &profile, const QByteArray &samples)
{
    return "[Profile]\n  Title=\"test\"\n" + profile + "\n[Data]\n[[Samples]]\n" + samples;
}

const QByteArray kHaplotypes = "SampleName=\"pop 1\"\nSampleSize=2\nSampleData= {\nh1 1 ACG?T\nh2 3 AC-GT\n}\n";

} // namespace

TEST(ArlequinFile, Recogniser)
{
    EXPECT_TRUE(recognises(&TfileData::isarlequinFile, "[Profile]\nTitle=x\n"));
    EXPECT_FALSE(recognises(&TfileData::isarlequinFile, " [Profile]\n"));
    EXPECT_FALSE(recognises(&TfileData::isarlequinFile, "[profile]\n"));
}

// One character a locus, with or without separators between them; the
// missing-data character becomes "?"; the sample number is the group.
TEST(ArlequinFile, HaplotypesWithAndWithoutSeparators)
{
    TfileData d;
    ASSERT_EQ(
        readArlequin(d, arlequin("DataType=DNA\nGenotypicData=0\nLocusSeparator=NONE\nMissingData='?'", kHaplotypes)),
        0);
    EXPECT_EQ((QStringList{rowName(d, 1), rowName(d, 2)}), (QStringList{"h1", "h2"}));
    EXPECT_EQ(column(d, 1, 1, 2), (QStringList{"0", "0"}));
    EXPECT_EQ((QStringList{colType(d, 1), colName(d, 1), colName(d, 2), colType(d, 2)}),
              (QStringList{"Group", "4", "5", "-"}));
    EXPECT_EQ(dataRow(d, 1, 2, 6), (QStringList{"A", "C", "G", "?", "T"}));
    EXPECT_EQ(dataRow(d, 2, 2, 6), (QStringList{"A", "C", "-", "G", "T"}));

    ASSERT_EQ(readArlequin(d, arlequin("DataType = DNA  # comment\nLocusSeparator=WHITESPACE\nMissingData=\"n\"",
                                       "SampleData= {\nh1 1 a c g n t # one\n}\n")),
              0);
    EXPECT_EQ(dataRow(d, 1, 2, 6), (QStringList{"A", "C", "G", "?", "T"}));
    EXPECT_TRUE(messages().isEmpty());
}

// Diploid individuals: the second line is the second haplotype, after the
// loci of the first; a second sample is group 1; samples end at their
// closing brace, whatever their SampleSize says; other sections end the
// samples.
TEST(ArlequinFile, GenotypicDataAndSeveralSamples)
{
    TfileData d;
    ASSERT_EQ(readArlequin(d, arlequin("DataType=STANDARD\nGenotypicData=1",
                                       "SampleName=a\nSampleSize=1\nSampleData={\nind1 1 A C\n     G T\n"
                                       "ind2 1 A T\n     T ? # comment only\n}\n"
                                       "SampleName=b\nSampleSize=1 # one\nSampleData=\n{\n\nind3 1 C C\n  G G\n}\n"
                                       "[[Structure]]\nStructureName=x\nSampleData={\nnot an individual\n}\n")),
              0);
    EXPECT_EQ(dataRow(d, 1, 1, 5), (QStringList{"0", "A", "C", "G", "T"}));
    EXPECT_EQ(dataRow(d, 2, 1, 5), (QStringList{"0", "A", "T", "T", "?"}));
    EXPECT_EQ(dataRow(d, 3, 1, 5), (QStringList{"1", "C", "C", "G", "G"}));
    EXPECT_EQ(rowName(d, 4), QStringLiteral("4"));
}

// With a separator an allele is the text between separators, so repeat
// counts of several digits stay whole, and a locus string without
// separators is one allele, not every second character of it.
TEST(ArlequinFile, AllelesBetweenSeparators)
{
    const struct {
        const char *separator, *line;
        QStringList cells;
    } cases[] = {
        {"WHITESPACE", "ind1 1 112 98\t104 ?", {"112", "98", "104", "?"}},
        {"TAB", "ind1 1 A\tC", {"A", "C"}},
        {";", "ind1 1 12;9;;7", {"12", "9", "", "7"}},
        {"WHITESPACE", "ind1 1 ACGT", {"ACGT", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        TfileData d;
        ASSERT_EQ(readArlequin(d, arlequin(QByteArray("DataType=MICROSAT\nLocusSeparator=") + c.separator,
                                           QByteArray("SampleData= {\n") + c.line + "\n}\n")),
                  0);
        EXPECT_EQ(dataRow(d, 1, 2, int(c.cells.size()) + 1), c.cells);
    }
}

TEST(ArlequinFile, FrequencyData)
{
    TfileData d;
    ASSERT_EQ(readArlequin(d, arlequin("DataType=FREQUENCY", "SampleData= {\nhap1 12\nhap2 0.5 # half\n}\n")), 0);
    EXPECT_EQ((QStringList{rowName(d, 1), at(d, 2, 1), at(d, 2, 2)}), (QStringList{"hap1", "12", "0.5"}));
}

TEST(ArlequinFile, MalformedFiles)
{
    const int refused = TfileData::ReaderRefused;
    expectReadResults(&TfileData::readarlequindata,
                      {{"[Profile]\nDataType=DNA\n", refused, "The Arlequin file has no [Data] section"},
                       {arlequin("GenotypicData=yes", kHaplotypes), refused,
                        "The GenotypicData value \"yes\" of the Arlequin file is not a whole number"},
                       {arlequin("", ""), refused, "The Arlequin file holds no samples"},
                       {arlequin("", "SampleData= {\nh1 1 ACGT\n"), refused, "The Arlequin file ends inside sample 1"},
                       {arlequin("GenotypicData=1", "SampleData= {\nind1 1 AC\n}\n"), refused,
                        "Individual ind1 of sample 1 in the Arlequin file has no second haplotype line"},
                       {arlequin("GenotypicData=1", "SampleData= {\nind1 1 A T\n T\n}\n"), refused,
                        "Individual ind1 of sample 1 in the Arlequin file has 1 loci on its second haplotype line and 2 "
                        "on its first"},
                       {arlequin("GenotypicData=1", "SampleData= {\nind1 1 A T\n T G G\n}\n"), refused,
                        "Individual ind1 of sample 1 in the Arlequin file has 3 loci on its second haplotype line and 2 "
                        "on its first"}});
}

// One individual with many loci among many individuals would make a table
// beyond the size limit: refused while the table is still small.
TEST(ArlequinFile, RefusesATableTooLargeForMemory)
{
    const QByteArray samples = "SampleData= {\n" + QByteArray("h 1 A\n").repeated(12000) + "h 1 " +
                               QByteArray("A ").repeated(10000) + "\n}\n";
    TfileData d;
    EXPECT_EQ(readArlequin(d, arlequin("", samples)), TfileData::ReaderRefused);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().startsWith(QStringLiteral("The file is too large"))) << messages().front().toStdString();
    EXPECT_LE(qint64(d.MainGrid.rowCount()) * d.MainGrid.colCount(), TfileData::MaxFileCells);
}

} // namespace arlequinfile_test
