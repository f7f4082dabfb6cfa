#pragma once
// The "Transform landmarks" window: a rotation (a quarter, half or typed
// angle) and a flip; OK turns and mirrors the selected 2D landmarks about
// their common centroid in the table.

#include "numlib/records.h"
#include "platform/forms.h"

class QLineEdit;
class QRadioButton;

class TlandtransForm : public Tform {
    Q_OBJECT
public:
    explicit TlandtransForm(QWidget *owner = nullptr);
    ~TlandtransForm() override;

    // Reads the selection (missing cells become column means) and shows the window.
    void execute();

private:
    void rotEditChange();
    void computeButtonClick();

    TmyarrayP arr;
    double rotval = 0;
    QRadioButton *rotm90Radio, *rot90Radio, *rot180Radio, *rotarbRadio, *fliptopRadio, *flipleftRadio;
    QLineEdit *rotEdit;
};
