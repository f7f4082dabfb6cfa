#pragma once
// Geometry > Landmarks (2D) > "PCA (relative warps)": the landmark PCA frame
// (landpcaframe.h) with the mean shape deformed along a component and its
// thin-plate spline grid (landdeform.h) on the "Deformations" tab.

#include "landmarks/landdeformtab.h"
#include "landmarks/landpcaframe.h"

class TlandpcaForm : public Tlandpcaframe, public Tlanddeformcontrols {
    Q_OBJECT
public:
    explicit TlandpcaForm(QWidget *owner = nullptr);

    void columnsplot2();

private:
    void showdeformation(const Landpcaresult &r) override;
};
