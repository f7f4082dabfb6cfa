#pragma once
// Univariate > Two-sample tests > Two-sample tests: two columns, or the two
// groups of one column, compared by eight tests, one per tab. Mood's median
// test is computed at once; the seven others run together in the
// background, and five of them can be run again, one tab at a time, with new
// resampling counts. While a computation runs, Close and every Recompute
// are locked and the window stays open.

#include "analysis/testframe.h"
#include "univariate/twosampletests.h"

class QLineEdit;
class QPushButton;
namespace platform {
class ResultText;
}

class TtwosampleForm : public TtestForm {
    Q_OBJECT
public:
    explicit TtwosampleForm(QWidget *owner = nullptr);

    void execute();
    void computeButtonClick();
    void F_computeButtonClick();
    void mann_computeButtonClick();
    void ks_computeButtonClick();
    void cvar_computeButtonClick();

    platform::ResultText *t_HTMLText = nullptr;
    platform::ResultText *F_HTMLText = nullptr;
    platform::ResultText *mann_HTMLText = nullptr;
    platform::ResultText *mood_HTMLText = nullptr;
    platform::ResultText *ks_HTMLText = nullptr;
    platform::ResultText *ad_HTMLText = nullptr;
    platform::ResultText *es_HTMLText = nullptr;
    platform::ResultText *cvar_HTMLText = nullptr;
    QLineEdit *bootEdit = nullptr;
    QLineEdit *permEdit = nullptr;
    QLineEdit *F_permEdit = nullptr;
    QLineEdit *mann_permEdit = nullptr;
    QLineEdit *ks_permEdit = nullptr;
    QLineEdit *CV_bootEdit = nullptr;
    QPushButton *computeButton = nullptr;
    QPushButton *F_computeButton = nullptr;
    QPushButton *mann_computeButton = nullptr;
    QPushButton *ks_computeButton = nullptr;
    QPushButton *cvar_computeButton = nullptr;

private:
    // The resampling counts as the entries give them; false after a message.
    struct Counts {
        int boot = 0, perm = 0, Fperm = 0, mannperm = 0, ksperm = 0, cvboot = 0;
    };
    bool readcounts(Counts &counts) const;
    // Runs one tab's routine in the background and shows its text there.
    template <class Routine> void recompute(platform::ResultText *view, Routine routine);

    TwoSamples samples; // empty until the first successful execute
};
