#pragma once
// The "Procrustes fit" window: the dimensionality and three options; OK
// fits the selected landmark configurations and writes them into the table.

#include "numlib/records.h"
#include "platform/forms.h"

class QCheckBox;
class QRadioButton;

class TprocrustesForm : public Tform {
    Q_OBJECT
public:
    explicit TprocrustesForm(QWidget *owner = nullptr);

    // Reads the selection and shows the window; its shape is checked by OK.
    void execute();

private:
    void computeButtonClick();

    TmyarrayP arr;
    QRadioButton *Radio3D;
    QCheckBox *majorCheck, *rescaleCheck, *addsizeCheck;
};
