#pragma once
// Univariate > Contingency table (chi^2 etc.): the selected counts as an
// r x c table, tested for independence by chi-squared, by a Monte Carlo test
// on random tables with the same margins and by Fisher's exact test, with
// Cramer's V, the contingency coefficient and a grid of cell residuals. With
// "Sample vs. expected" the first column holds observed and the second
// expected counts, for a chi-squared goodness-of-fit test.
//
// Fisher's test runs in the background on its own copy of the table, once per
// selection and only in the independence mode, for at most 60 seconds; the
// other results are filled in when it hands back. While it runs Close,
// Recompute, the mode, the residual choice and the Monte Carlo N are locked.

#include "analysis/testframe.h"
#include "association/fisherexact.h"
#include "numlib/records.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace platform {
class ResultGrid;
class ResultText;
} // namespace platform

class TcontingencyForm : public TtestForm {
    Q_OBJECT
public:
    explicit TcontingencyForm(QWidget *owner = nullptr);

    void execute();
    // The tests text of the current mode (Recompute).
    void columnsplot();
    // The residual grid of the current mode and residual choice.
    void filltable();

    platform::ResultText *contingency_HTMLText = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QCheckBox *expectedCheck = nullptr;
    QLineEdit *permEdit = nullptr;
    QPushButton *computeButton = nullptr;
    QComboBox *residCombo = nullptr;

    // The limits of the exact test; tests put a clock of their own.
    FisherLimits fisherlimits;

private:
    bool readtable(TmyarrayP &taken, TarrayII &counts) const;
    bool readpermutations(int &n) const;
    void fillgoodnessoffit(int choice);
    // Fisher's exact test of arrI in the background, then every result.
    void runfisher();

    TmyarrayP arr;
    TarrayII arrI;
    FisherResult fisher; // of the table shown, once the test has handed back
    bool fisherpending = false; // the table shown has not had its exact test
};
