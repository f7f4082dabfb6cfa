/*
 * Edits the main window's landmark polygons in a column of panels, one per polygon. execute copies
 * the list into panels, the user's changes touch only those, and writeback collects them into a
 * new list when the window closes or execute runs again. The vector cpanels holds the order of the
 * polygons, and N has to match its size, since panel names, positions and the height of the
 * scrolled area follow from it.
 */
#include "landmarks/landlink3dUnit.h"

#include "platform/formparts.h"
#include "platform/modal.h"
#include "table/maindata.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <initializer_list>

namespace landlink {

namespace {

// The points of a polygon in a row, in the order they were added: the
// Delete key removes the selected ones; they cannot be dragged into another
// order.
class PointList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Delete) {
            QListWidget::keyPressEvent(event);
            return;
        }
        // Deleting an item also takes it out of its list widget. selectedItems returns a separate
        // list, so the loop is not disturbed.
        qDeleteAll(selectedItems());
    }
};

// The parent takes ownership, so deleting a panel deletes its controls too; positions are fixed
// pixels, without a layout.
template <class T> T *named(const char *name, T *w, QWidget *parent, int x, int y)
{
    w->setObjectName(QLatin1String(name));
    w->setParent(parent);
    w->move(x, y);
    return w;
}

} // namespace

Tcpanel::Tcpanel(int index, int landmarks, QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    resize(Width, Height);
    addpointLabel = named("addpointLabel", new QLabel(QStringLiteral("Add landmark")), this, 4, 2);
    addpointCombo = named("addpointCombo", new QComboBox, this, 4, 20);
    for (int i = 1; i <= landmarks; ++i)
        addpointCombo->addItem(QString::number(i));
    addpointCombo->setCurrentIndex(-1); // so that the first choice adds too
    addpointLabel->adjustSize();
    addpointCombo->adjustSize();
    deletebutton = named("deletebutton", new QPushButton(QStringLiteral("Delete polygon")), this, 120, 12);
    deletebutton->setFixedWidth(120);
    deletebutton->setAutoDefault(false);
    listeditor = named("listeditor", new PointList, this, 260, 4);
    listeditor->setFixedSize(250, 40);
    listeditor->setFlow(QListView::LeftToRight);
    listeditor->setWrapping(true);
    listeditor->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Connected after the combo is filled and reset, so neither adds a point. Indexes count from
    // 0: item 4 is landmark 5.
    QObject::connect(addpointCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            addpoint(i + 1);
    });
    setindex(index);
}

// Place 1 lies at y = 4 and place 3 at y = 104; Pitch exceeds Height by 2, which leaves a gap
// between panels.
void Tcpanel::setindex(int i)
{
    index = i;
    setObjectName(QStringLiteral("cpanel%1").arg(i));
    move(2, (i - 1) * Pitch + 4);
}

// The item's data, not its text, is what points reads back. The number is not checked against the
// combo, so a polygon naming a landmark beyond the current selection keeps it.
void Tcpanel::addpoint(int landmark)
{
    auto *item = new QListWidgetItem(QString::number(landmark), listeditor);
    item->setData(Qt::UserRole, landmark);
}

// The names are cleared because the next panel is renumbered to this one's name while this one
// still exists, and a lookup by name could otherwise find the wrong one.
void Tcpanel::retire()
{
    hide();
    for (QWidget *w : std::initializer_list<QWidget *>{this, addpointLabel, addpointCombo, deletebutton, listeditor})
        w->setObjectName(QString());
    deleteLater();
}

std::vector<int> Tcpanel::points() const
{
    std::vector<int> out;
    for (int i = 0; i < listeditor->count(); ++i)
        out.push_back(listeditor->item(i)->data(Qt::UserRole).toInt());
    return out;
}

} // namespace landlink

using landlink::Tcpanel;

