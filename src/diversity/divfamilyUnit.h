#pragma once
// Diversity > "Diversity profiles": the Hill numbers of every selected
// sample at 100 orders alpha from 0 to 3.96, one curve per sample, and with
// "95% confidence" the bootstrap band as two dashed curves; the numbers on
// the tab "Numbers". The bootstrap runs once per execute, as the window's
// background task, the first time the band is asked for.

#include "diversity/divprofile.h"
#include "platform/backgroundtask.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QProgressBar;

class TdivfamilyForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TdivfamilyForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;
    void fillgrid();

    bool processing() const { return task.busy(); }

    QCheckBox *bootCheck = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    void bootdivfamily();

    platform::BackgroundTask task;
    std::vector<TarrayD> samples, dxy;
    std::vector<ProfileBand> bands;
    QStringList names;
    bool haveboot = false;
};
