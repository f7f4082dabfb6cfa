#pragma once
// Diversity > "Quadrat richness": the observed richness of the selected
// samples (columns) with Chao 2, the jackknifes and the bootstrap estimator,
// and their means over 1000 bootstrap resamples of the samples, in one text.

#include "analysis/tabletextform.h"

class TquadratForm : public TtabletextForm {
    Q_OBJECT
public:
    explicit TquadratForm(QWidget *owner = nullptr);
};
