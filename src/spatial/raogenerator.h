#pragma once
// The generator of the probability table of Rao's spacing test (the
// program tools/raotable writes raotable.cpp with it).
//
// Under uniformity the n gaps between n points on a circle are distributed
// as 360 E_i / sum E with independent standard exponentials E_i, so a sample
// of the spacing statistic U = 1/2 sum |T_i - 360/n| needs no sort. Each row
// draws from its own std::mt19937_64, seeded from one master seed and the
// row's index, with uniforms and exponentials by explicit formulas: the table
// is the same on every library, for every thread count, on every run.

#include <cstdint>
#include <string>

namespace raogen {

constexpr uint64_t MasterSeed = 20261213;
constexpr int Rows = 43, Columns = 36;
// The sample size of each row and the U of each column (45 .. 220 degrees).
int rowsize(int row);      // row 1 .. Rows
double columnu(int column); // column 1 .. Columns

// P(U >= columnu(c)) for the sample size of row, estimated from count samples.
void raorow(int row, int64_t count, double out[Columns]);
// The C++ source of the table (header comment, then the 43 x 36 entries to
// three decimals), the rows computed on threads threads.
std::string raotablesource(int64_t count, int threads);

} // namespace raogen
