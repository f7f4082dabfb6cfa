#pragma once
// Seriation of a presence-absence (or abundance) table without a window:
// ordering passes that move every row (and, unconstrained, every column)
// to the mean position of its presences, the criterion of how compact the
// rows' runs of presences are, the Monte Carlo comparison with random
// tables of the same rows, and the SVG picture of the ordered table.
// A cell is a presence when its value is above 0. Arrays are indexed from 1.
// In a background task the passes and the random tables stop once the task
// is cancelled, leaving a meaningless result.

#include "numlib/arrays.h"

#include <QString>
#include <QStringList>

class RuntimeRandom;

// Ordering passes over data (M x N) until no cell changes or 50 passes are
// made; rows (and with unconstrained the columns) are moved in place, and
// roworder / colorder, when given, follow them (entry p: the item now at p).
// Returns the passes made.
int aniteration(TarrayDD &data, int M, int N, bool unconstrained, TarrayI *roworder, TarrayI *colorder);
// 1 - holes / spans over the rows (a hole: a cell without a presence between
// a row's first and last presence); 0 for a table without presences.
double criterion(const TarrayDD &data, int M, int N);
// Each row's values exchanged N times between two different columns drawn
// from gen (integer(N) + 1, both anew until they differ).
void randomdata(TarrayDD &data, int M, int N, RuntimeRandom &gen);

struct Seriationresult {
    int M = 0, N = 0;
    TarrayII serdata;        // the ordered table, truncated towards zero
    QStringList rownames, colnames; // in the new order
    double crit = 0;
    int passes = 0;
    bool montecarlo = false; // constrained: the 30 random tables' statistics
    double mean = 0, sd = 0, z = 0, p = 1;
};

// The ordering of the M x N table with its names; constrained also runs the
// Monte Carlo test on 30 random tables drawn from gen.
Seriationresult seriate(const TarrayDD &table, int M, int N, const QStringList &rownames,
                        const QStringList &colnames, bool constrained, RuntimeRandom &gen);

// The ordered table as an SVG picture (UTF-8 text, lines ended by CR LF):
// a 20-unit lattice with presences as black squares and the names beside it.
QString seriationsvg(const Seriationresult &r);
