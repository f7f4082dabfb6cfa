/*
 * Builds rows of buttons and groups of radio buttons from name and caption pairs, for the caller
 * to place in a layout.
 */
#include "platform/formparts.h"

#include "platform/helpUnit.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

QHBoxLayout *buttonPanel(QWidget *form, NamedCaptions buttons, const QString &helpPage)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const auto &[name, caption] : buttons) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default otherwise, and Enter in an entry could press
        // one.
        b->setAutoDefault(false);
        row->addWidget(b);
        if (b->objectName() == QLatin1String("closeButton"))
            QObject::connect(b, &QPushButton::clicked, form, &QWidget::close);
        else if (b->objectName() == QLatin1String("helpButton"))
            QObject::connect(b, &QPushButton::clicked, form, [form, helpPage] { (new ThelpForm(form))->execute(helpPage); });
    }
    return row;
}

QGroupBox *radioGroup(const QString &title, NamedCaptions radios)
{
    auto *group = new QGroupBox(title);
    auto *layout = new QVBoxLayout(group);
    for (const auto &[name, caption] : radios) {
        auto *r = new QRadioButton(caption, group);
        r->setObjectName(QLatin1String(name));
        // The layout is still empty only for the first button, so this must run before addWidget.
        r->setChecked(layout->count() == 0);
        layout->addWidget(r);
    }
    return group;
}
