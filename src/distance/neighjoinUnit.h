#pragma once
// Multivariate > Clustering > "Neighbour joining": the neighbour joining tree
// of the selected rows on the chosen distance, rooted on the final branch or
// on a chosen row, drawn with its branch lengths (and bootstrap percentages)
// in a scroll box; "Save Nexus" writes it. Each computation runs in the
// window's background task with Compute and Close locked.

#include "analysis/testframe.h"
#include "distance/njrun.h"

#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TgraphPanel;

class TneighjoinForm : public TtestForm {
    Q_OBJECT
public:
    explicit TneighjoinForm(QWidget *owner = nullptr);

    void execute();
    void rerun();
    void replot();
    void saveButtonClick();

    const Njresult *result() const { return result_.root ? &result_ : nullptr; }

    QComboBox *corrCombo = nullptr, *rootCombo = nullptr;
    QLineEdit *bootEdit = nullptr;
    QPushButton *recomputeButton = nullptr, *saveButton = nullptr;
    QCheckBox *flipCheck = nullptr;
    TgraphPanel *graphPanel = nullptr;

private:
    bool readrequest(Njrequest &r);
    void plotnode(Njnode &node, double y);
    void placetree();
    QSize picturesize(QSize visible) const;

    std::shared_ptr<const Tmyarray> arr;   // the selection Compute works on
    std::shared_ptr<const Tmyarray> data_; // the selection of the shown tree
    Njresult result_;
    int index_ = 0; // running leaf counter while drawing
    // The leaves' path lengths from the root with their names, and the
    // lowest and highest path lengths of any node (negative branches reach
    // below 0 and below their parents).
    std::vector<std::pair<double, QString>> tips_;
    double lowest_ = 0, highest_ = 0;
};
