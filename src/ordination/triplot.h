#pragma once
// The scatter tab that the constrained ordinations (canonical
// correspondence and redundancy analysis) share: the axis lists and the
// check boxes for sites, species and the explanatory vectors beside the
// graph, and the drawing of sites, species and vectors in one triplot.

#include "numlib/records.h"

#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QWidget;
class TgraphPanel;

struct Ttriplottab {
    TgraphPanel *panel = nullptr;
    QComboBox *pc1Combo = nullptr, *pc2Combo = nullptr;
    QCheckBox *rowCheck = nullptr, *rowlabelsCheck = nullptr, *grouplabelsCheck = nullptr, *ellipseCheck = nullptr,
              *convexCheck = nullptr, *dotCheck = nullptr, *labelCheck = nullptr, *triplotCheck = nullptr,
              *scalingCheck = nullptr;

    // The axes chosen, from 1.
    int xaxis() const;
    int yaxis() const;
    // "Axis 1" .. "Axis count" in both lists, the first and the second (or
    // the only one) chosen, without redrawing.
    void fillaxes(int count);
};

// Builds the tab on a new graph panel of dialog: the lists and check boxes
// (the vectors' box captioned triplotcaption, on when triploton); replot
// runs on every change but the scaling box's, which runs rescale.
Ttriplottab buildtriplottab(QWidget *dialog, const QString &triplotcaption, bool triploton,
                            const std::function<void()> &replot, const std::function<void()> &rescale);

// "Axis k" for the axis lists and grid headers.

// A spin box from low to high in steps of 0.5 with one decimal at 1.0.
QDoubleSpinBox *triplotamp(const char *name, double low, double high);

// What the triplot shows, indexed from 1: species (x, y named by the
// selection's columns from speciesoffset), sites (x, y in the rows' symbols
// and colours) and vectors from the origin (named envnames[k - 1]; one
// with an undefined end, NaN, is left out).
struct Ttriplotpoints {
    TarrayD speciesx, speciesy, sitex, sitey, vectorx, vectory;
    int speciesoffset = 0;
    QStringList envnames;
};

// Draws p into the panel's graph as the tab's boxes say (axis texts from
// the chosen axes) and autoscales it.
void drawtriplot(const Ttriplottab &tab, const Ttriplotpoints &p, const Tmyarray &data,
                 const std::function<void()> &replot);
