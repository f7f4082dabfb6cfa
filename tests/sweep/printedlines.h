#pragma once
// The equation or line a fit window prints, beside the fit it draws: read
// as a reader would (printedequation) at each point of the drawn fit, it
// must give that point back. The fit is what the graph draws in the fit's
// colour (its lines and curves); the equation is the graph's title where
// that says "y = ..." or reads as an equation of x ("1.5u2-0.3u+2, u =
// x-13"), else the window's slope and intercept labels as "slope x +
// intercept". Windows that print no equation are passed over.
//
// A fit drawn on twins whose x alone moved (an offset, or an offset and
// another unit of x) is the same curve: at the same places along its x
// range it takes the same values, and its R^2 is the same. Where y moved
// too, by an offset, the curve moves with it.

#include "figurechecks.h"

#include <QPointer>
#include <QWidget>
#include <vector>

namespace sweepchecks {

struct DrawnFit {
    QString where;    // the window and its view
    QString equation = {}; // as printed
    std::vector<double> x = {}, y = {}; // the points of the drawn lines and curves, in drawing order
};

// The printed fits of the windows.
std::vector<DrawnFit> drawnFits(const std::vector<QPointer<QWidget>> &windows);

// Each drawn point the printed equation misses by more than a thousandth of
// yspread, the range of the data's y (about the 4th significant digit of
// the spread, which each term of a printed equation keeps): one finding
// a fit, "equations", naming the worst point. An equation that does not
// read as one beside a fit drawn at finite points is a finding too.
std::vector<Finding> printedLineFindings(const std::vector<DrawnFit> &fits, double yspread);

// What one twin's fit window showed: its drawn fits and its R^2 (NaN
// where it prints none).
struct FitRecord {
    bool present = false;
    std::string table;
    bool refused = false;
    QString message;
    std::vector<DrawnFit> fits;
    double r2 = 0;
    double yshift = 0; // the offset of y from the base's
};

// The twins whose x or y moved, the first the base: refused alike, the
// same R^2 to 4 significant digits, and each drawn fit at each of its
// points the base's, moved by the twin's yshift, to a thousandth of
// yspread.
std::vector<Finding> fitTwinFindings(const std::vector<FitRecord> &twins, double yspread);

} // namespace sweepchecks
