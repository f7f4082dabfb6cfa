#pragma once
// Multivariate > Clustering > "Neighbour joining": the neighbour joining tree
// of the selected rows on the chosen distance, rooted on the final branch or
// on a chosen row, drawn with its branch lengths (and bootstrap percentages)
// in a scroll box; "Save Nexus" writes it. Each computation runs in the
// window's background task with Compute and Close locked.

#include "analysis/testframe.h"
#include "distance/njrun.h"

#include <memory>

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
    QSize picturesize(QSize visible) const;

    std::shared_ptr<const Tmyarray> arr;   // the selection Compute works on
    std::shared_ptr<const Tmyarray> data_; // the selection of the shown tree
    Njresult result_;
    int index_ = 0; // running leaf counter while drawing
};
