#pragma once
// Results of a transform waiting to be written into the table. A transform
// collects every cell first and writes only when all were computed, so a
// failure part-way leaves the table unchanged. The writes belong to the
// selection they were computed from: they go only into the table it was
// read from, and only while the cells of its columns, and of the columns
// written, are as they were read (a task or a dialog left open may end
// after another file was opened, or the table edited or rearranged).

#include "numlib/records.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TmainData;

class CellWrites {
public:
    // The writes of what was computed from the selection `read`.
    explicit CellWrites(const Tmyarray &read);
    explicit CellWrites(const Tcolumns &read);

    void add(int col, int row, const QString &text);
    void add(int col, int row, std::string_view utf8) { cells_.push_back({col, row, keep(utf8)}); }
    // Room for this many cells and bytes of text, when a transform knows
    // how much it writes.
    void reserve(size_t cells, size_t bytes);
    // The values x[i][j] of a block of the size of `arr`, for the cells the
    // block was read from, in general format with `digits` significant digits
    // and at least `expDigits` exponent digits.
    void addblock(const Tmyarray &arr, const TarrayDD &x, int digits, int expDigits = 0);

    // A numeric column named `name` is inserted before grid column `at` just
    // before the cells are written. Cells are added at their addresses in the
    // table as it was read: those from column `at` on move one place to the
    // right with the insert.
    void insertColumn(int at, const QString &name);
    // A cell of the inserted column.
    void addInserted(int row, std::string_view utf8) { inserted_.push_back({0, row, keep(utf8)}); }

    // The cells from grid row `firstNew` on were not read from the table and
    // may lie below it: a table with fewer than `rows` rows is lengthened to
    // `rows`, the new rows with the default attributes.
    void lengthenTo(int rows, int firstNew);

    // What the writes would drop (values written over outside what was
    // read), a sentence each: apply asks before it writes.
    void dropping(const QString &what) { losses_ << what; }

    // Writes every cell in one update of the grid, marks the table changed
    // and stores one undo state. When the table is another than the one
    // read, or cells of the columns read or written were changed or moved
    // since, nothing is written: says why and returns false; so too when the
    // writes drop values or could not be undone and the user keeps the table.
    bool apply(TmainData &data) const;
    // The text (UTF-8) waiting for a cell, the last one added for it, or
    // none: a computation that reads cells it has already computed sees its
    // own results over the grid. Valid until the next add.
    std::optional<std::string_view> pending(int col, int row) const;

private:
    // The texts of all cells stand one after the other in text_: a million
    // cells cost no million allocations.
    struct Text {
        size_t at, size;
    };
    struct Cell {
        int col, row;
        Text text;
    };
    Text keep(std::string_view utf8)
    {
        const Text t{text_.size(), utf8.size()};
        text_.append(utf8);
        return t;
    }
    std::string_view view(const Text &t) const { return std::string_view(text_).substr(t.at, t.size); }
    TableStamp read_;
    std::vector<int> readColumns_;
    std::string text_;
    std::vector<Cell> cells_, inserted_;
    QStringList losses_;
    int insertAt_ = -1;
    QString insertedName_;
    int lengthenRows_ = 0, firstNewRow_ = INT_MAX;
    static quint64 key(int col, int row) { return quint64(quint32(col)) << 32 | quint32(row); }
    // Positions in cells_ by cell, brought up to date by pending(), so that
    // a transform that never reads back pays nothing for it.
    mutable QHash<quint64, size_t> index_;
    mutable size_t indexed_ = 0;
};
