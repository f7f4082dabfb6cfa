#pragma once
// Geometry > Landmarks (2D) > "Linear regression, 1 indep.": every landmark
// coordinate regressed on the first selected column (landregframe.h), with
// "Deformations": the shape predicted at the value of scoreSpin, warped from
// the shape predicted at the middle of the range by a thin-plate spline
// grid, with vectors and links (landdeformpanel.h).

#include "landmarks/landregframe.h"

class Tdeformpanel;
struct Gridrectangle;

class TlandlinregForm : public TlandregForm {
    Q_OBJECT
public:
    explicit TlandlinregForm(QWidget *owner = nullptr);

    void columnsplot2();
    const Gridrectangle &gridrectangle() const;

    Tdeformpanel *deformPanel = nullptr;

protected:
    QString selectionfault(int M, int N) const override;
    void showdeformation() override;

private:
    double score = 0; // the value the shape is predicted at
};
