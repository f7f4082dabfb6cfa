#pragma once
// The "Two-way PERMANOVA" dialog: factor A (first Group column), factor B
// (second) and their interaction tested by pseudo-F with permutation p
// values, as a table in the result text. The test runs as the window's
// background task.

#include "multivariate/distancetestform.h"
#include "multivariate/twowaypermanova.h"

class TtwowaypermanovaForm : public TdistancetestForm {
    Q_OBJECT
public:
    explicit TtwowaypermanovaForm(QWidget *owner = nullptr);

    void compute() override;

private:
    QString refusal(const Tmyarray &a) const override;
};
