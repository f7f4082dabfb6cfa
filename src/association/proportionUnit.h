#pragma once
// Univariate > Single proportion test: a typed proportion of N trials with
// its exact (Clopper-Pearson) and normal 95% intervals, and its z test
// against a typed hypothetical proportion.

#include "analysis/testframe.h"

class QLineEdit;
class QPushButton;
namespace platform {
class ResultText;
}

class TproportionForm : public TtestForm {
    Q_OBJECT
public:
    explicit TproportionForm(QWidget *owner = nullptr);

    void execute();
    void tcomputeButtonClick();

    QLineEdit *obsEdit = nullptr, *nEdit = nullptr, *hypEdit = nullptr;
    QPushButton *tcomputeButton = nullptr;
    platform::ResultText *p_HTMLText = nullptr;
};
