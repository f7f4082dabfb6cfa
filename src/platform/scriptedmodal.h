#pragma once
// A Modal that never blocks: it records every prompt and answers from a queue.
// Used by the tests and by the vurn-drive tool.

#include "platform/modal.h"

#include <QString>
#include <deque>
#include <functional>
#include <variant>
#include <vector>

namespace platform {

struct Prompt {
    enum class Type { Message, Input, OpenFile, SaveFile, Printer, Dialog, Color };
    Type type = Type::Message;
    MsgKind kind = MsgKind::Error; // for messages
    QString text;                   // message text, input prompt or caption
    FileRequest file;               // file dialogs: what was offered
};

class ScriptedModal : public Modal {
public:
    // An answer: a button, a text (input query, file name), or code that
    // operates a modal dialog and returns its result code.
    using DialogAction = std::function<int(QDialog &)>;
    // A file dialog's answer together with the filter picked: by its
    // position (one-based) or, when `filter` is given, by its caption
    // ("Nexus (*.nex)") or the caption's name ("Nexus"), case ignored. A
    // filter the dialog does not offer makes the prompt an unexpected one.
    struct FileChoice {
        QString name;
        int filterIndex = 1;
        QString filter = {};
    };
    using Answer = std::variant<Button, QString, DialogAction, FileChoice>;

    void push(Answer answer) { answers_.push_back(std::move(answer)); }
    // Queues an answer given as text: "Yes", "No", "OK", "Cancel", "Save", "Discard" or anything else (a text).
    void pushText(const QString &text);

    const std::vector<Prompt> &prompts() const { return prompts_; }
    QStringList messages() const; // the texts of the message boxes, in order
    void clear();
    int pendingAnswers() const { return static_cast<int>(answers_.size()); }

    // Called for a prompt that needs an answer when the queue is empty (or
    // holds an answer of the wrong kind); it decides the reply. By default
    // the prompt is cancelled and the event recorded in unexpectedPrompts().
    std::function<void(const Prompt &)> onUnexpected;
    const std::vector<Prompt> &unexpectedPrompts() const { return unexpected_; }

    Button ask(const QString &text, MsgKind kind, Buttons buttons, Button defaultButton) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QString openFileName(FileRequest &request) override;
    QString saveFileName(FileRequest &request) override;
    bool printerDialog(QPrinter &printer) override;
    int execDialog(QDialog &dialog) override;
    // Answered by a colour name ("#RRGGBB", "red") or Cancel.
    bool chooseColor(const QString &caption, QColor &colour) override;

private:
    template <class T> bool take(T &out);
    void unexpected(const Prompt &prompt);
    QString fileName(Prompt::Type type, FileRequest &request);

    std::deque<Answer> answers_;
    std::vector<Prompt> prompts_;
    std::vector<Prompt> unexpected_;
};

// Installs a ScriptedModal for the lifetime of the guard.
class ScopedScriptedModal {
public:
    ScopedScriptedModal() : previous_(setUi(&modal)) {}
    ~ScopedScriptedModal() { setUi(previous_); }
    ScriptedModal modal;

private:
    Modal *previous_;
};

} // namespace platform
