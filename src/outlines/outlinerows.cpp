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
