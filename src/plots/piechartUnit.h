#pragma once
// The Plot menu's "Pie chart": one pie per selected column (at most five),
// side by side, each row a sector whose angle is proportional to its value,
// in the row's own colour in every pie and in the legend. Options: row
// labels with leader lines, a doughnut hole, and an outward offset of every
// sector or of one row's sectors.
//
// World layout: pie i (from 1) is centred at ((i - 1) 400, 0) with radius
// 100, its title at height 165; labels at radius 120 with leader lines from
// 105; an exploded sector moves out by 15; the hole has radius 50. Where the
// paint box is high enough the pies wrap into rows 400 apart (pie i of a row
// of k at ((i - 1) mod k) 400, -((i - 1) div k) 400), and the view fits them
// at one scale for x and y into whatever paint box it has.

#include "plots/plotframe.h"

#include <vector>

// One sector: the value's index in its column, the arc from a1 to a2
// degrees (counter-clockwise, as the sector object takes it) and the middle
// angle t in radians, 0 to 2 pi.
struct Tpieslice {
    int row = 0;
    double a1 = 0, a2 = 0;
    double t = 0;
};
// The sectors of the present values in row order, the first starting at the
// top and the others following clockwise; none unless the values add up to
// more than 0.
std::vector<Tpieslice> pieslices(const TarrayD &v);
// A label at the middle angle t reads outward: left-aligned on the right half
// of the pie, right-aligned on the left half (t = pi/2 and 3 pi/2 included).
bool pielabelonright(double t);
// How many of n pies stand in a row so that they are largest in a plot area
// of width x height pixels: the rows (400 apart, like the pies in a row) of
// pies reaching reach about their centres and top above them. The fewest
// rows win a tie.
int piesperrow(int n, double width, double height, double reach, double top);

class TpiechartForm : public TplotForm {
    Q_OBJECT
public:
    explicit TpiechartForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QCheckBox *rowlabelsCheck = nullptr;
    QCheckBox *doughCheck = nullptr;
    QCheckBox *explodeCheck = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *explodeCombo = nullptr; // "None", then one item per row
    QCheckBox *legendCheck = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A refused selection names its reason; empty when it will do.
    QString checkselection() const;
    void plotpie(const Tcolumn &column, double cx, double cy, const TarrayCol &colours);
};
