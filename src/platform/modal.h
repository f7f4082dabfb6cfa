#pragma once
// Every modal interaction of the program (message boxes, confirmations, input
// queries, file and printer dialogs, modal option dialogs) goes through the
// one object returned by ui(). The program installs the Qt implementation;
// tests install a scripted one that answers from a queue.

#include <QString>
#include <QStringList>
#include <vector>

class QColor;
class QDialog;
class QPrinter;
class QWidget;

namespace platform {

enum class MsgKind { Error, Warning, Information, Confirmation };

enum class Button { None = 0, OK = 1, Cancel = 2, Yes = 4, No = 8, Save = 16, Discard = 32 };
using Buttons = int; // a set of Button values or-ed together

inline Buttons operator|(Button a, Button b) { return static_cast<int>(a) | static_cast<int>(b); }
inline Buttons operator|(Buttons a, Button b) { return a | static_cast<int>(b); }

struct FileRequest {
    QString caption;
    QString directory;
    QStringList filters;    // "Data files (*.dat)", ...
    int filterIndex = 1;    // one-based, in and out
    QString defaultSuffix;
    // Save dialogs: the dialog itself asks before replacing a file. A caller
    // that changes the name afterwards asks on its own instead.
    bool confirmOverwrite = true;
};

class Modal {
public:
    virtual ~Modal() = default;

    // A message box; returns the button pressed.
    virtual Button ask(const QString &text, MsgKind kind, Buttons buttons, Button defaultButton) = 0;

    // An input query: returns false on Cancel; value holds the default on entry.
    virtual bool inputQuery(const QString &caption, const QString &prompt, QString &value) = 0;

    // File dialogs: an empty result means cancelled.
    virtual QString openFileName(FileRequest &request) = 0;
    virtual QString saveFileName(FileRequest &request) = 0;

    // The printer set-up dialog: false when cancelled.
    virtual bool printerDialog(QPrinter &printer) = 0;

    // A modal dialog of the program's own (an options dialog): returns the
    // dialog's result code (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog &dialog) = 0;

    // A colour picker: false when cancelled; colour holds the default on entry.
    virtual bool chooseColor(const QString &caption, QColor &colour) = 0;
};

Modal &ui();
// Installs a new implementation and returns the previous one (not owned).
Modal *setUi(Modal *modal);

// Shorthands used throughout the program.
void showMessage(const QString &text, MsgKind kind); // a box of that kind, OK
void showError(const QString &text);                 // error box, OK
void showWarning(const QString &text);               // warning box, OK
void showInformation(const QString &text);           // information box, OK
bool confirm(const QString &text, Button defaultButton = Button::Yes); // Yes/No; true on Yes

// For messages that say what they concern: "1 row", "3 rows"; and names,
// all of up to six, else the first five and how many more.
QString counted(qsizetype n, const char *word);
QString someNames(const QStringList &names);

// While one lives, the message boxes that the shorthands above show on this
// thread wait instead of showing, so that the caller can decide whether they
// still apply; questions (confirm, ui()) go on as before. What still waits
// is shown when it ends.
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages &) = delete;
    HeldMessages &operator=(const HeldMessages &) = delete;
    // The texts held so far, which will no longer be shown.
    QStringList take();

private:
    friend void showMessage(const QString &text, MsgKind kind);
    struct Held {
        QString text;
        MsgKind kind;
    };
    HeldMessages *outer_;
    std::vector<Held> held_;
};

// The Qt implementation: real dialogs parented to the active window.
class QtModal : public Modal {
public:
    Button ask(const QString &text, MsgKind kind, Buttons buttons, Button defaultButton) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QString openFileName(FileRequest &request) override;
    QString saveFileName(FileRequest &request) override;
    bool printerDialog(QPrinter &printer) override;
    int execDialog(QDialog &dialog) override;
    bool chooseColor(const QString &caption, QColor &colour) override;
};

} // namespace platform
