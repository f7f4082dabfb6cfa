#pragma once
// The "Generalized linear model" dialog: y = g^-1(b + a x) fitted to two
// columns for the chosen distribution and link, with the dispersion, the
// coefficients and their errors, the log likelihood and the G test of the
// slope, and a plot of the data with the fitted curve.

#include "linear/glim.h"
#include "linear/xypairs.h"
#include "platform/resultview.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QComboBox;

class TglimForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TglimForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QComboBox *distribCombo = nullptr, *linkCombo = nullptr;
    QCheckBox *labelsCheck = nullptr, *flipCheck = nullptr;
    platform::ResultText *stats_HTMLText = nullptr;

private:
    // Fits the pairs with the chosen options; false (results unchanged)
    // when the fit is refused or fails.
    bool compute(const XYPairs &data);
    void optionChange();
    QString resulttext() const;

    XYPairs pairs;
    GlmFit fit;
    bool fitted = false;
};
