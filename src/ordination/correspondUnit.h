#pragma once
// Multivariate > Ordination > "Correspondence (CA)": the eigenvalues of the
// axes, a biplot of rows and columns on any two axes and the row and column
// scores, with the rows or the columns in principal coordinates. The
// decomposition runs in the window's background task; Close is locked
// meanwhile. The options only redraw from the stored result.

#include "analysis/testframe.h"
#include "ordination/ca.h"
#include "ordination/caplots.h"

#include <memory>

class QComboBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TcorrespondForm : public TtestForm {
    Q_OBJECT
public:
    explicit TcorrespondForm(QWidget *owner = nullptr);

    void execute();
    void fillgrid();
    void columnsplot();

    const Caresult *result() const { return result_.get(); }

    platform::ResultGrid *summaryGrid = nullptr, *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;
    TgraphPanel *scatterPanel = nullptr;
    QComboBox *pc1Combo = nullptr, *pc2Combo = nullptr, *scaleCombo = nullptr;
    caplot::Tplotchecks checks;

private:
    void buildscattertab();
    void showresult(std::shared_ptr<const Tmyarray> data, const Caresult &r);
    void fillsummary();
    void fillcombos();
    bool rowprincipal() const;

    std::shared_ptr<const Tmyarray> data_;
    std::shared_ptr<const Caresult> result_;
};
