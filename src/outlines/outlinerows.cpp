/*
 * Packs a row's present cells and finds its half-filled points, both reading the 1-based columns
 * in order.
 */
#include "outlines/outlinerows.h"

std::vector<double> presentrowvalues(const Tmyarray &a, int row)
{
    std::vector<double> values;
    values.reserve(a.numcolumns);
    for (int j = 1; j <= a.numcolumns; ++j)
        if (!ismissing(a.arr[row][j]))
            values.push_back(a.arr[row][j]);
    return values;
}

std::vector<int> incompletepoints(const Tmyarray &a, int row)
{
    std::vector<int> points;
    for (int j = 1; j <= a.numcolumns; j += 2) {
        const bool x = !ismissing(a.arr[row][j]);
        // With an odd column count the last x has no partner: a value in column 9 of 9 reports
        // point 5.
        const bool y = j + 1 <= a.numcolumns && !ismissing(a.arr[row][j + 1]);
        if (x != y)
            points.push_back((j + 1) / 2);
    }
    return points;
}
