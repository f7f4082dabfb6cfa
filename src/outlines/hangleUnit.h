#pragma once
// Geometry > Hangle Fourier (2D outlines) > "Hangle coefficients": the
// Hangle Fourier coefficients of closed outlines, one per row (hanglecompute.h),
// with the starting point normalised on one harmonic or matched across the
// outlines, and the outline of a row rebuilt from its first harmonics
// (hangleshape.h). The computation runs in the window's background task on
// the rows taken by execute; while it runs the option lists and Close are
// locked, a repeated execute is ignored and the Shapes tab draws from the
// committed coefficients. A refused selection keeps the earlier one.

#include "analysis/testframe.h"
#include "outlines/hanglecompute.h"

#include <memory>

class QComboBox;
class QSpinBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class ThangleForm : public TtestForm {
    Q_OBJECT
public:
    explicit ThangleForm(QWidget *owner = nullptr);

    void execute();
    // Every row's coefficients from the current options.
    void compute();
    void drawshape();

    bool computed() const { return static_cast<bool>(result_); }
    // The committed coefficients, one set per row.
    const std::vector<Hanglecoeffs> &coefficients() const;

    platform::ResultGrid *coeffGrid = nullptr;
    QComboBox *startCombo = nullptr, *smoothCombo = nullptr, *shapeCombo = nullptr;
    QSpinBox *modeSpin = nullptr;
    TgraphPanel *shapesPanel = nullptr;

private:
    void buildcoefficienttab();
    void buildshapestab();
    void startcompute(std::shared_ptr<const Hanglerows> rows, bool fromexecute);
    void fillgrid();

    std::shared_ptr<const Hanglerows> rows_;
    std::shared_ptr<const Hangleresult> result_;
};
