#pragma once
// The window of a dialog that shows one view (a graph, a 3D scene): the view
// left of an options panel (Panel2) above a button row (Panel1, 40 pixels
// high) that starts with Close, Copy and Print, all inside Layout1, the part
// that Print prints. A closed window is destroyed.
//
// A dialog places its view with setview, appends its option controls with
// addoption and further buttons with addbutton, and says what Copy puts on
// the clipboard.

#include "platform/forms.h"
#include "platform/speedbutton.h"

#include <QString>

class QGridLayout;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

class TviewForm : public Tform {
    Q_OBJECT
public:
    // panelWidth: the width of the options panel.
    TviewForm(QWidget *owner, int panelWidth);

    void closeButtonClick();
    virtual void copyButtonClick() = 0;
    void printButtonClick();

    QWidget *Layout1 = nullptr;
    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QToolButton *closeButton = nullptr;
    QToolButton *copyButton = nullptr;
    QToolButton *printButton = nullptr;

protected:
    // The view fills the space left of the options panel.
    void setview(QWidget *view);
    // A button of the row, placed before `before`, else after the others.
    QToolButton *addbutton(const char *name, const QString &caption, platform::ButtonImage image,
                           QToolButton *before = nullptr);

    // Appends an option control to Panel2, below the ones added before.
    template <class W> W *addoption(W *control)
    {
        addoptionwidget(control);
        return control;
    }
    void addoptionwidget(QWidget *control);

private:
    QGridLayout *grid_ = nullptr;
    QVBoxLayout *options_ = nullptr;
    QHBoxLayout *buttons_ = nullptr;
};
