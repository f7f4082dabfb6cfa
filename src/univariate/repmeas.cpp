/*
 * Runs repeated-measures tests on a table of N subjects by k treatments and builds their result
 * markup. repmeasanova rejects constant columns, partitions the sums of squares, and derives from
 * that partition F, the sphericity corrections and Tukey's matrices; the permutation p goes back
 * to the table itself. friedmantest ranks within each subject and compares the rank sums, while
 * pairwisewilcoxon runs a signed-rank test on each pair of columns and passes the results to the
 * shared pairwise corrections. Undefined results travel as NaN through the later steps, so most of
 * those need no separate branch.
 */
#include "univariate/repmeas.h"

#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/powerscale.h"
#include "numlib/random.h"
#include "numlib/rounding.h"
#include "numlib/specfunc.h"
#include "platform/backgroundtask.h"
#include "univariate/oneway.h"
#include "univariate/pairedtests.h"
#include "univariate/testmarkup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace repmeas {


using testmarkup::ind;
using testmarkup::num;

std::vector<TarrayD> columnsof(const TarrayDD &x, int N, int k)
{
    // Treatment j sits at index j - 1 of the outer vector, while the values inside keep their
    // subject numbers 1..N with element 0 unused.
    std::vector<TarrayD> columns(size_t(k), TarrayD(size_t(N + 1)));
    for (int j = 1; j <= k; ++j)
        for (int r = 1; r <= N; ++r)
            columns[size_t(j - 1)][r] = x[r][j];
    return columns;
}

QString repmeasmarkup(const RepmeasAnova &a)
{
    const RowsColumnsPartition &t = a.part;
    const auto leveneText = [](double p) { return std::isnan(p) ? QStringLiteral("N/A") : num(p, 4); };
    const auto corrected = [](const char *title, double e, double df1, double df2, double p) {
        return QStringLiteral("<b>%1:</b>").arg(QLatin1String(title)) + ind(225) + num(e, 4) + ind(300) +
               QStringLiteral("<b>Corrected df1, df2:</b>") + ind(450) + num(df1, 4) + QStringLiteral(", ") +
               num(df2, 4) + QStringLiteral("<br><b>Corrected p(same):</b>") + ind(225) + num(p, 4);
    };
    const auto row = [](const char *title, double ss, int df, double ms) {
        return QStringLiteral("<b>%1:</b>").arg(QLatin1String(title)) + ind(150) + num(ss, 6) + ind(250) +
               QString::number(df) + ind(300) + num(ms, 6);
    };
    // The error and subjects rows split up the within row, so the total adds just the columns and
    // within: its degrees of freedom are (k - 1) + (Nk - k) = Nk - 1.
    return QStringLiteral("<b>Test for equal means</b><br><br><b>") + ind(150) + QStringLiteral("Sum of sqrs") +
           ind(250) + QStringLiteral("df") + ind(300) + QStringLiteral("Mean square") + ind(400) +
           QStringLiteral("<i>F</i>") + ind(500) + QStringLiteral("<i>p</i> (same)</b><br>") +
           row("Between groups", t.sscols, t.dfcols, t.mscols()) + ind(400) + num(a.F, 4) + ind(500) +
           num(a.p, 4) + QStringLiteral("<br>") + row("Within groups", t.sswithin, t.dfwithin, t.mswithin()) +
           ind(500) + QStringLiteral("<b>Perm. <i>p</i></b><br>") +
           row("Error", t.sserror, t.dferror, t.mserror()) + ind(500) + num(a.permp, 4) + QStringLiteral("<br>") +
           row("Between subjects", t.ssrows, t.dfrows, t.msrows()) + QStringLiteral("<br><b>Total:</b>") +
           ind(150) + num(t.sstotal(), 6) + ind(250) + QString::number(t.dfcols + t.dfwithin) +
           QStringLiteral("<br><br><b>Levene's test, homogeneity of variance, from means") + ind(350) +
           QStringLiteral("<i>p</i> (same):</b>") + ind(450) + leveneText(a.levenemeanp) +
           QStringLiteral("<br><b>Levene's test, from medians") + ind(350) +
           QStringLiteral("<i>p</i> (same):</b>") + ind(450) + leveneText(a.levenemedianp) +
           QStringLiteral("<br><br><b><i>Sphericity</i></b><br>") +
           corrected("Greenhouse-Geisser epsilon", a.gg, a.ggdf1, a.ggdf2, a.ggp) + QStringLiteral("<br>") +
           corrected("Huynh-Feldt epsilon", a.hf, a.hfdf1, a.hfdf2, a.hfp) + QStringLiteral("<br><br>");
}

