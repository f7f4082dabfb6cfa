#pragma once
// Multivariate > Ordination > "Seriation": the selected table reordered so
// that the presences of every row gather into a compact run, shown as black
// and white squares with the criterion; constrained (rows only) it is
// compared with 30 random tables. "Save as SVG" writes the ordered table as
// a picture. The ordering runs on the window's task.

#include "analysis/testframe.h"
#include "ordination/seriation.h"

#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
namespace platform {
class ResultGrid;
}

class TseriationForm : public TtestForm {
    Q_OBJECT
public:
    explicit TseriationForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void saveButtonClick();

    const Seriationresult &result() const { return result_; }

    platform::ResultGrid *seriGrid = nullptr;
    QRadioButton *constrainedRadio = nullptr, *unconstrainedRadio = nullptr;
    QLabel *critLabel = nullptr, *meanLabel = nullptr, *stdLabel = nullptr, *zLabel = nullptr, *pLabel = nullptr;
    QPushButton *saveButton = nullptr;

private:
    void showresult(Seriationresult r);
    void fillgrid();
    void showmontecarlo();

    std::shared_ptr<const Tmyarray> data_;
    Seriationresult result_;
    std::vector<QWidget *> montecarloblock_;
};
