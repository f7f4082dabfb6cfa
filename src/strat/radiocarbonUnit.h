#pragma once
// Stratigraphy > Radiocarbon calibration: two columns, 14C ages and their
// 1-sigma errors, calibrated against IntCal20 or Marine20 (with a reservoir
// offset); per sample the calendar mode, median and 95 % ranges in a table,
// and every sample's density one above the other in a plot. Options take
// effect on "Recompute".

#include "analysis/testframe.h"
#include "strat/radiocarbon.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
class ResultText;
}

class TradiocarbonForm : public TtestForm {
    Q_OBJECT
public:
    explicit TradiocarbonForm(QWidget *owner = nullptr);

    void execute();
    void recompute();
    double get_deltaR();
    double get_sigma_deltaR();

    QRadioButton *intcal20Radio = nullptr, *marinecal20Radio = nullptr;
    QLineEdit *deltaREdit = nullptr, *sigma_deltaREdit = nullptr;
    QRadioButton *bp1950Radio = nullptr, *bp2kRadio = nullptr, *bceRadio = nullptr;
    QRadioButton *percentileRadio = nullptr, *levelsetRadio = nullptr;
    QPushButton *computeButton = nullptr;
    platform::ResultText *refText = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QLabel *notesLabel = nullptr; // under the table: the samples whose density runs off an end of the curve
    TgraphPanel *graphPanel = nullptr;

private:
    void buildoptions();
    void intcal20RadioChange();
    void filltable();
    void plotdensities();

    TmyarrayP arr;
    // The options of the last calculation and its results, one per sample.
    bool marine = false, levelset = false;
    radiocarbon::Output format = radiocarbon::Output::BP1950;
    std::vector<radiocarbon::Calibration> results;
};
