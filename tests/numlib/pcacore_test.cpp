// The principal components core's helpers for data far from 0 or in any
// unit: the correlation of two columns and the iterative imputation.
#include "numlib/pcacore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pcacore_test {

// R: cor(c(1, 2, 3, 4, 5.5, 7.25), c(2.1, 3.9, 6.2, 7.8, 12.5, 11.9)); the
// same columns moved by an offset (7 digits of their spread kept at 1e9) or
// in another unit. Row 3's missing x leaves the pair out.
TEST(PcaCore, CorrelationOfColumnsFarFromZero)
{
    const double x[] = {1, 2, missingcode, 3, 4, 5.5, 7.25}, y[] = {2.1, 3.9, 8.8, 6.2, 7.8, 12.5, 11.9};
    struct Case {
        double offset, unit, tolerance;
    };
    for (const Case c : {Case{0, 1, 1e-14}, Case{1e6, 1, 1e-9}, Case{1e9, 1, 1e-6}, Case{0, 1e-150, 1e-14},
                         Case{1e9, 1e6, 1e-12}}) {
        TarrayDD u(8, 2), v(8, 3);
        for (int i = 1; i <= 7; ++i) {
            u[i][1] = ismissing(x[i - 1]) ? missingcode : c.offset + c.unit * x[i - 1];
            v[i][2] = c.offset + c.unit * y[i - 1];
        }
        bool zerovariance = false;
        EXPECT_NEAR(corrvec(u, v, 7, 1, 2, zerovariance), 0.95829744191692201, c.tolerance) << c.offset << " " << c.unit;
        EXPECT_FALSE(zerovariance);
    }
}

// Rows on a plane through the origin of four variables (x3 = x1 + x2,
// x4 = x1 - x2): the rank-2 imputation recovers a removed cell, in any unit
// of the data, so the iterations must not stop on a change of fixed size.
TEST(PcaCore, ImputationInAnyUnit)
{
    const double u[] = {1, 2, -1, 3, 0.5, -2, 1.5, 2.5}, w[] = {0.5, -1, 2, 1, -0.5, 1.5, 0, -2};
    for (const Pcamatrix matrix : {Pcamatrix::VarCovar, Pcamatrix::Correlation})
        for (const double unit : {1.0, 1e-9, 1e9}) {
            SCOPED_TRACE(testing::Message() << unit << (matrix == Pcamatrix::Correlation ? " correlation" : ""));
            TarrayDD arr(9, 5);
            for (int i = 1; i <= 8; ++i) {
                const double row[] = {u[i - 1], w[i - 1], u[i - 1] + w[i - 1], u[i - 1] - w[i - 1]};
                for (int j = 1; j <= 4; ++j)
                    arr[i][j] = unit * row[j - 1];
            }
            const double truth = arr[3][3];
            arr[3][3] = missingcode;
            QStringList messages;
            iterate_missing(arr, 8, 4, matrix, messages);
            EXPECT_NEAR(arr[3][3] / unit, truth / unit, 1e-3);
            EXPECT_TRUE(messages.isEmpty());
        }
}

} // namespace pcacore_test
