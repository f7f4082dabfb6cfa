#pragma once
// The computing side of the network plot: the similarity matrix of the rows
// scaled from 0 (the least similar pair) to 100 (the most similar), each
// node's number of edges at a cutoff, and the node positions on a circle or
// by the Fruchterman-Reingold force-directed layout; with the sizes of the
// drawn nodes and edges.

#include "numlib/arrays.h"
#include "numlib/distances.h"

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// The similarities of the rows of data (rows 1..M, columns 1..N) by an
// index, into carr (M x M from 1), scaled to 0..100. False when the index
// cannot be computed for the data: its message has then been shown and carr
// is not to be used. Mixed data is measured without asking for the measures
// (datatypes: the column types).
bool networksimilarities(simindex index, const TarrayDD &data, int M, int N, const QStringList &datatypes,
                         TarrayDD &carr);
// Every entry s of the M x M matrix becomes (s - smallest) * 100 /
// (largest - smallest), the diagonal included. A matrix of equal entries
// becomes 100 throughout (every pair as similar as any); an entry that is
// not a finite number becomes 0 and takes no part in the extremes.
void scalesimilarities(TarrayDD &carr, int M);

// Two nodes are joined when their scaled similarity is at least the cutoff.
// cardinality[i]: the number of nodes joined to node i; maxcard: the
// largest, at least 1.
void countedges(const TarrayDD &carr, int M, double cutoff, TarrayI &cardinality, int &maxcard);

// The pairs i > j joined at the cutoff, as (i, j), in the order i = 2..M,
// j = 1..i - 1.
std::vector<std::pair<int, int>> networkedges(const TarrayDD &carr, int M, double cutoff);

// Node i at angle (i - 1) 2 pi / M on the unit circle.
void circularlayout(int M, TarrayD &Vposx, TarrayD &Vposy);

// The Fruchterman-Reingold layout: from the start positions in Vposx, Vposy
// (nodes 1..M), `iterations` rounds of a repulsion of k^2 / (2d) between
// nodes d <= 10 / sqrt(M) apart and an attraction of d^2 / (2k) along each
// edge (skipped every fifth round), k = sqrt(100 / M); each round moves a
// node by its summed force, by at most a temperature that starts at 0.5 and
// cools by 0.99 a round, within a frame of -5..5. Then the layout is
// stretched to fill -1..1 in x and y. Nodes that come to lie on one point
// are pushed apart in a direction of their own pair; a layout without
// extent in x or y is centred at 0 in that direction.
// going(rounds done), when given, is asked after every round: false stops
// the layout there, unfinished.
void forcelayout(const std::vector<std::pair<int, int>> &edges, int M, TarrayD &Vposx, TarrayD &Vposy,
                 int iterations = 200, const std::function<bool(int done)> &going = {});

// What a network is computed from: the rows of the selected block (data,
// M x N from 1, with its column types), the index, the layout and the
// cutoff; the force-directed layout starts from startx, starty.
struct NetworkRequest {
    simindex index = simindex::euclidean;
    TarrayDD data;
    int M = 0, N = 0;
    QStringList datatypes;
    bool circular = true;
    double cutoff = 50;
    TarrayD startx, starty;
};

// The network of a request: the scaled similarities (none when the index
// could not be computed: no edges), the edge counts and the node positions.
struct Network {
    int M = 0;
    bool circular = true;
    double cutoff = 50;
    TarrayDD carr;
    bool haveedges = false;
    TarrayI cardinality;
    int maxcard = 1;
    TarrayD Vposx, Vposy;
};

// The whole computation, for a window's background task: every pass over
// the matrix, the edges or the nodes looks at its cancel flag (row by row,
// node by node, within each round of the layout), and the layout reports
// its progress. A cancelled network is not to be used; the routines above,
// run by a cancelled task, leave their results unfinished alike.
Network computenetwork(const NetworkRequest &request);
// The bytes a network of M rows may take: its similarity matrix, and for
// each pair of rows an edge and the line that draws it.
double networkbytes(int M);

// The radius of a node (in units of the -1.1..1.1 view): its share of the
// largest number of edges when scaled, for the circular layout or the
// force-directed one; the base doubles from 20 nodes on.
double noderadius(bool circular, bool scaled, int cardinality, int maxcard, int M);
// The width in pixels of an edge of similarity s at the cutoff: from 0.25 at
// the cutoff to 2.75 at 100 when scaled (2.75 when the cutoff is 100 or
// more), otherwise -1 (the graph's pen width).
double edgewidth(double s, double cutoff, bool scaled);
