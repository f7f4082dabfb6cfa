#pragma once
// Stratigraphy > Range confidence interval: confidence intervals on the
// ends of a taxon's range from the number of fossiliferous horizons and the
// oldest and youngest occurrence, typed into the window.

#include "analysis/testframe.h"

class QLineEdit;
class QPushButton;
namespace platform {
class ResultText;
}

class TrangeconfForm : public TtestForm {
    Q_OBJECT
public:
    explicit TrangeconfForm(QWidget *owner = nullptr);

    void execute();
    void computeButtonClick();

    QLineEdit *NEdit = nullptr;
    QLineEdit *x1Edit = nullptr;
    QLineEdit *x2Edit = nullptr;
    QPushButton *computeButton = nullptr;
    platform::ResultText *p_HTMLText = nullptr;
};
