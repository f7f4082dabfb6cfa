#pragma once
// The help window: a page of the manual in a browser pane. Every Help button
// creates a new window owned by its dialog, so several can be open; a closed
// help window frees itself. The manual is found at the help base address:
// the environment variable VURN_HELP_BASE, else the folder "doc" beside the
// program (or, in a build tree, the one above the program's folder). A PDF
// document or a web address opens on the desktop instead.

#include "platform/forms.h"

class QTextBrowser;

class ThelpForm : public Tform {
    Q_OBJECT
public:
    explicit ThelpForm(QWidget *owner = nullptr);

    // Shows the window on the help base address followed by `url`.
    void execute(const QString &url);

    // The help base address, ending in "/".
    static QString helpBase();

    QTextBrowser *WebBrowser1 = nullptr;

private:
    void showNotFound(const QString &url, const QString &where);
    void showOpenedOutside(const QString &where);
};
