/*
 * Sends messages, questions and the file, printer and colour dialogs to the installed Modal, or to
 * a built-in QtModal when none is installed. Messages from the shorthands first meet the thread's
 * innermost HeldMessages, which queues them; confirm and direct calls of ui() pass that queue by.
 * The QtModal methods translate between the program's types and Qt's and hand choices back through
 * their reference arguments.
 */
#include "platform/modal.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

QtModal &defaultModal()
{
    static QtModal modal;
    return modal;
}

// Null means the built-in Qt dialogs, so passing setUi the null it first returned restores them.
// The object is not owned and must outlive its installation.
Modal *g_modal = nullptr;

QMessageBox::StandardButton toQt(Button b)
{
    switch (b) {
    case Button::OK: return QMessageBox::Ok;
    case Button::Cancel: return QMessageBox::Cancel;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
    case Button::Save: return QMessageBox::Save;
    case Button::Discard: return QMessageBox::Discard;
    case Button::None: break;
    }
    return QMessageBox::NoButton;
}

// Codes without a case of their own count as Cancel, so a caller that checks for one particular
// button, as confirm does for Yes, takes them as a refusal.
Button fromQt(int b)
{
    switch (b) {
    case QMessageBox::Ok: return Button::OK;
    case QMessageBox::Yes: return Button::Yes;
    case QMessageBox::No: return Button::No;
    case QMessageBox::Save: return Button::Save;
    case QMessageBox::Discard: return Button::Discard;
    default: return Button::Cancel;
    }
}

QString filterText(const FileRequest &request) { return request.filters.join(QStringLiteral(";;")); }

// Qt reports the chosen filter by its text, the request keeps a one-based index: the second filter
// is found at 1 and stored as 2. An unknown text leaves the index alone, and of two equal filters
// the first is taken.
void takeFilterIndex(FileRequest &request, const QString &selected)
{
    const int index = request.filters.indexOf(selected);
    if (index >= 0)
        request.filterIndex = index + 1;
}

// An index outside 1 to the number of filters gives an empty string, meaning no preselection.
QString initialFilter(const FileRequest &request)
{
    const int index = request.filterIndex - 1;
    return index >= 0 && index < request.filters.size() ? request.filters[index] : QString();
}

} // namespace

Modal &ui() { return g_modal ? *g_modal : defaultModal(); }

Modal *setUi(Modal *modal)
{
    Modal *previous = g_modal;
    g_modal = modal;
    return previous;
}

namespace {
// One per thread, so holding messages on one thread leaves those of the others showing.
thread_local HeldMessages *t_held = nullptr;
}

void showMessage(const QString &text, MsgKind kind)
{
    if (t_held)
        t_held->held_.push_back({text, kind});
    else
        ui().ask(text, kind, static_cast<int>(Button::OK), Button::OK);
}

void showError(const QString &text) { showMessage(text, MsgKind::Error); }
void showWarning(const QString &text) { showMessage(text, MsgKind::Warning); }
void showInformation(const QString &text) { showMessage(text, MsgKind::Information); }

// Holders form a stack through outer_, so they must end in the reverse order of their creation and
// on the same thread.
HeldMessages::HeldMessages() : outer_(t_held) { t_held = this; }

HeldMessages::~HeldMessages()
{
    // Unhooked first, or showMessage would append to held_ while the loop walks it. With an outer
    // holder the messages move into its queue, and they show only when the outermost one ends.
    t_held = outer_;
    for (const Held &h : held_)
        showMessage(h.text, h.kind);
}

// Emptying the queue is what keeps the destructor from showing these texts; messages that arrive
// later are held again.
QStringList HeldMessages::take()
{
    QStringList texts;
    for (const Held &h : held_)
        texts << h.text;
    held_.clear();
    return texts;
}
bool confirm(const QString &text, Button defaultButton)
{
    return ui().ask(text, MsgKind::Confirmation, Button::Yes | Button::No, defaultButton) == Button::Yes;
}

QString counted(qsizetype n, const char *word)
{
    // The plural only adds an "s", so word must form its plural that way; zero takes it too, as in
    // "0 rows".
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(word)).arg(n == 1 ? "" : "s");
}

QString someNames(const QStringList &names)
{
    // The two limits differ by one so that "and 1 more" never appears: six names are all listed,
    // seven give five "and 2 more".
    constexpr qsizetype all = 6, shown = 5;
    if (names.size() <= all)
        return names.join(QStringLiteral(", "));
    return QStringLiteral("%1 and %2 more").arg(names.first(shown).join(QStringLiteral(", "))).arg(names.size() - shown);
}

Button QtModal::ask(const QString &text, MsgKind kind, Buttons buttons, Button defaultButton)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    switch (kind) {
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); box.setWindowTitle(QStringLiteral("Error")); break;
    case MsgKind::Warning: box.setIcon(QMessageBox::Warning); box.setWindowTitle(QStringLiteral("Warning")); break;
    case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Information"));
        break;
    case MsgKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Confirm"));
        break;
    }
    QMessageBox::StandardButtons standard;
    // Button values are single bits, so each is tested on its own. None is left out, having no bit
    // to test.
    for (Button b : {Button::OK, Button::Cancel, Button::Yes, Button::No, Button::Save, Button::Discard})
        if (buttons & static_cast<int>(b))
            standard |= toQt(b);
    box.setStandardButtons(standard);
    box.setDefaultButton(toQt(defaultButton));
    return fromQt(box.exec());
}

bool QtModal::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    // Wide enough that the title bar shows the whole caption beside its
    // buttons, in a title font up to half as wide again as the dialog's.
    dialog.setMinimumWidth(dialog.fontMetrics().horizontalAdvance(caption) * 3 / 2 + 160);
    // On Cancel value keeps the default it came with.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

QString QtModal::openFileName(FileRequest &request)
{
    // Goes in as the filter to preselect and comes back as the one in use when the dialog closed.
    QString selected = initialFilter(request);
    const QString name = QFileDialog::getOpenFileName(QApplication::activeWindow(), request.caption,
                                                      request.directory, filterText(request), &selected);
    takeFilterIndex(request, selected);
    return name;
}

QString QtModal::saveFileName(FileRequest &request)
{
    QString selected = initialFilter(request);
    QFileDialog dialog(QApplication::activeWindow(), request.caption, request.directory, filterText(request));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Completes a name typed without an extension. The static getSaveFileName has no such setting,
    // hence a dialog object here.
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    // Returning here leaves the request's filter index as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    takeFilterIndex(request, dialog.selectedNameFilter());
    return dialog.selectedFiles().first();
}

bool QtModal::printerDialog(QPrinter &printer)
{
    // The dialog works on the caller's printer, so the accepted settings arrive there without
    // being copied back.
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

int QtModal::execDialog(QDialog &dialog) { return dialog.exec(); }

bool QtModal::chooseColor(const QString &caption, QColor &colour)
{
    // getColor signals Cancel by an invalid colour, which must not overwrite the caller's.
    const QColor chosen = QColorDialog::getColor(colour, QApplication::activeWindow(), caption);
    if (!chosen.isValid())
        return false;
    colour = chosen;
    return true;
}

} // namespace platform
