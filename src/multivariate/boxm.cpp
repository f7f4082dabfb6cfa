#include "multivariate/boxm.h"

#include "multivariate/parametric.h"
#include "numlib/classictests.h"
#include "numlib/linsolve.h"
#include "numlib/permutation.h"
#include "numlib/powerscale.h"
#include "numlib/rounding.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"
#include "platform/numberformat.h"
#include "univariate/rowscolumns.h"

#include <algorithm>
#include <atomic>
#include <cmath>

double cumf(double f, double dfn, double dfd) { return f <= 0 ? 1.0 : fupper(f, dfn, dfd); }

namespace boxmtest {

enum class Outcome { done, singular };

// M of one labelling; also the sums of 1/(n_k - 1) and 1/(n_k - 1)^2.
struct Statistic {
    Outcome outcome = Outcome::done;
    double M = 0, sum1 = 0, sum2 = 0;
};

// Whether some variable takes one value throughout the rows of a group:
// its covariance matrix is then singular, whatever rounding says.
bool constantwithin(const TarrayDD &x, const std::vector<int> &rows, int r)
{
    for (int j = 1; j <= r; ++j)
        if (constantover(x, rows, j))
            return true;
    return false;
}

Statistic boxmstatistic(const BoxmInput &in, const int *labels)
{
    const int r = in.r;
    std::vector<std::vector<int>> rows(size_t(in.g) + 1);
    for (int i = 0; i < in.n; ++i)
        rows[labels[i]].push_back(i + 1);
    Statistic s;
    TarrayDD pooled(r + 1, r + 1);
    double L = 0;
    for (int k = 1; k <= in.g; ++k) {
        const int nk = int(rows[k].size());
        if (constantwithin(in.x, rows[k], r))
            return {Outcome::singular};
        TarrayDD cov = centredcrossproducts(in.x, rows[k], r);
        if (nk > 1) {
            s.sum1 += 1.0 / (nk - 1);
            s.sum2 += 1.0 / (double(nk - 1) * (nk - 1));
        }
        for (int i = 1; i <= r; ++i)
            for (int j = 1; j <= r; ++j) {
                if (in.g < in.n)
                    pooled[i][j] += cov[i][j] / (in.n - in.g);
                cov[i][j] = nk > 1 ? cov[i][j] / (nk - 1) : 0.0;
            }
        // Log-determinants in correlation form: M is free of the units, and
        // a determinant beyond the doubles does not matter.
        const double logdk = logdeterminant(cov, r);
        if (std::isnan(logdk))
            return {Outcome::singular};
        L += (nk - 1) * logdk;
    }
    const double logdp = logdeterminant(pooled, r);
    if (std::isnan(logdp))
        return {Outcome::singular};
    s.M = (in.n - in.g) * logdp - L;
    return s;
}

// The Fisher-Yates shuffle of the labels: for i = n down to 2, swap i with
// trunc(u i) + 1 (1-based).
void boxmshuffle(std::vector<int> &v)
{
    for (int i = int(v.size()); i >= 2; --i)
        std::swap(v[i - 1], v[int(randomuniform() * i)]);
}

QString boxmnum(double v) { return numfmt::gen(v, 5, 2); }

QString boxmline(const QString &caption, const QString &value)
{
    return QStringLiteral("<b>") + caption + QStringLiteral(":</b><ind x=\"150\">") + value + QStringLiteral("<br>");
}

// The Monte Carlo stage: p = (c + 1) / (replicates + 1) with c the
// reassignments whose M reaches the observed one (within carried, the
// rounding the readings carry into both); false (after any note)
// when a reassignment met a singular or non-positive determinant, or the
// task was cancelled.
bool boxmmontecarlo(const BoxmInput &in, double observed, double carried, BoxmResult &t)
{
    const int R = in.replicates;
    std::vector<double> Mstar(size_t(R), 0.0);
    std::vector<char> outcome(size_t(R), static_cast<char>(Outcome::done));
    std::atomic<bool> failed = false;
    PermutationRounds how;
    how.advance = boxmshuffle;
    how.evaluate = [&](int64_t round, const int *v) {
        const Statistic s = boxmstatistic(in, v);
        outcome[size_t(round)] = char(s.outcome);
        Mstar[size_t(round)] = s.M;
        if (s.outcome != Outcome::done)
            failed = true;
    };
    how.cost = double(in.n) * in.r * in.r;
    how.blocksize = 200;
    how.between = [&](int64_t done) {
        platform::BackgroundTask::progress(int(100 * done / R));
        return !failed && !platform::BackgroundTask::cancelled();
    };
    std::vector<int> labels = in.groups;
    if (!runpermutations(R, labels, how) && !failed) {
        t.cancelled = true;
        return false;
    }
    int c = 0;
    for (int k = 0; k < R; ++k) {
        if (Outcome(outcome[size_t(k)]) != Outcome::done) {
            // The first failure in the order of the draws ends the test.
            t.notes << QStringLiteral("Singular covariance matrix");
            return false;
        }
        c += reachesobserved(Mstar[size_t(k)], observed, 0, carried);
    }
    t.mcp = (c + 1.0) / (R + 1.0);
    return true;
}

// A group of no more rows than variables has a singular covariance matrix
// whose log-determinant is undefined; rounding would give it one anyway.
bool groupsoutnumbervariables(const std::vector<int> &groups, int g, int r)
{
    std::vector<int> counts(size_t(g) + 1, 0);
    for (int k : groups)
        if (k >= 1 && k <= g)
            ++counts[size_t(k)];
    for (int k = 1; k <= g; ++k)
        if (counts[size_t(k)] <= r)
            return false;
    return true;
}

const QString smallgroupmessage = QStringLiteral("Each group needs more rows than variables");

} // namespace boxmtest

