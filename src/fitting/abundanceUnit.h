#pragma once
// The "Abundance distribution models" dialog: one of four abundance models
// (geometric series, log series, broken stick, log-normal) fitted to the
// positive abundances of one column; observed and expected abundances in
// the graph and the "Numbers" table, the parameters and the chi-square test
// in four result lines. Every change of model or scale fits again.

#include "fitting/abundance.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TabundanceForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TabundanceForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QComboBox *modelCombo = nullptr;
    QCheckBox *logCheck = nullptr;
    QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    platform::ResultGrid *abundGrid = nullptr;

    const AbundanceFit &currentfit() const { return fit; }

private:
    void plotranks(AbundanceModel model);
    void plotoctaves();
    void setresultlines(AbundanceModel model);

    int n = 0;
    TarrayD vec2;         // the abundances, descending
    QStringList symbols;  // per rank, of the row its value came from
    TarrayCol colours;    // likewise, from 1
    AbundanceFit fit;
};
