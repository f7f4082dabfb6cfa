#pragma once
// Diversity > "Beta diversity": eight beta diversity indices of all selected
// samples together (tab "Summary") and, for the index chosen in indexCombo,
// of every pair of samples (tab "Pairwise comparisons"). Computed on the
// GUI thread from the presences of the selection.

#include "analysis/testframe.h"
#include "diversity/betadiv.h"

class QComboBox;
namespace platform {
class ResultGrid;
class ResultText;
}

class TbetadivForm : public TtestForm {
    Q_OBJECT
public:
    explicit TbetadivForm(QWidget *owner = nullptr);

    void execute();
    // The global indices into the summary text.
    void compute();
    // The pairwise grid of the index chosen in indexCombo.
    void pairwise();

    platform::ResultText *TMSFMXHTMLText1 = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QComboBox *indexCombo = nullptr;

private:
    PresenceTable samples;
    QStringList names;
};
