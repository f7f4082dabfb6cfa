#pragma once
// A reader of binary spreadsheet files (.xls): the first worksheet of a BIFF8
// or BIFF5 workbook in a compound file, or a bare BIFF2-4 worksheet stream,
// as the texts the table shows. It works on the file's bytes in memory and
// checks every length and position the file gives against the bytes there
// are, so a damaged file gives no sheet rather than a crash or a hang.

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace xls {

struct SheetCell {
    int row, col; // from 0
    QString text;
};

struct Sheet {
    // The non-empty cells in the file's order (a later cell at the same
    // place replaces an earlier one).
    std::vector<SheetCell> cells;
    // One past the last row and column holding a cell.
    int rows = 0, cols = 0;
    // The worksheets of the workbook, this one among them.
    int worksheets = 1;
};

// Cells as the table shows them: numbers as numfmt::floattostr writes them
// (integers stored as such as whole numbers), texts as they stand, numbers
// formatted as dates "YYYY-MM-DD", times "HH:MM:SS" and both
// "YYYY-MM-DD HH:MM:SS", booleans "1" and "0"; errors stay empty. Nothing
// when the bytes are not a workbook, are damaged, have no worksheet or are
// encrypted.
std::optional<Sheet> readFirstSheet(QByteArrayView file);

} // namespace xls
