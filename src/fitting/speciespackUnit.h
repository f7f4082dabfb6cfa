#pragma once
// The "Species packing (Gaussian)" dialog: the first column is a gradient,
// every further column the abundances of one taxon in the same rows; one
// Gaussian response curve per taxon, its optimum, tolerance and maximum in
// the "Numbers" tab, and all curves or one taxon's curve with its points in
// the graph.

#include "fitting/speciespack.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QComboBox;

class TspeciespackForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TspeciespackForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QComboBox *taxaCombo = nullptr;
    QCheckBox *flipCheck = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

    const SpeciesPacking &currentfit() const { return fit; }

private:
    void filltable();

    bool computed = false;
    int M = 0, N = 0;
    SpeciesPacking fit;
};
