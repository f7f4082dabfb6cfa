#pragma once
// Diversity > "Individual rarefaction": for every selected column of counts
// the expected number of taxa (and exp(H), 1/D, H) in random subsamples of
// rising size, with conditional or unconditional standard errors, drawn as
// curves (or at the smallest common size) on "Plot" and listed on
// "Numbers". The computation runs as the window's background task; the
// window shows its earlier results until the new ones arrive.

#include "diversity/rarefaction.h"
#include "platform/backgroundtask.h"
#include "plots/tabbedframe.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QProgressBar;

class TrarefactForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TrarefactForm(QWidget *owner = nullptr);

    void execute() override;
    // Starts the computation of every sample with the current step choice.
    void compute();
    void fillgrid();
    void columnsplot() override;

    bool processing() const { return task.busy(); }
    bool computed() const { return static_cast<bool>(result); }

    QComboBox *sampleCombo = nullptr, *indexCombo = nullptr, *confCombo = nullptr, *gridCombo = nullptr;
    QCheckBox *oneNCheck = nullptr, *CheckBox1 = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QProgressBar *AniIndicator1 = nullptr;

private:
    // The value shown for step j of sample e, and its standard error.
    double shown(int j, int e) const;
    double error(int j, int e) const;
    bool richness() const;
    void plotsmallest();
    void plotcurves();
    void indexChange();
    void showresult(Rarefaction r, const QStringList &names, bool fresh);

    platform::BackgroundTask task;
    RarefactionCounts counts;
    QStringList names, countnames; // of the shown result, of the counts
    std::shared_ptr<const Rarefaction> result;
};
