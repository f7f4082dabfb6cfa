#pragma once
// The image buttons of the dialogs' button rows (Close, Copy, Print, Help,
// Graph settings ...) and of small tool rows (delete, move left or right,
// zoom): a flat tool button with its picture beside its caption (the picture
// alone without a caption), named for tests and the test driver.

#include <QString>

class QToolButton;
class QWidget;

namespace platform {

enum class ButtonImage {
    Close, Copy, Print, Help, Settings, Open, Save, Run, Stop, Paste, Undo, Redo, Delete, Left, Right, ZoomIn, ZoomOut
};

QToolButton *speedbutton(QWidget *parent, const char *name, const QString &caption, ButtonImage image);

} // namespace platform
