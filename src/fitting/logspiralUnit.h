#pragma once
// The "Logarithmic spiral fit" dialog: a logarithmic or Archimedes spiral,
// with its centre, fitted to two columns of points given in their order
// along the curve; the points, the centre and the spiral in the graph and
// the parameters in the "Numbers" tab.

#include "fitting/logspiral.h"
#include "platform/resultview.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QLabel;
class QRadioButton;

class TlogspiralForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TlogspiralForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QRadioButton *logRadioButton = nullptr, *archimedesRadioButton = nullptr;
    QCheckBox *labelsCheck = nullptr, *extraCheck = nullptr;
    QLabel *wLabel = nullptr;
    platform::ResultText *stat_HTMLText = nullptr;

    const LogSpiralFit &currentfit() const { return fit; }

private:
    void compute();
    void setlabels();

    bool computed = false;
    int N = 0;
    TarrayD vecx, vecy;
    LogSpiralFit fit;
};
