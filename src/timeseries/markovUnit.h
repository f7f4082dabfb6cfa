#pragma once
// Timeseries > Markov chain: the transitions between consecutive states of
// each selected column, the transitions expected when the next state does
// not depend on the current one (or, embedded, when a state never follows
// itself), and the chi-squared test of that independence.

#include "analysis/testframe.h"
#include "timeseries/markovchain.h"

class QCheckBox;
class QComboBox;
class QLabel;
namespace platform {
class ResultGrid;
}

class TmarkovForm : public TtestForm {
    Q_OBJECT
public:
    explicit TmarkovForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void fillgrid();

    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QComboBox *matrixCombo = nullptr;
    QCheckBox *embedCheck = nullptr;
    QLabel *chi2Label = nullptr, *pLabel = nullptr;

private:
    TcolumnsP columns;
    MarkovChain chain;
};
