#include "exchangetest.h"

namespace tpsfile_test {

using namespace exchangetest;

namespace {

int readTps(TfileData &d, const QByteArray &text) { return read(d, &TfileData::readtpsdata, text); }

} // namespace

TEST(TpsFile, Recogniser)
{
    for (const char *yes : {"LM=3\n", "lm 3", "IMAGE=x.jpg\nLM=1\n", "\n  ID=1\nLM=0\r\n"})
        EXPECT_TRUE(recognises(&TfileData::isTpsFile, yes)) << yes;
    // Tables whose first column is named like a TPS keyword: no LM line with
    // a count alone.
    for (const char *no : {"LM3=3\n", "COMMENT=x\nLM=1\n", "", "#NEXUS", "ID\tLM\tX\n1\t3\t2\n",
                           "LM\tx\n3\t4\n", "LM 3 4\n1 2 3\n", "IMAGE x\nphoto.jpg 2\n", "ID=1\n"})
        EXPECT_FALSE(recognises(&TfileData::isTpsFile, no)) << no;
}

// One specimen: the image name with a blank does not disturb the reading,
// the ID names the row and the scale multiplies every coordinate.
TEST(TpsFile, SpecimenWithImageIdAndScale)
{
    TfileData d;
    ASSERT_EQ(readTps(d, "LM=3\r\n1 2\r\n3.5 4\r\n-5 6e1\r\nIMAGE=a b.jpg\r\nID=7\r\nSCALE=0.5\r\n"), 0);
    EXPECT_EQ(d.MainGrid.rowCount(), 4);
    EXPECT_EQ(rowName(d, 1), QStringLiteral("7"));
    EXPECT_EQ(dataRow(d, 1, 1, 6), (QStringList{"0.5", "1", "1.75", "2", "-2.5", "30"}));
    EXPECT_EQ((QStringList{colName(d, 1), colName(d, 2), colName(d, 5), colName(d, 6)}),
              (QStringList{"X1", "Y1", "X3", "Y3"}));
    EXPECT_TRUE(messages().isEmpty());
}

// IDs before their LM lines name the specimen after them (the first in
// upper case); a scale carries over to the specimens after it; specimens
// with fewer points leave their trailing cells empty; an ID may hold blanks.
TEST(TpsFile, IdLayoutsScaleCarryOverAndShortSpecimens)
{
    TfileData d;
    ASSERT_EQ(readTps(d, "ID=a\nLM=2\n1 2\n3 4\nID=b c\nLM=1\n5 6\nSCALE=2\n"), 0);
    EXPECT_EQ((QStringList{rowName(d, 1), rowName(d, 2)}), (QStringList{"A", "b c"}));
    EXPECT_EQ(dataRow(d, 1, 1, 4), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(dataRow(d, 2, 1, 4), (QStringList{"10", "12", "", ""}));

    ASSERT_EQ(readTps(d, "ID=single\nLM=1\n1 2\n"), 0);
    EXPECT_EQ(rowName(d, 1), QStringLiteral("SINGLE"));

    ASSERT_EQ(readTps(d, "LM=1\n1 2\nSCALE=2\nID=x\nLM=1\n3 4\nID=y\nLM=1\n5 6\nSCALE=1\n"), 0);
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"2", "4"}));
    EXPECT_EQ(dataRow(d, 2, 1, 2), (QStringList{"6", "8"})) << "the scale of the specimen before";
    EXPECT_EQ(dataRow(d, 3, 1, 2), (QStringList{"5", "6"}));
    EXPECT_EQ((QStringList{rowName(d, 1), rowName(d, 2), rowName(d, 3)}), (QStringList{"x", "y", "3"}))
        << "an ID after the landmarks names their specimen";
}

TEST(TpsFile, DecimalCommaLocale)
{
    numfmt::SeparatorGuard comma(',');
    TfileData d;
    ASSERT_EQ(readTps(d, "LM=2\n1.25 1,25\n2 3\nSCALE=0.5\nLM=1\n1.5 2\n"), 0);
    EXPECT_EQ(dataRow(d, 2, 1, 2), (QStringList{"0,75", "1"}));
    EXPECT_EQ(dataRow(d, 1, 1, 4), (QStringList{"0,625", "0,625", "1", "1,5"}));
}

// One curve (or outline) instead of landmarks; a specimen with both, or
// with two curves, is refused and nothing is written.
TEST(TpsFile, CurvesAndOutlines)
{
    QByteArray curve = "LM=0\nCURVES=1\nPOINTS=20\n";
    for (int k = 1; k <= 20; ++k)
        curve += QByteArray::number(k) + ' ' + QByteArray::number(-k) + '\n';
    TfileData d;
    ASSERT_EQ(readTps(d, curve + "ID=c\n"), 0);
    EXPECT_EQ(colName(d, 40), QStringLiteral("Y20"));
    EXPECT_EQ(at(d, 39, 1), QStringLiteral("20"));
    EXPECT_EQ(at(d, 40, 1), QStringLiteral("-20"));
    EXPECT_EQ(rowName(d, 1), QStringLiteral("c"));

    expectReadResults(&TfileData::readtpsdata,
                      {{"LM=5\n1 1\n2 2\n3 3\n4 4\n5 5\nCURVES=1\nPOINTS=1\n1 1\n", TfileData::ReaderRefused,
                        "No support for combination of landmarks/curves/outlines in one specimen"},
                       {"LM=0\nOUTLINES=1\nPOINTS=1\n1 1\nCURVES=1\nPOINTS=1\n1 1\n", TfileData::ReaderRefused,
                        "No support for combination of landmarks/curves/outlines in one specimen"},
                       {"LM=0\nOUTLINES=2\nPOINTS=1\n1 1\nPOINTS=1\n1 1\n", TfileData::ReaderRefused,
                        "No support for multiple curves/outlines in one specimen"}});
}

