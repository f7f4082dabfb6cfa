/*
 * Tests whether several samples share a mean or a median and writes the results as markup.
 * onewayanova checks the samples, then fills one record step by step: the sums of squares come
 * first, because welch and pairs read sizes, N or msw from the record, and the markup comes last.
 * kruskalwallis ranks all values together once, for H and for dunn, while mannwhitneypairs ranks
 * each pair afresh. It passes over empty samples, which onewayanova refuses. The vector of samples
 * counts from 0 but values, sizes, means and tables count from 1, hence the samples[i - 1]
 * throughout.
 */
#include "univariate/oneway.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/classictests.h"
#include "numlib/permutation.h"
#include "numlib/rounding.h"
#include "numlib/specfunc.h"
#include "platform/backgroundtask.h"
#include "univariate/mannwhitney.h"
#include "univariate/rowscolumns.h"
#include "univariate/testmarkup.h"

#include <cmath>
#include <limits>

namespace oneway {


using testmarkup::ind;
using testmarkup::num;

// The size message, or the no-variance message, of the first sample that fails.
QString sampleerror(const std::vector<TarrayD> &samples)
{
    for (const TarrayD &x : samples) {
        // A size of 3 is the filler and two values, the fewest that have a variance.
        if (x.size() < 3)
            return QStringLiteral("More than one value must be given in each sample");
        if (variancevec(x) == 0)
            return QStringLiteral("Sample contains all equal values (no variance)");
    }
    return {};
}

// samples and means as recorded (recordedsamples).
void welch(const std::vector<TarrayD> &samples, const TarrayD &means, OnewayAnova &a)
{
    const int k = a.k;
    double W = 0, V = 0;
    TarrayD w(size_t(k + 1));
    for (int i = 1; i <= k; ++i) {
        // A sample of 9 values with variance 3 weighs 3. A variance of 0 would make the weight
        // infinite, so sampleerror has to run before this.
        w[i] = a.n[i] / variancevec(samples[size_t(i - 1)]);
        W += w[i];
        V += w[i] * means[i];
    }
    const double mw = V / W;
    double Aw = 0, Bw = 0;
    for (int i = 1; i <= k; ++i) {
        Aw += w[i] * (means[i] - mw) * (means[i] - mw);
        Bw += (1 - w[i] / W) * (1 - w[i] / W) / (a.n[i] - 1);
    }
    const double kk = double(k) * k - 1;
    // With two samples the correction term is 0 and the divisor 1, so F is the square of Welch's
    // t.
    a.welchF = (Aw / (k - 1)) / (1 + 2.0 * (k - 2) * Bw / kk);
    // Usually not a whole number. For two samples kk is 3 and this comes to 1 / Bw, the degrees of
    // freedom of Welch's t test.
    a.welchdf = kk / (3 * Bw);
    a.welchp = fupper(a.welchF, k - 1, a.welchdf);
}

// means: as recorded (recordedsamples), each within meanrounding[i] of
// the data's (what its readings carry): two means equal within both are
// the same mean, and their difference 0.
void pairs(const TarrayD &means, const TarrayD &meanrounding, OnewayAnova &a)
{
    const int k = a.k;
    const int m = k * (k - 1) / 2;
    double t = 0;
    // Bonferroni: the 5% is shared among the m pairs and then between two tails. Three samples
    // make 3 pairs and the quantile 1 - 0.05 / 6, about 0.9917.
    tinv(1 - 0.05 / (2.0 * m), a.N - k, t);
    // Cells never reached stay NaN: the diagonal, and the rows left when the task is cancelled.
    a.effectlo = a.effecthi = TarrayDD(k + 1, k + 1, NaN);
    a.tukeyQ = a.lundP = a.copenhaverP = TarrayDD(k + 1, k + 1, NaN);
    for (int i = 1; i <= k && !platform::BackgroundTask::cancelled(); ++i)
        for (int j = 1; j <= k; ++j) {
            if (i == j)
                continue;
            const double se = std::sqrt(a.msw) * std::sqrt(1 / a.n[i] + 1 / a.n[j]);
            const bool same = equalwithinrounding(means[i], means[j], meanrounding[i] + meanrounding[j]);
            const double d = same ? 0.0 : means[i] - means[j];
            // The sign follows the order of the pair, so the two cells mirror each other: with d =
            // 2 and t * se = 3, [i][j] holds -1 to 5 and [j][i] holds -5 to 1.
            a.effectlo[i][j] = d - t * se;
            a.effecthi[i][j] = d + t * se;
            // Q and its p values are the same both ways round: taken once per pair.
            if (j < i) {
                // Row j was finished before row i, since j < i; the outer loop has to keep running
                // upwards for this copy.
                a.tukeyQ[i][j] = a.tukeyQ[j][i];
                a.lundP[i][j] = a.lundP[j][i];
                a.copenhaverP[i][j] = a.copenhaverP[j][i];
                continue;
            }
            // The harmonic mean of the two sizes stands in for a common size: 4 and 12 give 2 /
            // (1/4 + 1/12) = 6.
            const double h = 2 / (1 / a.n[i] + 1 / a.n[j]);
            // Means that count as equal are passed as the very same number, so that no rounding is
            // left between them.
            a.tukeyQ[i][j] = tukeyq(means[i], same ? means[i] : means[j], a.msw, h);
            a.lundP[i][j] = tukeyplund(a.tukeyQ[i][j], k, a.N - k);
            a.copenhaverP[i][j] = tukeyp(a.tukeyQ[i][j], k, a.N - k);
        }
}

QString anovamarkup(const OnewayAnova &a)
{
    // levenep answers NaN when the deviations do not vary within the groups. The permutation count
    // in the text below is fixed, so it has to change together with the rounds the caller asks
    // for.
    const auto leveneText = [](double p) { return std::isnan(p) ? QStringLiteral("N/A") : num(p, 4); };
    return QStringLiteral("<b>Test for equal means</b><br><br><b>") + ind(120) + QStringLiteral("Sum of sqrs") +
           ind(210) + QStringLiteral("df") + ind(250) + QStringLiteral("Mean square") + ind(350) +
           QStringLiteral("<i>F</i>") + ind(450) + QStringLiteral("<i>p</i> (same)</b><br><b>Between groups:</b>") +
           ind(120) + num(a.ssb, 6) + ind(210) + QString::number(a.k - 1) + ind(250) + num(a.msb, 6) + ind(350) +
           num(a.F, 4) + ind(450) + num(a.p, 4) + QStringLiteral("<br><b>Within groups:</b>") + ind(120) +
           num(a.ssw, 6) + ind(210) + QString::number(a.N - a.k) + ind(250) + num(a.msw, 6) + ind(450) +
           QStringLiteral("<b>Permutation <i>p</i> (n=99999)</b><br><b>Total:</b>") + ind(120) +
           num(a.ssb + a.ssw, 6) + ind(210) + QString::number(a.N - 1) + ind(450) + num(a.permp, 4) +
           QStringLiteral("<br><br><b>Components of variance (only for random effects):</b><br><b>Var(group):</b>") +
           ind(100) + num(a.vargroup, 6) + ind(200) + QStringLiteral("<b>Var(error):</b>") + ind(300) +
           num(a.varerror, 6) + ind(400) + QStringLiteral("<b>ICC:</b>") + ind(450) + num(a.icc, 6) +
           QStringLiteral("<br><br><b><i>omega</i><sup>2</sup>:</b>") + ind(100) + num(a.omega2, 4) +
           QStringLiteral("<br><br><b>Levene's test for homogeneity of variance, from means") + ind(350) +
           QStringLiteral("<i>p</i> (same):</b>") + ind(450) + leveneText(a.levenemeanp) +
           QStringLiteral("<br><b>Levene's test, from medians") + ind(350) +
           QStringLiteral("<i>p</i> (same):</b>") + ind(450) + leveneText(a.levenemedianp) +
           QStringLiteral("<br><br><b>Welch <i>F</i> test in the case of unequal variances:</b> <i>F</i>=") +
           num(a.welchF, 4) + QStringLiteral(", df=") + num(a.welchdf, 4) + QStringLiteral(", <i>p</i>=") +
           num(a.welchp, 4);
}

// Ranks of the pooled values of the samples with values, and the tie term.
struct PooledRanks {
    TarrayD ranksum; // per sample [1..k]
    int N = 0;
    double ties = 0;
};

PooledRanks poolranks(const std::vector<TarrayD> &samples)
{
    PooledRanks r;
    const int k = static_cast<int>(samples.size());
    // Both arrays start with a filler so that the values stand at [1..N]. An empty sample adds
    // nothing, but the samples after it keep their own numbers as labels.
    TarrayD pool(1), label(1);
    for (int i = 1; i <= k; ++i)
        for (size_t j = 1; j < samples[size_t(i - 1)].size(); ++j) {
            pool.push_back(samples[size_t(i - 1)][j]);
            label.push_back(i);
        }
    r.N = static_cast<int>(pool.size()) - 1;
    sortvec2(r.N, pool, label);
    // pool now holds ranks instead of values, and ties the sum of t^3 - t over runs of t equal
    // values. Sorted values 3, 5, 5, 8 become 1, 2.5, 2.5, 4 with ties = 6. label was sorted along
    // with pool, so each rank still finds its sample.
    rankties(r.N, pool, r.ties);
    r.ranksum.assign(size_t(k + 1), 0);
    for (int j = 1; j <= r.N; ++j)
        r.ranksum[size_t(label[j])] += pool[j];
    return r;
}

void dunn(const std::vector<TarrayD> &samples, const PooledRanks &r, PairwiseTests &t)
{
    const double N = r.N;
    // The variance of a single rank, lowered for ties: N = 4 with ties = 6 gives 20 / 12 - 6 / 36
    // = 1.5. When all values are equal nothing is left and z becomes NaN.
    const double spread = N * (N + 1) / 12 - r.ties / (12 * (N - 1));
    for (int i = 1; i <= t.k && !platform::BackgroundTask::cancelled(); ++i)
        for (int j = 1; j < i; ++j) {
            const double ni = double(samples[size_t(i - 1)].size() - 1), nj = double(samples[size_t(j - 1)].size() - 1);
            // The pair stays as pairwisetests made it; a mean rank would divide by 0.
            if (ni == 0 || nj == 0)
                continue;
            const double z = spread > 0 ? std::fabs(r.ranksum[i] / ni - r.ranksum[j] / nj) /
                                              std::sqrt(spread * (1 / ni + 1 / nj))
                                        : NaN;
            setpair(t, i, j, erfcc(z / std::sqrt(2.0)), z);
        }
    // The correction follows the loop, when the p values of the pairs have been set.
    correctpairs(t);
}

void mannwhitneypairs(const std::vector<TarrayD> &samples, PairwiseTests &t)
{
    for (int i = 1; i <= t.k && !platform::BackgroundTask::cancelled(); ++i)
        for (int j = 1; j < i; ++j) {
            const TarrayD &xi = samples[size_t(i - 1)], &xj = samples[size_t(j - 1)];
            if (xi.size() < 2 || xj.size() < 2)
                continue;
            // The pair (i, j) with i below the diagonal: sample j comes first, as in cell order.
            const MannWhitneyRanks mw = mannwhitneyranks(xj, int(xj.size()) - 1, xi, int(xi.size()) - 1);
            setpair(t, i, j, mw.p, mw.u);
        }
    correctpairs(t);
}

QString kruskalmarkup(const KruskalWallis &kw)
{
    QString text = QStringLiteral("<b>Kruskal-Wallis test for equal medians</b><br><br><b><i>H</i> "
                                  "(<i>chi</i><sup>2</sup>):</b>") +
                   ind(150) + num(kw.H, 4) + QStringLiteral("<br><b><i>H<sub>c</sub></i> (tie corrected):</b>") +
                   ind(150) + num(kw.Hc, 4) + QStringLiteral("<br><b><i>p</i> (same):</b>") + ind(150) +
                   num(kw.p, 4) + QStringLiteral("<br><br>");
    // Without a p, as when all values are equal, no verdict is written.
    if (!std::isnan(kw.p))
        text += kw.p < 0.05 ? QStringLiteral("There is a significant difference between sample medians<br>")
                            : QStringLiteral("There is no significant difference between sample medians<br>");
    return text;
}

} // namespace oneway

