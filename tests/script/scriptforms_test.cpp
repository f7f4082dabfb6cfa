// Input forms built by scripts in the script window: a form with an edit, a
// label, a check box and buttons, shown modally (answered here as a user
// would: typing, ticking, clicking), the handlers' results and errors, and
// the forms the run leaves behind.
#include "script/scriptUnit.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace scriptforms_test {

namespace {

platform::ScriptedModal &modal() { return testsupport::modal(); }

void run(TscriptForm &window, const QString &script)
{
    window.TMSFMXMemo1->setPlainText(script);
    window.runSpeedButton->click();
}

template <class W> W *child(QDialog &form, const QString &text)
{
    for (W *w : form.findChildren<W *>())
        if (w->objectName() == text || w->property("text").toString() == text)
            return w;
    ADD_FAILURE() << "no control " << text.toStdString() << " on the form";
    return nullptr;
}

// Asks for a name; OK writes the greeting into the label and closes the
// form with mrOk, Cancel closes it with mrCancel.
const char *const greeting = R"(var f: TscriptForm; e: TEdit; l: TLabel; c: TCheckBox; ok, cancel: TButton;
procedure OkClick(Sender: TObject);
begin
  l.Caption := 'Hello ' + e.Text;
  if c.Checked then l.Caption := l.Caption + '!';
  f.ModalResult := mrOk
end;
begin
  f := TscriptForm.Create(nil); f.Caption := 'Name'; f.Width := 300; f.Height := 160;
  e := TEdit.Create(f); e.Parent := f; e.Name := 'NameEdit'; e.Left := 10; e.Top := 12; e.Text := 'world';
  l := TLabel.Create(f); l.Parent := f; l.Top := 40; l.Name := 'Greeting';
  c := TCheckBox.Create(f); c.Parent := f; c.Caption := 'Shout'; c.Top := 70;
  ok := TButton.Create(f); ok.Parent := f; ok.Caption := 'OK'; ok.Top := 100; ok.OnClick := 'OkClick';
  cancel := TButton.Create(f); cancel.Parent := f; cancel.Caption := 'Cancel'; cancel.Left := 100;
  cancel.ModalResult := mrCancel;
  if f.ShowModal = mrOk then ShowMessage(l.Caption) else ShowMessage('cancelled ' + e.Text);
  f.Free
end.)";

} // namespace

TEST(ScriptForms, AnInputFormReadsTheEditWhenItsButtonIsPressed)
{
    TscriptForm window;
    QString seen;
    modal().push(platform::ScriptedModal::DialogAction([&](QDialog &form) {
        QLineEdit *edit = child<QLineEdit>(form, "NameEdit");
        seen = QStringLiteral("%1 %2x%3 edit at %4,%5 %6")
                   .arg(form.windowTitle())
                   .arg(form.width())
                   .arg(form.height())
                   .arg(edit->x())
                   .arg(edit->y())
                   .arg(edit->text());
        edit->setText(QStringLiteral("Ada"));
        child<QCheckBox>(form, "Shout")->click();
        child<QPushButton>(form, "OK")->click();
        return form.result();
    }));
    run(window, greeting);
    EXPECT_EQ(seen, "Name 300x160 edit at 10,12 world");
    EXPECT_EQ(modal().messages(), QStringList{"Hello Ada!"});

    // A button's ModalResult closes the form; so does closing the window.
    modal().clear();
    modal().push(platform::ScriptedModal::DialogAction([](QDialog &form) {
        child<QPushButton>(form, "Cancel")->click();
        return form.result();
    }));
    modal().push(platform::ScriptedModal::DialogAction([](QDialog &) { return int(QDialog::Rejected); }));
    run(window, greeting);
    run(window, greeting);
    EXPECT_EQ(modal().messages(), (QStringList{"cancelled world", "cancelled world"}));
}

