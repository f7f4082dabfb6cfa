#include "filetestutil.h"

#include "files/importsettingsUnit.h"
#include "files/xlswriter.h"
#include "testsupport.h"

#include <QRadioButton>
#include <freexl.h>
#include <map>
#include <variant>

namespace excelfile_test {

using filetest::cell;
using platform::ScriptedModal;

namespace {

// A cell as libfreexl reads it back: a number or a text.
using Value = std::variant<double, std::string>;
using Sheet = std::map<std::pair<unsigned, unsigned>, Value>;

// Every non-empty cell of the first worksheet, read with the library.
Sheet readWithLibrary(const QString &path, unsigned &rows, unsigned short &cols)
{
    Sheet sheet;
    const void *handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
    EXPECT_EQ(opened, FREEXL_OK);
    if (opened == FREEXL_OK && freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
        freexl_worksheet_dimensions(handle, &rows, &cols) == FREEXL_OK) {
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                EXPECT_EQ(freexl_get_cell_value(handle, r, c, &v), FREEXL_OK);
                if (v.type == FREEXL_CELL_INT)
                    sheet[{r, c}] = static_cast<double>(v.value.int_value);
                else if (v.type == FREEXL_CELL_DOUBLE)
                    sheet[{r, c}] = v.value.double_value;
                else if (v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT)
                    sheet[{r, c}] = std::string(v.value.text_value);
            }
    }
    freexl_close(handle);
    return sheet;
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

// The writer's file read back by the library: numbers, texts beyond one
// byte per character, texts longer than one record of either width, enough
// distinct texts to spill the string table over several records, and a
// repeated cell.
TEST(ExcelWriter, LibraryReadsBackWhatWasWritten)
{
    filetest::Folder folder;
    xls::SheetWriter writer;
    Sheet expected;
    const auto number = [&](unsigned r, unsigned c, double v) {
        writer.addNumber(static_cast<int>(r), static_cast<int>(c), v);
        expected[{r, c}] = v;
    };
    const auto text = [&](unsigned r, unsigned c, const QString &t) {
        writer.addText(static_cast<int>(r), static_cast<int>(c), t);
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
    for (unsigned k = 0; k < 3000; ++k)
        text(10 + k, 3, QStringLiteral("label %1").arg(k % 2500));
    number(5, 5, 1);
    number(5, 5, 2); // the later value wins
    writer.addText(6, 6, QString()); // stays empty
    const QString path = folder.write(QStringLiteral("w.xls"), writer.workbook());

    unsigned rows = 0;
    unsigned short cols = 0;
    const Sheet back = readWithLibrary(path, rows, cols);
    EXPECT_EQ(rows, 3010u);
    EXPECT_EQ(cols, 6);
    EXPECT_EQ(writer.cutTexts(), 0);
    EXPECT_EQ(back.size(), expected.size());
    for (const auto &[at, value] : expected) {
        const auto it = back.find(at);
        ASSERT_NE(it, back.end()) << at.first << "," << at.second;
        EXPECT_EQ(it->second, value) << at.first << "," << at.second;
    }
}

// A stream larger than 109 FAT sectors can list needs DIFAT sectors.
TEST(ExcelWriter, LargeSheetNeedsMoreFatSectors)
{
    filetest::Folder folder;
    xls::SheetWriter writer;
    for (int r = 0; r < 60000; ++r)
        for (int c = 0; c < 8; ++c)
            writer.addNumber(r, c, r * 8 + c);
    const QByteArray file = writer.workbook();
    ASSERT_GT(file.size(), 109 * 128 * 512);
    const QString path = folder.write(QStringLiteral("big.xls"), file);
    const void *handle = nullptr;
    ASSERT_EQ(freexl_open(QFile::encodeName(path).constData(), &handle), FREEXL_OK);
    ASSERT_EQ(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
    for (const auto &[r, c] : {std::pair{0u, 0}, std::pair{59999u, 7}, std::pair{31234u, 5}}) {
        FreeXL_CellValue v;
        ASSERT_EQ(freexl_get_cell_value(handle, r, static_cast<unsigned short>(c), &v), FREEXL_OK);
        const double value = v.type == FREEXL_CELL_INT ? v.value.int_value : v.value.double_value;
        EXPECT_EQ(value, r * 8.0 + c);
    }
    freexl_close(handle);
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

    unsigned rows = 0;
    unsigned short cols = 0;
    const Sheet sheet = readWithLibrary(path, rows, cols);
    EXPECT_EQ(rows, 4u); // name row and three data rows
    EXPECT_EQ(cols, 3);  // row names and two columns
    EXPECT_EQ(sheet.at({0, 1}), Value(std::string("length")));
    EXPECT_EQ(sheet.at({1, 0}), Value(std::string("first")));
    EXPECT_EQ(sheet.at({1, 1}), Value(12.5));
    EXPECT_EQ(sheet.at({2, 1}), Value(std::string("?")));
    EXPECT_EQ(sheet.at({3, 1}), Value(-3.0));
    EXPECT_EQ(sheet.at({1, 2}), Value(std::string("007"))) << "a String column keeps its texts";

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

TEST(ExcelFile, CancelledSettingsOpenTheTextImport)
{
    filetest::Folder folder;
    TfileData d;
    d.MainGrid.setCell(4, 3, QStringLiteral("1"));
    const QString path = folder.path(QStringLiteral("c.xls"));
    ASSERT_EQ(d.writeExcel(path), 0);
    TfileData e;
    testsupport::modal().push(platform::Button::Cancel);
    e.openfile(path);
    ASSERT_NE(filetest::importDialog(), nullptr);
    EXPECT_EQ(filetest::importDialog()->filename, path);
    EXPECT_EQ(e.caption(), QStringLiteral("Untitled"));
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

TEST(ExcelFile, OverlongTextIsCutWithAWarning)
{
    filetest::Folder folder;
    TfileData d;
    d.MainGrid.setCell(4, 3, QString(xls::MaxTextLength + 1, QLatin1Char('z')));
    const QString path = folder.path(QStringLiteral("long.xls"));
    ASSERT_EQ(d.writeExcel(path), 0);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"1 texts longer than 8000 characters were cut to that length"});
    unsigned rows = 0;
    unsigned short cols = 0;
    EXPECT_EQ(readWithLibrary(path, rows, cols).at({1, 1}), Value(std::string(xls::MaxTextLength, 'z')));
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
