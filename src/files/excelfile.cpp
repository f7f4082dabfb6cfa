// Spreadsheet files: the first worksheet of a binary .xls workbook is read
// and one worksheet written, by our own reader and writer.

#include "files/importsettingsUnit.h"
#include "files/filetext.h"
#include "files/filedata.h"
#include "files/xlsreader.h"
#include "files/xlswriter.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/textfile.h"

namespace {

// A broken workbook rather than a text file that only carries the
// extension: a compound file, or binary bytes near the start.
bool looksBinary(const QByteArray &bytes)
{
    return bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || bytes.left(4096).contains('\0');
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
    QByteArray bytes;
    if (!platform::readFileBytes(fname, bytes))
        return ReaderNotMine; // the text import reports why
    return readexceldata(bytes, fname, chooseStart);
}

int TfileData::readexceldata(const QByteArray &bytes, const QString &fname, const std::function<bool()> &chooseStart)
{
    const std::optional<xls::Sheet> sheet = xls::readFirstSheet(bytes);
    if (!sheet) {
        if (!looksBinary(bytes))
            return ReaderNotMine;
        filetext::reportOpenError(fname, QStringLiteral("It is not a spreadsheet Vurn reads, or it is damaged."));
        return ReaderRefused;
    }
    if (!chooseStart())
        return ReaderCancelled;
    const qint64 needRows = static_cast<qint64>(excelstartrow) + sheet->rows;
    const qint64 needCols = static_cast<qint64>(excelstartcol) + sheet->cols;
    if (!fitsTable(needRows, needCols))
        return ReaderRefused;

    GridModel &g = MainGrid;
    g.beginUpdate();
    g.setRowCount(std::max<int>(g.rowCount(), static_cast<int>(needRows)));
    g.setColCount(std::max<int>(g.colCount(), static_cast<int>(needCols)));
    for (const xls::SheetCell &c : sheet->cells)
        g.setCell(excelstartcol + c.col, excelstartrow + c.row, c.text);
    g.setGiven(static_cast<int>(needRows), static_cast<int>(needCols));
    g.endUpdate();
    if (sheet->worksheets > 1)
        platform::showInformation(QStringLiteral("The workbook holds %1 worksheets: only the first was read")
                                      .arg(sheet->worksheets));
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
