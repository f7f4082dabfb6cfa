#pragma once
// The Plot menu's "3D plots" > "Parametric surface": each selected row is one
// line of a grid of 3D points, held as consecutive column triples (x, y, z);
// neighbouring rows and neighbouring triples make the quads of a surface
// that may fold and close on itself (a sphere, a torus, a ribbon), drawn as
// one mesh coloured by height in a lit scene.

#include "plots/surfaceUnit.h"

// The message refusing a selection of rows x columns, or nothing: at least
// 2 rows and two points (6 columns) per row.
QString paramsurfacelayout(int rows, int columns);

// The surface of the points P(r, j) = (v[r][3j - 2], v[r][3j - 1], v[r][3j]),
// r = 1 to n, j = 1 to p = columns / 3: each at (x - x0, z0 - z, y - y0)
// about the middle (x0, y0, z0) of the points' ranges, its ramp position
// following its height z from the lowest (0) to the highest (1; all equal:
// 0.5). A point with a missing coordinate leaves out its cells. Scaled by
// the largest range R alike on every axis: the extent is (x range / R,
// z range / R, y range / R).
Tsurface paramsurfacemesh(const TarrayDD &v, int n, int columns);

class TparamsurfaceForm : public TmeshviewForm {
    Q_OBJECT
public:
    explicit TparamsurfaceForm(QWidget *owner = nullptr);

    void execute() override;
};
