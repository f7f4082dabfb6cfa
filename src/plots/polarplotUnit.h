#pragma once
// The Plot menu's "Polar plot": the selected columns in pairs, angles in
// degrees and radii, one series per pair, as points, a line, spokes from the
// origin, labels and convex hulls over a polar grid of circles and spokes.
// Angles are read mathematically (0 to the right, counter-clockwise) or, in
// the geographic convention, as azimuths (0 at the top, clockwise).

#include "plots/plotframe.h"

class QGroupBox;
class QRadioButton;

// The point at an angle (degrees) and a radius.
void polarpoint(double angle, double radius, bool geographic, double &x, double &y);
// The points of a pair of columns, row i at x[i], y[i] (both missing when
// the angle or the radius is); R is raised to the largest radius size.
void polarpoints(const TarrayD &angles, const TarrayD &radii, bool geographic, TarrayD &x, TarrayD &y, double &R);

enum class Tpolargrid { None, Coarse, Fine };
// The grid for radius R: Coarse two circles (R, R / 2), the two axes and
// four angle labels; Fine twelve spokes 30 degrees apart with their angle
// labels and four circles; radiusvalues writes the circles' radii on the
// upward axis.
void addpolargrid(grcontextP grc, double R, Tpolargrid type, bool geographic, bool radiusvalues);

class TpolarplotForm : public TplotForm {
    Q_OBJECT
public:
    explicit TpolarplotForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QCheckBox *pointsCheck = nullptr;
    QCheckBox *lineCheck = nullptr;
    QCheckBox *arrowCheck = nullptr;
    QCheckBox *labelsCheck = nullptr;
    QCheckBox *convexCheck = nullptr;
    QCheckBox *geoCheck = nullptr;
    QCheckBox *columnCheck = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QRadioButton *noneRadio = nullptr;
    QRadioButton *coarseRadio = nullptr;
    QRadioButton *fineRadio = nullptr;
    QCheckBox *radvalsCheck = nullptr;

private:
    Tpolargrid gridtype() const;
    // Series k of the N2 pairs, in its colour; R is raised to its radii.
    void plotseries(int k, TAlphaColor colour, bool grouped, double &R);

    int N2 = 0;
};
