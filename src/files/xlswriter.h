#pragma once
// A writer of binary spreadsheet files (.xls, BIFF8 in a compound file)
// holding one worksheet of numbers and strings, which is all the table's
// export needs.

#include <QByteArray>
#include <QString>
#include <vector>

namespace xls {

constexpr int MaxRows = 65536;
constexpr int MaxCols = 256;
// Excel takes 32767 characters in a cell, but some readers misread a string
// spread over more than two records of the string table; this many
// characters always fit into two.
constexpr int MaxTextLength = 8000;

class SheetWriter {
public:
    // Cells may come in any order; a cell given twice keeps the last value.
    // Rows and columns count from 0 and must stay below MaxRows and MaxCols;
    // longer texts are cut to MaxTextLength characters, and an empty text
    // leaves the cell empty.
    void addNumber(int row, int col, double value);
    void addText(int row, int col, const QString &text);
    int cutTexts() const { return cut_; }

    // The whole file.
    QByteArray workbook(const QString &sheetName = QStringLiteral("Sheet1")) const;

private:
    struct Cell {
        int row, col;
        double number;
        int text; // index into texts_, or -1 for a number
    };
    std::vector<Cell> cells_;
    std::vector<QString> texts_;
    int cut_ = 0;
};

// A workbook stream as the only stream, "Workbook", of a compound file
// with sectors of 512 bytes (version 3) or 4096 (version 4).
QByteArray compoundFile(QByteArray stream, int sectorSize = 512);

} // namespace xls
