#pragma once
// The "Box-Cox transformation" window: estimates lambda for the selected
// values, shows its log likelihood, takes another lambda if the user types
// one, and on "Transform" replaces every selected value by its transformed
// value.

#include "app/boxcox.h"
#include "platform/forms.h"

class QLabel;
class QLineEdit;

class TboxcoxForm : public Tform {
    Q_OBJECT
public:
    explicit TboxcoxForm(QWidget *owner = nullptr);
    ~TboxcoxForm() override;

    // Reads the selection, estimates lambda and shows the window.
    void execute();

private:
    void lambdaEditChange();
    void computeButtonClick();
    void showLoglike(double loglike);

    double lambdaval = 0;
    TcolumnsP columns;
    BoxcoxSample sample;
    TarrayD tvec;
    QLineEdit *lambdaEdit;
    QLabel *loglikeLabel;
    bool changing = false;
};
