#pragma once
// Geometry > Elliptic Fourier (2D outlines) > "EFA PCA": principal components
// of the normalised elliptic Fourier coefficients of outlines (efapca.h),
// with the summary of eigenvalues and bootstrap limits, the scatter, scores,
// loadings and scree views of the landmark analyses (landpcaviews.h), and
// the mean outline deformed along a component. The window opens empty;
// "Compute" runs everything, coefficients included, in the window's
// background task on the kept selection. Results change only when a
// computation succeeds; a new selection clears them.

#include "analysis/testframe.h"
#include "outlines/efaparts.h"
#include "outlines/efapca.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Tshapepcaviews;
namespace platform {
class ResultGrid;
}

class TefapcaForm : public TtestForm, public Tefadeformcontrols {
    Q_OBJECT
public:
    explicit TefapcaForm(QWidget *owner = nullptr);

    void execute();
    void recompute();
    void columnsplot2();

    const Efapcaresult *result() const { return result_.get(); }

    platform::ResultGrid *summaryGrid = nullptr;
    QSpinBox *modesSpin = nullptr;
    QCheckBox *rotCheck = nullptr;
    QComboBox *groupsCombo = nullptr;
    QLineEdit *bootEdit = nullptr;
    QPushButton *recomputeButton = nullptr;
    Tshapepcaviews *views = nullptr;

    static constexpr int deformationcomponents = 10;

private:
    void buildsummarytab();
    void showresult(std::shared_ptr<const Efapcaresult> r);
    void clearresults();

    std::shared_ptr<const Tmyarray> data_;
    std::shared_ptr<const Efapcaresult> result_;
};
