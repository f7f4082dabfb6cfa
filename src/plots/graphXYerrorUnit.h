#pragma once
// The Plot menu's "XY graph with error bars": the selected columns in groups
// of four (x, y, x error, y error), each drawn as points or as a line with a
// horizontal bar of x ± x error and a vertical bar of y ± y error at every
// point, and the overlays of the XY graph.

#include "plots/plotframe.h"

#include <vector>

class QGroupBox;
class QRadioButton;

// One error bar: from `from` to `to` along the horizontal (or vertical)
// axis, at `at` on the other axis.
struct ErrorBar {
    bool horizontal;
    double from, to, at;
    bool operator==(const ErrorBar &) const = default;
};
// Whether a bar of value +- error spans a width the doubles hold.
bool drawablebar(double value, double error);
// The bars of rows 1..n: a bar for each error that is present, positive and
// drawable where x and y are present, the x error's first; flip turns them
// with the axes (the x error then runs vertically).
std::vector<ErrorBar> errorbars(const TarrayD &x, const TarrayD &y, const TarrayD &xerror, const TarrayD &yerror,
                                bool flip);

class TgraphXYerrorForm : public TplotForm {
    Q_OBJECT
public:
    explicit TgraphXYerrorForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QGroupBox *styleGroupBox = nullptr;
    QRadioButton *lineRadioButton = nullptr;
    QRadioButton *pointsRadioButton = nullptr;
    QCheckBox *ellipseCheck = nullptr;
    QCheckBox *convexCheck = nullptr;
    QCheckBox *mstCheck = nullptr;
    QCheckBox *labelsCheck = nullptr;
    QCheckBox *grouplabelsCheck = nullptr;
    QCheckBox *flipCheck = nullptr;

private:
    void plotquadruple(int k, TAlphaColor colour);
    void reportwidebars() const;

    int N2 = 0; // column quadruples
};
