#include "numlib/distranks.h"
#include "numlib/descriptive.h"

#include <algorithm>
#include <cmath>

void rankdistances(TarrayDD &d, int n)
{
    const int m = n * (n - 1) / 2;
    if (m <= 0)
        return;
    TarrayD v(m + 1, 0.0), place(m + 1, 0.0);
    int l = 0;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j) {
            ++l;
            v[l] = d[i][j];
            place[l] = l;
        }
    sortvec2(m, v, place);
    // Distances equal in whole numbers may differ in their last bits in other
    // units (a square root of rounded squares): ties are decided relative to
    // the largest distance, so the ranks do not depend on the unit.
    double ties = 0;
    rankties(m, v, ties, 1e-9 * std::max(std::fabs(v[1]), std::fabs(v[m])));
    TarrayD rank(m + 1, 0.0);
    for (l = 1; l <= m; ++l)
        rank[int(place[l])] = v[l];
    l = 0;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            d[i][j] = rank[++l];
}

void anosimranks(const TarrayDD &r, const TarrayI &groups, int n, int nwithin, int nbetween, double &meanbetween,
                 double &meanwithin, double ranksum)
{
    double within = 0;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            if (groups[i] == groups[j])
                within += r[i][j];
    meanbetween = (ranksum - within) / nbetween;
    meanwithin = nwithin > 0 ? within / nwithin : 0.0;
}