// A failing handler closes its form, and the run ends with the handler's
// error on the handler's line.
TEST(ScriptForms, AHandlersErrorClosesTheFormAndEndsTheRun)
{
    TscriptForm window;
    bool stillOpen = true;
    modal().push(platform::ScriptedModal::DialogAction([&](QDialog &form) {
        form.show();
        child<QPushButton>(form, "Go")->click();
        stillOpen = form.isVisible();
        return form.result();
    }));
    run(window, "procedure Go(Sender: TObject);\n"
                "begin\n"
                "  x := 1 div 0\n"
                "end;\n"
                "f := TscriptForm.Create(nil); b := TButton.Create(f); b.Parent := f; b.Caption := 'Go';\n"
                "b.OnClick := 'Go'; f.ShowModal; ShowMessage('after')");
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(modal().messages(), QStringList{"Division by zero; Line 3"});
    EXPECT_TRUE(window.TMSFMXMemo1->hasBreakPoint(2));
}

// Stop closes a form the script waits for and ends the run.
TEST(ScriptForms, StopClosesAModalForm)
{
    TscriptForm window;
    bool closed = false;
    modal().push(platform::ScriptedModal::DialogAction([&](QDialog &form) {
        form.show();
        window.stopSpeedButton->click();
        QElapsedTimer waited;
        waited.start();
        while (form.isVisible() && !waited.hasExpired(60000))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        closed = !form.isVisible();
        return form.result();
    }));
    run(window, "f := TscriptForm.Create(nil);\nf.ShowModal;\nShowMessage('after')");
    EXPECT_TRUE(closed);
    EXPECT_EQ(modal().messages(), QStringList{"Script stopped; Line 2"});
}

TEST(ScriptForms, MisuseOfFormsIsReportedOnItsLine)
{
    struct Case {
        const char *script;
        const char *message;
    };
    const Case cases[] = {
        {"b := TButton.Create(nil);\nb.Parent := 5", "Parent: Integer is not an object; Line 2"},
        {"b := TButton.Create(nil); l := TLabel.Create(nil);\nb.Parent := l", "A control's Parent is a form; Line 2"},
        {"f := TscriptForm.Create(nil); b := TButton.Create(nil); b.Parent := f;\nf.Free; b.Caption := 'x'",
         "The object has been freed: 'Caption' cannot be used; Line 2"},
        {"f := TscriptForm.Create(nil);\nf.Width := -5", "Width must be from 0 to 100000, not -5; Line 2"},
        {"e := TEdit.Create(nil);\ne.Checked := true", "TEdit has no member 'Checked'; Line 2"},
        {"e := TEdit.Create(nil);\ne.OnClick := 'x'", "TEdit has no member 'OnClick'; Line 2"},
        {"c := TCheckBox.Create(nil);\nc.Show", "TCheckBox has no member 'Show'; Line 2"},
    };
    TscriptForm window;
    for (const Case &c : cases) {
        modal().clear();
        run(window, QString::fromUtf8(c.script));
        EXPECT_EQ(modal().messages(), QStringList{c.message}) << c.script;
    }
}

// A form shown beside the running script is destroyed when the script
// ends; so is one the script forgot to free.
TEST(ScriptForms, TheRunsFormsGoWhenItEnds)
{
    TscriptForm window;
    run(window, "f := TscriptForm.Create(nil); f.Caption := 'Left open'; f.Show;\n"
                "c := TCheckBox.Create(f); c.Parent := f; c.Checked := true;\n"
                "if f.Visible and c.Visible and c.IsChecked then ShowMessage('up');\n"
                "g := TscriptForm.Create(nil); g.Caption := 'Left open'");
    EXPECT_EQ(modal().messages(), QStringList{"up"});
    int left = 0;
    for (const QWidget *w : QApplication::topLevelWidgets())
        left += w->windowTitle() == "Left open";
    EXPECT_EQ(left, 0);
}

} // namespace scriptforms_test
