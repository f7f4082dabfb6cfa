#pragma once
// Results of a transform waiting to be written into the table. A transform
// collects every cell first and writes only when all were computed, so a
// failure part-way leaves the table unchanged.

#include "numlib/records.h"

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

private:
    struct Cell {
        int col, row;
        QString text;
    };
    std::vector<Cell> cells_;
};
