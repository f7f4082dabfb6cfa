#pragma once
// The Plot menu's "Radar chart": each row of the selected block as a closed
// polygon on equally spaced spokes, one spoke per column, the distance along
// a spoke being the value; a single column becomes one polygon whose spokes
// are the rows. Rings (polygons or circles) at nice values with their labels
// can be drawn under the polygons, and the points marked with the rows'
// symbols.

#include "graph/graphaxes.h"
#include "plots/plotframe.h"

#include <vector>

class QRadioButton;

// The angle of spoke j of K (from 1): (j - 1) 2π / K, counter-clockwise from
// the positive x axis.
double radarangle(int j, int K);
// A spoke's label ends at the spoke's end on the left half (π/2 < t < 3π/2).
bool radarlabelright(double t);

// The reach of the chart: the largest present value of the block, or 1 when
// there is none above 0, so that spokes, rings and viewport keep an extent.
double radarreach(const TarrayDD &matrix, int rows, int columns);

// The tick layout of 0..reach for a minimal tick count of 5 (9 when fine),
// and the values of the rings up to 1.15 reach (excluded): its ticks but 0.
TickLayout radarlayout(double reach, bool fine);
std::vector<double> radarrings(double reach, bool fine);

// The distance of a vertex along its spoke: a missing value, and a value
// below 0, at the centre.
double radardistance(double value);

class TradarForm : public TplotForm {
    Q_OBJECT
public:
    explicit TradarForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QRadioButton *typeNonebutton = nullptr;
    QRadioButton *typeRadarbutton = nullptr;
    QRadioButton *typePolarbutton = nullptr;
    QRadioButton *densityCoarsebutton = nullptr;
    QRadioButton *densityFinebutton = nullptr;
    QCheckBox *pointsCheck = nullptr;

    int M = 0; // selected rows
    int N = 0; // selected columns

private:
    void plotspokes(int K, double reach);
    void plotpolygons(int K, double unit);
    void plotrings(int K, double reach, double unit);
};
