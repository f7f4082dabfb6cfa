#pragma once
// The four views of a common allometric component result that the landmark
// and outline dialogs share, numbered "CAC", "RSC 1", "RSC 2", ...: the
// "Scatter plot" tab (scores on two chosen components with labels, group
// hulls, ellipses and a spanning tree in the plot plane), the "Scores" and
// "Loadings" grids and the "Scree plot" tab (percentages of the RSCs' variance
// with the broken stick). The dialog places the pages among its own tabs,
// hands over each committed result with setresult, and the views redraw from
// it when their options change.

#include "landmarks/landcac.h"
#include "landmarks/shapeviewpages.h"

#include <QObject>
#include <memory>

class QComboBox;

class Tcacviews : public QObject, public Tshapeviewpages {
    Q_OBJECT
public:
    // dialog: the window that owns the pages and the graphs' settings
    // windows; the scatter and scree graphs are width x height.
    explicit Tcacviews(QWidget *dialog, int width = bitmapwidth, int height = bitmapheight);

    // Entry 0 of every list and table is the CAC, entry k RSC k.
    static QString componentname(int k);

    // A committed result and the selection its rows came from, whose column
    // names from index firstvariable on name the shape variables: the
    // combos (with the extra ones given, all without signals) get the
    // component items, first chosen, then every view is drawn.
    void setresult(std::shared_ptr<const Landcacresult> result, std::shared_ptr<const Tmyarray> data,
                   int firstvariable, std::initializer_list<QComboBox *> extracombos);
    // No result: empty grids, graphs and component lists.
    void clear();

    void fillscoretable();
    void filloadtable();
    void columnsplot1();
    void columnsplot3();

    static constexpr int bitmapwidth = 394, bitmapheight = 345;

private:
    std::shared_ptr<const Landcacresult> result_;
    std::shared_ptr<const Tmyarray> data_;
    int firstvariable_ = 0;
};
