#include "app/formparts.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QRadioButton>

QHBoxLayout *buttonPanel(std::initializer_list<std::pair<const char *, QString>> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const auto &[name, caption] : buttons) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

QRadioButton *addRadio(QBoxLayout *group, const char *name, const QString &caption)
{
    auto *r = new QRadioButton(caption);
    r->setObjectName(QLatin1String(name));
    group->addWidget(r);
    return r;
}
