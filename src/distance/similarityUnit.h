#pragma once
// Multivariate > "Similarity and distance indices": the full matrix of one
// index between all selected rows, each index in its natural kind, for
// inspection and Copy. Every change of the index recomputes it in the
// window's background task, stopping a run still busy with the index
// before; the grid formats its cells as they are shown.

#include "analysis/testframe.h"

#include <memory>

class QComboBox;
namespace platform {
class ResultGrid;
}

class TsimilarityForm : public TtestForm {
    Q_OBJECT
public:
    explicit TsimilarityForm(QWidget *owner = nullptr);

    void execute();
    void recompute();

    QComboBox *corrCombo = nullptr;
    platform::ResultGrid *simGrid = nullptr;

private:
    std::shared_ptr<const Tmyarray> arr;
};
