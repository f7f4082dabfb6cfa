#include "platform/forms.h"

#include <QCloseEvent>
#include <algorithm>

namespace {
std::vector<Tform *> &registry()
{
    static std::vector<Tform *> forms;
    return forms;
}
} // namespace

Tform::Tform(QWidget *owner) : QDialog(owner)
{
    setModal(false);
    registry().push_back(this);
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
    QDialog::showEvent(event);
}

Tform *Tform::front()
{
    Tform *best = nullptr;
    for (Tform *form : registry())
        if (form->isVisible() && (!best || form->frontStamp_ > best->frontStamp_))
            best = form;
    return best;
}
