#pragma once
// The Plot menu's "Ternary plot": rows of three components as points in an
// equilateral triangle whose corners stand for 100 % of one column each,
// over a grid of constant proportions. A fourth column is shown as bubbles
// or as a gridded colour map over the triangle; a density map of the points,
// the groups' convex hulls, group labels and row labels can be added. The
// maps are computed once for the dialog's data and kept for its re-plots.

#include "plots/plotframe.h"
#include "plots/ternarymaps.h"

#include <optional>

class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;
class TcomboTrackBar;

class TternaryForm : public TplotForm {
    Q_OBJECT
public:
    explicit TternaryForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QCheckBox *finegridCheck = nullptr;
    QCheckBox *labelsCheck = nullptr;
    QCheckBox *grouplabelsCheck = nullptr;
    QCheckBox *convexCheck = nullptr;
    QCheckBox *densityCheck = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *bubblesRadio = nullptr;
    QRadioButton *mapRadio = nullptr;
    QLabel *Label1 = nullptr;
    QDoubleSpinBox *bubbleComboTrackBar = nullptr;
    QCheckBox *subtractCheck = nullptr;

    // The number of distinct points of the last gridded map.
    int M2 = 0;
    // How many times the maps were computed (each at most once per data).
    int mapcomputations() const { return computations_; }

protected:
    // Keeps the paint box square: as high as it is wide, room permitting.
    void resizeEvent(QResizeEvent *event) override;

private:
    bool fourcolumns() const { return arr->numcolumns == 4; }
    void showbubblecontrols(bool visible);
    void reportleftout() const;
    void plotframe();
    void plotrows(TarrayD &x, TarrayD &y);
    // The colour maps under the points (layer 0); each sets the colour range.
    void trigrid();
    void tridensity();
    void addmap(const TernaryMap &map);

    TcomboTrackBar *bubbleTrack_ = nullptr;
    std::optional<TernaryMap> gridmap_, densitymap_;
    int computations_ = 0;
};
