/*
 * Runs the script typed into an editor window and connects it to the program's table, numeric
 * routines and menu commands. The constructor builds the window and ends in FormCreate, which
 * fills the Scripter with constants and routines. A click on Run resets the state of the run
 * (selectedarr, runtable_), executes the editor's text and then closes the run. The poll hook lets
 * window events through meanwhile, so button handlers and hideEvent can be entered while a script
 * is still executing.
 */
#include "script/scriptUnit.h"

#include "platform/events.h"
#include "platform/modal.h"
#include "platform/scripteditor.h"
#include "platform/speedbutton.h"
#include "platform/textfile.h"
#include "script/scriptdata.h"
#include "script/scriptforms.h"
#include "script/scriptnumeric.h"
#include "table/maindata.h"

#include <QGridLayout>
#include <QHideEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <numbers>

TscriptForm *scriptForm = nullptr;
TscriptoutputForm *scriptoutputForm = nullptr;

namespace {

// Set through setscriptmenurunner; as long as it is empty, clickmenu returns without doing
// anything.
std::function<void(const QString &)> scriptmenurunner;

// A command acts on the run's table; one that opens or makes a table gives
// the run that one.
void clickmenuProc(TscriptForm &form, TatVirtualMachine &vm)
{
    const QString name = vm.GetInputArgAsString(0);
    if (!scriptmenurunner)
        return;
    // This has to come before the command: adoptTable below would otherwise accept a table that
    // had replaced the run's own in the meantime.
    if (mainForm)
        scriptdata::checkruntable(vm, form.runtable());
    scriptmenurunner(name);
    form.adoptTable();
}

// The adapters of the vocabulary's rows: routines that need no window,
// routines that read the run's copy of the selection, and routines that
// read or write the run's table; those that reach the table stop the run
// when another table replaced it.
template <void (*Proc)(TatVirtualMachine &)> void windowless(TscriptForm &, TatVirtualMachine &vm) { Proc(vm); }
// Proc is a template argument, so each instance is an ordinary function whose address fits
// VocabularyRow::proc.
template <void (*Proc)(TatVirtualMachine &, Tmyarray *)> void onselection(TscriptForm &form, TatVirtualMachine &vm)
{
    // The first call of form.selection() in a run reads the main window, so the check precedes it;
    // otherwise the copy could come from a table that is not the run's.
    if (mainForm)
        scriptdata::checkruntable(vm, form.runtable());
    Proc(vm, form.selection());
}
template <void (*Proc)(TatVirtualMachine &, scriptdata::RunTable &)>
void ontable(TscriptForm &form, TatVirtualMachine &vm)
{
    // The check is left to the routine, which receives the RunTable record for it.
    Proc(vm, form.runtable());
}

// The routines scripts call after the output window's, registered in this
// order: arrays and the table, the numeric library and the menu commands.
struct VocabularyRow {
    const char *name;
    // Argument count given to DefineMethod. It has to agree with the indexes the routine reads:
    // clickmenu declares 1 and reads index 0.
    int args;
    TTypeKind result;
    void (*proc)(TscriptForm &form, TatVirtualMachine &vm);
};

// One row is all that definevocabulary needs to register a routine. The adapter has to match the
// routine's signature: a Proc taking a Tmyarray pointer goes with onselection, one taking a
// RunTable with ontable.
constexpr VocabularyRow vocabulary[] = {
    {"vector", 1, tkVariant, windowless<scriptdata::vectorProc>},
    {"array", 2, tkVariant, windowless<scriptdata::arrayProc>},
    {"nrows", 1, tkInteger, windowless<scriptdata::nrowsProc>},
    {"ncols", 1, tkInteger, windowless<scriptdata::ncolsProc>},
    {"row", 2, tkVariant, windowless<scriptdata::rowProc>},
    {"column", 2, tkVariant, windowless<scriptdata::columnProc>},
    {"mean", 1, tkFloat, windowless<scriptnumeric::meanProc>},
    {"skew", 1, tkFloat, windowless<scriptnumeric::skewProc>},
    {"kurtosis", 1, tkFloat, windowless<scriptnumeric::kurtosisProc>},
    {"median", 1, tkFloat, windowless<scriptnumeric::medianProc>},
    {"spreadsheet_array", 0, tkVariant, onselection<scriptdata::spreadsheetarrayProc>},
    {"spreadsheet_groups", 1, tkVariant, onselection<scriptdata::spreadsheetgroupsProc>},
    {"spreadsheet_symbols", 0, tkVariant, onselection<scriptdata::spreadsheetsymbolsProc>},
    {"spreadsheet_rowlabels", 0, tkVariant, onselection<scriptdata::spreadsheetrowlabelsProc>},
    {"spreadsheet_columnlabels", 0, tkVariant, onselection<scriptdata::spreadsheetcolumnlabelsProc>},
    {"spreadsheet_column", 1, tkVariant, ontable<scriptdata::spreadsheetcolumnProc>},
    {"spreadsheet_set", 3, tkNone, ontable<scriptdata::spreadsheetsetProc>},
    {"arrabs", 1, tkVariant, windowless<scriptnumeric::arrabsProc>},
    {"arrcos", 1, tkVariant, windowless<scriptnumeric::arrcosProc>},
    {"arrsin", 1, tkVariant, windowless<scriptnumeric::arrsinProc>},
    {"arrtan", 1, tkVariant, windowless<scriptnumeric::arrtanProc>},
    {"arrsqrt", 1, tkVariant, windowless<scriptnumeric::arrsqrtProc>},
    {"arrln", 1, tkVariant, windowless<scriptnumeric::arrlnProc>},
    {"arrexp", 1, tkVariant, windowless<scriptnumeric::arrexpProc>},
    {"inv", 1, tkVariant, windowless<scriptnumeric::invProc>},
    {"arrmult", 2, tkVariant, windowless<scriptnumeric::arrmultProc>},
    {"svd", 1, tkVariant, windowless<scriptnumeric::svdProc>},
    {"eig", 1, tkVariant, windowless<scriptnumeric::eigProc>},
    {"cov", 1, tkVariant, windowless<scriptnumeric::covProc>},
    {"tan", 1, tkFloat, windowless<scriptnumeric::tanProc>},
    {"arctan2", 2, tkFloat, windowless<scriptnumeric::arctan2Proc>},
    {"fresnel", 1, tkVariant, windowless<scriptnumeric::fresnelProc>},
    {"normal", 2, tkFloat, windowless<scriptnumeric::gaussProc>},
    {"gamma", 1, tkFloat, windowless<scriptnumeric::gammaProc>},
    {"invnorm", 1, tkFloat, windowless<scriptnumeric::invnormProc>},
    {"invchi2", 2, tkFloat, windowless<scriptnumeric::invchi2Proc>},
    {"linfit", 2, tkVariant, windowless<scriptnumeric::linfitProc>},
    {"clickmenu", 1, tkNone, clickmenuProc},
};

// The colour numbers of the drawing routines.
const std::pair<const char *, int> colourConstants[] = {{"black", 0}, {"red", 1},    {"blue", 2},  {"green", 3},
                                                        {"purple", 4}, {"yellow", 5}, {"gray", 6}, {"brown", 7}};

} // namespace

