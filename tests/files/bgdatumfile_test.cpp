#include "exchangetest.h"

namespace bgdatumfile_test {

using namespace exchangetest;
using tabletest::column;

namespace {

int readDatum(TfileData &d, const QByteArray &text) { return read(d, &TfileData::readbgdatumdata, text); }

const QByteArray kTwoSections = "DATUM\n"
                                "SECTION A levels 1 to 3\n"
                                "t1 1 2\n"
                                "t2 3 3\n"
                                "SECTION B levels 1 to 2\n"
                                "t2 1 2\n";

} // namespace

// Rows for the levels of every section, the highest first; a taxon column
// marks the levels its range covers; column 4 holds the sections.
TEST(BgDatumFile, PresenceAbsenceTable)
{
    TfileData d;
    ASSERT_EQ(readDatum(d, kTwoSections), 0);
    QStringList names;
    for (int r = 1; r <= 5; ++r)
        names << rowName(d, r);
    EXPECT_EQ(names, (QStringList{"A-3", "A-2", "A-1", "B-2", "B-1"}));
    EXPECT_EQ(column(d, 1, 1, 5), (QStringList{"A", "A", "A", "B", "B"}));
    EXPECT_EQ((QStringList{colName(d, 1), colType(d, 1)}), (QStringList{"Section", "Group"}));
    EXPECT_EQ((QStringList{colName(d, 2), colName(d, 3)}), (QStringList{"t1", "t2"}));
    EXPECT_EQ(column(d, 2, 1, 5), (QStringList{"0", "1", "1", "0", "0"}));
    EXPECT_EQ(column(d, 3, 1, 5), (QStringList{"1", "0", "0", "1", "1"}));
    EXPECT_EQ(at(d, 2, 6), QString()) << "rows of the reset table after the levels stay as they were";
    EXPECT_TRUE(messages().isEmpty());
}

// A taxon first met later is absent from the rows before; ranges wider than
// the section mark its own levels; codes differ by case; a reversed range
// is reported and marks nothing; comments and the separators "," and "-"
// go between any tokens; a title comes first.
TEST(BgDatumFile, TaxaRangesAndTokens)
{
    TfileData d;
    ASSERT_EQ(readDatum(d, "DATUM TITLE \"Two sections: A and B\"\n"
                           "SECTION A levels 1 to 3 {a comment} T1 0,9\n"
                           "t3 5 2\n"
                           "SECTION B levels 1 to 2\n"
                           "t1 2:2 T1 1-1\n"),
              0);
    EXPECT_EQ(messages(), QStringList{"Reversed FAD-LAD: taxon t3 in section A"});
    EXPECT_EQ((QStringList{colName(d, 2), colName(d, 3), colName(d, 4)}), (QStringList{"T1", "t3", "t1"}));
    EXPECT_EQ(column(d, 2, 1, 5), (QStringList{"1", "1", "1", "0", "1"})) << "levels 0 to 9 cover all of A";
    EXPECT_EQ(column(d, 3, 1, 5), (QStringList{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(column(d, 4, 1, 5), (QStringList{"0", "0", "0", "1", "0"}));
    EXPECT_EQ(colType(d, 2), QStringLiteral("-"));
}

// More taxa than the reset table has columns: the new columns are added.
TEST(BgDatumFile, ManyTaxa)
{
    QByteArray text = "DATUM SECTION S levels 1 to 2\n";
    for (int t = 1; t <= 40; ++t)
        text += "x" + QByteArray::number(t) + " 1 1\n";
    TfileData d;
    ASSERT_EQ(readDatum(d, text), 0);
    EXPECT_EQ(d.MainGrid.colCount(), 45);
    EXPECT_EQ(colName(d, 41), QStringLiteral("x40"));
    EXPECT_EQ(column(d, 41, 1, 2), (QStringList{"0", "1"}));
}

// A datum file names a section with its levels; a table of dates whose
// first column is "Datum" does not.
TEST(BgDatumFile, Recogniser)
{
    for (const char *yes : {"DATUM SECTION A levels 1 to 3\n", "datum TITLE \"section 1\" SECTION B lv 2 to 9"})
        EXPECT_TRUE(recognises(&TfileData::isbgdatumFile, yes)) << yes;
    for (const char *no : {"Datum,Section,n\n2020-01-01,A,3\n", "Datum\tvalue\n2021-03-04\t5\n", "DATUM\n",
                           "SECTION A levels 1 to 3\n"})
        EXPECT_FALSE(recognises(&TfileData::isbgdatumFile, no)) << no;
}

TEST(BgDatumFile, MalformedFiles)
{
    expectReadResults(
        &TfileData::readbgdatumdata,
        {
            {"", TfileData::ReaderNotMine, nullptr},
            {"SECTION A levels 1 to 3\n", TfileData::ReaderNotMine, nullptr},
            {"DATUM\n", TfileData::ReaderRefused, "The datum file holds no section with levels"},
            {"DATUM TITLE \"unclosed\n", TfileData::ReaderRefused, "The datum file holds no section with levels"},
            {"DATUM SECTION A levels one to 3\n", TfileData::ReaderRefused,
             "The level \"one\" in section A of the datum file is not a whole number"},
            {"DATUM SECTION A levels 1 to\n", TfileData::ReaderRefused, "The datum file ends inside section A"},
            {"DATUM SECTION A levels 1 to 3 t1 1\n", TfileData::ReaderRefused, "The datum file ends inside section A"},
            {"DATUM SECTION A levels 1 to 3 t1 1 x\n", TfileData::ReaderRefused,
             "The level \"x\" in section A of the datum file is not a whole number"},
            // A record outside a section, or a section without rows, would be lost.
            {"DATUM t0 1 2 SECTION A levels 1 to 3\n", TfileData::ReaderRefused,
             "The datum file holds \"t0\" where a section should begin"},
            {"DATUM SECTION A levels 3 to 1 t1 1 2\n", TfileData::ReaderRefused,
             "Section A of the datum file runs from level 3 down to 1: its first level must not lie above its last"},
            {"DATUM SECTION A levels 0 to 2000000000\n", TfileData::ReaderRefused,
             "The datum file would make a table of more than 100000 rows or 20000000 cells"},
        });
}

// A code, then the rest of its line as the name (a leading blank kept,
// control characters dropped); every entry, however many.
TEST(BgDatumFile, DictionaryEntries)
{
    TfileData d;
    d.readbgdictionarydata("12  Globigerina bulloides\r\n{comment} 13,G. ruber\tpink\r\n\r\n14\r\n15 last");
    EXPECT_EQ(d.dictionarynum, 4);
    EXPECT_EQ(d.dictionarycode, (QStringList{"12", "13", "14", "15"}));
    EXPECT_EQ(d.dictionaryname, (QStringList{" Globigerina bulloides", "G. ruberpink", "", "last"}));

    QByteArray many;
    for (int k = 1; k <= 3500; ++k)
        many += QByteArray::number(k) + " name " + QByteArray::number(k) + "\n";
    d.readbgdictionarydata(many);
    EXPECT_EQ(d.dictionarynum, 3500);
    EXPECT_EQ(d.dictionaryname.back(), QStringLiteral("name 3500"));
}

// The dictionary is the datum file's own name with ".dct", whichever way
// the file is opened; without one the dictionary is empty and nothing is
// said.
TEST(BgDatumFile, DictionaryBesideTheFile)
{
    filetest::Folder folder;
    const QString datum = folder.write(QStringLiteral("sections.txt"), kTwoSections);
    folder.write(QStringLiteral("sections.dct"), "t1 Globigerina\nt2 Orbulina\n");
    TfileData d;
    d.openfile(datum);
    EXPECT_EQ(rowName(d, 1), QStringLiteral("A-3"));
    EXPECT_EQ(d.dictionarynum, 2);
    EXPECT_EQ(d.dictionaryname, (QStringList{"Globigerina", "Orbulina"}));
    EXPECT_EQ(messages(), QStringList{"Dictionary file found and included"});

    testsupport::modal().clear();
    const QString other = folder.write(QStringLiteral("other.dat"), kTwoSections);
    d.dirtyflag = false;
    d.initializeGrid();
    ASSERT_EQ(d.ReadBgDatumFile(other), 0);
    EXPECT_EQ(d.dictionarynum, 0);
    EXPECT_TRUE(d.dictionarycode.isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace bgdatumfile_test
