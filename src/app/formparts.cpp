/*
 * Turns lists of name and caption pairs into a right-aligned row of buttons or a titled group of
 * radio buttons.
 */
#include "app/formparts.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

QHBoxLayout *buttonPanel(QWidget *form, NamedCaptions buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const auto &[name, caption] : buttons) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        // A button with this name closes the form; the others get no connection here.
        if (b->objectName() == QLatin1String("closeButton"))
            QObject::connect(b, &QPushButton::clicked, form, &QWidget::close);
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
        // The layout is still empty only for the first radio button, so that one starts checked.
        r->setChecked(layout->count() == 0);
        layout->addWidget(r);
    }
    return group;
}