TscriptForm::TscriptForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("scriptForm"));
    setWindowTitle(QStringLiteral("Scripting"));
    resize(586, 440);
    auto *layout = new QVBoxLayout(this);
    TMSFMXMemo1 = new platform::ScriptEditor(this);
    TMSFMXMemo1->setObjectName(QStringLiteral("TMSFMXMemo1"));
    TMSFMXMemo1->setCompletion(
        {QStringLiteral("ShowMessage()"), QStringLiteral("MessageDlg()")},
        {QStringLiteral("ShowMessage(const Msg: string);"),
         QStringLiteral("MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; HelpCtx: "
                        "Longint): Integer);")});
    layout->addWidget(TMSFMXMemo1);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(72);
    auto *grid = new QGridLayout(panel);
    using platform::ButtonImage;
    const auto button = [&](const char *name, const char *caption, ButtonImage image, int row, int col) {
        QToolButton *b = platform::speedbutton(panel, name, QString::fromLatin1(caption), image);
        grid->addWidget(b, row, col);
        return b;
    };
    runSpeedButton = button("runSpeedButton", "Run", ButtonImage::Run, 0, 0);
    stopSpeedButton = button("stopSpeedButton", "Stop", ButtonImage::Stop, 1, 0);
    openSpeedButton = button("openSpeedButton", "Open", ButtonImage::Open, 0, 1);
    saveSpeedButton = button("saveSpeedButton", "Save", ButtonImage::Save, 1, 1);
    copySpeedButton = button("copySpeedButton", "Copy", ButtonImage::Copy, 0, 2);
    pasteSpeedButton = button("pasteSpeedButton", "Paste", ButtonImage::Paste, 1, 2);
    undoSpeedButton = button("undoSpeedButton", "Undo", ButtonImage::Undo, 0, 3);
    redoSpeedButton = button("redoSpeedButton", "Redo", ButtonImage::Redo, 1, 3);
    // The empty column 4 takes the spare width, which keeps the buttons of columns 0 to 3 together
    // at the left and pushes Close in column 5 to the right edge.
    grid->setColumnStretch(4, 1);
    closeSpeedButton = button("closeSpeedButton", "Close", ButtonImage::Close, 0, 5);
    layout->addWidget(panel);

    connect(runSpeedButton, &QToolButton::clicked, this, &TscriptForm::runSpeedButtonClick);
    connect(stopSpeedButton, &QToolButton::clicked, this, &TscriptForm::stopSpeedButtonClick);
    connect(openSpeedButton, &QToolButton::clicked, this, &TscriptForm::openSpeedButtonClick);
    connect(saveSpeedButton, &QToolButton::clicked, this, &TscriptForm::saveSpeedButtonClick);
    // These four concern the text alone, so they go straight to the editor's own slots.
    connect(copySpeedButton, &QToolButton::clicked, TMSFMXMemo1, &QPlainTextEdit::copy);
    connect(pasteSpeedButton, &QToolButton::clicked, TMSFMXMemo1, &QPlainTextEdit::paste);
    connect(undoSpeedButton, &QToolButton::clicked, TMSFMXMemo1, &QPlainTextEdit::undo);
    connect(redoSpeedButton, &QToolButton::clicked, TMSFMXMemo1, &QPlainTextEdit::redo);
    connect(closeSpeedButton, &QToolButton::clicked, this, &QWidget::close);
    setRunning(false);
    FormCreate();
}

