/*
 * Tests the log-ratio transformations without their window, on small tables with results worked
 * out by hand or in numpy. The order of calls is the one the code needs: read the selected block
 * into an array, check it for negative and missing values, which also finds out whether it has
 * zeros, then transform it into the table. The check's answer about zeros is passed on and decides
 * whether the threshold comes into play. Refusals are checked for their message and for leaving
 * the cells as they were.
 */
#include "app/compositional.h"
#include "platform/numberformat.h"
#include "../table/tabletest.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace compositional_test {

using namespace tabletest;

namespace {

// The cells of data row r, columns 1 .. count, as numbers.
std::vector<double> rowValues(const TmainData &d, int r, int count)
{
    // The result counts from 0, unlike the table columns: element 0 is column 1. A cell that is no
    // number fails the test, but the loop goes on, so the vector still has count elements.
    std::vector<double> out;
    for (int c = 1; c <= count; ++c) {
        double v = missingcode;
        EXPECT_TRUE(numfmt::parse(d.MainGrid.cell(col(c), row(r)), v));
        out.push_back(v);
    }
    return out;
}

// The block in rows 1.. of columns A.., transformed.
void transformBlock(TmainData &d, std::initializer_list<std::initializer_list<const char *>> rows, LogratioTransform t,
                    double delta = 0.01)
{
    // The width of the selection is taken from the first row, so all rows must be equally long.
    // The function returns nothing because the ASSERT macros require that.
    putRows(d, 1, rows);
    selectCells(d, 1, 1, static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
    TmyarrayP arr;
    ASSERT_TRUE(d.getarray(arr, false));
    bool haszero = false;
    ASSERT_TRUE(checkcomposition(*arr, haszero));
    EXPECT_TRUE(compositionaltransform(d, *arr, haszero, delta, t));
}

} // namespace

// Hand computations: ln(1/4), ln(2/4); CLR with geometric mean 2; ILR
// ln(2)/sqrt(2) and 3 ln(2)/sqrt(6).
TEST(Compositional, TransformsOfOneRow)
{
    TmainData alr, clr, ilr;
    transformBlock(alr, {{"1", "2", "4"}}, LogratioTransform::ALR);
    EXPECT_EQ(dataRow(alr, 1, 1, 3), (QStringList{"-1.38629", "-0.693147", "0"}));
    transformBlock(clr, {{"1", "2", "4"}}, LogratioTransform::CLR);
    const std::vector<double> c = rowValues(clr, 1, 3);
    EXPECT_EQ(clr.MainGrid.cell(col(1), row(1)), "-0.693147");
    // Compared as a number, since rounding may leave a tiny residue instead of an exact 0.
    EXPECT_NEAR(c[1], 0, 1e-15);
    EXPECT_EQ(clr.MainGrid.cell(col(3), row(1)), "0.693147");
    transformBlock(ilr, {{"1", "2", "4"}}, LogratioTransform::ILR);
    EXPECT_EQ(dataRow(ilr, 1, 1, 3), (QStringList{"0.490129", "0.848928", "0"}));
    EXPECT_TRUE(ilr.dirtyflag);
}

// Zero replacement by hand: 0, 50, 50 with delta 0.01 becomes 0.01, 49.995,
// 49.995; 0, 0, 10 becomes 0.01, 0.01, 9.98. The transforms of those rows
// from numpy.
TEST(Compositional, ZerosAreReplaced)
{
    TmainData d;
    transformBlock(d, {{"0", "50", "50"}, {"1", "2", "4"}, {"0", "0", "10"}, {"0", "0", "0"}}, LogratioTransform::ALR);
    // ln(0.01/49.995) = -8.51709. The last column is the divisor, so its own logarithm is 0.
    EXPECT_EQ(dataRow(d, 1, 1, 3), (QStringList{"-8.51709", "0", "0"}));
    EXPECT_EQ(dataRow(d, 2, 1, 3), (QStringList{"-1.38629", "-0.693147", "0"})); // no zeros, not changed
    EXPECT_EQ(dataRow(d, 3, 1, 3), (QStringList{"-6.90575", "-6.90575", "0"}));
    // A row of nothing but zeros has no ratios; it gives zeros and no message.
    EXPECT_EQ(dataRow(d, 4, 1, 3), (QStringList{"0", "0", "0"}));

    TmainData e;
    transformBlock(e, {{"0", "50", "50"}}, LogratioTransform::ILR);
    EXPECT_EQ(dataRow(e, 1, 1, 3), (QStringList{"6.02249", "3.47709", "0"}));

    // Indexes 0 are unused here as well: the data are in row 1, columns 1 to 3. The nonzero values
    // shrink by the factor 1 - 0.01/100, which keeps the total at 100.
    TarrayDD x(2, 4);
    x[1][1] = 0, x[1][2] = 50, x[1][3] = 50;
    ASSERT_TRUE(replacezeros(x, 1, 3, 0.01, {}));
    EXPECT_EQ(x[1][1], 0.01);
    EXPECT_NEAR(x[1][2], 49.995, 1e-12);
    EXPECT_NEAR(x[1][3], 49.995, 1e-12);
}

TEST(Compositional, ThresholdTooLargeForARow)
{
    TmainData d;
    // The message names the row by this label.
    d.MainGrid.setCell(3, row(2), QStringLiteral("sample2"));
    putColumn(d, 1, 1, {"1", "0"});
    putColumn(d, 2, 1, {"1", "1"});
    putColumn(d, 3, 1, {"1", "1"});
    selectCells(d, 1, 1, 3, 2);
    TmyarrayP arr;
    ASSERT_TRUE(d.getarray(arr, false));
    // Row 2 is 0, 1, 1 with total 2. Replacing its zero by 2 would use up the whole total and
    // leave the others 1 - 2/2 = 0, which has no logarithm.
    EXPECT_FALSE(compositionaltransform(d, *arr, true, 2, LogratioTransform::CLR));
    EXPECT_EQ(messages(), QStringList{"Zero threshold too large for the values of row sample2"});
    // Row 1 could have been transformed, yet it is unchanged too: a failure in one row leaves the
    // whole block alone.
    EXPECT_EQ(column(d, 1, 1, 2), (QStringList{"1", "0"}));
    EXPECT_FALSE(d.dirtyflag);
}

// With one column each value is compared with itself, so the result is ln 1 = 0 for all three
// transformations.
TEST(Compositional, OneColumn)
{
    for (LogratioTransform t : {LogratioTransform::ALR, LogratioTransform::CLR, LogratioTransform::ILR}) {
        TmainData d;
        transformBlock(d, {{"3"}, {"7"}}, t);
        for (int r = 1; r <= 2; ++r)
            EXPECT_NEAR(rowValues(d, r, 1)[0], 0, 1e-15);
    }
}

TEST(Compositional, RefusedSelections)
{
    // The lists a and b are the columns A and B. Where a block has both a missing and a negative
    // value, the one met first decides the message: in the second case the missing value of A2
    // comes before the negative B2, in the third B1 comes before B2.
    struct Case {
        std::initializer_list<const char *> a, b;
        const char *message;
    } cases[] = {
        {{"0", "1"}, {"-1", "2"}, "Negative values not allowed for compositional data"},
        {{"1", "?"}, {"1", "-2"}, "Missing values not supported"},
        {{"1", "2"}, {"-1", "?"}, "Negative values not allowed for compositional data"},
    };
    for (const Case &c : cases) {
        testsupport::modal().clear();
        TmainData d;
        putColumn(d, 1, 1, c.a);
        putColumn(d, 2, 1, c.b);
        selectCells(d, 1, 1, 2, 2);
        TmyarrayP arr;
        ASSERT_TRUE(d.getarray(arr, false));
        bool haszero = true;
        EXPECT_FALSE(checkcomposition(*arr, haszero));
        EXPECT_EQ(messages(), QStringList{c.message});
    }
}

} // namespace compositional_test
