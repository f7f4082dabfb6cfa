#pragma once
// Names at the points of scatter plots: row labels (Txt objects beside each
// point, moved apart on every drawing pass by the label de-overlap) and group
// labels (a red text centred on each group's points). Hidden row labels are
// not kept in the display list.

#include "graph/graphrecord.h"

#include <QStringList>
#include <vector>

class TCanvas;

// Row i with both coordinates present gets names[i - 1] (names[i - 1 +
// offset] for plotlabelsoffset) as a Txt on layer 2 at its point.
void plotrowlabels(grcontextP grc, const TarrayD &x, const TarrayD &y, TAlphaColor colour, const QStringList &names,
                   bool visible, bool swap);
void plotlabelsoffset(grcontextP grc, const TarrayD &x, const TarrayD &y, TAlphaColor colour,
                      const QStringList &names, int offset, bool visible, bool swap);
// Group g (1 to the number of rows) gets names[g - 1] centred on the mean of
// its points, on layer 3 in red.
void plotgrouplabels(grcontextP grc, const TarrayD &x, const TarrayD &y, const TarrayI &groups,
                     const QStringList &names, bool swap);

// The label table of the de-overlap, labels numbered from 1 (entry 0 unused):
// anchor and label position in canvas pixels. A label y of 0 marks a label
// without a place, -l one pushed away by label l. Labels 1 to movable are
// placed; those after them are fixed texts (tick labels) they keep clear of.
struct LabelTable {
    std::vector<int> ax, ay, lx, ly;
    int movable;
    explicit LabelTable(int count = 0)
        : ax(count + 1), ay(count + 1), lx(count + 1), ly(count + 1), movable(count)
    {
    }
    int count() const { return static_cast<int>(ax.size()) - 1; }
};

// Where a label may stand, in pixels: its text from left to right, its
// centre line from top to bottom. The placement takes one per label, from 1.
struct LabelBounds {
    int left, top, right, bottom;
};
using LabelBoundsList = std::vector<LabelBounds>;

// Moves the visible Txt labels whose anchors are in view apart (at most 200;
// with more none moves), row labels within the plot area, and thins the row
// labels: one that would still meet a label drawn before it is left out of
// the pass. Called by the drawing pass unless fixedlabels.
void deoverlaplabels(grcontextP grc, TCanvas &canvas);
// Names in the foot of the bottom margin the row labels the last de-overlap
// left out ("Not labelled for want of room: a, b"; their count where the
// names would not fit the width); nothing when none was.
void drawthinnednote(grcontextP grc, TCanvas &canvas);
// Draws every row label again (the thinning of an earlier pass undone).
void unthinlabels(grcontextP grc);
// Up to 10 passes placing each label at its position or the first free
// candidate around its anchor; widths from 1, text height h.
void placelabels(const std::vector<int> &widths, LabelTable &table, const LabelBoundsList &bounds, int h);
// Tests position (x, y) for label l: result becomes 0 when it is free, the
// one label it overlaps when it overlaps one; a blocked position leaves
// result unchanged.
void testlabelposition(int x, int y, int l, int &result, const std::vector<int> &widths, const LabelTable &table,
                       const LabelBoundsList &bounds, int h);
