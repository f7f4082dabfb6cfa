#include "numlib/normprob.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"

// The middle one of an odd sample is 0 exactly, where the approximation
// of the quantile leaves a trace of about 1e-9.
double normalordermedian(int i, int n) { return 2 * i == n + 1 ? 0 : normalinvapprox(normscoremedian(i, n)); }

Tnormprobsample normprobsample(const TarrayD &v)
{
    Tnormprobsample s;
    s.y = presentvalues(v, &s.rows);
    const int n = s.n();
    // Each value takes its row along, so that a point keeps its row's symbol.
    sortvec2(n, s.y, s.rows);
    s.x.assign(n + 1, 0);
    for (int i = 1; i <= n; ++i)
        s.x[i] = normalordermedian(i, n);
    if (n < 2)
        return s;
    const double sx = stdevvec(s.x), sy = stdevvec(s.y);
    s.zerox = sx == 0;
    s.zeroy = sy == 0;
    s.fitted = !s.zerox && !s.zeroy;
    if (s.fitted) {
        s.slope = sy / sx;
        s.intercept = meanvec(s.y) - s.slope * meanvec(s.x);
        s.r = covariancevec(s.x, s.y, n) / (sx * sy);
    }
    return s;
}
