#pragma once
// Univariate > Correlation: for every pair of the selected columns one of
// seven statistics (linear r, Spearman's D and rs, Kendall's tau,
// polyserial, partial, phi of proportionality) with its p value, on the tab
// "Table" as a square grid and on the tab "Plot" as a matrix of coloured
// circles or ellipses. Every option recomputes or redraws at once, on the
// main thread; "Permutation p" takes 9999 rounds per pair.

#include "analysis/testframe.h"
#include "association/correlation.h"
#include "association/correlationplot.h"
#include "numlib/records.h"

#include <functional>

class QCheckBox;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TcorrelationForm : public TtestForm {
    Q_OBJECT
public:
    explicit TcorrelationForm(QWidget *owner = nullptr);

    void execute();
    // Fills the matrices for the checked statistic, then calls then(ok) (ok
    // false after a message). Permutation p values are computed on the
    // window's task, everything else at once.
    void compute(std::function<void(bool ok)> then);
    void recalc();
    void filltable();
    void columnsplot();

    platform::ResultGrid *corrGrid = nullptr;
    QRadioButton *pearsonRadio = nullptr, *spearmanDRadio = nullptr, *spearmanRSRadio = nullptr,
                 *kendallRadio = nullptr, *polyserialRadio = nullptr, *partialRadio = nullptr, *phiRadio = nullptr;
    QRadioButton *stat_and_pRadio = nullptr, *statisticRadio = nullptr, *pRadio = nullptr, *permutRadio = nullptr;
    QCheckBox *bonfCheck = nullptr;
    TgraphPanel *plotPanel = nullptr;
    QRadioButton *pnoneRadio = nullptr, *pcrossRadio = nullptr, *pblankRadio = nullptr, *ppinkRadio = nullptr;
    QCheckBox *diagonalCheck = nullptr, *lowerCheck = nullptr, *ellipseCheck = nullptr, *numbersCheck = nullptr;

    const CorrelationMatrices &matrices() const { return mats; }

private:
    QWidget *makeTablePage();
    void makePlotOptions();
    CorrStatistic statistic() const;
    CorrPlotOptions plotoptions() const;
    void writepair(int i, int j, const QString &below, const QString &above);

    TmyarrayP arr;
    int M = 0, N = 0;
    CorrelationMatrices mats;
    bool computed = false; // a computation has succeeded since the selection was taken
};
