#pragma once
// The Plot menu's "3D plots" > "Scatter/bubble/line": the selected rows as
// points in a lit 3D box the user turns and zooms. Each column triple
// (x, y, z) of a row is a point shaped after the row's symbol in the row's
// colour; with exactly four columns the fourth sizes the points as bubbles.
// Points can stand on sticks, be drawn as bars, and be joined by lines in
// row order.

#include "graph/scatter3d.h"
#include "plots/view3dframe.h"

class QCheckBox;
class QComboBox;
class QLabel;

// The points taken from the selection, numbered from 1.
struct Tpoints3d {
    TarrayD vecx, vecy, vecz, vecbub;
    TarrayCol colors;
    QStringList symbols; // entry i - 1 for point i
    bool hasbubble = false;
    int num = 0;
    double minw = 0, maxw = 0; // bubble values
};

// The message refusing a selection of rows x columns, or nothing: at least
// 2 rows, and columns in triples or exactly 4.
QString plot3dlayout(int rows, int columns);
// Each row's complete column triples (or, with 4 columns, its complete row
// with the bubble value), row by row; rows with a missing value there are
// left out.
Tpoints3d points3d(const Tmyarray &arr);
// The size of point i for the "Bubble/bar size (%)" s: 0.04 s / 100, or with
// bubbles from 0.02 s / 100 at the smallest value to 0.12 s / 100 at the
// largest (0.07 s / 100 when all are equal).
double pointsize3d(const Tpoints3d &p, int i, double sizepercent);
// Adds the points' markers, hidden sticks and hidden line segments (from
// each point to the next) and the frame with the column titles to the
// scene, and returns the box.
scatter3d::Tbox3d plotpoints3d(scene3d::Scene &scene, const Tpoints3d &p, const QStringList &titles);

class Tplot3dForm : public Tview3dForm {
    Q_OBJECT
public:
    explicit Tplot3dForm(QWidget *owner = nullptr);

    void execute() override;
    void plotpoints();
    void typeComboBoxChange();
    void linesCheckChange();

    platform::TrackBar *sizeTrack = nullptr;
    QComboBox *typeComboBox = nullptr;
    QCheckBox *linesCheck = nullptr;

    const Tpoints3d &points() const { return points_; }
    const scatter3d::Tbox3d &box() const { return box_; }

private:
    Tpoints3d points_;
    scatter3d::Tbox3d box_;
};
