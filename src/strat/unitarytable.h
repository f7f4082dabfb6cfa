#pragma once
// The UA table: the code of every taxon in every unitary association, the
// order of the taxon columns, the counts and dissimilarities of the rows and
// the table as an SVG document. Nothing here touches a widget.

#include "numlib/arrays.h"
#include "strat/unitaryrecords.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

// Codes of a taxon in a UA.
enum UaCode {
    uaAbsent = 0,     // not in the UA
    uaUnmerged = 1,   // in no UA, but an unmerged clique holding it may lie here
    uaObserved = 2,   // in the UA, observed in a level identified with it alone
    uaUnobserved = 3, // in the UA, observed in no such level (a discontinuity)
};

// [UA][taxon] codes of the UAs ualist (from the oldest), given the cliques
// with their placement and the levels with their correlation ranges.
TarrayII prepareUA(const std::vector<levelT> &ualist, const std::vector<levelT> &cliqlist,
                   const std::vector<levelT> &levelist, int N);

// Sorts the taxon columns 1..uaN of uaarray, with their header texts
// (headers[t-1] for column t), by their first and then last UA (a heap sort:
// equal keys end in its order).
void uasort(TarrayII &uaarray, QStringList &headers, int uaM, int uaN);

// The number of taxa of UA u, and its dissimilarity to UA u-1 (u > 1).
int uataxa(const TarrayII &uaarray, int u, int uaN);
double uadissimilarity(const TarrayII &uaarray, int u, int uaN);

// The table as an SVG document (UTF-8, CR LF lines), the youngest UA at the
// top, a crossed cell for each discontinuity when they are marked;
// transposed, the youngest UA at the left and a row per taxon.
QByteArray uatablesvg(const TarrayII &uaarray, const QStringList &headers, int uaM, bool discontinuities,
                      bool transposed = false);

// The name of a taxon code in the code dictionary (codes[k] named
// names[k]); the code itself when the dictionary does not hold it.
QString finddict(const QString &code, const QStringList &codes, const QStringList &names);
