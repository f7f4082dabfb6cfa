#pragma once
// Two columns of one table on different steps: whole numbers of sevenths in
// the first, of pi in the second, as they are and with the first beside
// -7.3e8 and the second beside 3.3e9 (where each value is held to 6e-8 and
// 2.4e-7, and read as stored: their shortest decimals are finer than the
// doubles' spacing). Sets of eight rows in two groups of four, drawn by a
// small congruential generator that the oracle script repeats. (Sevenths
// beside 3.3e9 all read as six-decimal texts, 3300000000.571429, which are
// then the values: as written they no longer tie.)

#include <array>
#include <cstdint>
#include <vector>

namespace mixedsteps {

inline constexpr int sets = 40;
inline constexpr double pi = 3.141592653589793;

// The whole numbers (0..4 sevenths, 0..2 steps of pi) of set s.
inline std::array<std::array<int, 2>, 8> steps(int s)
{
    uint64_t state = (uint64_t(s) * 2654435761u + 12345) % (1u << 31);
    const auto next = [&state] {
        state = (state * 1103515245 + 12345) % (1u << 31);
        return int(state >> 16);
    };
    std::array<std::array<int, 2>, 8> k{};
    for (auto &row : k) {
        row[0] = next() % 5;
        row[1] = next() % 3;
    }
    return k;
}

// Set s's rows, beside the offsets when far.
inline std::vector<std::vector<double>> rows(int s, bool far)
{
    std::vector<std::vector<double>> out;
    for (const auto &k : steps(s))
        out.push_back({(far ? -7.3e8 : 0.0) + k[0] / 7.0, (far ? 3.3e9 : 0.0) + k[1] * pi});
    return out;
}

inline const std::vector<int> groups = {1, 1, 1, 1, 2, 2, 2, 2};

// Of set s as it is: ANOSIM's R, PERMANOVA's F and the exact p of each over
// the 70 labellings of the rows into two groups of four, distances tied
// where their whole numbers of sevenths and of pi are: scipy.stats.rankdata
// of the distances keyed by those whole numbers, sums in Python fractions.
struct Oracle {
    double R, F, pR, pF;
};
inline constexpr Oracle oracle[sets] = {
    {-0.10416666666666667, 0.9986297445366519, 50.0 / 70, 30.0 / 70},
    {0.03125, 3.8096387404499907, 32.0 / 70, 20.0 / 70},
    {-0.08333333333333333, 0.8526743419547859, 58.0 / 70, 50.0 / 70},
    {-0.15625, 0.9959004684210432, 58.0 / 70, 36.0 / 70},
    {-0.171875, 0.42184243429538737, 62.0 / 70, 70.0 / 70},
    {-0.14583333333333334, 0.2001101145858122, 70.0 / 70, 70.0 / 70},
    {-0.08333333333333333, 0.8561395512569464, 40.0 / 70, 30.0 / 70},
    {0.3125, 2.979232818926126, 8.0 / 70, 14.0 / 70},
    {-0.20833333333333334, 0.007018244177402104, 54.0 / 70, 54.0 / 70},
    {0.359375, 6.805659523341749, 10.0 / 70, 10.0 / 70},
    {0.25, 2.983822862606134, 10.0 / 70, 12.0 / 70},
    {0.08333333333333333, 3.8345353965039446, 24.0 / 70, 10.0 / 70},
    {-0.15625, 0.0, 50.0 / 70, 70.0 / 70},
    {-0.17708333333333334, 0.546779771474313, 62.0 / 70, 38.0 / 70},
    {-0.015625, 0.5572284889084064, 24.0 / 70, 26.0 / 70},
    {0.328125, 1.7881921388851194, 8.0 / 70, 18.0 / 70},
    {0.07291666666666667, 2.906834279733508, 32.0 / 70, 30.0 / 70},
    {-0.052083333333333336, 0.2893306966333576, 46.0 / 70, 38.0 / 70},
    {-0.09375, 0.9917967331481485, 54.0 / 70, 46.0 / 70},
    {-0.22916666666666666, 0.0, 62.0 / 70, 70.0 / 70},
    {0.0, 0.44821060472980234, 28.0 / 70, 28.0 / 70},
    {-0.18229166666666666, 0.16528354417495364, 60.0 / 70, 36.0 / 70},
    {0.13020833333333334, 3.3873178535486757, 22.0 / 70, 18.0 / 70},
    {-0.041666666666666664, 0.0010321111473186122, 46.0 / 70, 46.0 / 70},
    {-0.125, 0.20196797685248066, 58.0 / 70, 54.0 / 70},
    {-0.036458333333333336, 1.782488105360482, 38.0 / 70, 26.0 / 70},
    {0.041666666666666664, 1.7863862995865054, 26.0 / 70, 24.0 / 70},
    {-0.125, 0.20807291892954635, 58.0 / 70, 52.0 / 70},
    {-0.3177083333333333, 0.0034718784944401805, 70.0 / 70, 64.0 / 70},
    {-0.09895833333333333, 0.13273091301952056, 46.0 / 70, 42.0 / 70},
    {-0.11979166666666667, 0.5492514728979984, 40.0 / 70, 30.0 / 70},
    {-0.16666666666666666, 0.00407102072897599, 60.0 / 70, 64.0 / 70},
    {0.21875, 2.981504719152262, 16.0 / 70, 16.0 / 70},
    {-0.18229166666666666, 0.15830482633717322, 58.0 / 70, 58.0 / 70},
    {0.026041666666666668, 1.9772778427942987, 28.0 / 70, 24.0 / 70},
    {-0.09375, 0.8521086497385784, 52.0 / 70, 44.0 / 70},
    {0.052083333333333336, 1.177061657895915, 22.0 / 70, 22.0 / 70},
    {-0.125, 0.8533616496029414, 66.0 / 70, 50.0 / 70},
    {-0.234375, 0.15670096785406967, 66.0 / 70, 70.0 / 70},
    {-0.08854166666666667, 0.2059921723251281, 48.0 / 70, 42.0 / 70},
};

} // namespace mixedsteps
