#pragma once
// The "Insolation" dialog: insolation at the top of the atmosphere through
// time from an orbital-parameters file that the user names when the window
// opens (one file per window). The records read stay for the next Compute
// over the same range.

#include "analysis/testframe.h"
#include "timeseries/insolation.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;
class QWidget;
namespace platform {
class ResultGrid;
}

class TinsolationForm : public TtestForm {
    Q_OBJECT
public:
    explicit TinsolationForm(QWidget *owner = nullptr);

    void execute();
    void computeButtonClick();

    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButton4 = nullptr;
    QLineEdit *startEdit = nullptr, *endEdit = nullptr, *stepEdit = nullptr, *latEdit = nullptr,
              *longEdit = nullptr, *meanlongEdit = nullptr;
    QListWidget *ListBox1 = nullptr;
    QRadioButton *monthRadios[12] = {}; // RadioButton5 .. RadioButton16
    QToolButton *computeButton = nullptr;
    QLabel *statusLabel = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QString insolationfilename;
    bool computing = false;

    const insolation::OrbitalRecords &records() const { return records_; }

private:
    QWidget *buildcontrol();
    void enablebykind();
    bool readsettings(insolation::Settings &s) const;
    void fillgrid(const insolation::Result &r);

    QWidget *monthGroup = nullptr;
    QLabel *longLabel = nullptr, *meanlongLabel = nullptr;
    insolation::OrbitalRecords records_;
};
