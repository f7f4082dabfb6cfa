#pragma once
// The script window ("Scripting"): an editor for scripts in the program's
// Pascal-syntax script language, with Run, Stop, Open, Save, Copy, Paste,
// Undo, Redo and Close. A run compiles and runs the script on the user-
// interface thread; errors are shown with their line, which the editor
// marks until the next run. One window is made at start-up; closing hides
// it, and stops a running script.
//
// The script output window ("Script output", scriptoutputUnit.h) shows
// what scripts write; scripts build input forms of their own with the
// classes of scriptforms.h.

#include "table/selection.h"
#include "platform/forms.h"
#include "platform/scripter.h"
#include "script/scriptdata.h"
#include "script/scriptoutputUnit.h"

#include <functional>

class QToolButton;
namespace platform {
class ScriptEditor;
}

class TscriptForm : public Tform {
    Q_OBJECT
public:
    explicit TscriptForm(QWidget *owner = nullptr);
    // Shows the window.
    void execute();

    bool running() const { return Scripter.running(); }
    // The run's copy of the table's selection, taken by the first routine
    // that asks (the table's own message when it can't be made); null when
    // there is none.
    Tmyarray *selection();
    // The table the run reads and writes, and its undo step.
    scriptdata::RunTable &runtable() { return runtable_; }
    // The table open now becomes the run's (at the start, and after a menu
    // command of the script).
    void adoptTable();
    // Stops the running script and calls `then` once the run has ended.
    void stopThen(std::function<void()> then);

    platform::ScriptEditor *TMSFMXMemo1;
    QToolButton *runSpeedButton, *stopSpeedButton, *openSpeedButton, *saveSpeedButton, *copySpeedButton,
        *pasteSpeedButton, *undoSpeedButton, *redoSpeedButton, *closeSpeedButton;

    void runSpeedButtonClick();
    void stopSpeedButtonClick();
    void openSpeedButtonClick();
    void saveSpeedButtonClick();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void FormCreate();
    void compileError(QString &msg, int row, int col, bool &showException);
    void runtimeError(QString &msg, int row, int col, bool &showException);
    void setRunning(bool on);

    TatScripter Scripter;
    int lasterrorline = -1;   // editor line (from 0) marked by the last error; -1 for none
    TmyarrayP selectedarr;    // the run's copy of the table's selection, taken on first use
    scriptdata::RunTable runtable_;
    std::function<void()> afterRun_;
};

// Registers the routines of the vocabulary from `vector` to `clickmenu` on an
// interpreter (the output window's come first, defineoutputprocedures); the
// selection routines read form's copy of the selection.
void definevocabulary(TatScripter &scripter, TscriptForm &form);

// How clickmenu runs a main-menu command by its script name ("TRANSPOSE");
// the main window installs it at start-up. Unknown names do nothing.
void setscriptmenurunner(std::function<void(const QString &name)> runner);

// The windows of the run (null before start-up and after the end).
extern TscriptForm *scriptForm;
extern TscriptoutputForm *scriptoutputForm;
