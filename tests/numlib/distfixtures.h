#pragma once
// Small helpers for the distance tests: matrices written as rows of values.

#include "numlibtesthelpers.h"
#include "numlib/arrays.h"

#include <gtest/gtest.h>
#include <initializer_list>

constexpr double NA = missingcode;

// A one-based matrix holding the given rows.
using numtest::mat;
inline TarrayDD rowsof(std::initializer_list<std::initializer_list<double>> rows) { return mat(rows); }

// A builder with the error and silent flags, as most builders are.
using Builder = void (*)(const TarrayDD &, TarrayDD &, int, int, int &, bool);

// The matrix of a builder over all rows and columns of x, expecting no failure.
inline TarrayDD builtwith(Builder builder, const TarrayDD &x)
{
    TarrayDD d;
    int err = 0;
    builder(x, d, x.rows() - 1, x.cols() - 1, err, false);
    EXPECT_EQ(err, 0);
    return d;
}

// Expects dist[1..n][1..n] to match the n x n reference to a relative 1e-12.
inline void expectmatrix(const TarrayDD &dist, std::initializer_list<std::initializer_list<double>> expected)
{
    const int n = int(expected.size());
    ASSERT_EQ(dist.rows(), n + 1);
    ASSERT_EQ(dist.cols(), n + 1);
    int i = 1;
    for (const auto &row : expected) {
        int j = 1;
        for (double v : row) {
            EXPECT_NEAR(dist[i][j], v, 1e-12 * std::max(1.0, std::fabs(v))) << "at (" << i << ", " << j << ")";
            ++j;
        }
        ++i;
    }
}
