#pragma once
// The "Polynomial fit" dialog: a polynomial of order 1 to 5 fitted to two
// columns, with chi^2, Akaike's criteria, R^2, the F test, the coefficients
// and the equation, a table of fitted values and residuals, and on request
// bootstrap intervals of the coefficients and a 95% band of the curve. The
// bootstrap runs as the window's background task.

#include "linear/polynomial.h"
#include "linear/xypairs.h"
#include "platform/backgroundtask.h"
#include "platform/resultview.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QSpinBox;

class TpolynomialForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TpolynomialForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QSpinBox *orderSpin = nullptr;
    QLabel *chi2Label = nullptr, *aiccLabel = nullptr, *r2Label = nullptr, *FLabel = nullptr, *pLabel = nullptr;
    QCheckBox *confCheck = nullptr, *labelsCheck = nullptr, *flipCheck = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;
    platform::ResultText *stats_HTMLText = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

    bool processing() const { return task.busy(); }

private:
    // Fits the pairs at the chosen order and, when asked, starts the
    // bootstrap; false (results unchanged) when the fit failed.
    bool compute(const XYPairs &data);
    void optionChange();
    void showresults();
    QString resulttext() const;
    void fillgrid();
    void startbootstrap();

    platform::BackgroundTask task;
    XYPairs pairs;
    PolynomialFit fit;
    PolynomialBootstrap boot;
    bool hasboot = false;
    bool failed = false; // the last fit did not converge: only "FAILED" shows
};
