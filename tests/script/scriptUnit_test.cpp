// The script window: runs, error reports with their line mark, Stop, the
// files of the Open and Save buttons, and the editor's colouring and
// completion.
#include "platform/events.h"
#include "platform/scripteditor.h"
#include "script/scriptUnit.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace scriptUnit_test {

namespace {

platform::ScriptedModal &modal() { return testsupport::modal(); }

// The script window and the output window, as start-up makes them.
struct ScriptWindows {
    // The two global form pointers are set before execute(), so the window finds itself and its
    // output window through them. Since they are global, only one ScriptWindows may exist at a
    // time.
    ScriptWindows()
    {
        scriptForm = &form;
        scriptoutputForm = &output;
        form.execute();
    }
    // This body runs before the members are destroyed, so the globals never point at a dead form.
    ~ScriptWindows()
    {
        scriptForm = nullptr;
        scriptoutputForm = nullptr;
    }
    // click() is synchronous: the call returns only when the script has ended, failed or been
    // stopped.
    void run(const QString &script)
    {
        form.TMSFMXMemo1->setPlainText(script);
        form.runSpeedButton->click();
    }
    // Declared before form so that it is destroyed after it.
    TscriptoutputForm output;
    TscriptForm form;
};

// Sends key presses with text but key code 0, one per character, so the editor reacts as it does
// to typing; setPlainText would bypass its key handling.
void type(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// The highlighter puts its formats in the block's layout, not in the document's own character
// formats. A column outside the ranges gives a default format, which is black and not italic.
QTextCharFormat formatAt(const QTextBlock &block, int column)
{
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (column >= r.start && column < r.start + r.length)
            return r.format;
    return {};
}

} // namespace

TEST(ScriptWindow, EmptyScriptRunsAndShowsTheOutputWindow)
{
    ScriptWindows w;
    w.run(QString());
    EXPECT_TRUE(modal().prompts().empty());
    EXPECT_TRUE(w.output.isVisible());
    EXPECT_TRUE(w.form.runSpeedButton->isEnabled());
    EXPECT_FALSE(w.form.stopSpeedButton->isEnabled());
}

TEST(ScriptWindow, ErrorsShowTheirLineAndMarkIt)
{
    ScriptWindows w;
    w.run("x := ;");
    EXPECT_EQ(modal().messages(), QStringList{"Expression expected but ';' found; Line 1"});
    EXPECT_TRUE(w.form.TMSFMXMemo1->hasBreakPoint(0));

    // The next run removes the mark before it runs; a run-time error marks its own line.
    modal().clear();
    w.run("x := 1;\ny := 0;\nShowMessage(IntToStr(x div y))");
    EXPECT_FALSE(w.form.TMSFMXMemo1->hasBreakPoint(0));
    EXPECT_TRUE(w.form.TMSFMXMemo1->hasBreakPoint(2));
    EXPECT_EQ(modal().messages(), QStringList{"Division by zero; Line 3"});

    modal().clear();
    w.run("ShowMessage('ok ' + FloatToStr(pi / 2) + ' ' + IntToStr(mrCancel + brown))");
    EXPECT_FALSE(w.form.TMSFMXMemo1->hasBreakPoint(2));
    // FloatToStr gives 15 significant digits: 1.5707963267948966 rounds to 1.57079632679490, and
    // the last zero is dropped.
    EXPECT_EQ(modal().messages(), QStringList{"ok 1.5707963267949 9"});
}

// Stop ends an endless loop at its next check; Run is disabled meanwhile.
TEST(ScriptWindow, StopEndsARunawayScript)
{
    ScriptWindows w;
    // run() blocks the test's event loop, so the timer can fire only if the running script lets
    // events through here.
    platform::setPendingMessageHandler([] { QCoreApplication::processEvents(); });
    // Starts as true, so the check below passes only if the timer read the button during the run.
    bool runEnabled = true;
    QTimer::singleShot(150, [&] {
        runEnabled = w.form.runSpeedButton->isEnabled();
        w.form.stopSpeedButton->click();
    });
    w.run("x := 0;\nwhile true do\n  x := x + 1");
    // The handler outlives the test unless it is reset.
    platform::setPendingMessageHandler({});
    EXPECT_FALSE(runEnabled);
    EXPECT_EQ(modal().messages(), QStringList{"Script stopped; Line 3"});
    EXPECT_TRUE(w.form.runSpeedButton->isEnabled());
}

TEST(ScriptWindow, ClosingTheWindowStopsTheScript)
{
    ScriptWindows w;
    platform::setPendingMessageHandler([] { QCoreApplication::processEvents(); });
    // Armed before run(), which would not return from the endless loop otherwise.
    QTimer::singleShot(100, [&] { w.form.closeSpeedButton->click(); });
    w.run("repeat until false");
    platform::setPendingMessageHandler({});
    EXPECT_EQ(modal().messages(), QStringList{"Script stopped; Line 1"});
    EXPECT_FALSE(w.form.isVisible());
}

TEST(ScriptWindow, OpenAndSaveScripts)
{
    ScriptWindows w;
    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.pas");
    w.form.TMSFMXMemo1->setPlainText("// Größe\nShowMessage('é')");
    // The path answers the file dialog that opens inside the click, so it must be queued first.
    modal().push(saved);
    w.form.saveSpeedButton->click();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // UTF-8 without a byte order mark, plus a final line end that the editor's text lacks. The
    // literal is split because the e would otherwise be read as another hex digit of \x9F.
    EXPECT_EQ(file.readAll(), QByteArray("// Gr\xC3\xB6\xC3\x9F" "e\nShowMessage('\xC3\xA9')\n"));

    // A Windows-1252 file with CR LF line ends reads as its text.
    const QString old = dir.filePath("old.pas");
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
    // The byte E9 followed by a quote is not valid UTF-8, but is é in Windows-1252.
    oldFile.write("x := 'caf\xE9';\r\nShowMessage(x)\r\n");
    oldFile.close();
    modal().push(old);
    w.form.openSpeedButton->click();
    EXPECT_EQ(w.form.TMSFMXMemo1->toPlainText(), QString::fromUtf8("x := 'caf\xC3\xA9';\nShowMessage(x)\n"));

    // A file that cannot be read leaves the editor as it was.
    modal().push(dir.filePath("missing.pas"));
    w.form.openSpeedButton->click();
    EXPECT_EQ(modal().messages().size(), 1);
    EXPECT_TRUE(w.form.TMSFMXMemo1->toPlainText().startsWith("x := 'caf"));
}

// Comments across lines keep their colour on the following lines; keywords
// are found in any case.
TEST(ScriptWindow, EditorColoursPascal)
{
    ScriptWindows w;
    platform::ScriptEditor *editor = w.form.TMSFMXMemo1;
    editor->setPlainText("BEGIN { a\nx := 'y' } x := $1F;\n(* c\n*) s := \"q\" // z");
    const QTextDocument *doc = editor->document();
    const QTextBlock l1 = doc->findBlockByNumber(0), l2 = doc->findBlockByNumber(1), l4 = doc->findBlockByNumber(3);
    EXPECT_EQ(formatAt(l1, 0).foreground().color(), QColor(0, 128, 0));
    // Column 6 is the y between quotes: the comment opened on the line before wins over the string
    // colour.
    EXPECT_TRUE(formatAt(l2, 6).fontItalic());                                 // inside the { } comment
    EXPECT_EQ(formatAt(l2, 6).foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(formatAt(l2, 16).foreground().color(), QColor(255, 0, 255)); // $1F
    EXPECT_EQ(formatAt(l2, 13).foreground().color(), QColor(Qt::red));     // :=
    EXPECT_EQ(formatAt(l4, 0).foreground().color(), QColor(Qt::black));    // the end of the (* *) comment
    EXPECT_EQ(formatAt(l4, 8).foreground().color(), QColor(Qt::blue));     // "q"
    EXPECT_TRUE(formatAt(l4, 13).fontItalic());                            // // z
}

TEST(ScriptWindow, CompletionAfterDot)
{
    ScriptWindows w;
    platform::ScriptEditor *editor = w.form.TMSFMXMemo1;
    editor->setFocus();
    type(editor, "  .mes");
    ASSERT_TRUE(editor->completer()->popup()->isVisible());
    EXPECT_EQ(editor->completer()->currentCompletion(), "MessageDlg()");
    // The keys go to the popup, which has the completer's key handling: Down selects the entry and
    // Return accepts it.
    for (const int key : {Qt::Key_Down, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(editor->completer()->popup(), &press);
    }
    // The completion replaces the dot as well as the typed letters, and matches them in any case.
    EXPECT_EQ(editor->toPlainText(), "  MessageDlg()");
    EXPECT_TRUE(editor->parameterHint().startsWith("MessageDlg(const Msg: string; DlgType"));
    type(editor, ".z");
    EXPECT_FALSE(editor->completer()->popup()->isVisible());
}

} // namespace scriptUnit_test
