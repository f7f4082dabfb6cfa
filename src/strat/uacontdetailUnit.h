#pragma once
// "Contradiction details": the taxa of two maximal cliques of a unitary
// associations run that were found in superposition both ways. The graph
// puts the taxa of the higher-numbered clique in a bottom row and those of
// the other in a top row, a line per superposition whose dotted half lies at
// the older taxon; the table lists the pairs. The window holds its own copy
// of the contradiction and of the taxon names, so a new run of the window
// that opened it leaves it as it was. One window serves every link.

#include "analysis/testframe.h"
#include "strat/unitaryrecords.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class TgraphPanel;

namespace platform {
class ResultGrid;
}

class TuacontdetailForm : public TtestForm {
    Q_OBJECT
public:
    explicit TuacontdetailForm(QWidget *owner = nullptr);

    // Shows the contradiction; colnames2: the taxon names (name t-1 for taxon t).
    void execute(const contraT &contra2, const QStringList &colnames2);
    void graphplot();
    void fillgrid();

    TgraphPanel *graphPanel;
    QCheckBox *codeCheck, *reproCheck;
    QLabel *overclique, *underclique;
    platform::ResultGrid *contGrid;

private:
    contraT contra;
    QStringList colnames;
};
