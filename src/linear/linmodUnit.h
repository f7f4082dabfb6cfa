#pragma once
// The "Linear fit" dialog: straight lines fitted to one column (against the
// row positions) or to x-y pairs of columns by ordinary least squares, RMA,
// MA, least trimmed squares or Prais-Winsten regression, with the
// statistics, the residuals with their diagnostics, a residual plot and the
// comparison of the slopes. The fits of all pairs (bootstraps and
// permutation tests included) run as the window's background task.

#include "linear/linmod.h"
#include "platform/backgroundtask.h"
#include "platform/resultview.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QToolButton;
class TgraphView;

class TlinmodForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TlinmodForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;
    void columnsplot2();

    QRadioButton *OLSButton = nullptr, *RMAButton = nullptr, *MAButton = nullptr, *RobustButton = nullptr,
                 *praisButton = nullptr;
    QCheckBox *zeroCheck = nullptr, *loglogCheck = nullptr, *confidenceCheck = nullptr, *bootconfCheck = nullptr,
              *forecastCheck = nullptr, *labelsCheck = nullptr;
    QLabel *Label3 = nullptr, *slopeLabel = nullptr, *Label5 = nullptr, *intLabel = nullptr;
    platform::ResultText *stat_HTMLText = nullptr, *res_HTMLText = nullptr, *compare_HTMLText = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label4 = nullptr;
    QComboBox *pairCombo = nullptr, *pairCombo2 = nullptr, *pairCombo3 = nullptr;
    QRadioButton *res_scatRadio = nullptr, *res_histRadio = nullptr;
    QCheckBox *normalCheck = nullptr, *kernelCheck = nullptr, *labelsCheck2 = nullptr;
    TgraphView *PaintBox2 = nullptr;
    QToolButton *graphsetButton2 = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

    bool processing() const { return task.busy(); }

private:
    // The complete points of one pair and the span they come from.
    struct PairPoints {
        TarrayD x, y; // [1..n]
        int n = 0;
    };

    void buildplottab();
    void buildresidualtabs();
    LinMethod method() const;
    void compute();
    void showresults();
    void fillstats();
    void fillresidualstats();
    void fillgrid();
    void setavailability();
    // The plotted x and y of pair p over its whole span (logarithms with
    // "Log-log" where positive).
    void spanvalues(int p, TarrayD &x, TarrayD &y) const;
    // Pair p's x title; with one column "i", or the column's name on the
    // residual plot.
    QString xtitle(int p, bool residualplot = false) const;

    platform::BackgroundTask task;
    std::vector<PairPoints> points;
    QStringList pairnames;
    std::vector<LinPair> results;
    LinOptions shown; // the options the results were computed with
};