using namespace oneway;

// The permutation p of the F test. The labels are shuffled against fixed values, so each sample
// keeps its size. No sample may be empty, because its size divides in the between-groups sum.
double onewaypermp(const std::vector<TarrayD> &samples, int rounds)
{
    const int k = static_cast<int>(samples.size());
    // Values as recorded (recordedvalues: the same doubles at any offset),
    // centred on their grand mean, so that the sum over a label's values
    // squared and divided by its size sums to the between-groups sum of squares.
    TarrayD value(1);
    // label has no filler, unlike value: the label of value[j] is label[j - 1].
    std::vector<int> label, size(size_t(k + 1));
    for (int i = 1; i <= k; ++i) {
        const TarrayD &x = samples[size_t(i - 1)];
        for (size_t j = 1; j < x.size(); ++j) {
            value.push_back(x[j]);
            label.push_back(i);
        }
        size[size_t(i)] = int(x.size()) - 1;
    }
    const int N = static_cast<int>(value.size()) - 1;
    // There is nothing to exchange, and the mean below would divide by 0 if there were no values.
    if (N < 2)
        return 1;
    const Readings read = readings(value);
    value = read.value;
    double mean = 0;
    for (int j = 1; j <= N; ++j)
        mean += value[j];
    mean /= N;
    for (int j = 1; j <= N; ++j)
        value[j] -= mean;
    // For the samples 1, 3 and 5, 7 the centred values are -3, -1, 1, 3, the sums -4 and 4, and
    // the result 16 / 2 + 16 / 2 = 16, the same as ssb. This holds only because the grand mean has
    // been taken off.
    auto between = [&](const std::vector<double> &sum) {
        double ssb = 0;
        for (int i = 1; i <= k; ++i)
            ssb += sum[size_t(i)] * sum[size_t(i)] / size[size_t(i)];
        return ssb;
    };
    std::vector<double> observedsums(size_t(k + 1));
    for (int j = 1; j <= N; ++j)
        observedsums[size_t(label[size_t(j - 1)])] += value[j];
    // With the total sum of squares fixed, F grows with the between-groups
    // sum, compared within rounding of the total (a between sum of 0 in whole
    // numbers is rounding noise in decimals).
    const double observed = between(observedsums);
    double total = 0;
    for (int j = 1; j <= N; ++j)
        total += value[j] * value[j];
    // What the readings' rounding moves the observed between sum by, for it
    // and for each round's.
    const double carried = 2 * carriedrounding(value, read.rounding, [&](const TarrayD &moved) {
        // Moving one reading also moves the grand mean, so the values are centred again before
        // they are summed.
        std::vector<double> sums(size_t(k + 1), 0.0);
        double movedmean = 0;
        for (int j = 1; j <= N; ++j)
            movedmean += moved[j] / N;
        for (int j = 1; j <= N; ++j)
            sums[size_t(label[size_t(j - 1)])] += moved[j] - movedmean;
        return between(sums);
    });
    // A round's sums are taken from the last position to the first, the
    // order in which a Fisher-Yates pass settles them.
    const RoundCounts counts = countshuffles(
        rounds, label,
        [&](const int *labels) {
            // Each thread keeps its own buffer from round to round, which saves an allocation and
            // shares nothing. assign has to clear the sums of the round before.
            thread_local std::vector<double> sum;
            sum.assign(size_t(k + 1), 0.0);
            for (int j = N; j >= 1; --j)
                sum[size_t(labels[j - 1])] += value[j];
            return int(reachesobserved(between(sum), observed, total, carried));
        },
        3.0 * N);
    // The observed arrangement counts as one of the rounds, so p is never 0: 499 hits in 99999
    // rounds give 500 / 100000 = 0.005.
    return (counts.first + 1.0) / (rounds + 1.0);
}

