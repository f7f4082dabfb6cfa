#pragma once
// The About box of the Help menu: the program's name, version, maker and the
// way to cite it, with the program's icon fading in.

#include "platform/forms.h"

class QLabel;
class QPropertyAnimation;
class QToolButton;

class TaboutForm : public Tform {
    Q_OBJECT
public:
    explicit TaboutForm(QWidget *owner = nullptr);

    // Fills the text, starts the icon's fade-in and shows the window.
    void execute();
    void closeButtonClick();

    // The formatted text of the box (result-text markup).
    static QString aboutText();

    QLabel *HTMLText = nullptr;
    QToolButton *closeButton = nullptr;

private:
    QWidget *Circle1 = nullptr;
    QPropertyAnimation *FloatAnimation1 = nullptr;
};
