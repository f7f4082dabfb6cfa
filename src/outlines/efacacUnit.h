#pragma once
// Geometry > Elliptic Fourier (2D outlines) > "EFA Common Allom. Component":
// the common allometric component and the residual shape components of the
// normalised elliptic Fourier coefficients of outlines, with the log of each
// outline's own size (efacac.h); the summary of RSC eigenvalues, the
// scatter, scores, loadings and scree views numbered "CAC", "RSC 1", ...
// (landcacviews.h), and the mean outline deformed along a component. The
// window opens empty; "Compute" runs everything, coefficients included, in
// the window's background task on the kept selection. Results change only
// when a computation succeeds; a new selection clears them.

#include "analysis/testframe.h"
#include "outlines/efacac.h"
#include "outlines/efaparts.h"

#include <memory>

class QCheckBox;
class QPushButton;
class QSpinBox;
class Tcacviews;
namespace platform {
class ResultGrid;
}

class TefacacForm : public TtestForm, public Tefadeformcontrols {
    Q_OBJECT
public:
    explicit TefacacForm(QWidget *owner = nullptr);

    void execute();
    void recompute();
    void columnsplot2();

    const Efacacresult *result() const { return result_.get(); }

    platform::ResultGrid *summaryGrid = nullptr;
    QSpinBox *modesSpin = nullptr;
    QCheckBox *rotCheck = nullptr;
    QPushButton *recomputeButton = nullptr;
    Tcacviews *views = nullptr;

private:
    void buildsummarytab();
    void showresult(std::shared_ptr<const Efacacresult> r);
    void clearresults();

    std::shared_ptr<const Tmyarray> data_;
    std::shared_ptr<const Efacacresult> result_;
};