void TscriptForm::FormCreate()
{
    defineformclasses(Scripter);
    Scripter.AddConstant(QStringLiteral("mrOk"), script::Value::integer(1));
    Scripter.AddConstant(QStringLiteral("mrCancel"), script::Value::integer(2));
    Scripter.OnCompileError = [this](QString &msg, int row, int col, bool &show) { compileError(msg, row, col, show); };
    Scripter.OnRuntimeError = [this](QString &msg, int row, int col, bool &show) { runtimeError(msg, row, col, show); };
    // Scripts may use a variable without declaring it first.
    Scripter.OptionExplicit = false;
    for (const auto &[name, number] : colourConstants)
        Scripter.AddConstant(QLatin1String(name), script::Value::integer(number));
    Scripter.AddConstant(QStringLiteral("pi"), script::Value::real(std::numbers::pi));
    defineoutputprocedures(Scripter);
    definevocabulary(Scripter, *this);
    // Windows repaint and Stop can be pressed while a script runs.
    Scripter.setPollHook([] { platform::processPendingMessages(); });
    // -1 stands for no marked line; other values are editor lines counted from 0.
    lasterrorline = -1;
}

void definevocabulary(TatScripter &scripter, TscriptForm &form)
{
    // The closure copies proc but holds form by reference, so form has to live as long as the
    // scripter can call these methods.
    for (const VocabularyRow &row : vocabulary)
        scripter.DefineMethod(QLatin1String(row.name), row.args, row.result,
                              [&form, proc = row.proc](TatVirtualMachine &vm) { proc(form, vm); });
}

void setscriptmenurunner(std::function<void(const QString &)> runner) { scriptmenurunner = std::move(runner); }

// Fetches the selection on first use and then returns the same copy for the rest of the run, so
// later changes to the table do not show in it. The result is null without a main window or when
// getarray delivers nothing; in the latter case the next call tries again. The form keeps
// ownership and frees the copy when the run ends, so callers must not hold on to the pointer.
Tmyarray *TscriptForm::selection()
{
    if (!selectedarr && mainForm)
        mainForm->getarray(selectedarr, false);
    return selectedarr.get();
}

// Replaces only the table stamp; undorun keeps the mark set at the start of the run.
void TscriptForm::adoptTable()
{
    if (mainForm)
        runtable_.table = mainForm->stamp();
}

void TscriptForm::execute()
{
    show();
    raise();
}

// Switches the two buttons only; whether a script is executing is known from Scripter.running().
void TscriptForm::setRunning(bool on)
{
    runSpeedButton->setEnabled(!on);
    stopSpeedButton->setEnabled(on);
}