QString friedmanmarkup(const FriedmanTest &f, int k)
{
    QString text = QStringLiteral("<b>Test for equal medians</b><br><br><b>chi<sup>2</sup>:</b>") + ind(200) +
                   num(f.chi2) + ind(300) + QStringLiteral("<b>Degrees of freedom:</b>") + ind(450) +
                   QString::number(k - 1) + QStringLiteral("<br><b>chi<sup>2</sup>, tie corrected:</b>") +
                   ind(200) + num(f.chi2t) + QStringLiteral("<br><b>chi<sup>2</sup>, continuity corrected:</b>") +
                   ind(200) + num(f.chi2c) + QStringLiteral("<br><b><i>p</i> (same), asymptotic:</b>") + ind(200) +
                   num(f.p) + QStringLiteral("<br>");
    // The exact p is NaN when there is no table for this k and N or when the statistic is
    // undefined; its line is then left out.
    if (!std::isnan(f.exactp))
        text += QStringLiteral("<b><i>p</i> (same), exact:</b>") + ind(200) + num(f.exactp) + QStringLiteral("<br>");
    return text;
}

} // namespace repmeas

using namespace repmeas;

double greenhousegeisser(const RowsColumnsPartition &t)
{
    // The covariance matrix of the levels, double-centred, is that of the
    // residuals (over N - 1, which cancels): 0 exactly when the error is.
    if (t.sserror == 0)
        return NaN;
    const int N = t.rows, k = t.cols;
    // Divided (exactly) by a power of two at their largest: epsilon has no
    // unit, and the squares of the covariances would overflow in a unit of
    // 1e150 and vanish in one of 1e-150.
    const double unit = powerscale(t.residuals, N, k);
    // Epsilon is the squared trace over k - 1 times the sum of squared entries. With k = 2 the two
    // residual columns are opposite, the entries are a, -a, -a, a, and epsilon is (2a)(2a) / (4aa)
    // = 1.
    double trace = 0, squares = 0;
    for (int i = 1; i <= k; ++i)
        for (int j = 1; j <= k; ++j) {
            double d = 0;
            for (int r = 1; r <= N; ++r)
                d += (t.residuals[r][i] / unit) * (t.residuals[r][j] / unit);
            squares += d * d;
            if (i == j)
                trace += d;
        }
    return trace * trace / ((k - 1) * squares);
}

double huynhfeldt(double gg, int N, int k)
{
    // For gg 0.8, N 10 and k 3 the denominator is 2 * (9 - 1.6) = 14.8 and the result 14 / 14.8,
    // about 0.946.
    const double denominator = (k - 1) * (N - 1 - (k - 1) * gg);
    if (!(denominator > 0))
        return NaN;
    // The quotient can pass 1, which no epsilon may, so it is cut there.
    return std::min(1.0, (N * (k - 1) * gg - 2) / denominator);
}

