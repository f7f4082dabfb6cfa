#pragma once
// The "FIR filter" dialog: a linear-phase lowpass, highpass, bandpass or
// bandstop filter designed from the settings at every change, shown as its
// gain response, its coefficients or the series it filters, and applied to
// the selected series on "Apply filter". Nothing is written to the table.

#include "fitting/firdesign.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

class TfilterForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TfilterForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QComboBox *filtertypeCombo = nullptr, *plotCombo = nullptr;
    QDoubleSpinBox *fromSpin = nullptr, *toSpin = nullptr, *transSpin = nullptr;
    QSpinBox *tapsSpin = nullptr;
    QPushButton *applyButton = nullptr;
    QCheckBox *flipCheck = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

    const FirDesign &design() const { return filter; }
    const TarrayD &filtered() const { return vecout; }

private:
    void computeFilter();
    void redesign();
    void filterData();
    void fillgrid();
    bool filterplot() const; // one of the three plots of the filter itself

    int ndata = 0;
    TarrayD vec, vecout;
    FirDesign filter;
};
