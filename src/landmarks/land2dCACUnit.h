#pragma once
// Geometry > Landmarks (2D) > "Common Allometric Component": the size in the
// first selected column, 2D landmark coordinates after it (landcacform.h),
// with the mean shape deformed along a component with its thin-plate spline
// grid (landdeform.h) on the "Deformations" tab.

#include "landmarks/landcacform.h"
#include "landmarks/landdeformtab.h"

class Tland2dCACForm : public TlandcacForm, public Tlanddeformcontrols {
    Q_OBJECT
public:
    explicit Tland2dCACForm(QWidget *owner = nullptr);

    void columnsplot2();

protected:
    QComboBox *componentcombo() const override { return compoCombo; }
    void showdeformation() override;
};
