#pragma once
// Helpers for the tests of the table commands: data cells counted from 1
// as the user sees them, a table loaded as a file would load it, and the
// check that a command made exactly one undo step.

#include "table/maindata.h"
#include "testsupport.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace tabletest {

constexpr int col(int c) { return TmainData::FirstDataCol + c - 1; }
constexpr int row(int r) { return TmainData::FirstDataRow + r - 1; }

inline void put(TmainData &d, int c, int r, const char *text)
{
    d.MainGrid.setCell(col(c), row(r), QString::fromUtf8(text));
}
inline QString at(const TmainData &d, int c, int r) { return d.MainGrid.cell(col(c), row(r)); }

// Texts down data column c from data row r.
inline void putColumn(TmainData &d, int c, int r, std::initializer_list<const char *> texts)
{
    for (const char *text : texts)
        put(d, c, r++, text);
}

// Numbers down data column c from data row r, each with 15 significant digits.
inline void putNumbers(TmainData &d, int c, int r, const std::vector<double> &values)
{
    for (const double v : values)
        d.MainGrid.setCell(col(c), row(r++), QString::number(v, 'g', 15));
}

// Rows of data cells from data row `first`, column 1 on.
inline void putRows(TmainData &d, int first, std::initializer_list<std::initializer_list<const char *>> rows)
{
    int r = first;
    for (const auto &cells : rows) {
        int c = 1;
        for (const char *text : cells)
            put(d, c++, r, text);
        ++r;
    }
}

// The table as it stands becomes a fresh, unchanged state, as after opening a file.
inline void saveAsLoaded(TmainData &d)
{
    d.undosave();
    d.dirtyflag = false;
}

// Data rows from data cell (1, 1) on, stored as a fresh table.
inline void load(TmainData &d, std::initializer_list<std::initializer_list<const char *>> rows)
{
    putRows(d, 1, rows);
    saveAsLoaded(d);
}

// Data column c over data rows r1..r2.
inline QStringList column(const TmainData &d, int c, int r1, int r2)
{
    QStringList out;
    for (int r = r1; r <= r2; ++r)
        out << at(d, c, r);
    return out;
}

// Data row r over data columns c1..c2.
inline QStringList dataRow(const TmainData &d, int r, int c1, int c2)
{
    QStringList out;
    for (int c = c1; c <= c2; ++c)
        out << at(d, c, r);
    return out;
}

inline void selectCells(TmainData &d, int c1, int r1, int c2, int r2)
{
    d.MainGrid.setSelectionMode(SelectionMode::CellRange);
    d.MainGrid.selectRange({col(c1), row(r1), col(c2), row(r2)});
}

// The rows of a table of test cases from data cell (1, 1) on, stored as a
// fresh table, their block (as wide as the first row) selected.
inline void loadSelected(TmainData &d, const std::vector<std::vector<const char *>> &rows)
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            put(d, static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
    saveAsLoaded(d);
    selectCells(d, 1, 1, static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
}

// Everything undo keeps: the size and the cells from row 1 and column 1 on.
struct TableImage {
    int rows = 0, cols = 0;
    std::vector<QString> cells;
    bool operator==(const TableImage &) const = default;
};

inline TableImage image(const TmainData &d, int fromCol = 1, int fromRow = 1)
{
    TableImage t{d.MainGrid.rowCount(), d.MainGrid.colCount(), {}};
    for (int c = fromCol; c < t.cols; ++c)
        for (int r = fromRow; r < t.rows; ++r)
            t.cells.push_back(d.MainGrid.cell(c, r));
    return t;
}

// How much of the table a redo gives back: all of it, or (for states
// stored up to the used extent, whose redo renames the columns beyond it)
// the data cells.
enum class Redo { Exact, DataCells };

// Taken before a command; verify() afterwards checks that the command set
// dirtyflag and stored one undo step that restores the table exactly.
class UndoCheck {
public:
    explicit UndoCheck(TmainData &d) : d_(d), before_(image(d)), undopt_(d.undopt) {}
    void verify(Redo redo = Redo::Exact)
    {
        EXPECT_TRUE(d_.dirtyflag);
        EXPECT_EQ(d_.undopt, undopt_ + 1);
        const int fromCol = redo == Redo::Exact ? 1 : TmainData::FirstDataCol;
        const int fromRow = redo == Redo::Exact ? 1 : TmainData::FirstDataRow;
        const TableImage after = image(d_, fromCol, fromRow);
        d_.undo();
        EXPECT_TRUE(image(d_) == before_) << "undo does not restore the table";
        d_.redo();
        EXPECT_TRUE(image(d_, fromCol, fromRow) == after) << "redo does not repeat the command";
    }
    // The command changed nothing and stored no undo state.
    void verifyUnchanged()
    {
        EXPECT_FALSE(d_.dirtyflag);
        EXPECT_EQ(d_.undopt, undopt_);
        EXPECT_TRUE(image(d_) == before_);
    }

private:
    TmainData &d_;
    TableImage before_;
    int undopt_;
};

inline QStringList messages() { return testsupport::modal().messages(); }

// Types into an option edit of a dialog and finishes the edit, as Enter would.
inline void typeInto(QLineEdit *edit, const char *text)
{
    edit->setText(QString::fromUtf8(text));
    emit edit->editingFinished();
}

} // namespace tabletest
