#pragma once
// Dialog windows and the lookup through which every menu command reaches its
// dialog: findorcreateform returns the last open window of a class, hidden
// ones included, or creates one.

#include <QDialog>
#include <typeinfo>
#include <vector>

// Base of every dialog window of the program: a modeless window that knows
// the order in which the open windows were created.
class Tform : public QDialog {
    Q_OBJECT
public:
    explicit Tform(QWidget *owner = nullptr);
    ~Tform() override;

    // The open windows in creation order.
    static const std::vector<Tform *> &screenForms();

    // The window in front: of the visible windows, the one most recently
    // shown or reached through findorcreateform.
    static Tform *front();
    void markFront();

    // A window that frees itself leaves the list as soon as it is closed:
    // its deletion waits for the event loop, and a lookup meanwhile must
    // create a fresh window, not show the closed one again.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void leaveList();
    // At the first showing, when the contents are known: panels of a fixed
    // width widen to what their controls need, and the window grows to what
    // its contents ask for, within and inside the screen's available area.
    void widencutpanels();
    void fitscreen();

    bool shownbefore_ = false;

    unsigned long long frontStamp_ = 0;
};

// Shrinks a top-level window to the available area of its screen (its least
// size too, where that is larger) and moves it inside: a window must not
// open partly off-screen, whatever position or size it was given.
void keepwithinscreen(QWidget *window);

// Lays a shown window's widgets out at once, the innermost first, and grows
// the window to what they then ask for (as growtocontents at a layout
// request): results handed back after the window was shown fit it as they
// arrive, not after as many rounds of events as its widgets are deep.
void fittoresults(QWidget *window);

// The class must match exactly: a window of a derived class is another
// command's dialog (a variant with other rules), and reusing it would run
// that command in place of this one.
template <class T> T *findorcreateform(QWidget *owner)
{
    T *found = nullptr;
    for (Tform *form : Tform::screenForms())
        if (typeid(*form) == typeid(T))
            found = static_cast<T *>(form);
    if (!found)
        found = new T(owner);
    found->raise();
    found->markFront();
    return found;
}
