#pragma once
// The view the two circular dialogs with one result text share: the text
// above an "Axial (orientations)" check box that recomputes.

#include <functional>

class QCheckBox;
class QWidget;
namespace platform {
class ResultText;
}

// The page holding the text (named textName) and the check box
// orientationsCheck, whose change calls recompute; the form sets it as its view.
QWidget *circtextpage(QWidget *form, const char *textName, platform::ResultText *&text, QCheckBox *&axial,
                      const std::function<void()> &recompute);
