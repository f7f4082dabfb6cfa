#pragma once
// The "Sum-of-sinusoids fit" dialog: a constant plus 1 to 8 sinusoids fitted
// to two columns, with given periods or periods found by a search; the
// amplitudes, phases and fit statistics beside the graph (the data with the
// curve, or a line spectrum of the partials) and the fitted values and
// residuals in a grid. The fit runs as the window's background task.

#include "fitting/sinusoidal.h"
#include "linear/xypairs.h"
#include "platform/backgroundtask.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TsinusoidalForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TsinusoidalForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QComboBox *plotCombo = nullptr, *phaseCombo = nullptr, *nCombo = nullptr;
    QCheckBox *periodCheck = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *ampLabels[maxSinusoids + 1] = {}, *phaseLabels[maxSinusoids + 1] = {}, *rowLabels[maxSinusoids + 1] = {};
    QLineEdit *periodEdits[maxSinusoids + 1] = {};
    QLabel *constLabel = nullptr, *chi2Label = nullptr, *akaikeLabel = nullptr, *r2Label = nullptr, *pLabel = nullptr;
    QProgressBar *AniIndicator1 = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

    bool processing() const { return task.busy(); }
    const SinusoidFit &lastfit() const { return fit; }

private:
    void addpartialsrows();
    void enablepartials();
    // Starts the fit with the current options; false when refused at once.
    bool compute(bool showwhendone);
    void showresults();
    void fillgrid();

    platform::BackgroundTask task;
    XYPairs pairs;
    TarrayD pers; // the periods 1..8
    SinusoidFit fit;
};
