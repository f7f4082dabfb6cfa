#pragma once
// Multivariate > Calibration > "WA-PLS": weighted averaging partial least
// squares of an environmental variable (first column) on taxon abundances
// with 1 to 20 components: observed against fitted values of the modern
// samples, the species coefficients, the downcore reconstructions and the
// leave-one-out predictions. Each computation runs in the window's
// background task; a change of "Components:" starts a new one.

#include "analysis/testframe.h"
#include "multivariate/calibrationview.h"
#include "multivariate/wapls.h"

#include <memory>

class QLabel;
class QSpinBox;

class TwaPLSForm : public TtestForm {
    Q_OBJECT
public:
    explicit TwaPLSForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void plot_x_vs_xhat();

    TgraphPanel *plotPanel = nullptr;
    Calibrationchecks checks;
    QSpinBox *ncompSpin = nullptr;
    QLabel *r2Label = nullptr, *rmseLabel = nullptr, *rmsepLabel = nullptr;
    platform::ResultGrid *TMSFMXGridOptima = nullptr, *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;

    const Waplsresult &result() const { return result_; }

private:
    void show_result();
    void filloptima();

    // What a computation reads; shared with the running task.
    struct Waplsinput {
        int ntax = 0, nmod = 0, npal = 0;
        TarrayDD Y, pal;
        TarrayD x;
    };
    TmyarrayP arr;
    std::shared_ptr<const Waplsinput> input;
    Waplsresult result_;
};
