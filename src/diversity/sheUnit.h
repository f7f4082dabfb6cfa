#pragma once
// Diversity > "SHE analysis": ln S, H and ln E of the samples pooled in
// column order, plotted against the pools' N (or ln N) on the tab "Plot"
// and listed on the tab "Numbers". Computed on the GUI thread.

#include "diversity/she.h"
#include "plots/tabbedframe.h"

class QCheckBox;

class TsheForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TsheForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QCheckBox *lognCheck = nullptr, *flipCheck = nullptr;

private:
    ShePools pools;
};
