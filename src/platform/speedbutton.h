#pragma once
// The image buttons of the dialogs' button rows (Close, Copy, Print, Help,
// Graph settings ...): a flat tool button with its picture beside its
// caption, named for tests and the test driver.

#include <QString>

class QToolButton;
class QWidget;

namespace platform {

enum class ButtonImage { Close, Copy, Print, Help, Settings, Open, Save, Run, Stop, Paste, Undo, Redo };

QToolButton *speedbutton(QWidget *parent, const char *name, const QString &caption, ButtonImage image);

} // namespace platform
