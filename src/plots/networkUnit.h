#pragma once
// The Plot menu's "Network plot": the rows of the selected block as the
// nodes of a network, two nodes joined by an edge when their similarity, on
// a scale from 0 (the least similar pair) to 100 (the most similar),
// reaches the edge cutoff. The nodes lie on a circle or are placed by a
// force-directed layout; node size can follow the number of edges and edge
// width the similarity. The similarities, the edge counts and the positions
// (networklayout.h) are computed by recompute on the window's background
// task, and kept, so that the drawing options re-plot without moving the
// nodes. The graph, millions of edges for thousands of rows, is built and
// drawn on the same task when they are done (a GraphDrawing): a close stops
// the drawing as it stops the computation.

#include "platform/backgroundtask.h"
#include "plots/networklayout.h"
#include "plots/plotframe.h"

#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;

class TnetworkForm : public TplotForm {
    Q_OBJECT
public:
    explicit TnetworkForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;
    void recompute();
    void cutoffEditChange();
    // Whether the window draws its network on its task (the network computed).
    bool drawing() const { return drawing_; }

    QLabel *Label19 = nullptr;
    QComboBox *corrCombo = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *algoCombo = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *cutoffEdit = nullptr;
    QPushButton *redrawButton = nullptr;
    QCheckBox *labelsCheck = nullptr;
    QCheckBox *scalenodesCheck = nullptr;
    QCheckBox *edgelengthCheck = nullptr;

    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    bool circular() const;
    // What a change of the index, the algorithm or the cutoff does: a new
    // network, drawn when done. Asked while one is computed, it follows
    // that one, with the choices of then, and only it is drawn.
    void recomputeandplot();
    void shownetwork(Network computed);

    double cutoff = 50;
    QString cutofftext; // the cutoff edit's text when it was last taken
    bool pending = false;  // a recompute asked for while one runs
    bool drawing_ = false; // the task draws the network
    // The network drawn, of the rows of arr; shared with the drawing's task.
    std::shared_ptr<const Network> net;
    platform::BackgroundTask task{this};
};
