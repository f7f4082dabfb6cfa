#pragma once
// A group box of radio buttons for a plot dialog's options panel: the
// buttons are exclusive, one starts checked, and choosing another calls the
// dialog back once (when the new button becomes checked).

#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QGroupBox;
class QRadioButton;

struct RadioGroup {
    QGroupBox *box = nullptr;
    std::vector<QRadioButton *> buttons;
};

// buttons: component name and caption of each button, top to bottom.
RadioGroup makeradiogroup(const char *name, const QString &caption,
                          std::initializer_list<std::pair<const char *, QString>> buttons, int checked,
                          const std::function<void()> &chosen);
