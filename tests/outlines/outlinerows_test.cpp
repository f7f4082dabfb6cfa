// Outline rows: the present values of a row packed to the left.
#include "outlines/outlinerows.h"

#include <gtest/gtest.h>

namespace outlinerows_test {

TEST(OutlineRows, MissingCellsShiftTheLaterValuesLeft)
{
    Tmyarray a;
    a.numrows = 2;
    a.numcolumns = 6;
    a.arr = TarrayDD(3, 7);
    const double rows[2][6] = {{1, 2, missingcode, 3, 4, 5}, {6, 7, 8, 9, missingcode, missingcode}};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 6; ++j)
            a.arr[i][j] = rows[i - 1][j - 1];
    EXPECT_EQ(presentrowvalues(a, 1), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(presentrowvalues(a, 2), (std::vector<double>{6, 7, 8, 9}));
}

} // namespace outlinerows_test