double repmeaspermp(const TarrayDD &x, int N, int k, int rounds)
{
    // The values as recorded (recordedtable: the same doubles at any
    // offset), centred on their mean: the squared column sums over N sum to
    // the treatment sum of squares.
    TarrayDD rounding;
    TarrayDD P = recordedtable(x, N, k, &rounding);
    double grand = 0;
    for (int r = 1; r <= N; ++r)
        for (int j = 1; j <= k; ++j)
            grand += P[r][j];
    grand /= double(N) * k;
    for (int r = 1; r <= N; ++r)
        for (int j = 1; j <= k; ++j)
            P[r][j] -= grand;
    std::vector<double> sum(size_t(k + 1));
    // Gives the treatment sum of squares of a centred table, up to rounding. The buffer sum is
    // shared between calls to spare an allocation per round, and so is cleared at the start of
    // each.
    auto treatments = [&](const TarrayDD &values) {
        std::fill(sum.begin(), sum.end(), 0.0);
        for (int r = 1; r <= N; ++r)
            for (int j = 1; j <= k; ++j)
                sum[size_t(j)] += values[r][j];
        double ss = 0;
        for (int j = 1; j <= k; ++j)
            ss += sum[size_t(j)] * sum[size_t(j)];
        return ss / N;
    };
    // Compared within rounding of the total sum of squares, which bounds the
    // treatment sum (a treatment sum of 0 in whole numbers is noise in
    // decimals), and within what the readings' rounding carries into it:
    // each reading moves any column sum (at most the sum of the subjects'
    // largest sizes) by its rounding.
    const double observed = treatments(P);
    double total = 0, reach = 0, carriedsum = 0;
    for (int r = 1; r <= N; ++r) {
        double largest = 0;
        for (int j = 1; j <= k; ++j) {
            total += P[r][j] * P[r][j];
            largest = std::max(largest, std::fabs(P[r][j]));
            carriedsum += rounding[r][j];
        }
        reach += largest;
    }
    // Moving a column sum s by e changes its square by 2se + ee; reach bounds s and carriedsum
    // bounds e. The outer 2 allows for both sums in the comparison, the observed and the shuffled
    // one.
    const double carried = 2 * (2 * reach * carriedsum + carriedsum * carriedsum) / N;
    // One draw for each swap: a row of k values takes k - 1 swaps, and there are N rows.
    std::vector<double> u(size_t(N) * size_t(k - 1));
    int count = 0;
    for (int round = 0; round < rounds && !platform::BackgroundTask::cancelled(); ++round) {
        randomuniforms(u.data(), u.size());
        const double *next = u.data();
        for (int r = 1; r <= N; ++r)
            for (int pos = k; pos >= 2; --pos) {
                // A draw in [0, 1) becomes a position in 1..pos: 0.7 at pos 3 gives int(2.1) + 1 =
                // 3, which leaves the value in place. A draw of 1 would point past pos.
                const int i = int(*next++ * pos) + 1;
                std::swap(P[r][i], P[r][pos]);
            }
        count += reachesobserved(treatments(P), observed, total, carried);
    }
    // The observed arrangement counts as one of the rounds, so p is never 0; with 9999 rounds the
    // smallest value is 0.0001.
    return (count + 1.0) / (rounds + 1.0);
}

RepmeasAnova repmeasanova(const TarrayDD &x, int N, int k, int permrounds)
{
    RepmeasAnova a;
    // The columns as recorded (the partition reads the table alike): sums
    // about a mean beside 1e14 would hold its rounding.
    const TarrayDD recorded = recordedtable(x, N, k);
    const std::vector<TarrayD> columns = columnsof(recorded, N, k);
    for (const TarrayD &column : columns)
        if (variancevec(column) == 0) {
            // Returning here leaves ok false and the remaining results at their defaults, so a
            // caller has to look at ok before using them.
            a.error = QStringLiteral("Column contains all equal values (no variance)");
            return a;
        }
    a.part = rowscolumnspartition(x, N, k);
    const RowsColumnsPartition &t = a.part;
    // Without error F has no denominator. Setting it to NaN carries through fupper into p and the
    // corrected p values, and the permutation rounds are skipped.
    const bool noerror = t.sserror == 0;
    a.F = noerror ? NaN : t.mscols() / t.mserror();
    a.p = fupper(a.F, t.dfcols, t.dferror);
    a.permp = noerror ? NaN : repmeaspermp(x, N, k, permrounds);
    a.levenemeanp = levenep(columns, false);
    a.levenemedianp = levenep(columns, true);
    a.gg = greenhousegeisser(t);
    // Epsilon scales both degrees of freedom: gg 0.8 with N 10 and k 3 turns 2 and 18 into 1.6 and
    // 14.4. F itself stays the same, only its p changes.
    a.ggdf1 = a.gg * (k - 1);
    a.ggdf2 = a.gg * (k - 1) * (N - 1);
    a.ggp = fupper(a.F, a.ggdf1, a.ggdf2);
    a.hf = std::isnan(a.gg) ? NaN : huynhfeldt(a.gg, N, k);
    a.hfdf1 = a.hf * (k - 1);
    a.hfdf2 = a.hf * (k - 1) * (N - 1);
    a.hfp = fupper(a.F, a.hfdf1, a.hfdf2);
    a.tukeyQ = a.tukeyP = TarrayDD(k + 1, k + 1, NaN);
    for (int i = 1; i <= k; ++i)
        for (int j = 1; j <= k; ++j)
            if (i != j) {
                // Each mean rests on N subjects, hence h = N. An error of 0 makes Q NaN, and
                // tukeyp passes that on.
                a.tukeyQ[i][j] = tukeyq(t.colmeans[i], t.colmeans[j], t.mserror(), N);
                a.tukeyP[i][j] = tukeyp(a.tukeyQ[i][j], k, t.dferror);
            }
    // The markup reads the fields set above, so it is built last.
    a.markup = repmeasmarkup(a);
    a.ok = true;
    return a;
}