// A one-way F test on the distances of the values from their group's centre, the mean or the
// median: groups that spread differently differ in mean distance.
double levenep(const std::vector<TarrayD> &groups, bool frommedians)
{
    const int k = static_cast<int>(groups.size());
    std::vector<TarrayD> z;
    double total = 0, squares = 0;
    int N = 0;
    for (const TarrayD &x : groups) {
        const double centre = frommedians ? medianvec(x) : meanvec(x);
        TarrayD d(x.size());
        for (size_t j = 1; j < x.size(); ++j) {
            // Two values lie equally far from their centre, as 1 and 5 both lie 2 from 3, so
            // groups of two leave only rounding in within.
            d[j] = std::fabs(x[j] - centre);
            total += d[j];
            squares += d[j] * d[j];
        }
        N += int(x.size()) - 1;
        z.push_back(std::move(d));
    }
    const double zbar = total / N;
    double between = 0, within = 0;
    for (const TarrayD &d : z) {
        const double mean = meanvec(d);
        between += double(d.size() - 1) * (mean - zbar) * (mean - zbar);
        for (size_t j = 1; j < d.size(); ++j)
            within += (d[j] - mean) * (d[j] - mean);
    }
    // Deviations that differ only by rounding (two values per group) leave
    // no within-group variation.
    if (within <= 1e-24 * squares)
        return NaN;
    const double F = (between / (k - 1)) / (within / (N - k));
    return fupper(F, k - 1, N - k);
}

