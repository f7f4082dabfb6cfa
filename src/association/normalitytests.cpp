/*
 * Runs four normality tests on one sample, using a sorted copy of the values present. The overload
 * for several columns calls the single-sample one and checks for cancellation before each column,
 * so a cancelled run returns a shorter list. The simulated tests draw in turn from one shared
 * generator, so reordering them changes their Monte Carlo p values.
 */
#include "association/normalitytests.h"

#include "numlib/descriptive.h"
#include "numlib/normality.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"

#include <limits>

namespace {

// W and its p of the ascending x[1..n]; not defined below three values.
void shapiroWilk(const TarrayD &x, int n, double &w, double &pw)
{
    if (n < 3) {
        w = pw = NaN;
        return;
    }
    TarrayD a(static_cast<size_t>(n + 1));
    bool init = false;
    w = 0;
    swilk(init, x, n, n, n / 2, a, w, pw);
}

} // namespace

NormalityResult testnormality(const TarrayD &v, int nmc)
{
    NormalityResult r;
    TarrayD x = presentvalues(v);
    // Slot 0 is a filler, so the count is one less than the size.
    r.n = static_cast<int>(x.size()) - 1;
    if (r.n < 1)
        return r;
    sortvec(r.n, x);
    shapiroWilk(x, r.n, r.w, r.pw);
    resetgausscache(0);
    jarquebera(x, r.n, nmc, r.jb, r.pjb, r.pjbmc);
    andersondarling(x, r.n, nmc, r.a2, r.pa, r.pamc);
    // A missing A2 leaves pabound false without asking for the bound.
    r.pabound = !ismissing(r.a2) && andersondarlingpbound(r.a2, r.n);
    lilliefors(x, r.n, nmc, r.l, r.pl, r.plmc);
    r.tested = !ismissing(r.jb) && !ismissing(r.a2);
    return r;
}

std::vector<NormalityResult> testnormality(const Tcolumns &samples, int nmc)
{
    std::vector<NormalityResult> results;
    results.reserve(samples.columnlist.size());
    for (const Tcolumn &c : samples.columnlist) {
        if (platform::BackgroundTask::cancelled())
            break;
        results.push_back(testnormality(c.vec, nmc));
    }
    return results;
}