// Execute returns only when the script is over, so the lines after it close the run, whether it
// finished, failed or was stopped. The running check must stay first: a nested call would
// otherwise reset selectedarr and runtable_ under the script still using them.
void TscriptForm::runSpeedButtonClick()
{
    if (Scripter.running())
        return; // Run was pressed while the script let events through
    if (lasterrorline >= 0)
        TMSFMXMemo1->SetBreakPoint(lasterrorline, false);
    // The text is copied here, so edits made during the run count only from the next one.
    Scripter.SourceCode = TMSFMXMemo1->toPlainText();
    if (scriptoutputForm)
        scriptoutputForm->show();
    selectedarr.reset();
    // The order matters: the whole record is cleared first, then the undo mark is taken before the
    // script can change a cell, and adoptTable fills in the table.
    runtable_ = {};
    runtable_.undorun = GridModel::mark();
    adoptTable();
    setRunning(true);
    Scripter.Execute();
    setRunning(false);
    if (mainForm)
        mainForm->joinundo(runtable_.undorun);
    // Also after an error, so that the next run starts clean.
    if (scriptoutputForm)
        scriptoutputForm->redrawgraphic();
    freearray(selectedarr);
    // The zero timer starts the action from the event loop, after this handler has returned, and
    // drops it if the form is destroyed first. std::exchange empties afterRun_, so the action does
    // not run again after the next script.
    if (afterRun_)
        QTimer::singleShot(0, this, std::exchange(afterRun_, nullptr));
}

// Only a request: the script ends when the Scripter acts on it, and control then continues after
// Execute in runSpeedButtonClick.
void TscriptForm::stopSpeedButtonClick() { Scripter.requestStop(); }

// Meant for a moment when a script is running, because the action is started only at the end of
// runSpeedButtonClick. A second call before then replaces the first action.
void TscriptForm::stopThen(std::function<void()> then)
{
    afterRun_ = std::move(then);
    Scripter.requestStop();
}

// Closing the window stops its script; minimising it does not.
void TscriptForm::hideEvent(QHideEvent *event)
{
    // spontaneous() is true for a hide that comes from the window system, such as minimising, and
    // false for one caused by close() or hide() in the program.
    if (!event->spontaneous() && Scripter.running())
        Scripter.requestStop();
    Tform::hideEvent(event);
}

// Both kinds of error are reported alike: the message with its line, and
// the line marked in the editor until the next run.
void TscriptForm::compileError(QString &msg, int row, int /*col*/, bool &showException)
{
    msg += QStringLiteral("; Line %1").arg(row);
    platform::showError(msg);
    TMSFMXMemo1->SetBreakPoint(row - 1, true);
    lasterrorline = row - 1;
    // The error has just been shown, so the scripter is told not to show it as well.
    showException = false;
}

void TscriptForm::runtimeError(QString &msg, int row, int col, bool &showException)
{
    compileError(msg, row, col, showException);
}

namespace {

// The file dialogs of Open and Save: no filter, no default extension.
QString scriptFileName(bool save)
{
    platform::FileRequest request;
    request.caption = save ? QStringLiteral("Save script") : QStringLiteral("Open script");
    // Both callers take an empty name as a cancelled dialog and return.
    return save ? platform::ui().saveFileName(request) : platform::ui().openFileName(request);
}

} // namespace

void TscriptForm::openSpeedButtonClick()
{
    const QString name = scriptFileName(false);
    if (name.isEmpty())
        return;
    QString text, error;
    // The file is read into a local, so a failed read leaves the editor's text as it was.
    if (!platform::readTextFile(name, text, &error)) {
        platform::showError(error);
        return;
    }
    // The pairs have to be replaced first: "a\r\nb" becomes "a\nb", whereas replacing the single
    // \r first would give two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // setPlainText also clears the undo history, so Undo cannot bring back the earlier text.
    TMSFMXMemo1->setPlainText(text);
}

void TscriptForm::saveSpeedButtonClick()
{
    const QString name = scriptFileName(true);
    if (name.isEmpty())
        return;
    QString text = TMSFMXMemo1->toPlainText();
    // The closing line break goes into the saved copy only, not into the editor; an empty script
    // is written as an empty file.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    QString error;
    if (!platform::writeTextFile(name, text, platform::TextEncoding::Utf8, &error))
        platform::showError(error);
}
