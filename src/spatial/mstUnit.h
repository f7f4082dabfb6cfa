#pragma once
// The "Minimal Spanning Tree analysis" dialog: the distribution m(d) of the
// edge lengths of the pattern's minimal spanning tree and their mean,
// against 999 random patterns in the pattern's rectangle.

#include "spatial/csrcurveform.h"

class TmstForm : public TcsrcurveForm {
    Q_OBJECT
public:
    explicit TmstForm(QWidget *owner = nullptr);
};
