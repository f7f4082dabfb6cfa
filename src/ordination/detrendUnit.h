#pragma once
// Multivariate > Ordination > "Detrended correspondence (DCA)": the
// eigenvalues of four axes, a scatter of samples (rows) and species
// (columns) on axes 1 and 2 or 2 and 3, and their scores on the first three
// axes. "Detrending" and "Segments" rerun the analysis in the window's
// background task (Close, Detrending and Segments are locked meanwhile);
// the plot options only redraw.

#include "analysis/testframe.h"
#include "ordination/caplots.h"
#include "ordination/dca.h"

#include <memory>

class QCheckBox;
class QLabel;
class QSpinBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TdetrendForm : public TtestForm {
    Q_OBJECT
public:
    explicit TdetrendForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void fillgrid();
    void columnsplot();

    const Dcaresult *result() const { return result_.get(); }

    platform::ResultGrid *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;
    TgraphPanel *scatterPanel = nullptr;
    QCheckBox *detrendCheck = nullptr, *axisCheck = nullptr;
    QLabel *Label1 = nullptr;
    QSpinBox *MKSpin = nullptr;
    QLabel *e1Label = nullptr, *e2Label = nullptr, *e3Label = nullptr, *e4Label = nullptr;
    caplot::Tplotchecks checks;

private:
    void buildscattertab();
    QWidget *eigenvaluetable();
    // Runs the analysis of data (missing cells filled); a failed first run
    // hides the window, a failed later one keeps the results shown.
    void start(std::shared_ptr<const Tmyarray> data);
    void showresult(const Dcaresult &r);

    std::shared_ptr<const Tmyarray> data_;
    std::shared_ptr<const Dcaresult> result_;
};
