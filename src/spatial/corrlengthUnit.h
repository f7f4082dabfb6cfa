#pragma once
// The "Correlation length analysis" dialog: the distribution f(d) of the
// distances between all pairs of points and their mean, against 999 random
// patterns in the pattern's rectangle.

#include "spatial/csrcurveform.h"

class TcorrlengthForm : public TcsrcurveForm {
    Q_OBJECT
public:
    explicit TcorrlengthForm(QWidget *owner = nullptr);
};