Tlandlink3dForm::Tlandlink3dForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("landlink3dForm"));
    setWindowTitle(QStringLiteral("Edit landmark lines/polygons"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Tcpanel::Width + 40, 360);
    panelArea = new QWidget;
    panelArea->setObjectName(QStringLiteral("panelArea"));
    scrollBox = new QScrollArea;
    scrollBox->setObjectName(QStringLiteral("scrollBox"));
    scrollBox->setWidget(panelArea);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scrollBox, 1);
    layout->addLayout(buttonPanel(this,
                                  {{"addButton", QStringLiteral("Add line/polygon")},
                                   {"closeButton", QStringLiteral("Update and close")},
                                   {"helpButton", QStringLiteral("Help")}},
                                  QStringLiteral("landlink.html")));
    connect(findChild<QPushButton *>(QStringLiteral("addButton")), &QPushButton::clicked, this,
            &Tlandlink3dForm::addButtonClick);
}

void Tlandlink3dForm::execute(int dims)
{
    TmyarrayP taken;
    if (!mainForm->getarray(taken, false))
        return;
    // An editor still open keeps what was edited in it, then shows the list
    // again for the new selection.
    if (arr)
        writeback();
    // Only after writeback, which reads the panels and needs the old arr to tell whether its table
    // is still the open one. If it refuses, the edits are dropped here and the panels are filled
    // from the present list.
    clearpanels();
    arr = std::move(taken);
    d = dims;
    for (const std::vector<int> &polygon : mainForm->landmarkpolygons) {
        addpanel();
        for (const int landmark : polygon)
            cpanels.back()->addpoint(landmark);
    }
    show();
}

// Appends an empty panel after the last one. The area has no layout, so it is resized by hand for
// the scroll bar to reach the new panel.
void Tlandlink3dForm::addpanel()
{
    ++N;
    // Whole landmarks only: 12 columns at d = 3 offer 1 to 4. Without a selection the combo is
    // empty.
    auto *panel = new Tcpanel(N, arr ? arr->numcolumns / d : 0, panelArea);
    connect(panel->deletebutton, &QPushButton::clicked, this, [this, panel] { deleteButtonClick(panel); });
    // A child added to a window already on screen stays hidden until it is shown explicitly.
    panel->show();
    cpanels.push_back(panel);
    panelArea->resize(Tcpanel::Width + 4, N * Tcpanel::Pitch + 4);
}

void Tlandlink3dForm::deleteButtonClick(Tcpanel *panel)
{
    const auto it = std::find(cpanels.begin(), cpanels.end(), panel);
    if (it == cpanels.end())
        return;
    cpanels.erase(it);
    panel->retire();
    // Closes the gap: after the second of three panels goes, the third becomes cpanel2 and moves
    // up.
    for (size_t p = 0; p < cpanels.size(); ++p)
        cpanels[p]->setindex(static_cast<int>(p) + 1);
    --N;
    panelArea->resize(Tcpanel::Width + 4, N * Tcpanel::Pitch + 4);
}

void Tlandlink3dForm::writeback()
{
    // The links edited belong to the table they were read from.
    if (const QString replaced = mainForm->replacedSince(arr->read); !replaced.isEmpty()) {
        platform::showError(replaced);
        return;
    }
    std::vector<std::vector<int>> polygons;
    for (const Tcpanel *panel : cpanels) {
        std::vector<int> points = panel->points();
        if (points.size() > 1)
            polygons.push_back(std::move(points));
    }
    // Comparing first keeps dirtyflag untouched when the editor is closed without a change.
    if (polygons != mainForm->landmarkpolygons) {
        mainForm->landmarkpolygons = std::move(polygons);
        mainForm->dirtyflag = true;
    }
}

// Deletes at once, unlike retire, so it must not be called from a panel's own button.
void Tlandlink3dForm::clearpanels()
{
    for (Tcpanel *panel : cpanels)
        delete panel;
    cpanels.clear();
    N = 0;
}

void Tlandlink3dForm::done(int result)
{
    // Without a selection taken by execute there is nothing to write back, and the main window's
    // list stays as it is.
    if (arr) {
        writeback();
        clearpanels();
        TmainData::freearray(arr);
    }
    Tform::done(result);
}
