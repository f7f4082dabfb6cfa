#pragma once
// The Plot menu's "Matrix plot": the selected block as an image of one
// coloured cell per table cell on the graph's continuous gradient, row 1 at
// the top and column 1 at the left, with a colour-scale bar; optionally
// smoothed, with contour lines and with the column and row names on the axes.

#include "plots/plotframe.h"

// The smallest and largest present value of matrix[1..rows][1..columns].
// Values of any size count; with no value present both are 0.
void matrixrange(const TarrayDD &matrix, int rows, int columns, double &min, double &max);

// The contour colour that stands out on a gradient: black on "Cold-hot"
// (scheme 0), blue on every other.
TAlphaColor contourcolor(int colorscheme);

class TmatrixplotForm : public TplotForm {
    Q_OBJECT
public:
    explicit TmatrixplotForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QCheckBox *interCheck = nullptr;
    QCheckBox *contoursCheck = nullptr;
    QCheckBox *xlabelsCheck = nullptr;
    QCheckBox *ylabelsCheck = nullptr;
};
