#pragma once
// What the taxa and clique views of the Unitary Associations window show,
// computed from a run without touching a widget: the lines and labels of
// the circle graphs of taxa and of cliques and of a contradiction's
// details, and the rows of the co-occurrence, frequency, distribution,
// section similarity, contradiction, path and virtual edge grids.

#include "graph/graphrecord.h"
#include "numlib/records.h"
#include "strat/unitaryrecords.h"

#include <QString>
#include <QStringList>
#include <vector>

// One segment of a graph, in world coordinates.
struct UaLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    TAlphaColor colour = 0;
    TStrokeDash dash = TStrokeDash::Solid;
};

// One text of a graph at its point.
struct UaText {
    double x = 0, y = 0;
    QString text;
};

struct UaDrawing {
    std::vector<UaLine> lines;
    std::vector<UaText> texts;
};

// Adds the lines (the graph's pen width) or the texts (visible) on a layer.
void uaaddlines(grcontextP grc, const std::vector<UaLine> &lines, int layer);
void uaaddtexts(grcontextP grc, const std::vector<UaText> &texts, int layer, TAlphaColor colour);
// Both axes from low to high, applied.
void uasetviewport(grcontextP grc, double low, double high);

// Vertex i of n on the unit circle, at the angle 2 pi (i-1)/n, and its
// label just outside it.
void uacirclepoint(int i, int n, double &x, double &y);
UaText uacirclelabel(int i, int n, const QString &text);

// The biostratigraphic graph of taxa 1..N from the superposition matrix BGD
// (labels: the taxon texts, index t-1 for taxon t). show: 0 for every
// taxon, k for the lines at taxon k only.
struct BiostratOptions {
    bool cooccurrences = true, superpositions = false, cycles = false, s3cycles = false;
    int show = 0;
};
UaDrawing biostratgraph(const TarrayII &BGD, int N, const QStringList &labels, const BiostratOptions &options);

// The graph of cliques 1..M from the clique relation BGF; show as above.
struct CliqueGraphOptions {
    bool hard = true, simple = true, contradictory = true, cycles = false;
    int show = 0;
};
UaDrawing cliquegraph(const TarrayII &BGF, int M, const CliqueGraphOptions &options);

// The taxa of a contradiction: the bottom row those of cliq1, the top row
// those of cliq2, each ascending, and a line of two halves per arc whose
// dotted half lies at the older taxon; with reproducibilities, the number of
// sections (or 2147483647 for a hard superposition) at each line's middle.
// The labels are the names of the taxa (index t-1 for taxon t) with
// usenames, else their numbers.
struct ContradictionDrawing {
    std::vector<UaText> bottom, top, reproducibilities;
    std::vector<UaLine> lines;
};
ContradictionDrawing contradictiongraph(const contraT &contra, const QStringList &names, bool usenames,
                                        bool reproducibilities);
// The details table: a header row and one row per arc.
std::vector<QStringList> contradictiontable(const contraT &contra, const QStringList &names);
// "7: label" for a clique and its label.
QString cliquecaption(int clique, const QString &label);

// ---- Taxa ----

// One row of the co-occurrence grid: taxa i > j. sup is meaningful only
// when superposed (the pair is not the reverse of a hard superposition);
// firstlevel: the horizon of the lowest occurrence of i where they
// co-occur, when they co-occur in one section only.
struct CooccurrenceRow {
    int i = 0, j = 0, cooc = 0, sup = 0;
    bool superposed = true;
    QString firstlevel;
};
// From the local maximal horizons BGB (each section a block of consecutive
// horizons); each taxon's highest and lowest horizon per section is found
// once.
std::vector<CooccurrenceRow> cooccurrences(const std::vector<levelT> &BGB, const TarrayII &BGDOrig, int N);

// count[t]: the selected sections in which some level of BGA holds taxon t.
TarrayI taxonfrequency(const std::vector<levelT> &BGA, int N);

// code[u][c] for unitary association u (1..U) and selected section c: 2
// when taxon t is in u and a level of c holding t belongs to u alone, 1
// when t is in u and found in c but in no level of u alone, else 0.
TarrayII taxondistribution(const std::vector<levelT> &BGI, const std::vector<levelT> &BGA, int numsections, int t);

// The pairs of sections of the data (blocks of consecutive rows, selected
// or not) with their common taxa and the integer percentage of common
// taxa in the union; percentage -1 when neither holds a taxon. Highest
// percentage first, in the order of sort4; the pairs without a
// percentage last.
struct SectionPair {
    int a = 0, b = 0; // section block numbers from 1
    int common = 0, percentage = 0;
};
struct SectionSimilarities {
    QStringList names; // of the blocks, in order
    std::vector<SectionPair> pairs;
};
SectionSimilarities sectionsimilarities(const Tmyarray &arr);

// Sorts ra[1..n] into descending order by a heap sort that moves the same
// positions of rb, rc and rd with every key.
void sort4(int n, TarrayI &ra, TarrayI &rb, TarrayI &rc, TarrayI &rd);

// ---- Cliques ----

// Every contradiction's ratio of its two counts, the smaller over the
// larger (1 when either is 0); the list then runs from the most balanced
// down, equal ratios in their order.
void sortcontradictions(std::vector<contraT> &contralist);

// The taxon pairs (i > l) found below and above each other that became
// virtual co-occurrences, with the number of sections with i below l.
struct VirtualEdge {
    int i = 0, l = 0, frequency = 0;
};
std::vector<VirtualEdge> virtualedges(const TarrayII &BGDOrig, const TarrayBB &revers, int N);
