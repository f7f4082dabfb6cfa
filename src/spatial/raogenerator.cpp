#include "spatial/raogenerator.h"

#include "spatial/raotable.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace raogen {

namespace {

// A uniform deviate in (0, 1) from the top 53 bits of one draw.
double raouniform(std::mt19937_64 &rng) { return (double(rng() >> 11) + 0.5) * 0x1.0p-53; }

} // namespace

int rowsize(int row) { return circstat::RaoSizes[row - 1]; }

double columnu(int column) { return 40.0 + 5.0 * column; }

void raorow(int row, int64_t count, double out[Columns])
{
    const int n = rowsize(row);
    std::mt19937_64 rng(MasterSeed ^ (0x9E3779B97F4A7C15ull * uint64_t(row)));
    std::vector<double> gaps(n);
    std::vector<int64_t> reached(Columns + 1, 0); // reached[k]: samples with U in column k's band
    const double lambda = 360.0 / n;
    for (int64_t s = 0; s < count; ++s) {
        double sum = 0;
        for (double &e : gaps) {
            e = -std::log(raouniform(rng));
            sum += e;
        }
        double u = 0;
        for (double e : gaps)
            u += std::fabs(360.0 * e / sum - lambda);
        u *= 0.5;
        // the number of columns whose U is not above u
        const int k = u < columnu(1) ? 0 : std::min(Columns, int(std::floor((u - 40.0) / 5.0)));
        ++reached[k];
    }
    int64_t above = 0; // samples at or above the column's U
    for (int c = Columns; c >= 1; --c) {
        above += reached[c];
        out[c - 1] = double(above) / double(count);
    }
}

std::string raotablesource(int64_t count, int threads)
{
    std::vector<double> table(size_t(Rows) * Columns);
    std::atomic<int> next{1};
    auto work = [&] {
        for (int row = next++; row <= Rows; row = next++)
            raorow(row, count, &table[size_t(row - 1) * Columns]);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, threads); ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();

    std::string text = "// Written by tools/raotable: do not edit.\n"
                       "// P(U >= u) of Rao's spacing test under uniformity, for the sample size\n"
                       "// of each row and u = 45, 50, .. 220 degrees, to three decimals.\n"
                       "// Method: the n gaps of n uniform points on a circle drawn as\n"
                       "// 360 E_i / sum E of standard exponentials E_i = -ln(u), u from the top\n"
                       "// 53 bits of std::mt19937_64 seeded with the master seed XOR\n"
                       "// (0x9E3779B97F4A7C15 * row).\n";
    char line[160];
    std::snprintf(line, sizeof line, "// Master seed %llu, %lld samples per row.\n",
                  (unsigned long long)MasterSeed, (long long)count);
    text += line;
    text += "#include \"spatial/raotable.h\"\n\nnamespace circstat {\n\n"
            "const double raotable[RaoRows][RaoColumns] = {\n";
    for (int row = 1; row <= Rows; ++row) {
        std::snprintf(line, sizeof line, "    {// n = %d\n     ", rowsize(row));
        text += line;
        for (int c = 0; c < Columns; ++c) {
            std::snprintf(line, sizeof line, "%.3f%s", table[size_t(row - 1) * Columns + c],
                          c + 1 < Columns ? (c % 12 == 11 ? ",\n     " : ", ") : "},\n");
            text += line;
        }
    }
    text += "};\n\n} // namespace circstat\n";
    return text;
}

} // namespace raogen
