#pragma once
// Univariate > Two-sample tests > F and t tests from parameters: the F test
// and the two t tests of two samples known only by their means, variances
// and sizes, typed into the window.

#include "analysis/testframe.h"

class QLineEdit;
class QPushButton;
namespace platform {
class ResultText;
}

class TFandtForm : public TtestForm {
    Q_OBJECT
public:
    explicit TFandtForm(QWidget *owner = nullptr);

    void execute();
    void computeButtonClick();

    QLineEdit *mean1Edit = nullptr;
    QLineEdit *var1Edit = nullptr;
    QLineEdit *N1Edit = nullptr;
    QLineEdit *mean2Edit = nullptr;
    QLineEdit *var2Edit = nullptr;
    QLineEdit *N2Edit = nullptr;
    QPushButton *computeButton = nullptr;
    platform::ResultText *p_HTMLText = nullptr;
};
