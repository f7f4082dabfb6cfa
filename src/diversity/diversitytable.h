#pragma once
// What the "Diversity indices" window shows of its results: the grid of the
// fifteen indices per sample, with two limit columns per sample unless the
// CI type is "None", and the values and error bars of the index plot.
// Undefined and unbounded values read "NA" and are not plotted.

#include "diversity/divbootstrap.h"
#include "platform/cellstore.h"

#include <QStringList>
#include <vector>

// How the grid shows a run.
struct DiversityDisplay {
    DivCI type = DivCI::None;
    bool log2 = false;    // Shannon's H and its limits in bits
    bool aceforS = false; // evenness e^H / ACE
    bool unbiased = false; // "Unbiased versions" asked
};

// The grid: row keys in column 0, per sample a value column headed by its
// name (and "95% Lower", "95% Upper" beside it).
CellStore diversitycells(const std::vector<DiversityResult> &results, const QStringList &names,
                         const DiversityDisplay &display);

// The notes below the grid: which H evenness and equitability take when
// the unbiased versions are asked, and why Fisher's alpha reads "NA".
QString diversitynotes(const std::vector<DiversityResult> &results, const DiversityDisplay &display);

// The plotted value of row (Shannon's H in bits when log2); NaN when it is
// undefined.
double plottedvalue(const DiversityResult &r, int row, bool log2);
// The error bar of row: the bootstrap limits after a bootstrap, else the
// analytic ones when analytic, else none; never for "Individuals". NaN
// limits when there is no bar.
DivInterval plottedlimits(const DiversityResult &r, int row, bool haveboot, bool analytic, bool log2);
// The value axis's label of row.
QString plotlabel(int row, bool log2);
