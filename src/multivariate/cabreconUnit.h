#pragma once
// Multivariate > Calibration > "Reconstruction from CABFAC": applies a
// transfer function saved by the CABFAC factor analysis to the selected
// samples (rows; species in columns, in the order of the saved function)
// and shows one estimate of the environmental variable per sample. The file
// is read and the estimates computed when the window opens; nothing is kept.

#include "analysis/testframe.h"

namespace platform {
class ResultGrid;
}

class TcabreconForm : public TtestForm {
    Q_OBJECT
public:
    explicit TcabreconForm(QWidget *owner = nullptr);

    void execute();

    platform::ResultGrid *stringGrid1 = nullptr;
};
