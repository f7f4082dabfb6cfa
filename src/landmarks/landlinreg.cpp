/*
 * Fits landmark coordinates to one variable and prepares the reference shape and value control for
 * the deformation plots. landlinregcompute fills missing cells, runs the regression and, unless
 * that reports an error, derives the range, its middle and the shape predicted there.
 */
#include "landmarks/landlinreg.h"

#include "numlib/geometry.h"

#include <algorithm>

// The first bound that w exceeds decides, so the table must stay in descending order: 40 gives
// 0.5, while exactly 10 gives 0.1.
float landscoreincrement(double w)
{
    struct Step {
        double above;
        float increment;
    };
    static constexpr Step steps[] = {{10000, 500}, {5000, 100}, {1000, 50}, {500, 10}, {100, 5},
                                     {50, 1},      {10, 0.5f},  {1, 0.1f},  {0.5, 0.05f}, {0.1, 0.01f},
                                     {0.05, 0.005f}};
    for (const Step &s : steps)
        if (w > s.above)
            return s.increment;
    return 0.001f;
}

Landscorerange landscorerange(double minsco, double maxsco)
{
    Landscorerange r;
    const double score = (minsco + maxsco) / 2;
    // For 10 to 20 the middle is 15, the limits are -5 and 35, and the width of 40 gives steps of
    // 0.5.
    r.minimum = score - 4 * (score - minsco);
    r.maximum = score + 4 * (score - minsco);
    r.value = score;
    r.increment = landscoreincrement(4 * (maxsco - minsco));
    return r;
}

int landemptycolumn(const TarrayDD &values, int M, int N)
{
    for (int c = 1; c <= N; ++c) {
        bool present = false;
        for (int i = 1; i <= M && !present; ++i)
            present = !ismissing(values[i][c]);
        if (!present)
            return c;
    }
    return 0;
}

Landregresult landlinregcompute(TarrayDD values, int M, int N)
{
    Landregresult r;
    fillcolmeans(values);
    r.reg = multivarregression(values, M, N);
    r.values = std::move(values);
    if (!r.reg.error.isEmpty())
        return r;
    r.minsco = r.maxsco = r.values[1][1];
    for (int i = 2; i <= M; ++i) {
        r.minsco = std::min(r.minsco, r.values[i][1]);
        r.maxsco = std::max(r.maxsco, r.values[i][1]);
    }
    r.score = (r.minsco + r.maxsco) / 2;
    r.spin = landscorerange(r.minsco, r.maxsco);
    r.meanshape.assign(N, 0);
    // Index j counts coordinates, so it belongs to column j + 1 of the values.
    for (int j = 1; j < N; ++j)
        r.meanshape[j] = r.score * r.reg.slopes[j] + r.reg.intercepts[j];
    return r;
}
