#pragma once
// Univariate > Ratios of counts CI: three typed counts a, b and c give the
// ratio (a + c) / (b + c) with parametric and bootstrap 95% intervals.

#include "analysis/testframe.h"

class QLineEdit;
class QPushButton;
namespace platform {
class ResultText;
}

class TcountratioForm : public TtestForm {
    Q_OBJECT
public:
    explicit TcountratioForm(QWidget *owner = nullptr);

    void execute();
    void compute();

    QLineEdit *aEdit = nullptr, *bEdit = nullptr, *cEdit = nullptr;
    QPushButton *computeButton = nullptr;
    platform::ResultText *p_HTMLText = nullptr;
};
