#pragma once
// Geometry > Landmarks (3D) > "Linear regression, 1 indep.": every 3D
// landmark coordinate (x1 y1 z1 x2 ...) regressed on the first selected
// column (landregframe.h), with "Deformations": the rotatable view
// (landview3d.h) of the shape predicted at the value of scoreSpin, its
// landmarks as blue spheres, with vectors from the shape predicted at the
// middle of the range and the landmark links. Coordinates that do not make
// a whole last landmark are regressed and listed but not shown.

#include "landmarks/landregframe.h"

class Tlandview3d;

class Tlandlinreg3dForm : public TlandregForm {
    Q_OBJECT
public:
    explicit Tlandlinreg3dForm(QWidget *owner = nullptr);

    Tlandview3d *view = nullptr;

protected:
    QString selectionfault(int M, int N) const override;
    void showdeformation() override;
};
