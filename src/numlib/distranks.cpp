/*
 * Measures how far rounding in the data can shift a distance matrix, and ranks distances so that
 * differences within that shift count as ties. Distances are built from the values distancesource
 * or distanceinputs gives, then rebuilt from slightly moved values to see how much they change.
 * That change passes through distancecarried into the tolerance rankdistances uses, and
 * anosimranks then averages the ranks within and between groups. Arrays are 1-based, and the
 * ranking code reads and writes the strict lower triangle alone.
 */
#include "numlib/distranks.h"
#include "numlib/descriptive.h"
#include "numlib/rounding.h"

#include <algorithm>
#include <cmath>

bool distancesfollowdigits(simindex index)
{
    // An index not listed falls to the default, so its rounding is taken as 0 without any matrix
    // being rebuilt.
    switch (index) {
    case simindex::euclidean:
    case simindex::gower:
    case simindex::chord:
    case simindex::manhattan:
    case simindex::braycurtis:
    case simindex::cosine:
    case simindex::morisita:
    case simindex::horn:
    case simindex::mahalanobis:
    case simindex::correlation:
    case simindex::rho:
    case simindex::geographic:
        return true;
    default:
        return false;
    }
}

bool distancesfreeoforigin(simindex index)
{
    // Adding 100 to a column holding 3 and 7 leaves their difference at 4, but changes the angle
    // Cosine measures and the row lengths chord divides by.
    switch (index) {
    case simindex::euclidean:
    case simindex::gower:
    case simindex::manhattan:
    case simindex::mahalanobis:
        return true;
    default:
        return false;
    }
}

TarrayDD distancesource(simindex index, const TarrayDD &data, int nrows, int ncols)
{
    return distancesfreeoforigin(index) ? recordedcolumns(data, nrows, ncols) : data;
}

// Must choose between recorded columns and raw data by the same test as distancesource, or the
// rebuilt distances would differ from the caller's by more than rounding.
TarrayDD distanceinputs(simindex index, const TarrayDD &raw, int nrows, int ncols, TarrayDD &rounding)
{
    if (distancesfreeoforigin(index))
        return recordedcolumns(raw, nrows, ncols, nullptr, &rounding);
    rounding = TarrayDD(nrows + 1, ncols + 1, 0.0);
    for (int i = 1; i <= nrows; ++i)
        for (int j = 1; j <= ncols; ++j)
            rounding[i][j] = ismissing(raw[i][j]) ? 0 : storedrounding(raw[i][j]) / 2;
    return raw;
}

double distancerounding(simindex index, const TarrayDD &raw, const TarrayDD &dist, int nrows, int ncols)
{
    if (!distancesfollowdigits(index) || nrows < 2)
        return 0;
    TarrayDD carried;
    const TarrayDD data = distanceinputs(index, raw, nrows, ncols, carried);
    // Several patterns of signs: with few distinct values one pattern may
    // move them all alike, which moves no difference of them.
    double rounding = 0;
    TarrayDD again;
    for (unsigned pattern = 0; pattern < roundingpatterns; ++pattern) {
        int err = 0;
        distancematrix(index, movedby(data, carried, pattern), again, nrows, ncols, err, true);
        // One failed or cancelled rebuild drops the maximum found so far, so the caller gets 0 and
        // not a partial figure.
        if (err != 0 || roundingcancelled())
            return 0;
        for (int i = 2; i <= nrows; ++i)
            for (int j = 1; j < i; ++j)
                if (std::isfinite(again[i][j] - dist[i][j]))
                    rounding = std::max(rounding, std::fabs(again[i][j] - dist[i][j]));
    }
    return rounding;
}

double carriedbydistances(simindex index, const TarrayDD &raw, int nrows, int ncols,
                          const std::function<double(const TarrayDD &)> &figure)
{
    if (!distancesfollowdigits(index) || nrows < 2)
        return 0;
    TarrayDD rounding;
    const TarrayDD data = distanceinputs(index, raw, nrows, ncols, rounding);
    TarrayDD dist;
    int err = 0;
    distancematrix(index, data, dist, nrows, ncols, err, true);
    if (err != 0)
        return 0;
    const double base = figure(dist);
    return carriedrounding(data, rounding, [&](const TarrayDD &moved) {
        TarrayDD again;
        int failed = 0;
        distancematrix(index, moved, again, nrows, ncols, failed, true);
        // A failed rebuild returns the unmoved figure, so that it counts as no change.
        return failed == 0 ? figure(again) : base;
    });
}

namespace {

// The rounding of the builder's arithmetic on figures of size 1, which the
// measures formed as the complement of a ratio carry whatever their own size;
// 0 for the others, whose arithmetic is on figures of the distance's size.
double ratioarithmetic(simindex index)
{
    // An index not named here gets the allowance for figures of size 1.
    switch (index) {
    case simindex::euclidean:
    case simindex::gower:
    case simindex::manhattan:
    case simindex::braycurtis:
    case simindex::mahalanobis:
    case simindex::mixed:
    case simindex::usersimilarity:
    case simindex::userdistance:
    case simindex::geographic:
        return 0;
    default:
        return arithmeticshare;
    }
}

} // namespace

double distancecarried(simindex index, const TarrayDD &raw, const TarrayDD &dist, int nrows, int ncols)
{
    // Half, because distancetietolerance doubles it: 2 * (r + a / 2) gives 2r + a, the same as
    // distancezerotolerance.
    return distancerounding(index, raw, dist, nrows, ncols) + ratioarithmetic(index) / 2;
}

double distancezerotolerance(simindex index, double rounding) { return 2 * rounding + ratioarithmetic(index); }

double distancetietolerance(const TarrayDD &d, int n, double rounding)
{
    double largest = 0;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            if (std::isfinite(d[i][j]))
                largest = std::max(largest, std::fabs(d[i][j]));
    // Two distances, each moved by up to rounding, and the builder's own
    // arithmetic on figures of the largest's size.
    return 2 * rounding + arithmeticshare * largest;
}

void rankdistances(TarrayDD &d, int n, double rounding)
{
    const int m = n * (n - 1) / 2;
    if (m <= 0)
        return;
    // Taken while d still holds distances, since the ranks overwrite them below.
    const double tolerance = distancetietolerance(d, n, rounding);
    TarrayD v(m + 1, 0.0), place(m + 1, 0.0);
    int l = 0;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j) {
            ++l;
            v[l] = d[i][j];
            place[l] = l;
        }
    // The sort carries each entry's triangle position along with it. Distances 5, 2, 5 become 2,
    // 5, 5, with ranks 1, 2.5, 2.5, and go back as 2.5, 1, 2.5.
    sortvec2(m, v, place);
    double ties = 0;
    rankties(m, v, ties, tolerance);
    TarrayD rank(m + 1, 0.0);
    for (l = 1; l <= m; ++l)
        rank[int(place[l])] = v[l];
    // This walk must follow the same order as the one that filled v, or ranks would land on the
    // wrong pairs.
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
    // The between sum is what remains of ranksum, so ranksum must cover the whole triangle. With
    // four rows in groups 1, 1, 2, 2, ranksum 21 and within ranks 1 and 2, the means are 18 / 4 =
    // 4.5 and 3 / 2 = 1.5.
    meanbetween = (ranksum - within) / nbetween;
    meanwithin = nwithin > 0 ? within / nwithin : 0.0;
}
