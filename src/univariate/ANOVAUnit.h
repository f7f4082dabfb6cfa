#pragma once
// Univariate > ANOVA etc. (several samples) > Several-sample tests: k >= 2
// samples (the selected columns, or the groups of one column) on seven tabs:
// the one-way ANOVA with its permutation p, Levene's and Welch's tests; the
// multiple-t intervals; Tukey's pairwise test; a residual plot; the
// Kruskal-Wallis test; pairwise Mann-Whitney tests and Dunn's post hoc test.
// Everything is computed once, on the window's task that execute starts as
// the window shows; the display choices and plot options only redraw.

#include "analysis/testframe.h"
#include "univariate/oneway.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
class ResultText;
}

class TANOVAForm : public TtestForm {
    Q_OBJECT
public:
    explicit TANOVAForm(QWidget *owner = nullptr);

    void execute();
    void columnsplot();
    void filltukey();
    void fillmannwhit();
    void filldunns();

    platform::ResultText *anova_HTMLText = nullptr;
    platform::ResultText *kruskal_HTMLText = nullptr;
    platform::ResultGrid *TMSFMXGrid4 = nullptr; // effects
    platform::ResultGrid *TMSFMXGrid1 = nullptr; // Tukey
    platform::ResultGrid *TMSFMXGrid2 = nullptr; // Mann-Whitney
    platform::ResultGrid *TMSFMXGrid3 = nullptr; // Dunn
    QComboBox *ComboBox2 = nullptr;              // Tukey's method
    QComboBox *mannwhitCombo = nullptr;
    QComboBox *dunnsCombo = nullptr;

    // The "Residuals" tab.
    TgraphPanel *Panel2 = nullptr;
    QComboBox *ComboBox1 = nullptr; // plot type
    QSpinBox *binsSpin = nullptr;
    QLineEdit *startEdit = nullptr;
    QLineEdit *endEdit = nullptr;
    QCheckBox *normalCheck = nullptr;
    QCheckBox *kernelCheck = nullptr;
    QCheckBox *flipCheck = nullptr;
    QLabel *WLabel = nullptr;
    QLabel *pLabel = nullptr;

private:
    void showresults(const QStringList &names);
    void filleffects();
    void prepareresiduals();
    void edgechange(QLineEdit *edit, double &edge);
    void plotnormalprobability(const TarrayD &residuals);

    OnewayAnova anova;
    KruskalWallis kruskal;
    int numbins = 0;
    double startbin = 0, endbin = 0;
};
