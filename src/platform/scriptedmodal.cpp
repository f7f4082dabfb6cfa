/*
 * Replies to modal prompts from a first-in, first-out queue of typed answers. Each prompt is
 * recorded before an answer is sought, and take() removes the front answer if its type fits, so a
 * method can try several types in turn. When none fits, the prompt is reported through
 * unexpected() and a cancelling or default reply is returned, so the order of the queue has to
 * match the order of the prompts.
 */
#include "platform/scriptedmodal.h"

#include <QColor>

#include <QDialog>

namespace platform {

// The match is exact and case-sensitive: "OK" queues a button, "ok" a text. To queue the text
// "Yes" itself, call push() with a QString.
void ScriptedModal::pushText(const QString &text)
{
    static const std::pair<const char *, Button> names[] = {
        {"Yes", Button::Yes}, {"No", Button::No}, {"OK", Button::OK}, {"Cancel", Button::Cancel},
        {"Save", Button::Save}, {"Discard", Button::Discard}};
    for (const auto &[name, button] : names)
        if (text == QLatin1String(name)) {
            push(button);
            return;
        }
    push(text);
}

QStringList ScriptedModal::messages() const
{
    QStringList out;
    for (const Prompt &p : prompts_)
        if (p.type == Prompt::Type::Message)
            out << p.text;
    return out;
}

void ScriptedModal::clear()
{
    answers_.clear();
    prompts_.clear();
    unexpected_.clear();
}

// On failure both the queue and `out` stay as they were, which lets callers try another type on
// the same answer.
template <class T> bool ScriptedModal::take(T &out)
{
    if (answers_.empty() || !std::holds_alternative<T>(answers_.front()))
        return false;
    out = std::get<T>(answers_.front());
    answers_.pop_front();
    return true;
}

void ScriptedModal::unexpected(const Prompt &prompt)
{
    unexpected_.push_back(prompt);
    if (onUnexpected)
        onUnexpected(prompt);
}

Button ScriptedModal::ask(const QString &text, MsgKind kind, Buttons buttons, Button defaultButton)
{
    const Prompt prompt{Prompt::Type::Message, kind, text, {}};
    prompts_.push_back(prompt);
    // A box with only an OK button needs no answer; a queued OK is consumed.
    if (buttons == static_cast<int>(Button::OK)) {
        // Any other front answer is left for the next prompt: with Yes queued, an OK-only message
        // passes and a following Yes/No question still gets the Yes.
        if (!answers_.empty() && std::holds_alternative<Button>(answers_.front()) &&
            std::get<Button>(answers_.front()) == Button::OK)
            answers_.pop_front();
        return Button::OK;
    }
    Button answer = Button::None;
    // `buttons` is a bit mask. A button that the box does not offer is used up and the prompt
    // counts as unexpected; the reply is then Cancel if offered, else No, else the default.
    if (take(answer) && (buttons & static_cast<int>(answer)))
        return answer;
    unexpected(prompt);
    if (buttons & static_cast<int>(Button::Cancel))
        return Button::Cancel;
    return (buttons & static_cast<int>(Button::No)) ? Button::No : defaultButton;
}

bool ScriptedModal::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    const Prompt p{Prompt::Type::Input, MsgKind::Confirmation, prompt, {}};
    prompts_.push_back(p);
    QString text;
    if (take(text)) {
        value = text;
        return true;
    }
    Button button = Button::None;
    if (take(button))
        return button == Button::OK; // OK keeps the default value
    unexpected(p);
    return false;
}

namespace {

// The one-based position of the filter with the given caption or name
// (the caption before " ("), case ignored; 0 when there is none.
int filterPosition(const QStringList &filters, const QString &wanted)
{
    for (int i = 0; i < filters.size(); ++i) {
        const QString &caption = filters[i];
        // "Nexus (*.nex)" gives "Nexus". Without " (" indexOf returns -1, and left(-1) keeps the
        // whole caption.
        const QString name = caption.left(caption.indexOf(QLatin1String(" ("))).trimmed();
        if (caption.compare(wanted, Qt::CaseInsensitive) == 0 || name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

} // namespace

QString ScriptedModal::fileName(Prompt::Type type, FileRequest &request)
{
    const Prompt p{type, MsgKind::Confirmation, request.caption, request};
    prompts_.push_back(p);
    QString name;
    if (take(name))
        return name;
    FileChoice choice;
    if (take(choice)) {
        const int index = choice.filter.isEmpty() ? choice.filterIndex : filterPosition(request.filters, choice.filter);
        // An unknown caption arrives here as 0 and fails like a position out of range. The
        // request's filterIndex is written after this check, so a refused choice leaves it
        // unchanged.
        if (index < 1 || index > request.filters.size()) {
            unexpected(p);
            return {};
        }
        request.filterIndex = index;
        return choice.name;
    }
    Button button = Button::None;
    // Any button, even OK, cancels a file dialog, as it carries no name.
    if (!take(button))
        unexpected(p);
    return {};
}

QString ScriptedModal::openFileName(FileRequest &request) { return fileName(Prompt::Type::OpenFile, request); }

QString ScriptedModal::saveFileName(FileRequest &request) { return fileName(Prompt::Type::SaveFile, request); }

bool ScriptedModal::printerDialog(QPrinter &)
{
    const Prompt p{Prompt::Type::Printer, MsgKind::Confirmation, QStringLiteral("Print"), {}};
    prompts_.push_back(p);
    Button button = Button::None;
    if (take(button))
        return button == Button::OK || button == Button::Yes;
    unexpected(p);
    return false;
}

bool ScriptedModal::chooseColor(const QString &caption, QColor &colour)
{
    const Prompt p{Prompt::Type::Color, MsgKind::Confirmation, caption, {}};
    prompts_.push_back(p);
    QString name;
    if (take(name) && QColor::isValidColorName(name)) {
        colour = QColor::fromString(name);
        return true;
    }
    Button button = Button::None;
    // A text that is no valid colour has already used up this prompt's answer; the short circuit
    // keeps the next button in the queue for the next prompt.
    if (!name.isEmpty() || !take(button))
        unexpected(p);
    return false;
}

int ScriptedModal::execDialog(QDialog &dialog)
{
    const Prompt p{Prompt::Type::Dialog, MsgKind::Confirmation, dialog.windowTitle(), {}};
    prompts_.push_back(p);
    DialogAction action;
    // The action is off the queue before it runs, so prompts it raises itself take the answers
    // queued after it.
    if (take(action))
        return action(dialog);
    Button button = Button::None;
    if (take(button))
        return button == Button::OK || button == Button::Yes ? QDialog::Accepted : QDialog::Rejected;
    unexpected(p);
    return QDialog::Rejected;
}

} // namespace platform
