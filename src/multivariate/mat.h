#pragma once
// The modern analog technique without a window: the samples as proportions,
// the eight dissimilarity measures of its own, the threshold from the modern
// pairs, and the reconstruction of target samples from their nearest modern
// analogs, with leave-one-out cross-validation. Arrays are indexed from 1.

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <QString>
#include <QStringList>

// The rows' taxon cells (columns 2..) divided by their sum, the missing cells
// skipped and kept missing. A negative cell gives "Negative counts are not
// allowed" and a row of zero sum "Row <name> has sum zero - please remove";
// either leaves the rest unchanged.
QString matproportions(Tmyarray &a);

// The measures in the order of the "Dissimilarity measure" list.
const QStringList &matmeasurenames();
constexpr int matdefaultmeasure = 5; // "Squared chord"

// Each fills dist[i][j] (i = 1..M1, j = 1..M2) with the dissimilarity of
// row i of arr1 and row j of arr2 over taxa 1..ntax, skipping a taxon that
// either row misses; all but Bray-Curtis are scaled by ntax / (taxa used).
// A pair without a taxon in common is infinitely far apart. arr2 holds the
// modern samples (the standardised measure takes its deviations from them).
// The rows are taken in blocks over the cores.
using Matmeasure = void (*)(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax);
void mat_manhattan(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax);
void mat_sqrdeuclid(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax);
void mat_sqrdcosine(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax);
void mat_canberra(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax);
void mat_sqrdstdeuclid(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax);
void mat_sqrdchord(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax);
void mat_sqrdchi2(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax);
void mat_braycurtis(TarrayDD &dist, const TarrayDD &arr1, const TarrayDD &arr2, int M1, int M2, int ntax);
Matmeasure matmeasure(int index);

// The modern pairs' dissimilarities moddist[l][m] (m < l) in that order,
// sorted ascending, [1..nmod (nmod - 1) / 2].
TarrayD matpairdistances(const TarrayDD &moddist, int nmod);
// The threshold: the element int(0.1 n) of the sorted pairs, 0 below ten pairs.
double matthreshold(const TarrayD &sortedpairs);

enum class Matweighting { Equal = 0, Inversedistance = 1, Inverserank = 2 };

struct Matoptions {
    Matweighting weighting = Matweighting::Equal;
    int nretain = 5;
    double threshold = 0, jumplevel = 0;
    bool jump = false;
};

// The reconstruction of each target row p = 1..Mpal of dist from the
// environmental values modenv[1..Mmod] of its analogs. With leaveout target
// p is modern sample p, which is not its own analog. nretain must lie in
// 1..Mmod - 1 with leaveout, 1..Mmod without.
TarrayD matrecon(const TarrayDD &dist, const TarrayD &modenv, int Mmod, int Mpal, bool leaveout, const Matoptions &o);

// sqrt(sum (recon - env)^2 / n) over 1..n.
double matrmsep(const TarrayD &env, const TarrayD &recon, int n);
