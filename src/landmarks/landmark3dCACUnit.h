#pragma once
// Geometry > Landmarks (3D) > "Common Allometric Component": the size in the
// first selected column, 3D landmark coordinates (x1 y1 z1 x2 ...) after it
// (landcacform.h), with "Deformations": the rotatable view (landview3d.h) of
// the mean shape moved along a component by a score, its landmarks as grey
// spheres, with vectors from the mean shape and the landmark links. The
// score keeps its value across computations.

#include "landmarks/landcacform.h"

class Tlandview3d;

class Tlandmark3dCACForm : public TlandcacForm {
    Q_OBJECT
public:
    explicit Tlandmark3dCACForm(QWidget *owner = nullptr);

    Tlandview3d *view = nullptr;

protected:
    QComboBox *componentcombo() const override;
    void showdeformation() override;
};
