#pragma once
// The graph of cell means of a two-factor design, shared by the two-way
// ANOVA windows: the levels of one factor are categories along one axis,
// each level of the other a line with point symbols through its cell means,
// named in the legend. An undefined mean (an empty cell) is skipped: the
// line bridges it and it gets no symbol.

#include "graph/graphrecord.h"
#include "numlib/arrays.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QRadioButton;
class QWidget;
class TgraphPanel;

struct CellMeans {
    int r = 0, c = 0;
    TarrayDD meang;         // [1..r][1..c], NaN where undefined
    QStringList anames, bnames; // level k is entry k - 1
    QString valuename;      // the value axis title
};

// Redraws panel's graph; categoriesA: factor A along the category axis;
// flip: categories on the vertical axis. replot is the graph's re-plot
// callback (the settings window calls it when the colour scheme changes).
void columnsplot(TgraphPanel &panel, const CellMeans &means, bool categoriesA, bool flip,
                 Tprocedure replot);

// The "Graph of means" tab of a dialog: the graph panel with "Flip axes"
// (flipCheck) and the group box "Factor order" (ARadio checked, BRadio);
// redraw runs when the check box changes or a radio button becomes checked.
struct CellMeansPanel {
    TgraphPanel *panel = nullptr;
    QCheckBox *flipCheck = nullptr;
    QRadioButton *ARadio = nullptr, *BRadio = nullptr;

    // Redraws the graph of means by the panel's options.
    void plot(const CellMeans &means, Tprocedure replot) const;
};
CellMeansPanel cellmeanspanel(QWidget *dialog, const Tprocedure &redraw);
