#include "filetestutil.h"

#include "files/importsettingsUnit.h"
#include "files/xlsreader.h"
#include "files/xlswriter.h"
#include "platform/numberformat.h"
#include "testsupport.h"

#include <QRadioButton>
#include <QtEndian>
#include <cstring>
#include <map>

namespace excelfile_test {

using filetest::cell;
using platform::ScriptedModal;

namespace {

// Every non-empty cell of a first worksheet, the last of a repeated place
// winning.
using Cells = std::map<std::pair<int, int>, std::string>;

Cells cellsOf(const xls::Sheet &sheet)
{
    Cells cells;
    for (const xls::SheetCell &c : sheet.cells)
        cells[{c.row, c.col}] = c.text.toStdString();
    return cells;
}

// Little-endian bytes of hand-built records, laid out after the published
// BIFF8/compound-file format description.
class Bytes {
public:
    QByteArray data;
    Bytes &u8(unsigned v)
    {
        data += static_cast<char>(v & 0xFF);
        return *this;
    }
    Bytes &u16(unsigned v) { return u8(v).u8(v >> 8); }
    Bytes &u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes &f64(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
    }
    Bytes &raw(const QByteArray &bytes)
    {
        data += bytes;
        return *this;
    }
    // A cell record's row, column and XF index (BIFF3 and later).
    Bytes &at(int row, int col, int xf = 15) { return u16(row).u16(col).u16(xf); }
};

QByteArray record(unsigned type, const Bytes &body)
{
    return Bytes().u16(type).u16(static_cast<unsigned>(body.data.size())).raw(body.data).data;
}

QByteArray bof(unsigned version, unsigned kind)
{
    return record(0x0809, Bytes().u16(version).u16(kind).u32(0).u32(0));
}

// A workbook stream of version 0x0600 (BIFF8) or 0x0500 (BIFF5): the
// globals, one BOUNDSHEET of the given sheet type, then the worksheet.
// BOUNDSHEETs of the types in `moreSheets` follow the first; their sheets
// are not in the stream.
QByteArray workbook(const QByteArray &globals, const QByteArray &cells, unsigned version = 0x0600,
                    unsigned sheetType = 0, std::initializer_list<unsigned> moreSheets = {})
{
    const bool biff8 = version == 0x0600;
    const auto sheetRecord = [&](std::uint32_t at, unsigned type) {
        Bytes b;
        b.u32(at).u8(0).u8(type).u8(6);
        if (biff8)
            b.u8(0);
        return record(0x0085, b.raw("Sheet1"));
    };
    QByteArray others;
    for (const unsigned type : moreSheets)
        others += sheetRecord(0, type);
    const QByteArray eof = record(0x000A, {});
    const QByteArray head = bof(version, 0x0005) + globals;
    const auto sheetAt =
        static_cast<std::uint32_t>(head.size() + sheetRecord(0, sheetType).size() + others.size() + eof.size());
    return head + sheetRecord(sheetAt, sheetType) + others + eof + bof(version, 0x0010) + cells + eof;
}

// Expected cells as (row, col, text).
using Expected = std::vector<std::tuple<int, int, const char *>>;

Cells cellsOf(const Expected &expected)
{
    Cells cells;
    for (const auto &[r, c, text] : expected)
        cells[{r, c}] = text;
    return cells;
}

QByteArray xf(unsigned format) { return record(0x00E0, Bytes().u16(0).u16(format).raw(QByteArray(16, '\0'))); }

QByteArray format8(unsigned id, const QByteArray &text)
{
    return record(0x041E, Bytes().u16(id).u16(static_cast<unsigned>(text.size())).u8(0).raw(text));
}

// A FORMULA record with its 8-byte cached result.
QByteArray formula(int row, int col, const QByteArray &result)
{
    return record(0x0006, Bytes().at(row, col).raw(result).u16(0).u32(0).u16(0));
}

QByteArray number(int row, int col, double v, int xf = 15) { return record(0x0203, Bytes().at(row, col, xf).f64(v)); }

// The writer's file with its stream (below the cutoff of 4096 bytes) moved
// into the mini stream: the root entry's stream becomes the sectors that held
// it, a mini FAT in a sector added at the end chains its 64-byte pieces, and
// the Workbook entry gets the stream's true size.
QByteArray inMiniStream(const QByteArray &stream)
{
    QByteArray file = xls::compoundFile(stream);
    const auto field = [&](qsizetype at) { return qFromLittleEndian<std::uint32_t>(file.constData() + at); };
    const auto set = [&](qsizetype at, std::uint32_t v) { qToLittleEndian(v, file.data() + at); };
    const qsizetype dir = (field(0x30) + 1) * 512, fat = (field(0x4C) + 1) * 512;
    const auto miniFatSector = static_cast<std::uint32_t>(file.size() / 512 - 1);
    set(fat + 4 * miniFatSector, 0xFFFFFFFE);
    Bytes miniFat;
    for (std::uint32_t k = 0; k < 128; ++k)
        miniFat.u32(k < 63 ? k + 1 : k == 63 ? 0xFFFFFFFE : 0xFFFFFFFF);
    file += miniFat.data;
    set(0x3C, miniFatSector);
    set(0x40, 1);
    set(dir + 0x74, 0);
    set(dir + 0x78, 4096);
    set(dir + 128 + 0x74, 0);
    set(dir + 128 + 0x78, static_cast<std::uint32_t>(stream.size()));
    return file;
}

// Answers the import settings window with the given choices and OK.
ScriptedModal::DialogAction settingsAnswer(const char *rowRadio, const char *columnRadio)
{
    return [=](QDialog &dialog) {
        dialog.findChild<QRadioButton *>(QString::fromLatin1(rowRadio))->setChecked(true);
        dialog.findChild<QRadioButton *>(QString::fromLatin1(columnRadio))->setChecked(true);
        return static_cast<int>(QDialog::Accepted);
    };
}

} // namespace

// The writer's file read back: numbers, texts beyond one byte per
// character, texts longer than one record of either width, enough distinct
// texts to spill the string table over several records, and a repeated cell.
TEST(ExcelWriter, ReaderReadsBackWhatWasWritten)
{
    xls::SheetWriter writer;
    Cells expected;
    const auto number = [&](int r, int c, double v) {
        writer.addNumber(r, c, v);
        expected[{r, c}] = numfmt::floattostr(v).toStdString();
    };
    const auto text = [&](int r, int c, const QString &t) {
        writer.addText(r, c, t);
        expected[{r, c}] = t.toStdString();
    };
    text(0, 1, QStringLiteral("length"));
    text(0, 2, QStringLiteral("Zürich ∑ 日本"));
    number(1, 1, 12.5);
    number(1, 2, -1e-300);
    number(2, 1, 3);
    text(2, 2, QString(xls::MaxTextLength, QChar(0x263A)));
    text(3, 0, QString(xls::MaxTextLength - 3, QLatin1Char('x')) + QStringLiteral("end"));
    text(4, 0, QString(5000, QLatin1Char('y')));
    text(4, 1, QString(4500, QChar(0x3B1)));
    for (int k = 0; k < 3000; ++k)
        text(10 + k, 3, QStringLiteral("label %1").arg(k % 2500));
    number(5, 5, 1);
    number(5, 5, 2); // the later value wins
    writer.addText(6, 6, QString()); // stays empty

    const std::optional<xls::Sheet> back = xls::readFirstSheet(writer.workbook());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rows, 3010);
    EXPECT_EQ(back->cols, 6);
    EXPECT_EQ(writer.cutTexts(), 0);
    EXPECT_EQ(cellsOf(*back), expected);
}

