#pragma once
// Diversity > "Taxonomic distinctness": taxonomic diversity and
// distinctness of every selected sample with pooled 95% limits, from the
// hierarchy in the selected Group columns. Computed once, in the window's
// background task.

#include "analysis/testframe.h"

namespace platform {
class ResultGrid;
}

class TdistinctForm : public TtestForm {
    Q_OBJECT
public:
    explicit TdistinctForm(QWidget *owner = nullptr);

    void execute();

    bool processing() const { return task.busy(); }

    platform::ResultGrid *distinctGrid = nullptr;
};
