#pragma once
// The "Circular correlation" dialog: the circular correlation coefficient of
// two columns of paired directions (or axial orientations) with the
// Jammalamadaka-Sengupta test, in one result text.

#include "analysis/testframe.h"
#include "spatial/pairintake.h"

class QCheckBox;
namespace platform {
class ResultText;
}

class TcirccorrForm : public TtestForm {
    Q_OBJECT
public:
    explicit TcirccorrForm(QWidget *owner = nullptr);

    void execute();
    void compute();

    platform::ResultText *circcorr_HTMLText = nullptr;
    QCheckBox *orientationsCheck = nullptr;

private:
    TcolumnsP columns;
    ColumnPairs pairs;
};
