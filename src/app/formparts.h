#pragma once
// Small pieces shared by the layouts of the transform dialogs.

#include <QString>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QRadioButton;

// The bottom panel: the buttons (component name, caption) from left to
// right, aligned to the right edge. Returns the row; the buttons are found
// by their names.
QHBoxLayout *buttonPanel(std::initializer_list<std::pair<const char *, QString>> buttons);

// A radio button added to a group's layout.
QRadioButton *addRadio(QBoxLayout *group, const char *name, const QString &caption);
