#pragma once
// The "Circular analysis, one sample" dialog: a rose or arrow plot of one
// column of directions (or axial orientations) on its "Plot" tab, and the
// circular statistics and tests on its "Statistics" tab. The statistics are
// computed in the window's background task; the plot options redraw only.

#include "analysis/testframe.h"
#include "spatial/circone.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultText;
}

class TcirconeForm : public TtestForm {
    Q_OBJECT
public:
    explicit TcirconeForm(QWidget *owner = nullptr);

    void execute();
    void recompute();
    void columnsplot();

    TgraphPanel *TabItemRose = nullptr;
    platform::ResultText *TMSFMXHTMLText1 = nullptr;
    QRadioButton *roseRadio = nullptr, *arrowRadio = nullptr;
    QRadioButton *noneRadio = nullptr, *coarseRadio = nullptr, *fineRadio = nullptr;
    QCheckBox *orientCheck = nullptr, *geoCheck = nullptr, *equalareaCheck = nullptr, *meanCheck = nullptr,
              *countsCheck = nullptr, *kdeCheck = nullptr;
    QLineEdit *plotbinsEdit = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showresult(CirconeResult computed);
    void plotgrid(double R, double R2, int maxcount);
    void plotmean(double R);

    TcolumnsP columns;
    CirconeResult result;
    bool hasresult = false;
};