OnewayAnova onewayanova(const std::vector<TarrayD> &samples, int permrounds)
{
    OnewayAnova a;
    a.k = static_cast<int>(samples.size());
    a.error = sampleerror(samples);
    // ok is set only at the very end, so a caller can tell this early return from a finished
    // result.
    if (!a.error.isEmpty())
        return a;
    const int k = a.k;
    // The sums of squares and the tests from the values as recorded: sums
    // about a mean beside 1e14 would hold its rounding. The means shown and
    // beside the residuals are in the data's unit.
    std::vector<TarrayD> carried;
    const std::vector<TarrayD> recorded = recordedsamples(samples, &carried);
    TarrayD means(size_t(k + 1), 0.0), meanrounding(size_t(k + 1), 0.0);
    a.n.assign(size_t(k + 1), 0);
    a.means.assign(size_t(k + 1), 0);
    double sum = 0, nsquares = 0;
    for (int i = 1; i <= k; ++i) {
        const TarrayD &x = recorded[size_t(i - 1)];
        a.n[i] = double(x.size() - 1);
        a.means[i] = meanvec(samples[size_t(i - 1)]);
        means[i] = meanvec(x);
        // The mean of the readings' own roundings, which is the most the sample's mean can be off
        // if they all lean the same way.
        meanrounding[i] = sumvec(carried[size_t(i - 1)]) / a.n[i];
        sum += sumvec(x);
        a.N += int(x.size()) - 1;
        nsquares += a.n[i] * a.n[i];
    }
    const double M = sum / a.N;
    for (int i = 1; i <= k; ++i) {
        const TarrayD &x = recorded[size_t(i - 1)];
        // For the samples 1, 3 and 5, 7 the means are 2 and 6 and M is 4, so ssb is 16 and ssw 2 +
        // 2 = 4. With df 1 and 2, msb is 16, msw 2 and F 8.
        a.ssb += a.n[i] * (means[i] - M) * (means[i] - M);
        a.ssw += (a.n[i] - 1) * variancevec(x);
        for (size_t j = 1; j < x.size(); ++j) {
            a.residuals.push_back(x[j] - means[i]);
            a.resmeans.push_back(a.means[i]);
        }
    }
    // The loop pushed from position 0; the filler moves both lists to [1..N], and they have to
    // stay in step.
    a.residuals.insert(a.residuals.begin(), 0);
    a.resmeans.insert(a.resmeans.begin(), 0);
    a.msb = a.ssb / (k - 1);
    a.msw = a.ssw / (a.N - k);
    a.F = a.msb / a.msw;
    a.p = fupper(a.F, k - 1, a.N - k);
    // The samples go in as given, since onewaypermp takes the recorded values itself.
    a.permp = onewaypermp(samples, permrounds);
    if (platform::BackgroundTask::cancelled())
        return a; // not ok: a stopped run shows nothing
    // The sample size that stands for all of them: equal sizes give that size, while sizes 2 and 4
    // give 6 - 20 / 6, about 2.67.
    const double n0 = (a.N - nsquares / a.N) / (k - 1);
    a.varerror = a.msw;
    // Negative when msb is below msw, and icc with it; only omega2 is held at 0. In the example
    // above n0 is 2, vargroup (16 - 2) / 2 = 7, icc 7 / 9 and omega2 14 / 22.
    a.vargroup = (a.msb - a.msw) / n0;
    a.icc = a.vargroup / (a.vargroup + a.varerror);
    a.omega2 = std::max(0.0, (a.ssb - (k - 1) * a.msw) / (a.ssb + a.ssw + a.msw));
    a.levenemeanp = levenep(recorded, false);
    a.levenemedianp = levenep(recorded, true);
    welch(recorded, means, a);
    pairs(means, meanrounding, a);
    a.markup = anovamarkup(a);
    a.ok = true;
    return a;
}

