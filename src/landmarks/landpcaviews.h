#pragma once
// The four views of a shape principal components result that the landmark
// dialogs share: the "Scatter plot" tab (scores on two chosen components
// with biplot vectors, labels, group hulls, ellipses and a spanning tree),
// the "Scores" and "Loadings" grids and the "Scree plot" tab (percentages of
// variance with bootstrap limits and the broken stick). The dialog places
// the pages among its own tabs, hands over each committed result with
// setresult, and the views redraw from it when their options change.

#include "landmarks/landpca.h"
#include "landmarks/shapeviewpages.h"

#include <QObject>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class Tshapepcaviews : public QObject, public Tshapeviewpages {
    Q_OBJECT
public:
    // dialog: the window that owns the pages and the graphs' settings windows.
    explicit Tshapepcaviews(QWidget *dialog);

    // A committed result and the selection it came from: the combos get
    // their "PC " items, then every view is drawn.
    void setresult(std::shared_ptr<const Landpcaresult> result, std::shared_ptr<const Tmyarray> data);
    // No result: empty grids, graphs and component lists.
    void clear();
    // The component items of a result, written into each combo (first item
    // chosen; the second in the y axis combo when there are two or more).
    static void fillcomponentcombos(const Landpcaresult &r, std::initializer_list<QComboBox *> combos);

    // The bootstrap count of bootEdit (empty: none) and the group choice of
    // groupsCombo into o; false (message shown) for a count that is not a
    // whole number of 0 or more.
    static bool readbootandgroups(const QLineEdit *bootEdit, const QComboBox *groupsCombo, Pcaoptions &o);

    void fillscoretable();
    void filloadtable();
    void columnsplot1();
    void columnsplot3();

private:
    std::shared_ptr<const Landpcaresult> result_;
    std::shared_ptr<const Tmyarray> data_;
};
