/*
 * Builds a captioned box of radio buttons and returns it without a parent, so the caller has to
 * place it in a layout or own it.
 */
#include "plots/radiogroup.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup makeradiogroup(const char *name, const QString &caption,
                          std::initializer_list<std::pair<const char *, QString>> buttons, int checked,
                          const std::function<void()> &chosen)
{
    RadioGroup group;
    group.box = new QGroupBox(caption);
    group.box->setObjectName(QLatin1String(name));
    auto *column = new QVBoxLayout(group.box);
    for (const auto &[buttonName, buttonCaption] : buttons) {
        auto *button = new QRadioButton(buttonCaption, group.box);
        button->setObjectName(QLatin1String(buttonName));
        // The size before the push is this button's index. The state is set before connecting, so
        // the initial choice does not call chosen.
        button->setChecked(static_cast<int>(group.buttons.size()) == checked);
        column->addWidget(button);
        QObject::connect(button, &QRadioButton::toggled, group.box, [chosen](bool on) {
            if (on)
                chosen();
        });
        group.buttons.push_back(button);
    }
    return group;
}
