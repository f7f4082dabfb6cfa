#pragma once
// The correlation matrix plot: an N x N grid of cells, the cell of column i
// (from the left) and row j (from the top) centred on (i - 0.5, N - j + 0.5),
// each with a circle or ellipse coloured by the statistic and an optional
// mark of its p value against 0.05. The diagonal shows 1.

#include "association/correlation.h"
#include "graph/graphrecord.h"

#include <QStringList>

enum class CorrSignificance { None, Crossed, Blank, Boxed };

struct CorrPlotOptions {
    CorrSignificance significance = CorrSignificance::None;
    bool diagonal = true, lower = true, ellipses = false, numbers = false, bonferroni = false;
};

// Adds the labels, settings and cells of the plot to a cleared graph and
// fixes its viewport at 0..N on both axes (then grsetscale).
void buildcorrelationplot(grcontextP grc, const CorrelationMatrices &m, int N, const QStringList &names,
                          const CorrPlotOptions &options);
