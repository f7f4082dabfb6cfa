/*
 * Builds a page whose result text takes the spare height above an axial check box, and hands both
 * widgets back through reference arguments.
 */
#include "spatial/circtextform.h"

#include "platform/formparts.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QVBoxLayout>

QWidget *circtextpage(QWidget *form, const char *textName, platform::ResultText *&text, QCheckBox *&axial,
                      const std::function<void()> &recompute)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    text = named(new platform::ResultText, textName);
    layout->addWidget(text, 1);
    axial = named(new QCheckBox(QStringLiteral("Axial (orientations)")), "orientationsCheck");
    layout->addWidget(axial);
    // The connection keeps its own copy of recompute and ends when form is destroyed.
    QObject::connect(axial, &QCheckBox::toggled, form, [recompute] { recompute(); });
    return page;
}
