#pragma once
// Walking the main menu in-process: a modal interface that answers every
// question with its default, the windows a command has shown, the compute
// buttons in them, and closing them again. Header-only, for any test program
// that links the main window.

#include "platform/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace menuwalk {

// Answers as a user who accepts every default: the default button of a
// message box (Yes to the questions named in answeredYes), the offered value
// of an input query, OK on an options dialog; file, printer and colour
// dialogs are cancelled (they offer no default). Every message box is kept.
class DefaultAnswers : public platform::Modal {
public:
    platform::Button ask(const QString &text, platform::MsgKind kind, platform::Buttons buttons,
                         platform::Button defaultButton) override
    {
        messages << text;
        if (kind == platform::MsgKind::Error)
            ++errors;
        if (answeredYes.contains(text) && buttons & static_cast<int>(platform::Button::Yes))
            return platform::Button::Yes;
        if (buttons & static_cast<int>(defaultButton))
            return defaultButton;
        return buttons & static_cast<int>(platform::Button::OK) ? platform::Button::OK : platform::Button::Cancel;
    }
    // A query with no offered value (a count of variables, the value to fill
    // cells with) is answered emptyAnswer.
    bool inputQuery(const QString &, const QString &prompt, QString &value) override
    {
        messages << prompt;
        if (value.isEmpty())
            value = emptyAnswer;
        return true;
    }
    QString openFileName(platform::FileRequest &) override { return {}; }
    QString saveFileName(platform::FileRequest &) override { return {}; }
    bool printerDialog(QPrinter &) override { return false; }
    int execDialog(QDialog &) override { return QDialog::Accepted; }
    bool chooseColor(const QString &, QColor &) override { return false; }

    QString emptyAnswer; // left empty, as a user who only accepts defaults
    // Questions about the table answered Yes whatever their default, as a
    // user who knows what the table holds answers them.
    QStringList answeredYes;
    QStringList messages;
    int errors = 0; // the messages shown as errors
};

// The visible top-level windows other than `main`. They are found through
// the shown native windows: the top-level widgets are found by walking every
// widget of the program, which costs more than most commands once a walk has
// made each dialog.
inline std::vector<QPointer<QWidget>> shownWindows(const QWidget *main)
{
    std::vector<QPointer<QWidget>> shown;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        QWidget *w = QWidget::find(window->winId());
        if (w && w != main && w->isWindow() && w->isVisible() && !w->inherits("QMenu"))
            shown.emplace_back(w);
    }
    return shown;
}

// Clicks each enabled button of the window that computes: named or captioned
// "...compute..." (Compute, Recompute, computeButton). Returns how many.
inline int clickComputeButtons(QWidget *window)
{
    static const QRegularExpression computes(QStringLiteral("compute"), QRegularExpression::CaseInsensitiveOption);
    std::vector<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->objectName().contains(computes) || b->text().contains(computes))
            buttons.emplace_back(b);
    int clicked = 0;
    for (const QPointer<QAbstractButton> &b : buttons)
        if (b && b->isEnabled() && b->isVisibleTo(window)) {
            b->click();
            ++clicked;
        }
    return clicked;
}

// Closes every shown window but `main`; the windows that would not close (a
// window refuses while it computes) are returned.
inline std::vector<QPointer<QWidget>> closeWindows(const QWidget *main)
{
    std::vector<QPointer<QWidget>> stayed;
    for (const QPointer<QWidget> &w : shownWindows(main))
        if (w && !w->close() && w && w->isVisible())
            stayed.push_back(w);
    return stayed;
}

} // namespace menuwalk
