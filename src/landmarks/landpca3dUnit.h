#pragma once
// Geometry > Landmarks (3D) > "PCA (relative warps)": the landmark PCA frame
// (landpcaframe.h) on x-y-z column triples, with the mean shape deformed
// along a component in the rotatable 3D view (landview3d.h) on the
// "Deformations" tab. A column count that is not a multiple of 3 is
// analysed whole; the view shows the whole triples. The score is kept from
// one computation to the next.

#include "landmarks/landpcaframe.h"

class Tlandview3d;

class Tlandpca3dForm : public Tlandpcaframe {
    Q_OBJECT
public:
    explicit Tlandpca3dForm(QWidget *owner = nullptr);

    Tlandview3d *view = nullptr; // the "Deformations" tab

private:
    void showdeformation(const Landpcaresult &r) override;
};
