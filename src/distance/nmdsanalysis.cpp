/*
 * Derives the numbers that accompany an ordination from its distances and its axes. nmdsanalyse
 * runs in a fixed order: the distance matrix first, then the runs that yield the axes, then the
 * fit, correlation and score values, which all read those axes. A failed distance matrix or a
 * cancelled run returns early and leaves the later fields as they were constructed. groupspread
 * stands apart and works on whatever axes its caller passes. Arrays count from 1, with element 0
 * unused.
 */
#include "distance/nmdsanalysis.h"

#include "numlib/descriptive.h"
#include "numlib/distranks.h"

#include <algorithm>
#include <cmath>

double nmdscorrelation(const TarrayD &x, const TarrayD &y)
{
    double sx = 0, sy = 0;
    int n = 0;
    // The shorter array sets the range; one is taken off because element 0 holds no value.
    const int N = int(std::min(x.size(), y.size())) - 1;
    auto present = [&](int i) { return !ismissing(x[i]) && !ismissing(y[i]); };
    for (int i = 1; i <= N; ++i)
        if (present(i)) {
            sx += x[i], sy += y[i];
            ++n;
        }
    if (n < 2)
        return NaN;
    const double mx = sx / n, my = sy / n;
    double xx = 0, yy = 0, xy = 0;
    for (int i = 1; i <= N; ++i)
        if (present(i)) {
            xx += (x[i] - mx) * (x[i] - mx);
            yy += (y[i] - my) * (y[i] - my);
            xy += (x[i] - mx) * (y[i] - my);
        }
    return correlationofsums(xy, xx, yy, NaN);
}

double nmdsaxisfit(const TarrayDD &carr, const TarrayD &x, int M)
{
    const int P = M * (M - 1) / 2;
    TarrayD dis(P + 1), along(P + 1);
    int p = 0;
    for (int i = 1; i <= M; ++i)
        for (int j = i + 1; j <= M; ++j) {
            ++p;
            dis[p] = carr[j][i];
            along[p] = std::fabs(x[j] - x[i]);
        }
    const double r = nmdscorrelation(dis, along);
    // Clamping comes before squaring, so r = -0.5 gives 0 and not 0.25.
    return std::isnan(r) ? r : std::clamp(r, 0.0, 1.0) * std::clamp(r, 0.0, 1.0);
}

double nmdscolumnscore(const TarrayDD &data, int M, int c, const TarrayD &x)
{
    double num = 0, sum = 0;
    bool any = false;
    for (int i = 1; i <= M; ++i) {
        if (ismissing(data[i][c]))
            continue;
        any = true;
        num += x[i] * data[i][c];
        sum += data[i][c];
    }
    // Weights of opposite sign can cancel to a zero sum, hence the second test. With x = 1, 3 and
    // weights 1, 3 the score is (1 + 9) / 4 = 2.5.
    return any && sum != 0 ? num / sum : NaN;
}

Nmdsanalysis nmdsanalyse(Nmdsinput in, const Nmdsprogress &report)
{
    Nmdsanalysis a;
    a.M = in.dist.n;
    a.D = in.D;
    a.envN = in.envN;
    a.columns = in.dist.m;
    if (!builddistancematrix(in.dist, a.carr)) {
        a.distancefailed = true;
        return a;
    }
    a.run = nmdsruns(a.carr, a.M, a.D, in.starts, report, true,
                     distancecarried(in.dist.index, in.dist.data, a.carr, a.M, in.dist.m));
    if (a.run.cancelled)
        return a;
    a.r2.assign(a.D + 1, NaN);
    for (int k = 1; k <= a.D; ++k)
        a.r2[k] = nmdsaxisfit(a.carr, a.axis(k), a.M);
    a.envcorr = TarrayDD(a.envN + 1, a.D + 1, NaN);
    for (int e = 1; e <= a.envN; ++e) {
        TarrayD column(a.M + 1, 0.0);
        for (int i = 1; i <= a.M; ++i)
            column[i] = in.env[i][e];
        for (int k = 1; k <= a.D; ++k)
            a.envcorr[e][k] = nmdscorrelation(a.axis(k), column);
    }
    a.colscores = TarrayDD(a.columns + 1, a.D + 1, NaN);
    for (int c = 1; c <= a.columns; ++c)
        for (int k = 1; k <= a.D; ++k)
            a.colscores[c][k] = nmdscolumnscore(in.dist.data, a.M, c, a.axis(k));
    return a;
}

std::vector<std::vector<double>> groupspread(const std::vector<const TarrayD *> &axes, int M, const TarrayI &groups,
                                             int ngroups)
{
    // Row M is read as groups[M], so the array needs more than M elements; a shorter one puts all
    // rows in one group.
    const bool grouped = ngroups > 0 && int(groups.size()) > M;
    const int count = grouped ? ngroups : 1;
    auto groupof = [&](int i) { return grouped ? groups[i] : 1; };
    std::vector<std::vector<double>> centroid(count + 1, std::vector<double>(axes.size(), 0.0));
    std::vector<int> size(count + 1, 0);
    for (int i = 1; i <= M; ++i) {
        const int g = groupof(i);
        if (g < 1 || g > count)
            continue;
        ++size[g];
        for (size_t k = 0; k < axes.size(); ++k)
            centroid[g][k] += (*axes[k])[i];
    }
    std::vector<std::vector<double>> spread(count);
    for (int i = 1; i <= M; ++i) {
        const int g = groupof(i);
        if (g < 1 || g > count)
            continue;
        double s = 0;
        for (size_t k = 0; k < axes.size(); ++k) {
            // size[g] cannot be zero here, since row i itself was counted in the first pass.
            const double e = (*axes[k])[i] - centroid[g][k] / size[g];
            s += e * e;
        }
        // Groups count from 1 but the returned vector from 0.
        spread[g - 1].push_back(std::sqrt(s));
    }
    return spread;
}