TEST(TpsFile, MalformedFiles)
{
    expectReadResults(&TfileData::readtpsdata,
                      {
                          {"", TfileData::ReaderNotMine, nullptr},
                          {"x=1\nLM=1\n1 1\n", TfileData::ReaderNotMine, nullptr},
                          {"IMAGE=a.jpg\nID=3\n", TfileData::ReaderRefused, "No LM tags found in TPS file"},
                          {"LM=three\n1 1\n", TfileData::ReaderRefused,
                           "The landmark count \"three\" of specimen 1 in the TPS file is not a whole number"},
                          {"LM=-1\n", TfileData::ReaderRefused,
                           "The landmark count \"-1\" of specimen 1 in the TPS file is not a whole number"},
                          {"LM=1\n1 1\nLM=2147483647\n1 2\n", TfileData::ReaderRefused,
                           "The TPS file ends inside the points of specimen 2"},
                          // Fewer points than the count: the ID is no coordinate.
                          {"LM=3\n1 2\n3 4\nID=x\n", TfileData::ReaderRefused,
                           "Specimen 1 of the TPS file has \"ID\" where the x coordinate of its point 3 of 3 should be"},
                          {"LM=1\n1 1\nLM=2\n1 2\n3\nSCALE=2\n", TfileData::ReaderRefused,
                           "Specimen 2 of the TPS file has \"SCALE\" where the y coordinate of its point 2 of 2 should "
                           "be"},
                          {"LM=1\n1 1\nSCALE=big\n", TfileData::ReaderRefused,
                           "The scale \"big\" of specimen 1 in the TPS file is not a number"},
                          {"LM=0\nCURVES=x\n", TfileData::ReaderRefused,
                           "The number of outlines \"x\" of specimen 1 in the TPS file is not a whole number"},
                          {"LM=0\nCURVES=1\nPOINTS=\n", TfileData::ReaderRefused,
                           "The point count \"\" of specimen 1 in the TPS file is not a whole number"},
                      });
}

// Three selected columns give one point a row.
TEST(TpsFile, WriterLayout)
{
    filetest::Folder folder;
    TfileData d;
    tabletest::putRows(d, 1, {{"1.5", "-2", "9"}, {"0", "1e-7", "?"}});
    d.MainGrid.setCell(3, 3, QStringLiteral("first"));
    tabletest::selectCells(d, 1, 1, 3, 2);
    const QString path = folder.path(QStringLiteral("out.tps"));
    ASSERT_EQ(d.writeTPS(path), 0);
    EXPECT_EQ(filetest::readBytes(path), QByteArray("LM=1\r\n1.5 -2\r\nID=first\r\nLM=1\r\n0 1E-7\r\nID=2\r\n"));
}

// A missing coordinate has no place in a TPS file (other programs would
// read any stand-in as a position): the export is refused, naming where.
TEST(TpsFile, WriterRefusesAMissingCoordinate)
{
    filetest::Folder folder;
    TfileData d;
    tabletest::putRows(d, 1, {{"1", "2", "3", "4"}, {"5", "6", "7", "?"}});
    d.MainGrid.setCell(3, 4, QStringLiteral("skull 2"));
    d.dirtyflag = true;
    tabletest::selectCells(d, 1, 1, 4, 2);
    const QString path = folder.path(QStringLiteral("out.tps"));
    testsupport::modal().clear();
    EXPECT_EQ(d.writeTPS(path), 1);
    EXPECT_EQ(messages(), QStringList{"Specimen \"skull 2\" has no y coordinate for landmark 2: a TPS file cannot "
                                      "hold a missing coordinate"});
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(d.dirtyflag);
}

class TpsRoundTrip : public BothSeparators {};

TEST_P(TpsRoundTrip, KeepsCoordinatesAndNames)
{
    filetest::Folder folder;
    TfileData d;
    tabletest::putRows(d, 1, {{"0.5", "-1.25", "3", "4"}, {"1", "-7", "123456.789", "1e-5"}});
    d.MainGrid.setCell(4, 3, local("0.75"));
    d.MainGrid.setCell(3, 4, QStringLiteral("specimen two"));
    tabletest::selectCells(d, 1, 1, 4, 2);
    const QString path = folder.path(QStringLiteral("r.tps"));
    ASSERT_EQ(d.writeTPS(path), 0);

    TfileData back;
    reopen(back, path);
    EXPECT_EQ(dataRow(back, 1, 1, 4), (QStringList{local("0.75"), local("-1.25"), "3", "4"}));
    EXPECT_EQ(dataRow(back, 2, 1, 4), (QStringList{"1", "-7", local("123456.789"), "1E-5"}));
    EXPECT_EQ((QStringList{rowName(back, 1), rowName(back, 2)}), (QStringList{"1", "specimen two"}));
}

INSTANTIATE_TEST_SUITE_P(Locales, TpsRoundTrip, testing::Values('.', ','));

// A short file whose specimens and landmark counts together would make a
// table beyond the size limit is refused before the table is made.
TEST(TpsFile, RefusesATableTooLargeForMemory)
{
    QByteArray text = "LM=5000\n" + QByteArray("0 0\n").repeated(5000) + QByteArray("LM=0\n").repeated(12000);
    TfileData d;
    EXPECT_EQ(readTps(d, text), TfileData::ReaderRefused);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().startsWith(QStringLiteral("The file is too large"))) << messages().front().toStdString();
    EXPECT_LE(qint64(d.MainGrid.rowCount()) * d.MainGrid.colCount(), TfileData::MaxFileCells);
}

} // namespace tpsfile_test
