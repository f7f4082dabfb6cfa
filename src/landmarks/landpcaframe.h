#pragma once
// The frame of the 2D and 3D landmark PCA dialogs: principal components of
// superimposed landmark configurations (landpca.h) with the summary of
// eigenvalues and bootstrap limits, the scatter, scores, loadings and scree
// views (landpcaviews.h) and a "Deformations" tab of the dialog's own. The
// computation runs in the window's background task on its own copy of the
// selection; while it runs Close and Recompute are locked and the options
// redraw the last committed result. Results change only when a computation
// succeeds.

#include "analysis/testframe.h"
#include "landmarks/landpca.h"

#include <QString>
#include <initializer_list>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class Tshapepcaviews;
namespace platform {
class ResultGrid;
}

class Tlandpcaframe : public TtestForm {
    Q_OBJECT
public:
    void execute();
    void recompute();

    const Landpcaresult *result() const { return result_.get(); }

    platform::ResultGrid *summaryGrid = nullptr;
    QComboBox *groupsCombo = nullptr, *missingCombo = nullptr;
    QLineEdit *bootEdit = nullptr;
    QPushButton *recomputeButton = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;
    Tshapepcaviews *views = nullptr;

protected:
    // mincolumns: the fewest columns the selection may have, refused with
    // sizemessage (as also fewer than two rows).
    Tlandpcaframe(QWidget *owner, const QString &helpPage, int mincolumns, const QString &sizemessage);
    // The tabs, with deformations as "Deformations" after "Scores", and the
    // progress bar; locked: controls locked while the task runs, besides
    // Recompute.
    void buildtabs(QWidget *deformations, std::initializer_list<QWidget *> locked);
    // Draws the dialog's deformations from a committed result.
    virtual void showdeformation(const Landpcaresult &r) = 0;

private:
    void buildsummarytab();
    // The Summary tab's options; false (message shown) when refused.
    bool readoptions(Pcaoptions &o) const;
    void startcompute(const Pcaoptions &o, std::shared_ptr<const Tmyarray> data, int missing, bool fromexecute);
    void showresult(const Landpcaresult &r);

    int mincolumns_;
    QString sizemessage_;
    std::shared_ptr<const Tmyarray> data_;
    int nmiss = 0;
    std::shared_ptr<const Landpcaresult> result_;
};
