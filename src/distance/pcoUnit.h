#pragma once
// Multivariate > Ordination > "Principal coordinates (PCoA)": the rows'
// distances of the chosen index raised to the transformation exponent,
// doubly centred and decomposed; the eigenvalues with their percentages, the
// scatter of two coordinates and the table of coordinates. Each computation
// runs in the window's background task with Close and Recompute locked; the
// plot options redraw the results the window holds.

#include "analysis/testframe.h"
#include "distance/pco.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TpcoForm : public TtestForm {
    Q_OBJECT
public:
    explicit TpcoForm(QWidget *owner = nullptr);

    void execute();
    void recompute();
    void columnsplot();
    void fillscores();

    const Pcoresult *result() const { return result_.get(); }

    QComboBox *corrCombo = nullptr, *exponentCombo = nullptr;
    QPushButton *recomputeButton = nullptr;
    platform::ResultGrid *summaryGrid = nullptr, *TMSFMXGrid1 = nullptr;
    TgraphPanel *scatterPanel = nullptr;
    QComboBox *pc1Combo = nullptr, *pc2Combo = nullptr;
    QCheckBox *ellipseCheck = nullptr, *convexCheck = nullptr, *mstCheck = nullptr, *labelsCheck = nullptr,
              *grouplabelsCheck = nullptr, *scaleCheck = nullptr;

private:
    void buildsummarytab();
    void buildscattertab();
    void showresult(std::shared_ptr<const Pcoresult> r, std::shared_ptr<const Tmyarray> data);
    void fillsummary();
    void fillcombos();

    std::shared_ptr<const Tmyarray> arr;          // the selection Recompute works on
    std::shared_ptr<const Tmyarray> shown_;       // the selection of the results shown
    std::shared_ptr<const Pcoresult> result_;
};
