#pragma once
// The "Compositional data" window: replaces the selected block of
// compositions (rows) by their additive, centred or isometric log-ratios.

#include "app/compositional.h"
#include "platform/forms.h"

class QLineEdit;
class QRadioButton;

class TcompositionalForm : public Tform {
    Q_OBJECT
public:
    explicit TcompositionalForm(QWidget *owner = nullptr);

    // Reads and checks the selection, then shows the window.
    void execute();

private:
    void computeButtonClick();
    void zeroEditChange();

    TmyarrayP arr;
    double zeroval = 0.01;
    bool haszero = false;
    QRadioButton *alrRadio, *clrRadio;
    QLineEdit *zeroEdit;
    bool changing = false;
};