FriedmanTest friedmantest(const TarrayDD &x, int N, int k)
{
    FriedmanTest f;
    TarrayD ranksum(size_t(k + 1), 0), values(size_t(k + 1)), cols(size_t(k + 1));
    double T = 0;
    for (int r = 1; r <= N; ++r) {
        for (int j = 1; j <= k; ++j) {
            values[j] = x[r][j];
            // The column numbers are sorted along with the values, so that each rank can be added
            // to the treatment it came from.
            cols[j] = j;
        }
        sortvec2(k, values, cols);
        double ties = 0;
        // From here on values holds ranks, no longer readings.
        rankties(k, values, ties);
        T += ties;
        for (int j = 1; j <= k; ++j)
            ranksum[size_t(cols[j])] += values[j];
    }
    const double n = N, kk = k;
    double S = 0;
    // S measures how far the rank sums lie from N(k + 1) / 2, their value without any effect. For
    // N 4 and k 3 that is 8; rank sums 4, 8 and 12 give S = 32 and chi2 = 12 * 32 / 48 = 8.
    for (int j = 1; j <= k; ++j)
        S += (ranksum[j] - n * (kk + 1) / 2) * (ranksum[j] - n * (kk + 1) / 2);
    const double design = n * kk * (kk * kk - 1);
    const double tiefactor = 1 - T / design;
    f.chi2 = 12 * S / (n * kk * (kk + 1));
    // When every subject ties all treatments the factor falls to 0, give or take rounding, and
    // nothing can be divided by it.
    if (!(tiefactor > 1e-12)) {
        f.chi2t = f.chi2c = f.p = f.exactp = NaN;
    } else {
        f.chi2t = f.chi2 / tiefactor;
        // With S below 1 the continuity correction would turn the statistic negative, so it stops
        // at 0. The example of S = 32 without ties gives 2976 / 408, about 7.29.
        f.chi2c = std::max(0.0, 12 * n * (kk - 1) * (S - 1) / (n * design + 24) / tiefactor);
        // The asymptotic p uses the continuity-corrected statistic, the exact one the
        // tie-corrected.
        f.p = GAMMQ((kk - 1) / 2, f.chi2c / 2);
        f.exactp = friedmanhasexact(k, N) ? friedmanexactp(k, N, f.chi2t) : NaN;
    }
    f.markup = friedmanmarkup(f, k);
    return f;
}

double wilcoxonsignedrank(const TarrayD &d, const TarrayD &rounding, int n, double &W)
{
    // The vectors may be longer than n: pairwisewilcoxon reuses its buffers, and values of an
    // earlier pair can remain behind element n. They must not be ranked.
    const auto first = [n](const TarrayD &v) {
        return TarrayD(v.begin(), v.begin() + std::min(ptrdiff_t(n) + 1, ptrdiff_t(v.size())));
    };
    const SignedRanks s = signedranks(first(d), first(rounding));
    W = s.W;
    if (n >= 20)
        return erfcc(std::fabs(s.z) / std::sqrt(2.0));
    // The share of the sign patterns reaching W, the observed one among
    // them: an enumeration counts every pattern once.
    return wilcoxonexactp(s.ranks, W);
}

PairwiseTests pairwisewilcoxon(const TarrayDD &x, int N, int k)
{
    PairwiseTests t = pairwisetests(k);
    const std::vector<TarrayD> columns = columnsof(x, N, k);
    TarrayD d(size_t(N + 1)), carried(size_t(N + 1));
    for (int i = 1; i <= k; ++i)
        for (int j = 1; j < i; ++j) {
            // The differences as recorded, so that those equal in the data
            // tie far from zero, within the rounding they carry.
            TarrayD rounding;
            const TarrayD all = recordeddifferences(columns[size_t(i - 1)], columns[size_t(j - 1)], &rounding);
            int n = 0;
            // Zero differences carry no sign and are dropped; the others close up to 1..n, each
            // with its own rounding at the same index.
            for (int r = 1; r <= N; ++r)
                if (!equalwithinrounding(all[size_t(r)], 0, rounding[size_t(r)])) {
                    d[++n] = all[size_t(r)];
                    carried[n] = rounding[size_t(r)];
                }
            double W = 0;
            // Two columns without any difference count as tested, with p 1 and W 0, and so still
            // add to the m of correctpairs.
            const double p = n == 0 ? 1 : wilcoxonsignedrank(d, carried, n, W);
            setpair(t, i, j, p, W);
        }
    // Has to wait until all pairs are stored, since m and the order of the p values come from the
    // whole set.
    correctpairs(t);
    return t;
}
