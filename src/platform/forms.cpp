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
