/*
 * Checks the size removal methods against reference values, and the refusals of the command that
 * works on the table. removesize overwrites the matrix it is given and tells whether it succeeded,
 * so each computation starts from a fresh matrix. The refusal cases go through the table instead:
 * cells are selected, read into an array and passed to remsizedisttransform, which must report one
 * message and change nothing.
 */
#include "../numlib/numlibtesthelpers.h"
#include "app/remsizedist.h"
#include "../table/tabletest.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace remsizedist_test {

using namespace tabletest;

namespace {

// Compares x with the expected rows cell by cell. The matrix is indexed from 1, hence the counters
// kept beside the range loops. Only the listed cells are read, so x must be at least as large as
// the list.
void expectBlock(const TarrayDD &x, std::initializer_list<std::initializer_list<double>> expected, double tol)
{
    int i = 1;
    for (const auto &r : expected) {
        int j = 1;
        for (double v : r) {
            EXPECT_NEAR(x[i][j], v, tol) << "row " << i << " column " << j;
            ++j;
        }
        ++i;
    }
}

// Six specimens, three distances.
TarrayDD specimens()
{
    return numtest::mat({{10, 5, 3}, {12, 6, 3.5}, {15, 8, 4}, {9, 4.5, 2.8}, {20, 11, 6}, {14, 7.5, 4.2}});
}

} // namespace

// Reference values from R: X %*% (I - e e'), e the first eigenvector of
// cov(X) (of log10(X) for the allometric variant).
TEST(RemoveSize, Burnaby)
{
    TarrayDD x = specimens();
    ASSERT_TRUE(removesize(x, 6, 3, SizeMethod::IsoBurnaby));
    expectBlock(x,
                {{0.385101120243612, -0.760526121402623, 0.246334278495906},
                 {0.481996501873360, -0.900723642248685, 0.201293293917702},
                 {0.469138465044052, -0.705802160315511, -0.161576300815382},
                 {0.326715850638226, -0.696381212696824, 0.316008690923701},
                 {0.354424234034242, -0.770155233573028, 0.373591522647184},
                 {0.331252565114565, -0.689288065347564, 0.285329472721955}},
                1e-12);
    // The first call left its result in x, so the specimens are built again.
    x = specimens();
    ASSERT_TRUE(removesize(x, 6, 3, SizeMethod::AlloBurnaby));
    expectBlock(x,
                {{0.294211713482275, -0.1046949838208591, -0.186201260203001},
                 {0.300351652959979, -0.1086842039042332, -0.187901037953441},
                 {0.304906448764022, -0.0889082419669262, -0.216707492298410},
                 {0.288085055695460, -0.1053257510279982, -0.178918153248528},
                 {0.288985002145320, -0.1109998145010568, -0.173001160529639},
                 {0.288140150072429, -0.1019099290975086, -0.183115299274176}},
                1e-12);
    // Rows that are multiples of one vector have nothing left beside size.
    x = numtest::mat({{1, 2, 3}, {2, 4, 6}, {5, 10, 15}});
    // Here e is (1, 2, 3) / sqrt(14). Row (2, 4, 6) has the score 28 / sqrt(14) on it, and that
    // score times e gives (2, 4, 6) back, so subtracting it leaves zeros.
    ASSERT_TRUE(removesize(x, 3, 3, SizeMethod::IsoBurnaby));
    expectBlock(x, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 1e-12);
}

// R: x_ij (s / x_i1)^b_j with b_j the slope of lm(log(x_j) ~ log(x_1)).
TEST(RemoveSize, AllometricVersusStandard)
{
    TarrayDD x = specimens();
    ASSERT_TRUE(removesize(x, 6, 3, SizeMethod::AlloStandard));
    // The mean of the first column: 80 / 6. That column has slope 1 on itself, so x (s / x) turns
    // each of its cells into s.
    const double s = 40.0 / 3;
    expectBlock(x,
                {{s, 6.93489794209133, 3.92129124572525},
                 {s, 6.76367779183007, 3.86068672432692},
                 {s, 6.99718795265555, 3.58460359270792},
                 {s, 7.03581227992968, 4.03703388122423},
                 {s, 6.93675200070787, 4.11362358885491},
                 {s, 7.09523089260570, 4.01350463693601}},
                1e-12);
    // A column that is the square of the standard has slope 2: it becomes s^2.
    x = numtest::mat({{1, 1, 2}, {2, 4, 3}, {3, 9, 5}, {4, 16, 7}});
    // The mean of the standard is 2.5, so row 2 gives 4 (2.5 / 2)^2 = 6.25. The third column is no
    // exact power of the first and keeps some spread.
    ASSERT_TRUE(removesize(x, 4, 3, SizeMethod::AlloStandard));
    expectBlock(x, {{2.5, 6.25, 4.57425121749161}, {2.5, 6.25, 3.66960117340582}, {2.5, 6.25, 4.24110720452589},
                    {2.5, 6.25, 4.57934375710032}},
                1e-12);
}

TEST(RemoveSize, Covariance)
{
    TarrayDD c;
    // c is passed in empty, so covar has to size it. The deviations are -1, 0, 1 and -3, -1, 4;
    // their products sum to 7, and dividing by n - 1 = 2 gives 3.5.
    covar(numtest::mat({{1, 2}, {2, 4}, {3, 9}}), c, 3, 2);
    // By hand: var(1, 2, 3) = 1, cov = 3.5, var(2, 4, 9) = 13.
    EXPECT_DOUBLE_EQ(c[1][1], 1);
    EXPECT_DOUBLE_EQ(c[1][2], 3.5);
    EXPECT_DOUBLE_EQ(c[2][1], 3.5);
    EXPECT_DOUBLE_EQ(c[2][2], 13);
}

TEST(RemoveSize, RefusalsLeaveTheTableUnchanged)
{
    struct Case {
        SizeMethod method;
        // Number of rows selected. Three rows take in the 0 in column B, which stops the
        // logarithms; a single row holds 1 and 4, so that case is refused for its row count alone.
        int rows;
        const char *message;
    } cases[] = {
        {SizeMethod::AlloBurnaby, 3, "Can not log-transform zero or negative values"},
        {SizeMethod::AlloStandard, 3, "Can not log-transform zero or negative values"},
        {SizeMethod::IsoBurnaby, 1, "At least two rows needed to remove size"},
    };
    for (const Case &c : cases) {
        // Messages pile up between cases, and the check below expects exactly one.
        testsupport::modal().clear();
        TmainData d;
        putColumn(d, 1, 1, {"1", "2", "3"});
        putColumn(d, 2, 1, {"4", "0", "6"});
        selectCells(d, 1, 1, 2, c.rows);
        TmyarrayP arr;
        // An ASSERT leaves the test on failure, so arr is not dereferenced unless it was read.
        ASSERT_TRUE(d.getarray(arr, false));
        EXPECT_FALSE(remsizedisttransform(d, *arr, c.method));
        EXPECT_EQ(testsupport::modal().messages(), QStringList{c.message});
        EXPECT_EQ(column(d, 2, 1, 3), (QStringList{"4", "0", "6"}));
        EXPECT_FALSE(d.dirtyflag);
    }
}

} // namespace remsizedist_test
