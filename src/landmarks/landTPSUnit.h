#pragma once
// Geometry > Landmarks (2D) > "Thin-plate splines": the thin-plate spline
// that maps one 2D landmark configuration (From: the mean shape or a row)
// exactly onto another (To: a row), drawn as a deformed grid, optionally
// coloured by the local expansion factor, with the principal strains at the
// landmarks, the displacement vectors and the landmark links (landtps.h).
// The spline is solved when From or To changes and kept for the redraws of
// the other options.

#include "landmarks/landtps.h"
#include "plots/plotframe.h"

class QSpinBox;

class TlandTPSForm : public TplotForm {
    Q_OBJECT
public:
    explicit TlandTPSForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QComboBox *fromCombo = nullptr;
    QComboBox *toCombo = nullptr;
    QCheckBox *vectorCheck = nullptr;
    QCheckBox *splineCheck = nullptr;
    QCheckBox *jacobiCheck = nullptr;
    QCheckBox *linkCheck = nullptr;
    QCheckBox *strainCheck = nullptr;
    QSpinBox *gridlinesSpin = nullptr;
    QCheckBox *extendxCheck = nullptr;
    QCheckBox *extendyCheck = nullptr;

    // The pair drawn last, and the landmark extents of the last mean-shape
    // pair, which the grid keeps while another From shape is shown.
    const TpsDeformation &deformation() const { return tps; }
    const TpsExtents &extents() const { return extent; }

private:
    TpsOptions options() const;

    int M = 0, k = 0;
    TpsDeformation tps;
    int tpsfrom = -1, tpsto = -1; // the combo indices tps was solved for; -1: none
    TpsExtents extent;
};
