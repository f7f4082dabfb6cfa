#pragma once
// The points of an x, y, z selection: its complete rows (none of the three
// cells missing) in row order, with their row names.

#include "numlib/records.h"

#include <QStringList>

struct XyzRows {
    int n = 0;
    TarrayD x{0}, y{0}, z{0}; // 1..n
    QStringList names;        // entry k - 1 belongs to point k
};

XyzRows completexyzrows(const Tmyarray &selection);
