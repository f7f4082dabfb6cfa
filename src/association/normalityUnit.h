#pragma once
// Univariate > Normality tests: Shapiro-Wilk, Anderson-Darling, Lilliefors
// and Jarque-Bera for every selected column, or every group of a single
// column, one result column per sample. The Monte Carlo p values run in the
// background; while they run Close and Recompute are locked and the window
// stays open.

#include "analysis/testframe.h"
#include "association/normalitytests.h"
#include "numlib/records.h"

#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
namespace platform {
class ResultGrid;
}

class TnormalityForm : public TtestForm {
    Q_OBJECT
public:
    explicit TnormalityForm(QWidget *owner = nullptr);

    void execute();
    void compute();

    platform::ResultGrid *normGrid = nullptr;
    QLineEdit *permEdit = nullptr;
    QPushButton *Button1 = nullptr; // "Recompute"

private:
    void showresults(const std::vector<NormalityResult> &results);

    std::shared_ptr<const Tcolumns> columns;
};
