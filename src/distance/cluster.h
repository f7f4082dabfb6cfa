#pragma once
// Agglomerative hierarchical clustering of the rows of a table (or, in
// two-way mode, of its columns): paired group (average linkage) and single
// linkage on a similarity matrix, optionally constrained to neighbours in row
// order or to the rows of one group, and Ward's method on the data values.
//
// The linkage methods join in passes: in each pass every pair of clusters
// that are each other's most similar partner joins at once (the first of
// equally similar partners wins; a rival within rounding does not break a
// pair), and the new node takes the place of the cluster that started the
// pair; linkages that differ by the arithmetic's rounding only
// (arithmeticshare of their size) count as equal, so that the tree does not
// depend on the data's unit.
// Ward's method joins, on the increase of the within-cluster sum of squares
// of the variables as recorded (centred on their readings,
// recordedcolumns), two clusters only when each is the other's cheapest
// partner over every open cluster, found along a nearest-neighbour chain:
// the tree of joining the cheapest pair at each step (R's hclust "ward.D2"),
// whatever the order of the rows when no increases tie. Increases equal
// within the rounding the readings carry into them and the arithmetic's
// rounding of their size count as equal, so that neither the data's unit
// nor their origin changes the tree. Its level is minus the square root of the joined cluster's own sum
// of squares (not hclust's height, the square root of twice the increase),
// so that larger means more alike for every method. The linkage between
// clusters lives in a matrix updated as clusters join: sums of similarities
// for the average, maxima for single linkage, centroids and sizes for
// Ward's increase.

#include "numlib/arrays.h"
#include "platform/colors.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One node of a clustering tree. A node owns its children; parent is a plain
// link (empty at the root).
struct Clusternode {
    QString name;              // leaf: row (or column) name
    TAlphaColor color = 0xFF000000u; // leaf: row colour; linkage node: its left child's
    double level = 0;          // similarity at which the node formed; leaves: the leaf level
    double leftx = 0, rightx = 0; // drawing positions
    double ordpos = 0;         // leaf: row number; internal: set by the stratigraphic post-pass
    std::unique_ptr<Clusternode> left, right;
    Clusternode *parent = nullptr;
    int indx = 0;              // leaf: row (column) number from 1
    int numrep = 0;            // bootstrap count
    int nodesabove = 1;        // leaves below the node
    int group = 0;             // group constraint; 0 once no constraint binds the cluster
    int groupn = 1;            // rows that carry the leaf's group number

    bool isleaf() const { return !left; }
};
using Clustertree = std::unique_ptr<Clusternode>;
using Clusterleaves = std::vector<Clustertree>;

enum class Clustermethod { pairedgroup, singlelinkage, ward };
enum class Clusterconstraint { none, stratigraphic, groups };

// One leaf per object 1..n at level leaflevel, named names[i - 1], coloured
// colors[i] (opaque black without colours). groups[i] is the object's group
// number (empty: one group for all); a leaf alone in its group is free of
// the constraint at once.
Clusterleaves clusterleaves(int n, const QStringList &names, const TarrayCol &colors, const TarrayI &groups,
                            double leaflevel);

// Paired group or single linkage of the leaves on the similarity matrix
// sim[1..n][1..n]; nullptr when a pass joins nothing or the background task
// running it is cancelled. The linkages are worked out in workspace when one
// is given (its contents are overwritten; one of the right size is used
// again, so that repeated runs need no fresh n x n matrix).
Clustertree linkagecluster(Clustermethod method, const TarrayDD &sim, Clusterleaves leaves,
                           Clusterconstraint constraint, TarrayDD *workspace = nullptr);

// Ward's method on data[1..n][1..m], a missing cell counting as the mean of
// the known values of its column (0 for a column without one); nullptr when a
// pass joins nothing (values that are not numbers) or the background task
// running it is cancelled.
Clustertree wardcluster(const TarrayDD &data, int n, int m, Clusterleaves leaves);

// The mean of the known values of each column v = 1..m of data (0 where a
// column has none), in element v.
TarrayD varmeans(const TarrayDD &data, int n, int m);

// The stratigraphic post-pass: internal ordpos the mean of the children's,
// every level lowered to the smallest of its own and its children's, and
// children swapped so that positions rise from left to right.
void stratigraphicpostpass(Clusternode &root);

// The cophenetic correlation of the tree against the matrix it was built
// from (pairs i > j of sim); NaN when either side has no variance.
double copheneticcorrelation(const Clusternode &root, const TarrayDD &sim, int n);
// "Undef" for NaN, else 4 significant digits.
QString cophenetictext(double r);

// The leaves of a subtree from left to right.
std::vector<const Clusternode *> leavesinorder(const Clusternode &node);
