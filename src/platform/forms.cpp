#include "platform/forms.h"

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

Tform::~Tform()
{
    auto &forms = registry();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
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
