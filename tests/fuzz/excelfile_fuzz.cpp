// The spreadsheet (.xls) reader on any bytes, and the table it fills from
// the import's default first cell.
#include "files/xlsreader.h"
#include "fuzzsupport.h"

FUZZ_TARGET(excelfile)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    // Most inputs are no workbook, and a cell far down or right makes the
    // table itself large, which only slows the fuzzing: the reader sees every
    // input, the table only the sheets it reads of modest extent.
    const std::optional<xls::Sheet> sheet = xls::readFirstSheet(bytes);
    if (!sheet || sheet->rows > 200 || sheet->cols > 50)
        return 0;
    fuzz::Table table;
    table.data.readexceldata(bytes, QStringLiteral("fuzz.xls"), [] { return true; });
    return 0;
}
