#pragma once
// The "Mixture analysis" dialog: one column split into a mixture of normal,
// exponential or Poisson groups; a histogram with one fitted curve per
// group, the groups' proportions, means and standard deviations, and per
// data row the weighted density of each group and the most likely group.
// Changing the distribution or the number of groups fits again; the other
// controls only redraw.

#include "fitting/mixture.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TmixtureForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TmixtureForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QComboBox *modelCombo = nullptr;
    QSpinBox *groupSpin = nullptr, *binsSpin = nullptr;
    QLabel *lhoodLabel = nullptr, *akaLabel = nullptr;
    QLineEdit *startEdit = nullptr, *endEdit = nullptr;
    QCheckBox *kdeCheck = nullptr, *flipCheck = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;

    const MixtureFit &currentfit() const { return fit; }

private:
    void compute();
    void fillgrid();
    MixtureKind kind() const;
    void rangeEditChange(QLineEdit *edit, double &bound);

    TarrayD vec;                  // the valid values in row order, from 1
    std::vector<int> rows;        // the selection row of each value
    int numbins = 0;
    double startbin = 0, endbin = 0;
    MixtureFit fit;
};
