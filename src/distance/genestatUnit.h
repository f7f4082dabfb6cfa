#pragma once
// Multivariate > "Genetic sequence stats": the length, polymorphic sites,
// base composition and gaps of aligned sequences (rows) and the pair
// averages of p-distance, Jukes-Cantor distance, transitions and
// transversions, in one two-column grid computed when the window opens.

#include "analysis/testframe.h"

namespace platform {
class ResultGrid;
}

class TgenestatForm : public TtestForm {
    Q_OBJECT
public:
    explicit TgenestatForm(QWidget *owner = nullptr);

    void execute();

    platform::ResultGrid *statGrid = nullptr;
};
