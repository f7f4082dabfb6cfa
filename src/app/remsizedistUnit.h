#pragma once
// The "Remove size from distances" window: the method is chosen, OK
// computes and writes the size-free values into the selected cells.

#include "app/remsizedist.h"
#include "platform/forms.h"

class QRadioButton;

class TremsizedistForm : public Tform {
    Q_OBJECT
public:
    explicit TremsizedistForm(QWidget *owner = nullptr);

    // Reads the selection (missing values become column means) and shows the window.
    void execute();

private:
    void computeButtonClick();

    TmyarrayP arr;
    QRadioButton *RadioIsoBurnaby, *RadioAlloBurnaby;
};
