#pragma once
// A table of cell texts stored column by column. Columns are shared between
// copies until one is written (copy-on-write), so a copy of a whole table
// costs a pointer per column. A column holds its cells only as far as its
// last written one (the cells below are empty), so a wide table of few
// written rows, such as an alignment read from a file, costs what it holds.

#include "platform/celltext.h"
#include "platform/largepages.h"

#include <QString>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class CellStore {
public:
    int rowCount() const { return rows_; }
    int colCount() const { return static_cast<int>(cols_.size()); }
    // Runs work(0..count-1), the pieces side by side when it can.
    using Spread = std::function<void(int count, const std::function<void(int)> &work)>;
    // With spread, the columns are cut to fewer rows on its threads.
    void resize(int cols, int rows, const Spread &spread = {});

    // A cell beyond the table, below its rows or right of its columns, is empty.
    std::string_view view(int c, int r) const
    {
        if (static_cast<size_t>(c) >= cols_.size())
            return {};
        const Column &col = *cols_[c];
        return static_cast<size_t>(r) < col.size() ? col[r].view() : std::string_view();
    }
    bool isEmpty(int c, int r) const { return view(c, r).empty(); }
    // The cells of column c up to its last that is not empty.
    int filledLength(int c) const;
    QString text(int c, int r) const
    {
        const std::string_view v = view(c, r);
        return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
    }
    // Writing a cell's own text again leaves a shared column shared. The
    // text is copied before the column may grow, as it may lie in the column.
    void set(int c, int r, std::string_view utf8)
    {
        if (view(c, r) != utf8) {
            CellText text(utf8);
            cell(c, r) = std::move(text);
        }
    }
    void set(int c, int r, const QString &text);
    // Makes column c this table's own (a copy while it is shared) holding at
    // least its first `cells` cells, so that threads may then set cells of
    // different rows above that in it side by side.
    void detach(int c, int cells);

    // An insertion of millions of rows or columns asks stopped() between
    // pieces of a column's cells (between blocks of columns): false once it
    // answers true, the table then partly changed, to be dropped.
    bool insertRows(int at, int count, const std::function<bool()> &stopped = {});
    // Makes column c this table's own holding at least `cells` cells, in
    // pieces with stopped() asked between them (false once it answers true),
    // so that writing its cells then grows nothing.
    bool lengthen(int c, int cells, const std::function<bool()> &stopped);
    void removeRows(int at, int count);
    bool insertCols(int at, int count, const std::function<bool()> &stopped = {});
    void removeCols(int at, int count);
    // New order of the rows `first`..: row first+k receives old row order[k].
    void permuteRows(int first, const std::vector<int> &order);

    // Same size and the same text in every cell. Columns still shared with
    // the other table are not read, so comparing with a snapshot is cheap.
    bool sameCells(const CellStore &other) const;

    // How many of the first rows and columns the table's source gave it (a
    // file read into it), which its saves keep though they may hold nothing
    // but texts like those a new table has ("2", "A"). They follow the rows
    // and columns inserted and removed among them; 0 for a new table.
    int givenRows() const { return givenRows_; }
    int givenCols() const { return givenCols_; }
    void setGiven(int rows, int cols);

private:
    using Column = std::vector<CellText, platform::LargePageAllocator<CellText>>;
    Column &column(int c); // detaches a shared column before writing
    CellText &cell(int c, int r); // the column made long enough to hold row r
    void cutColumn(int c, int rows);
    static const std::shared_ptr<Column> &blankColumn();

    int rows_ = 0;
    std::vector<std::shared_ptr<Column>> cols_;
    int givenRows_ = 0, givenCols_ = 0;
};

