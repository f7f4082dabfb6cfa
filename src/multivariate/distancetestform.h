#pragma once
// The frame of the distance-based test dialogs: the result text
// TMSFMXHTMLText1 ("Computing ..." until a run ends) with the controls
// "Similarity index" (corrCombo), "Permutation N:" (NEdit) and Recompute,
// the progress bar in the button row, the dialog's copy of the selection,
// and the steps every run shares. A dialog places the text and the controls
// either as its view beside the options panel (optionsview) or as its
// "Summary" tab (summarypage), then calls finishcontrols.

#include "analysis/testframe.h"
#include "numlib/records.h"

#include <functional>

class QComboBox;
class QLineEdit;
namespace platform {
class ResultText;
}

class TdistancetestForm : public TtestForm {
    Q_OBJECT
public:
    // Takes the selection unless refusal refuses it (the window then stays
    // as it was), shows the window and computes.
    void execute();
    // The whole test; also Recompute.
    virtual void compute() = 0;

    platform::ResultText *TMSFMXHTMLText1 = nullptr;
    QComboBox *corrCombo = nullptr;
    QLineEdit *NEdit = nullptr;
    QToolButton *recomputeButton = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

protected:
    TdistancetestForm(QWidget *owner, const QString &helpPage, int panelWidth = 0);

    // The text as the view, the controls in the options panel.
    void optionsview();
    // The "Summary" tab: the text beside the controls; extra (if any) stands
    // above Recompute.
    QWidget *summarypage(QWidget *extra = nullptr);
    // The progress bar; Close and Recompute locked while the task runs.
    void finishcontrols();

    // The message that refuses a selection, empty to accept it.
    virtual QString refusal(const Tmyarray &a) const = 0;
    // The permutations of a new run; false when no run can start (busy, no
    // selection, or "Permutation N:" refused with its message).
    bool beginrun(int &permutations);
    // A run refused or failed: a first run's pane drops "Computing ...".
    void endwithoutresult();

    TmyarrayP arr;
    bool hasresult = false;

private:
    void makecontrols(const std::function<void(QWidget *)> &add);
};
