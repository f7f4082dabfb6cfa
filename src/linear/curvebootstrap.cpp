/*
 * Finds bootstrap limits for a fitted curve and its parameters by refitting the model to resampled
 * pairs. curvebootstrap works in batches: it draws row numbers on the calling thread, refits them
 * in parallel, then collects the successful fits in the order drawn. It repeats this until enough
 * replicates exist or the attempts run out, and only then sorts each column for its limits. As no
 * random number is drawn inside the threads, the thread count does not affect which resample
 * becomes which replicate.
 */
#include "linear/curvebootstrap.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "numlib/random.h"
#include "platform/cores.h"
#include "platform/modal.h"

#include <algorithm>

// k = 1 gives minx and k = 200 gives maxx; 199 is curvepoints - 1 and must change with it. From 0
// to 10, k = 100 gives 99 / 199 * 10, about 4.97.
double curveabscissa(int k, double minx, double maxx) { return minx + (k - 1) / 199.0 * (maxx - minx); }

namespace {

// Ranks among 1999 sorted values: 49 lie below the 50th and 49 above the 1950th, which leaves
// about 2.5% on each side. They hold only for this bootstrapReplicates.
constexpr int curveLowerRank = 50, curveUpperRank = 1950;
constexpr int curveProgressStep = 200;

// One batch of resamples: the drawn row numbers, then each fit's success,
// parameters and curve.
struct CurveBatch {
    int count = 0;
    // n entries for each resample, those of resample r starting at r * n; the values are 1-based
    // row numbers.
    std::vector<int32_t> rows;
    // Not vector<bool>, whose packed bits would make threads that set neighbouring flags write to
    // the same memory.
    std::vector<char> fitted;
    TarrayDD coef, curve;
};

void drawcurvebatch(CurveBatch &batch, int count, int n, RuntimeRandom &generator)
{
    batch.count = count;
    // Widened before multiplying, so that count * n cannot overflow an int.
    batch.rows.resize(size_t(count) * n);
    for (auto &row : batch.rows)
        row = generator.integer(n) + 1;
}

// Each thread looks at cancelled before every refit: a batch of 200 slow
// refits (a nonlinear model) would otherwise run on after a close.
void fitcurvebatch(CurveBatch &batch, const TarrayD &x, const TarrayD &y, int n, double minx, double maxx,
                   const CurveBootstrapModel &model, const std::function<bool()> &cancelled)
{
    const int count = batch.count;
    batch.fitted.assign(count, 0);
    batch.coef = TarrayDD(count, model.parameters + 1);
    batch.curve = TarrayDD(count, curvepoints + 1);
    const int threads = std::max(1, std::min(count, platform::usablecores()));
    parallelpieces(threads, count * model.cost, [&](int piece) {
        TarrayD rx(n + 1), ry(n + 1), coef(model.parameters + model.extra + 1);
        const CurveReplicateFit fit = model.makefit();
        // Pieces interleave: with 4 threads, piece 1 takes resamples 1, 5, 9 and so on. No two
        // pieces write the same row, so no lock is needed.
        for (int r = piece; r < count; r += threads) {
            if (cancelled && cancelled())
                return;
            const int32_t *rows = batch.rows.data() + size_t(r) * n;
            for (int i = 1; i <= n; ++i) {
                rx[i] = x[rows[i - 1]];
                ry[i] = y[rows[i - 1]];
            }
            if (!fit(rx, ry, n, coef))
                continue;
            batch.fitted[r] = 1;
            // Only the parameters are kept; extra values live on in coef just long enough for
            // model.value below.
            std::copy_n(coef.begin() + 1, model.parameters, batch.coef[r] + 1);
            for (int k = 1; k <= curvepoints; ++k)
                batch.curve[r][k] = model.value(coef, curveabscissa(k, minx, maxx));
        }
    });
}

// The 50th and 1950th of the sorted values of column c of the replicates.
void curvelimits(TarrayDD &replicates, int c, double &lo, double &hi)
{
    TarrayD v(bootstrapReplicates + 1);
    for (int r = 1; r <= bootstrapReplicates; ++r)
        v[r] = replicates[r][c];
    // Sorts a copy, so the replicates keep their order; element 0 is unused.
    sortvec(bootstrapReplicates, v);
    lo = v[curveLowerRank];
    hi = v[curveUpperRank];
}

} // namespace

CurveBootstrap curvebootstrap(const TarrayD &x, const TarrayD &y, int n, double minx, double maxx,
                              const CurveBootstrapModel &model, RuntimeRandom &generator,
                              const std::function<void(int)> &progress, const std::function<bool()> &cancelled)
{
    CurveBootstrap boot;
    const int np = model.parameters;
    TarrayDD coef(bootstrapReplicates + 1, np + 1), curve(bootstrapReplicates + 1, curvepoints + 1);
    int made = 0, attempts = 0;
    CurveBatch batch;
    while (made < bootstrapReplicates) {
        if (cancelled && cancelled()) {
            boot.cancelled = true;
            return boot;
        }
        // Never more resamples than replicates still wanted, and a batch
        // ends at the next progress step.
        const int wanted = std::min(bootstrapReplicates, (made / curveProgressStep + 1) * curveProgressStep) - made;
        // Failed fits use up attempts too. With 193 replicates made, 7 are wanted to reach 200;
        // with 9995 attempts used, only 4 may still be drawn.
        const int count = std::min(wanted, bootstrapAttempts - attempts);
        // Attempts are used up: ok and cancelled both stay false, which bootstrapsucceeded reports
        // as a failure.
        if (count <= 0)
            return boot;
        drawcurvebatch(batch, count, n, generator);
        attempts += count;
        fitcurvebatch(batch, x, y, n, minx, maxx, model, cancelled);
        for (int r = 0; r < count; ++r) {
            if (!batch.fitted[r])
                continue;
            ++made;
            std::copy_n(batch.coef[r] + 1, np, coef[made] + 1);
            std::copy_n(batch.curve[r] + 1, curvepoints, curve[made] + 1);
            // Gives 9 at replicate 200 and 89 at 1800.
            if (made % curveProgressStep == 0 && made < bootstrapReplicates && progress)
                progress((100 * made - 100) / bootstrapReplicates);
        }
    }
    boot.lo.assign(np + 1, 0.0);
    boot.hi.assign(np + 1, 0.0);
    for (int k = 1; k <= np; ++k)
        curvelimits(coef, k, boot.lo[k], boot.hi[k]);
    boot.conflo.assign(curvepoints + 1, 0.0);
    boot.confhi.assign(curvepoints + 1, 0.0);
    for (int k = 1; k <= curvepoints; ++k)
        curvelimits(curve, k, boot.conflo[k], boot.confhi[k]);
    boot.ok = true;
    return boot;
}

bool bootstrapsucceeded(const CurveBootstrap &boot)
{
    if (!boot.ok && !boot.cancelled)
        platform::showError(QStringLiteral("Bootstrapping failed"));
    return boot.ok;
}