using namespace boxmtest;

BoxmInput boxminput(const Tmyarray &a)
{
    BoxmInput in;
    in.n = a.numrows;
    in.r = a.numcolumns;
    in.g = a.numgroups1;
    in.x = a.arr;
    in.groups.assign(a.group1nums.begin() + 1, a.group1nums.begin() + 1 + a.numrows);
    return in;
}

QString boxmrefusal(const Tmyarray &a)
{
    if (a.numrows < 4 || a.numcolumns < 2)
        return QStringLiteral("At least 4 rows and 2 columns required");
    if (a.numgroups1 <= 1)
        return QStringLiteral("At least two groups required");
    QString refusal = unknowngrouprefusal(a);
    if (refusal.isEmpty())
        refusal = missingvaluesrefusal(a);
    if (refusal.isEmpty() && !groupsoutnumbervariables(boxminput(a).groups, a.numgroups1, a.numcolumns))
        refusal = smallgroupmessage;
    return refusal;
}

BoxmResult boxm(const BoxmInput &given)
{
    BoxmResult t;
    if (!groupsoutnumbervariables(given.groups, given.g, given.r)) {
        t.error = smallgroupmessage;
        return t;
    }
    // M does not depend on the variables' units or origins: each taken as
    // recorded (recordedcolumns: the same doubles at any offset) and divided
    // (exactly) by a power of two near its largest value, values in 1e-200
    // keep centred cross-products within the doubles.
    BoxmInput in = given;
    TarrayDD rounding;
    in.x = recordedcolumns(given.x, in.n, in.r, nullptr, &rounding);
    for (int j = 1; j <= in.r; ++j) {
        double largest = 0;
        for (int i = 1; i <= in.n; ++i)
            largest = std::max(largest, std::fabs(in.x[i][j]));
        const double unit = powerabove(largest);
        for (int i = 1; i <= in.n; ++i) {
            in.x[i][j] /= unit;
            rounding[i][j] /= unit;
        }
    }
    const Statistic s = boxmstatistic(in, in.groups.data());
    if (s.outcome == Outcome::singular) {
        t.error = QStringLiteral("Singular covariance matrix");
        return t;
    }
    const double r = in.r, g = in.g, n = in.n;
    t.M = s.M;
    t.df1 = (g - 1) * r * (r + 1) / 2;
    const double c1 = (2 * r * r + 3 * r - 1) / (6 * (r + 1) * (g - 1)) * (s.sum1 - 1 / (n - g));
    const double c2 = (r - 1) * (r + 2) / (6 * (g - 1)) * (s.sum2 - 1 / ((n - g) * (n - g)));
    // The magnitude of c2 - c1^2, as the approximation has always been
    // computed here; Box's own form is defined only where it is positive.
    t.df2 = (t.df1 + 2) / std::fabs(c2 - c1 * c1);
    t.F = t.M * (1 - c1 - t.df1 / t.df2) / t.df1;
    t.p = cumf(t.F, t.df1, t.df2);

    const QString box = QStringLiteral("Box's <i>M</i>");
    t.markup = QStringLiteral("<b>") + box + QStringLiteral(" test</b><br><br>");
    t.markup += boxmline(box, boxmnum(t.M));
    t.markup += boxmline(QStringLiteral("<i>F</i>"), boxmnum(t.F));
    t.markup += boxmline(QStringLiteral("<i>df1; df2</i>"), boxmnum(t.df1) + "; " + boxmnum(t.df2));
    t.markup += boxmline(QStringLiteral("<i>p</i> (equal var-covar)"), boxmnum(t.p));
    const double carried = 2 * carriedrounding(in.x, rounding, [&in](const TarrayDD &x) {
        BoxmInput moved = in;
        moved.x = x;
        return boxmstatistic(moved, in.groups.data()).M;
    });
    t.montecarlo = boxmmontecarlo(in, t.M, carried, t);
    if (t.cancelled)
        return t;
    // 1999 reassignments and the observed one: p = (c + 1) / 2000.
    t.markup += t.montecarlo ? boxmline(QStringLiteral("Monte Carlo <i>p</i>"), boxmnum(t.mcp))
                             : QStringLiteral("Monte Carlo test failed");
    return t;
}
