#pragma once
// Geometry > Landmarks (2D) / (3D) > "Edit landmark lines/polygons": the
// editor of the table-wide landmark links (TmainData::landmarkpolygons,
// landmarklinks.h), one panel per line or polygon. A panel's combo appends
// the chosen landmark to its polygon; the Delete key removes the selected
// point of its list. Closing the window, however it is closed, writes the
// polygons of two or more points back in panel order; until then every
// edit lives in the panels. They go back only into the table they were
// read from: after another file was opened or a new table made, they are
// dropped with a word.

#include "numlib/records.h"
#include "platform/forms.h"

#include <QFrame>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace landlink {

// One polygon: its points as the items of listeditor, each carrying its
// landmark number as item data.
class Tcpanel : public QFrame {
public:
    static constexpr int Width = 520, Height = 48, Pitch = 50;
    // landmarks: the numbers the combo offers, 1..landmarks.
    Tcpanel(int index, int landmarks, QWidget *parent);

    // The panel's place among the panels, from 1, with its name and position.
    void setindex(int index);
    void addpoint(int landmark);
    // Leaves the editor: hidden at once, answering to no name, and deleted
    // once the event being handled (a click on its own button) is over.
    void retire();
    // The landmark numbers in item order.
    std::vector<int> points() const;

    QLabel *addpointLabel;
    QComboBox *addpointCombo;
    QPushButton *deletebutton;
    QListWidget *listeditor;
    int index = 0;
};

} // namespace landlink

class Tlandlink3dForm : public Tform {
    Q_OBJECT
public:
    explicit Tlandlink3dForm(QWidget *owner = nullptr);

    // dims: coordinates per landmark, 2 or 3.
    void execute(int dims);
    void addpanel();
    void addButtonClick() { addpanel(); }
    void deleteButtonClick(landlink::Tcpanel *panel);
    // Every way of closing the window ends here; it writes the polygons back.
    void done(int result) override;

    const std::vector<landlink::Tcpanel *> &panels() const { return cpanels; }

    int N = 0; // panels shown
    int d = 2; // coordinates per landmark

private:
    // The polygons of two or more points into the main window's list; the
    // table counts as changed when the list differs from the one replaced.
    void writeback();
    void clearpanels();

    QScrollArea *scrollBox;
    QWidget *panelArea;
    std::vector<landlink::Tcpanel *> cpanels;
    TmyarrayP arr; // the selection, for its number of columns; none before a run
};
