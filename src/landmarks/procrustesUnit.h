#pragma once
// The "Procrustes fit" window: the dimensionality and three options; OK
// fits the selected landmark configurations on the window's task and writes
// them into the table. Closing the window meanwhile stops the fit and
// writes nothing.

#include "numlib/records.h"
#include "platform/backgroundtask.h"
#include "platform/forms.h"

#include <memory>

class QCheckBox;
class QPushButton;
class QRadioButton;

class TprocrustesForm : public Tform {
    Q_OBJECT
public:
    explicit TprocrustesForm(QWidget *owner = nullptr);

    // Reads the selection and shows the window; its shape is checked by OK.
    void execute();

private:
    void computeButtonClick();

    std::shared_ptr<const Tmyarray> arr;
    QPushButton *computeButton;
    platform::BackgroundTask task;
    QRadioButton *Radio3D;
    QCheckBox *majorCheck, *rescaleCheck, *addsizeCheck;
};
