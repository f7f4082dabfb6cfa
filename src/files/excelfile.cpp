// Spreadsheet files: binary .xls workbooks are read with libfreexl (first
// worksheet only) and written by our own writer of one worksheet.

#include "files/importsettingsUnit.h"
#include "files/filetext.h"
#include "files/filedata.h"
#include "files/xlswriter.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/textfile.h"

#include <QFile>
#include <freexl.h>

namespace {

// Closes a workbook however the reading ends.
class Workbook {
public:
    explicit Workbook(const QString &fname) { opened_ = freexl_open(QFile::encodeName(fname).constData(), &handle_); }
    ~Workbook() { freexl_close(handle_); }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Selects the first worksheet and gives its size; false when the file
    // is not a workbook that can be read.
    bool firstSheet(unsigned &rows, unsigned short &cols) const
    {
        unsigned sheets = 0, password = 0;
        return opened_ == FREEXL_OK && freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &sheets) == FREEXL_OK &&
               sheets > 0 && freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
               password != FREEXL_BIFF_OBFUSCATED && freexl_select_active_worksheet(handle_, 0) == FREEXL_OK &&
               freexl_worksheet_dimensions(handle_, &rows, &cols) == FREEXL_OK;
    }
    // The cell's text as the table holds it; empty for an empty cell.
    QString cellText(unsigned row, unsigned short col) const
    {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(handle_, row, col, &value) != FREEXL_OK)
            return {};
        switch (value.type) {
        case FREEXL_CELL_INT: return QString::number(value.value.int_value);
        case FREEXL_CELL_DOUBLE: return numfmt::floattostr(value.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: return QString::fromUtf8(value.value.text_value);
        default: return {};
        }
    }

private:
    const void *handle_ = nullptr;
    int opened_ = FREEXL_INVALID_HANDLE;
};

// A broken workbook rather than a text file that only carries the
// extension: a compound file, or binary bytes near the start.
bool looksBinary(const QString &fname)
{
    QFile file(fname);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4096);
    return head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || head.contains('\0');
}

TimportsettingsForm &importSettings(QWidget *owner)
{
    if (!importsettingsForm)
        importsettingsForm = new TimportsettingsForm(owner);
    return *importsettingsForm;
}

} // namespace

int TfileData::readexcel(const QString &fname)
{
    return readexcelsheet(fname, [this] {
        TimportsettingsForm &settings = importSettings(formOwner());
        if (platform::ui().execDialog(settings) != QDialog::Accepted)
            return false;
        excelstartcol = settings.layout.firstcol();
        excelstartrow = settings.layout.firstrow();
        return true;
    });
}

int TfileData::readexcelsheet(const QString &fname, const std::function<bool()> &chooseStart)
{
    const Workbook book(fname);
    unsigned rows = 0;
    unsigned short cols = 0;
    if (!book.firstSheet(rows, cols)) {
        if (!looksBinary(fname))
            return ReaderNotMine;
        filetext::reportOpenError(fname, QStringLiteral("It is not a spreadsheet Vurn reads, or it is damaged."));
        return ReaderRefused;
    }
    if (!chooseStart())
        return ReaderNotMine;
    const qint64 needRows = static_cast<qint64>(excelstartrow) + rows;
    const qint64 needCols = static_cast<qint64>(excelstartcol) + cols;
    if (!fitsTable(needRows, needCols))
        return ReaderRefused;

    GridModel &g = MainGrid;
    g.beginUpdate();
    g.setRowCount(std::max<int>(g.rowCount(), static_cast<int>(needRows)));
    g.setColCount(std::max<int>(g.colCount(), static_cast<int>(needCols)));
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            const QString text = book.cellText(r, c);
            if (!text.isEmpty())
                g.setCell(excelstartcol + c, excelstartrow + static_cast<int>(r), text);
        }
    g.endUpdate();
    return 0;
}

// The table from where the last spreadsheet import put its first cell (the
// name row and the row-name column before any import) to the last used row
// and column. Data cells of columns not typed "String" that read as numbers
// become numbers; everything else is text.
int TfileData::writeExcel(const QString &filename)
{
    int maxrow = 0, maxcol = 0;
    boundgrid(maxrow, maxcol);
    const int r0 = excelstartrow, c0 = excelstartcol;
    if (maxrow - r0 + 1 > xls::MaxRows || maxcol - c0 + 1 > xls::MaxCols) {
        platform::showError(QStringLiteral("The table is too large for an Excel file (at most %1 rows and %2 columns)")
                                .arg(xls::MaxRows)
                                .arg(xls::MaxCols));
        return 1;
    }
    xls::SheetWriter sheet;
    for (int c = c0; c <= maxcol; ++c) {
        const bool numeric = c >= FirstDataCol && MainGrid.cellView(c, 1) != "String";
        for (int r = r0; r <= maxrow; ++r) {
            const std::string_view cell = MainGrid.cellView(c, r);
            double value = 0;
            if (cell.empty())
                continue;
            if (numeric && r >= FirstDataRow && numfmt::parse(cell, value, '.', ','))
                sheet.addNumber(r - r0, c - c0, value);
            else
                sheet.addText(r - r0, c - c0, MainGrid.cell(c, r));
        }
    }
    QString error;
    if (platform::writeFileBytes(filename, sheet.workbook(), &error)) {
        if (sheet.cutTexts() > 0)
            platform::showWarning(QStringLiteral("%1 texts longer than %2 characters were cut to that length")
                                      .arg(sheet.cutTexts())
                                      .arg(xls::MaxTextLength));
        return 0;
    }
    filetext::reportWriteError(filename, error);
    return 1;
}
