#include "platform/forms.h"

#include <QCloseEvent>
#include <QLayout>
#include <QScreen>
#include <algorithm>

namespace {
std::vector<Tform *> &registry()
{
    static std::vector<Tform *> forms;
    return forms;
}

// The window's frame is not known before it is first shown: keep some room
// for a title bar and borders.
const QSize windowdecoration(16, 40);

// Grows a window to what its contents ask for, within the screen's available
// area; placed (always, or when it grew) so that it lies inside that area.
void growtocontents(QWidget *window, bool place)
{
    const QScreen *display = window->screen();
    if (!display)
        return;
    const QSize room = (display->availableGeometry().size() - windowdecoration).expandedTo(QSize(1, 1));
    const QSize before = window->size();
    window->resize(before.expandedTo(window->sizeHint()).boundedTo(room).expandedTo(window->minimumSize()));
    if (place || window->size() != before)
        keepwithinscreen(window);
}

// A result that arrives after the window is shown (a background task's)
// asks for more room through a layout request: the window grows to show it.
class GrowToResults : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::LayoutRequest && window->isVisible())
            growtocontents(window, false);
        return false;
    }
};

} // namespace

Tform::Tform(QWidget *owner) : QDialog(owner)
{
    setModal(false);
    registry().push_back(this);
    installEventFilter(new GrowToResults(this));
}

Tform::~Tform() { leaveList(); }

void Tform::leaveList()
{
    auto &forms = registry();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

// Escape, accept and reject close the window through here.
void Tform::done(int result)
{
    const bool freesItself = testAttribute(Qt::WA_DeleteOnClose);
    QDialog::done(result);
    if (freesItself && isHidden())
        leaveList();
}

void Tform::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    if (event->isAccepted() && testAttribute(Qt::WA_DeleteOnClose))
        leaveList();
}

const std::vector<Tform *> &Tform::screenForms() { return registry(); }

void Tform::markFront()
{
    static unsigned long long stamp = 0;
    frontStamp_ = ++stamp;
}

void Tform::showEvent(QShowEvent *event)
{
    markFront();
    if (!shownbefore_ && !event->spontaneous()) {
        shownbefore_ = true;
        widencutpanels();
        fitscreen();
    }
    QDialog::showEvent(event);
}

// A panel of a fixed width narrower than its controls need cuts their
// captions ("Statistic \ p(uncon"): it takes the width they need.
void Tform::widencutpanels()
{
    // Inner panels first: an outer one's need includes theirs.
    const QList<QWidget *> panels = findChildren<QWidget *>();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        QWidget *panel = *it;
        const int fixed = panel->maximumWidth();
        if (panel->layout() && fixed > 0 && panel->minimumWidth() == fixed && panel->sizeHint().width() > fixed)
            panel->setFixedWidth(panel->sizeHint().width());
    }
}

void Tform::fitscreen() { growtocontents(this, true); }

void fittoresults(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    // Children come after their parent in findChildren's order: from the
    // end, a layout's widgets are laid out before the layout that holds them.
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (QLayout *layout = (*it)->layout())
            layout->activate();
    if (QLayout *layout = window->layout())
        layout->activate();
    growtocontents(window, false);
}

void keepwithinscreen(QWidget *window)
{
    const QScreen *display = window->screen();
    if (!display)
        return;
    const QRect area = display->availableGeometry();
    const QSize room = (area.size() - windowdecoration).expandedTo(QSize(1, 1));
    // A least size beyond the screen (a small laptop's) is cut to it: the
    // window must fit, and its contents scroll or shrink inside it.
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    const int right = std::max(area.left(), area.right() + 1 - window->width() - windowdecoration.width());
    const int bottom = std::max(area.top(), area.bottom() + 1 - window->height() - windowdecoration.height());
    window->move(std::clamp(window->pos().x(), area.left(), right), std::clamp(window->pos().y(), area.top(), bottom));
}

Tform *Tform::front()
{
    Tform *best = nullptr;
    for (Tform *form : registry())
        if (form->isVisible() && (!best || form->frontStamp_ > best->frontStamp_))
            best = form;
    return best;
}