KruskalWallis kruskalwallis(const std::vector<TarrayD> &samples)
{
    KruskalWallis kw;
    const int k = static_cast<int>(samples.size());
    // The tables are made for all k samples, empty ones included, so that their indices match the
    // samples. kw.k counts only the samples with values and sets the degrees of freedom.
    kw.dunn = pairwisetests(k);
    kw.mannwhit = pairwisetests(k);
    for (const TarrayD &x : samples)
        kw.k += x.size() > 1;
    const PooledRanks r = poolranks(samples);
    const double N = r.N;
    if (kw.k >= 2) {
        double sum = 0;
        for (int i = 1; i <= k; ++i)
            if (samples[size_t(i - 1)].size() > 1)
                sum += r.ranksum[i] * r.ranksum[i] / double(samples[size_t(i - 1)].size() - 1);
        // For 1, 3 and 5, 7 the rank sums are 3 and 7, sum is 9 / 2 + 49 / 2 = 29 and H is 0.6 *
        // 29 - 15 = 2.4.
        kw.H = 12 / (N * (N + 1)) * sum - 3 * (N + 1);
        // Ties lower H, and this factor makes up for it: N = 4 with one tied pair gives 1 - 6 / 60
        // = 0.9. It is 0 when all values are equal, which leaves Hc and p NaN.
        const double tiefactor = 1 - r.ties / (N * N * N - N);
        kw.Hc = tiefactor > 0 ? kw.H / tiefactor : NaN;
        // The upper tail of chi-square with kw.k - 1 degrees of freedom: Hc = 2.4 with one gives
        // about 0.12. Hc can fall below 0 only through rounding, when the mean ranks agree, and p
        // is then 1.
        kw.p = std::isnan(kw.Hc) ? NaN : kw.Hc < 0 ? 1 : GAMMQ((kw.k - 1) / 2.0, kw.Hc / 2);
        dunn(samples, r, kw.dunn);
        mannwhitneypairs(samples, kw.mannwhit);
    } else {
        kw.H = kw.Hc = kw.p = NaN;
    }
    kw.markup = kruskalmarkup(kw);
    return kw;
}
