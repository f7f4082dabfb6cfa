#pragma once
// Results of a transform waiting to be written into the table. A transform
// collects every cell first and writes only when all were computed, so a
// failure part-way leaves the table unchanged.

#include "numlib/records.h"

#include <QHash>
#include <QString>
#include <vector>

class TmainData;

class CellWrites {
public:
    void add(int col, int row, const QString &text) { cells_.push_back({col, row, text}); }
    // The values x[i][j] of a block of the size of `arr`, for the cells the
    // block was read from, in general format with `digits` significant digits.
    void addblock(const Tmyarray &arr, const TarrayDD &x, int digits);
    // Writes every cell in one update of the grid, marks the table changed
    // and stores one undo state. When a cell is no longer in the table
    // (rows or columns removed since it was read) nothing is written: says
    // so and returns false.
    bool apply(TmainData &data) const;
    // The text waiting for a cell (the last one added for it), or nullptr
    // when none is: a computation that reads cells it has already computed
    // sees its own results over the grid. Valid until the next add.
    const QString *pending(int col, int row) const;

private:
    struct Cell {
        int col, row;
        QString text;
    };
    static quint64 key(int col, int row) { return quint64(quint32(col)) << 32 | quint32(row); }
    std::vector<Cell> cells_;
    // Positions in cells_ by cell, brought up to date by pending(), so that
    // a transform that never reads back pays nothing for it.
    mutable QHash<quint64, size_t> index_;
    mutable size_t indexed_ = 0;
};
