#pragma once
// Small pieces shared by the layouts of dialogs without a graph. Controls are
// made with their component names and found again by them.

#include <QString>
#include <initializer_list>
#include <utility>

class QGroupBox;
class QHBoxLayout;
class QWidget;

using NamedCaptions = std::initializer_list<std::pair<const char *, QString>>;

// The bottom panel: the buttons (component name, caption) from left to
// right, aligned to the right edge. A button named "closeButton" closes
// `form`; one named "helpButton" opens a new help window, owned by `form`,
// on `helpPage`.
QHBoxLayout *buttonPanel(QWidget *form, NamedCaptions buttons, const QString &helpPage = {});

// A group of radio buttons, one below the other; the first is checked.
QGroupBox *radioGroup(const QString &title, NamedCaptions radios);

// A control with its object name set, as the window lays it out.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
