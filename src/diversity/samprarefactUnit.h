#pragma once
// Diversity > "Sample rarefaction (Mao's tau)": the expected number of taxa
// found in h of the selected samples (columns; presence and absence only),
// h = 1 to their number, with its standard deviation, as a curve with
// optional 95% limits on "Plot" and as a table on "Numbers".

#include "diversity/maotau.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QComboBox;

class TsamprarefactForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TsamprarefactForm(QWidget *owner = nullptr);

    void execute() override;
    void compute();
    void columnsplot() override;
    void fillgrid();

    QCheckBox *confCheck = nullptr;
    QComboBox *gridCombo = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

private:
    bool computed = false;
    MaoTau result;
};
