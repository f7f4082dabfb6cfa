#pragma once
// Timeseries > Runs test: runs of the values on either side of zero, of the
// values about their mean, or of the successive differences, with the
// normal approximation and a Monte Carlo p.

#include "timeseries/seriestextform.h"

class QRadioButton;

class TrunsForm : public TseriestextForm {
    Q_OBJECT
public:
    explicit TrunsForm(QWidget *owner = nullptr);

    void execute();
    void compute();

    QRadioButton *noneRadio = nullptr, *meanRadio = nullptr, *diffRadio = nullptr;

private:
    TarrayD vec;
    int N = 0;
};