// A stream larger than 109 FAT sectors can list needs DIFAT sectors.
TEST(ExcelWriter, LargeSheetNeedsMoreFatSectors)
{
    xls::SheetWriter writer;
    for (int r = 0; r < 60000; ++r)
        for (int c = 0; c < 8; ++c)
            writer.addNumber(r, c, r * 8 + c);
    const QByteArray file = writer.workbook();
    ASSERT_GT(file.size(), 109 * 128 * 512);
    const std::optional<xls::Sheet> back = xls::readFirstSheet(file);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->cells.size(), 480000u); // in row order, as written
    for (const auto &[r, c] : {std::pair{0, 0}, std::pair{59999, 7}, std::pair{31234, 5}}) {
        const xls::SheetCell &cell = back->cells[static_cast<size_t>(r * 8 + c)];
        EXPECT_EQ(std::tie(cell.row, cell.col), std::tie(r, c));
        EXPECT_EQ(cell.text, numfmt::floattostr(r * 8.0 + c));
    }
}

// Records the writer does not make, each case worked by hand from the
// published BIFF8/compound-file format description; dates cross-checked
// with xlrd 1.2.0 (Debian 12: xlrd.xldate_as_tuple(45000, 0) is
// (2023, 3, 15, 0, 0, 0), (45000.75, 0) 18:00, (61, 0) 1900-03-01,
// (45000, 1) 2027-03-16, (45000.999999999, 0) 2023-03-16 00:00).
TEST(ExcelReader, HandBuiltRecords)
{
    // The string table: "abc"; "héllo∑" begun in one-byte characters and
    // continued in two-byte ones behind a width byte; "Ωx" opening a
    // CONTINUE at a string's start (no width byte); "ok" with a rich-text
    // run; "z" with three bytes of extended data.
    Bytes sst, more, rest;
    sst.u32(6).u32(5).u16(3).u8(0).raw("abc").u16(6).u8(0).raw("h\xe9l");
    more.u8(1).u16('l').u16('o').u16(0x2211);
    rest.u16(2).u8(1).u16(0x3A9).u16('x').u16(2).u8(0x08).u16(1).raw("ok").u32(0);
    rest.u16(1).u8(0x04).u32(3).raw("z").raw("\1\2\3");
    const QByteArray strings = record(0x00FC, sst) + record(0x003C, more) + record(0x003C, rest);
    QByteArray labels;
    for (int k = 0; k < 6; ++k) // the last index is past the table: an empty cell
        labels += record(0x00FD, Bytes().at(k / 2, k % 2).u32(k < 5 ? k : 9));

    QByteArray rk = record(0x027E, Bytes().at(0, 0).u32(123 << 2 | 2)) +    // integer
                    record(0x027E, Bytes().at(0, 1).u32(12345u << 2 | 3)) + // integer in hundredths
                    record(0x027E, Bytes().at(0, 2).u32(0x3FF80000)) +      // high bits of 1.5
                    record(0x027E, Bytes().at(0, 3).u32(0x3FF80001)) +      // the same in hundredths
                    record(0x027E, Bytes().at(0, 4).u32(static_cast<std::uint32_t>(-7 * 4 + 2)));
    rk += record(0x00BD, Bytes().u16(1).u16(2).u16(15).u32(1 << 2 | 2).u16(15).u32(0x40040000).u16(15).u32(0xFFFFFFFF).u16(4));

    const QByteArray formulas =
        formula(0, 0, Bytes().f64(2.25).data) + formula(0, 1, QByteArray::fromHex("000000000000ffff")) +
        record(0x0207, Bytes().u16(5).u8(0).raw("hello")) + formula(0, 2, QByteArray::fromHex("010001000000ffff")) +
        formula(0, 3, QByteArray::fromHex("020007000000ffff")) + record(0x0205, Bytes().at(1, 0).u8(1).u8(0)) +
        record(0x0205, Bytes().at(1, 1).u8(0).u8(0)) + record(0x0205, Bytes().at(1, 2).u8(7).u8(1)) +
        record(0x0201, Bytes().at(1, 3)) + record(0x00BE, Bytes().u16(1).u16(4).u16(15).u16(15).u16(5)) +
        record(0x0204, Bytes().at(2, 0).u16(3).u8(1).u16(0x3A3).u16('x').u16(0xB2)) + number(2, 1, 0.1);

    // XF 1 shows a built-in date, 2 a date and time, 3 a built-in time; 4 a
    // number with a quoted "d".
    const QByteArray dateFormats = format8(164, "yyyy\\-mm\\-dd hh:mm") + format8(165, "0.00\" days\"") + xf(0) +
                                   xf(14) + xf(164) + xf(20) + xf(165);
    const QByteArray dates = number(0, 0, 45000, 1) + number(0, 1, 45000.75, 2) + number(0, 2, 0.5, 3) +
                             number(0, 3, 3, 4) + record(0x027E, Bytes().at(0, 4, 1).u32(61 << 2 | 2)) +
                             number(0, 5, 45000.999999999, 2) + number(0, 6, -1, 1);

    const auto label5 = [](const QByteArray &bytes) {
        return record(0x0204, Bytes().at(0, 0).u16(static_cast<unsigned>(bytes.size())).raw(bytes));
    };
    const QByteArray codepage1252 = record(0x0042, Bytes().u16(1252)) +
                                    record(0x041E, Bytes().u16(164).u8(8).raw("dd.mm.yy")) + xf(164);

    const auto biff2Cell = [](unsigned type, int row, int col, unsigned format, const Bytes &value) {
        return record(type, Bytes().u16(row).u16(col).u8(0).u8(format).u8(0).raw(value.data));
    };
    const QByteArray biff2 = record(0x0009, Bytes().u16(2).u16(0x0010)) + record(0x001E, Bytes().u8(7).raw("General")) +
                             record(0x001E, Bytes().u8(6).raw("d/m/yy")) + biff2Cell(0x0002, 0, 0, 0, Bytes().u16(42)) +
                             biff2Cell(0x0003, 0, 1, 0, Bytes().f64(2.5)) +
                             biff2Cell(0x0004, 1, 0, 0, Bytes().u8(2).raw("ok")) +
                             biff2Cell(0x0003, 1, 1, 1, Bytes().f64(45000)) + record(0x000A, {});

    const struct {
        const char *name;
        QByteArray file;
        Expected cells;
    } cases[] = {
        {"string table over CONTINUE records", xls::compoundFile(workbook(strings, labels)),
         {{0, 0, "abc"}, {0, 1, "héllo∑"}, {1, 0, "Ωx"}, {1, 1, "ok"}, {2, 0, "z"}}},
        {"RK and MULRK", xls::compoundFile(workbook({}, rk)),
         {{0, 0, "123"}, {0, 1, "123.45"}, {0, 2, "1.5"}, {0, 3, "0.015"}, {0, 4, "-7"},
          {1, 2, "1"}, {1, 3, "2.5"}, {1, 4, "-0.01"}}},
        {"formula results, booleans, errors, blanks", xls::compoundFile(workbook({}, formulas)),
         {{0, 0, "2.25"}, {0, 1, "hello"}, {0, 2, "1"}, {1, 0, "1"}, {1, 1, "0"}, {2, 0, "Σx²"}, {2, 1, "0.1"}}},
        {"dates and times", xls::compoundFile(workbook(dateFormats, dates)),
         {{0, 0, "2023-03-15"}, {0, 1, "2023-03-15 18:00:00"}, {0, 2, "12:00:00"}, {0, 3, "3"},
          {0, 4, "1900-03-01"}, {0, 5, "2023-03-16 00:00:00"}, {0, 6, "-1"}}},
        {"1904 dates", xls::compoundFile(workbook(record(0x0022, Bytes().u16(1)) + dateFormats, number(0, 0, 45000, 1))),
         {{0, 0, "2027-03-16"}}},
        {"BIFF5 in Windows-1252", xls::compoundFile(workbook(codepage1252, label5("Z\xfcrich \x80") + number(0, 1, 45000, 0), 0x0500)),
         {{0, 0, "Zürich €"}, {0, 1, "2023-03-15"}}},
        {"BIFF5 in Windows-1251", workbook(record(0x0042, Bytes().u16(1251)), label5("\xcf\xf0\xe8"), 0x0500),
         {{0, 0, "При"}}},
        {"bare BIFF2 worksheet", biff2, {{0, 0, "42"}, {0, 1, "2.5"}, {1, 0, "ok"}, {1, 1, "2023-03-15"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<xls::Sheet> sheet = xls::readFirstSheet(c.file);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(cellsOf(*sheet), cellsOf(c.cells));
    }
}

// The same worksheet in the container's other layouts: sectors of 4096
// bytes, and a small stream in the mini stream (olefile 0.46 finds the
// Workbook stream in both files, 4096 and 90 bytes long).
TEST(ExcelReader, ContainerLayouts)
{
    const QByteArray stream = workbook({}, number(0, 0, 1.5) + record(0x0204, Bytes().at(0, 1).u16(1).u8(0).raw("x")));
    ASSERT_LT(stream.size(), 4096);
    for (const QByteArray &file : {xls::compoundFile(stream, 4096), inMiniStream(stream)}) {
        const std::optional<xls::Sheet> sheet = xls::readFirstSheet(file);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(cellsOf(*sheet), cellsOf(Expected{{0, 0, "1.5"}, {0, 1, "x"}}));
    }
}

// Damaged and foreign files give no sheet: the reader neither reads past
// the bytes nor loops.
TEST(ExcelReader, DamagedFilesAreRefused)
{
    const QByteArray cell = number(0, 0, 1);
    const QByteArray good = xls::compoundFile(workbook({}, cell));
    ASSERT_TRUE(xls::readFirstSheet(good));
    // Sector n begins at (n + 1) * 512; the header gives the first FAT and
    // directory sectors, and the Workbook stream is directory entry 1.
    const auto sectorAt = [&](qsizetype headerField) {
        return (qFromLittleEndian<std::uint32_t>(good.constData() + headerField) + 1) * 512;
    };
    const auto patched = [&](qsizetype at, std::uint32_t value) {
        QByteArray bytes = good;
        qToLittleEndian(value, bytes.data() + at);
        return bytes;
    };
    const QByteArray stream = workbook({}, cell);
    const struct {
        const char *name;
        QByteArray file;
    } cases[] = {
        {"a FAT chain that loops", patched(sectorAt(0x4C) + 4 * 3, 1)},
        {"a directory entry past the end", patched(sectorAt(0x30) + 128 + 0x74, 100)},
        {"a sector size of 1024", patched(0x1E, 10)},
        {"a compound file cut short", good.left(3000)},
        {"an encrypted workbook", xls::compoundFile(workbook(record(0x002F, Bytes().u16(0)), cell))},
        {"a record cut short", stream.chopped(6)},
        {"a cell record too short", workbook({}, record(0x0203, Bytes().at(0, 0).u32(0)))},
        {"a column past the last", workbook({}, number(0, 256, 1))},
        {"a string longer than its record", workbook(record(0x00FC, Bytes().u32(1).u32(1).u16(50).u8(0).raw("abc")), {})},
        {"only a chart sheet", workbook({}, {}, 0x0600, 2)},
        {"text", "hello, world"},
        {"nothing", {}},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(xls::readFirstSheet(c.file)) << c.name;
}

// Inputs that made libfreexl 1.0.6 read past its buffer and leak: refused
// cleanly with the message, or read.
TEST(ExcelFile, FormerLibraryFaultsAreHandled)
{
    for (const char *name : {"libfreexl-iconv-overread.xls", "libfreexl-close-leak.xls"}) {
        SCOPED_TRACE(name);
        const QString path = QStringLiteral(VURN_SOURCE_DIR "/tests/fuzz/corpus/excelfile/") + QLatin1String(name);
        const QByteArray bytes = filetest::readBytes(path);
        ASSERT_FALSE(bytes.isEmpty());
        TfileData d;
        const int read = d.readexceldata(bytes, path, [] { return true; });
        EXPECT_TRUE(read == 0 || read == TfileData::ReaderRefused) << read;
        testsupport::modal().clear();
    }
}

// The table written to a spreadsheet and opened again through the settings
// window: the same cells come back.
TEST(ExcelFile, TableRoundTrip)
{
    filetest::Folder folder;
    TfileData d;
    d.MainGrid.setCell(4, 2, QStringLiteral("length"));
    d.MainGrid.setCell(5, 2, QStringLiteral("site"));
    d.MainGrid.setCell(5, 1, QStringLiteral("String"));
    d.MainGrid.setCell(3, 3, QStringLiteral("first"));
    d.MainGrid.setCell(4, 3, QStringLiteral("12.5"));
    d.MainGrid.setCell(4, 4, QStringLiteral("?"));
    d.MainGrid.setCell(4, 5, QStringLiteral("-3"));
    d.MainGrid.setCell(5, 3, QStringLiteral("007"));
    d.MainGrid.setCell(5, 5, QStringLiteral("Zürich"));
    const QString path = folder.path(QStringLiteral("t.xls"));
    ASSERT_EQ(d.writeExcel(path), 0);

    const std::optional<xls::Sheet> sheet = xls::readFirstSheet(filetest::readBytes(path));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rows, 4); // name row and three data rows
    EXPECT_EQ(sheet->cols, 3); // row names and two columns
    const Cells cells = cellsOf(*sheet);
    EXPECT_EQ(cells.at({0, 1}), "length");
    EXPECT_EQ(cells.at({1, 0}), "first");
    EXPECT_EQ(cells.at({1, 1}), "12.5");
    EXPECT_EQ(cells.at({2, 1}), "?");
    EXPECT_EQ(cells.at({3, 1}), "-3");
    EXPECT_EQ(cells.at({1, 2}), "007") << "a String column keeps its texts";

    TfileData e;
    testsupport::modal().push(settingsAnswer("rownameRadio", "columnnameRadio"));
    e.openfile(path);
    for (int c = 3; c <= 5; ++c)
        for (int r = 2; r <= 5; ++r)
            EXPECT_EQ(cell(e, c, r), cell(d, c, r)) << c << "," << r;
    EXPECT_EQ(e.caption(), QStringLiteral("t.xls"));
    EXPECT_FALSE(e.nativeformat);

    // Only data cells in both groups: the sheet's first cell lands in (4, 3).
    TfileData f;
    testsupport::modal().push(settingsAnswer("norowRadio", "nocolumnRadio"));
    f.openfile(path);
    EXPECT_EQ(cell(f, 5, 3), "length");
    EXPECT_EQ(cell(f, 5, 4), "12.5");
    EXPECT_EQ(f.excelstartcol, 4);
    EXPECT_EQ(f.excelstartrow, 3);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

// Cancel in the settings ends the open: the workbook's bytes never reach the
// text import, and the table, its name and its history stay as they were.
TEST(ExcelFile, CancelledSettingsEndTheOpen)
{
    filetest::Folder folder;
    TfileData d;
    d.MainGrid.setCell(4, 3, QStringLiteral("1"));
    const QString path = folder.path(QStringLiteral("c.xls"));
    ASSERT_EQ(d.writeExcel(path), 0);
    TfileData e;
    e.MainGrid.setCell(4, 3, QStringLiteral("kept"));
    e.undosave();
    e.dirtyflag = false;
    testsupport::modal().push(platform::Button::Cancel);
    e.openfile(path);
    EXPECT_EQ(filetest::importDialog(), nullptr);
    EXPECT_EQ(testsupport::modal().messages(), QStringList());
    EXPECT_EQ(testsupport::modal().pendingAnswers(), 0);
    EXPECT_EQ(cell(e, 4, 3), "kept");
    EXPECT_EQ(e.caption(), QStringLiteral("Untitled"));
    EXPECT_TRUE(e.PathName.isEmpty());
    EXPECT_TRUE(e.doundo);
    EXPECT_EQ(e.undostatelist.size(), 2u);
    filetest::closeImportDialog();
}

TEST(ExcelFile, MalformedSpreadsheetIsRefused)
{
    filetest::Folder folder;
    TfileData d;
    d.MainGrid.setCell(4, 3, QStringLiteral("1"));
    const QString good = folder.path(QStringLiteral("good.xls"));
    ASSERT_EQ(d.writeExcel(good), 0);
    const QByteArray bytes = filetest::readBytes(good);
    const QString cut = folder.write(QStringLiteral("cut.xls"), bytes.left(1000));
    const QString junk = folder.write(QStringLiteral("junk.xls"), QByteArray("\x01\x02\x00\x7F garbage", 12));

    for (const QString &path : {cut, junk}) {
        TfileData e;
        e.MainGrid.setCell(4, 3, QStringLiteral("kept"));
        e.openfile(path);
        EXPECT_EQ(testsupport::modal().messages(),
                  QStringList{"Could not open file \"" + path + "\". It is not a spreadsheet Vurn reads, or it is damaged."});
        EXPECT_EQ(cell(e, 4, 3), "kept");
        EXPECT_EQ(filetest::importDialog(), nullptr);
        testsupport::modal().clear();
    }
}

// Only the first worksheet is read: the others are named by their count,
// charts not among them.
TEST(ExcelFile, FurtherWorksheetsAreMentioned)
{
    const auto open = [](const QByteArray &file) {
        testsupport::modal().clear();
        TfileData d;
        d.initializeGrid();
        EXPECT_EQ(d.readexceldata(file, QStringLiteral("book.xls"), [] { return true; }), 0);
        EXPECT_EQ(cell(d, 3, 2), "1.5");
        return testsupport::modal().messages();
    };
    const QByteArray cells = number(0, 0, 1.5);
    EXPECT_EQ(open(xls::compoundFile(workbook({}, cells, 0x0600, 0, {0, 2, 0}))),
              QStringList{"The workbook holds 3 worksheets: only the first was read"});
    EXPECT_EQ(open(xls::compoundFile(workbook({}, cells, 0x0600, 0, {2}))), QStringList());
}

TEST(ExcelFile, OverlongTextIsCutWithAWarning)
{
    filetest::Folder folder;
    TfileData d;
    d.MainGrid.setCell(4, 3, QString(xls::MaxTextLength + 1, QLatin1Char('z')));
    const QString path = folder.path(QStringLiteral("long.xls"));
    ASSERT_EQ(d.writeExcel(path), 0);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"1 texts longer than 8000 characters were cut to that length"});
    const std::optional<xls::Sheet> sheet = xls::readFirstSheet(filetest::readBytes(path));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(cellsOf(*sheet).at({1, 1}), std::string(xls::MaxTextLength, 'z'));
}

TEST(ExcelFile, TooLargeForTheFormat)
{
    filetest::Folder folder;
    TfileData d;
    d.MainGrid.setColCount(300);
    d.MainGrid.setCell(299, 3, QStringLiteral("1"));
    EXPECT_EQ(d.writeExcel(folder.path(QStringLiteral("wide.xls"))), 1);
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList{"The table is too large for an Excel file (at most 65536 rows and 256 columns)"});
}

} // namespace excelfile_test
