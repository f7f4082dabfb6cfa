#pragma once
// Multivariate > Ordination > "Nonlinear (UMAP)": the rows embedded in two
// dimensions from the distances of the chosen index, by the spectral
// embedding of their neighbour graph or by UMAP from there; the scatter of
// the embedding and its coordinates. Compute runs in the window's
// background task; the plot options redraw the embedding the window holds.

#include "analysis/testframe.h"
#include "distance/umap.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TumapForm : public TtestForm {
    Q_OBJECT
public:
    explicit TumapForm(QWidget *owner = nullptr);

    void execute();
    void recompute();
    void columnsplot();

    const Umapresult *result() const { return result_.get(); }

    QComboBox *corrCombo = nullptr;
    QRadioButton *spectralRadio = nullptr, *umapRadio = nullptr;
    QLineEdit *embednEdit = nullptr, *umapnEdit = nullptr, *mindistEdit = nullptr, *iterEdit = nullptr;
    QCheckBox *kernelCheck = nullptr;
    QPushButton *recomputeButton = nullptr;
    TgraphPanel *scatterPanel = nullptr;
    QCheckBox *ellipseCheck = nullptr, *convexCheck = nullptr, *mstCheck = nullptr, *labelsCheck = nullptr,
              *grouplabelsCheck = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

private:
    void buildoptions();
    // The entries; false (message shown) when one is refused.
    bool readoptions(Umapoptions &o) const;
    void fillscores();

    std::shared_ptr<const Tmyarray> arr;
    std::shared_ptr<const Tmyarray> shown_;
    std::shared_ptr<const Umapresult> result_;
};
