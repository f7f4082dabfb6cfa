/*
 * Builds the sample rarefaction curve from s_j, the number of taxa found in exactly j samples. One
 * pass over the table fills s, and each h then sums over it with the weights of alphajh.
 */
#include "diversity/maotau.h"

#include "numlib/specfunc.h"

#include <algorithm>
#include <cmath>

double alphajh(int bigH, int j, int h)
{
    if (j + h > bigH)
        return 0;
    // Worked in logarithms so that large factorials do not overflow. For H = 4, j = 1, h = 2 it
    // gives 2! 3! / (1! 4!) = 0.5.
    return std::exp(lngamma9(bigH - h + 1) + lngamma9(bigH - j + 1) - lngamma9(bigH - h - j + 1) - lngamma9(bigH + 1));
}

MaoTau maotau(const Tmyarray &arr)
{
    const int H = arr.numcolumns;
    TarrayD s(size_t(H) + 1, 0); // s_j: taxa present in exactly j samples
    MaoTau r;
    for (int i = 1; i <= arr.numrows; ++i) {
        int found = 0;
        for (int e = 1; e <= H; ++e)
            if (arr.arr[i][e] > 0)
                ++found;
        if (found > 0) {
            ++s[size_t(found)];
            ++r.sobs;
        }
    }
    const double s1 = H >= 1 ? s[1] : 0, s2 = H >= 2 ? s[2] : 0;
    // The second form divides by s2, so s2 = 0 needs the first.
    r.shat = r.sobs + (s2 == 0 ? (H - 1) * s1 * (s1 - 1) / (2.0 * H * (s2 + 1)) : (H - 1) * s1 * s1 / (2.0 * H * s2));
    r.tau.assign(size_t(H) + 1, 0);
    r.sigma.assign(size_t(H) + 1, 0);
    for (int h = 1; h <= H; ++h) {
        double missed = 0, V = 0;
        for (int j = 1; j <= H; ++j) {
            const double a = alphajh(H, j, h);
            missed += a * s[size_t(j)];
            V += (1 - a) * (1 - a) * s[size_t(j)];
        }
        // At h = H all weights are 0, so the curve ends at sobs.
        r.tau[size_t(h)] = r.sobs - missed;
        // Rounding could push the difference below 0, hence the floor before the root.
        if (r.shat != 0)
            r.sigma[size_t(h)] = std::sqrt(std::max(0.0, V - r.tau[size_t(h)] * r.tau[size_t(h)] / r.shat));
    }
    return r;
}
