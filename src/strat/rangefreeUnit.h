#pragma once
// Stratigraphy > Distrib. free range conf. interval: for each selected
// column, the levels at which one taxon was found, the sorted gaps that
// bound the 0.50, 0.80 and 0.95 quantiles of gap size with 95 % confidence,
// listed in a grid and plotted as extensions beyond both ends of the range.

#include "analysis/testframe.h"
#include "strat/rangeintervals.h"

#include <vector>

class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TrangefreeForm : public TtestForm {
    Q_OBJECT
public:
    explicit TrangefreeForm(QWidget *owner = nullptr);

    void execute();
    void columnsplot();

    platform::ResultGrid *stringgrid1 = nullptr;
    TgraphPanel *graphPanel = nullptr;
    QRadioButton *Radio50 = nullptr, *Radio80 = nullptr, *Radio95 = nullptr;

private:
    void fillgrid();
    int checkedlevel() const; // index into rangeconf::freelevels, -1 for none

    QStringList names;
    std::vector<rangeconf::FreeColumn> taxa;
};
