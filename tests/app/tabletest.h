#pragma once
// Helpers for tests of commands and dialogs that read and write the main
// table. Data cells are addressed as the user sees them: column 1 is A, row 1
// the first data row.

#include "app/maindata.h"

#include <QLineEdit>
#include <QStringList>
#include <initializer_list>

namespace tabletest {

constexpr int col(int c) { return TmainData::FirstDataCol + c - 1; }
constexpr int row(int r) { return TmainData::FirstDataRow + r - 1; }

// Writes texts down column c from row r.
inline void putColumn(TmainData &d, int c, int r, std::initializer_list<const char *> texts)
{
    for (const char *t : texts)
        d.MainGrid.setCell(col(c), row(r++), QString::fromUtf8(t));
}

// The texts of column c from row r, count cells.
inline QStringList columnTexts(const TmainData &d, int c, int r, int count)
{
    QStringList out;
    for (int k = 0; k < count; ++k)
        out << d.MainGrid.cell(col(c), row(r + k));
    return out;
}

inline void selectCells(TmainData &d, int c1, int r1, int c2, int r2)
{
    d.MainGrid.setSelectionMode(SelectionMode::CellRange);
    d.MainGrid.selectRange({col(c1), row(r1), col(c2), row(r2)});
}

// Types into an option edit and finishes the edit, as Enter would.
inline void typeInto(QLineEdit *edit, const char *text)
{
    edit->setText(QString::fromUtf8(text));
    emit edit->editingFinished();
}

} // namespace tabletest
