// vurn-drive: runs the real main window offscreen and carries out the steps
// given on its command line, in order, as a user would. Used by the
// end-to-end tests. Exit status: 0 done, 1 a step failed (a save), 2 an
// unknown menu path, control or cell, or a malformed step, 3 a background
// computation that did not end in time.

#include "drivesupport.h"

#include "table/gridevents.h"
#include "app/window/maingrid.h"
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "platform/backgroundtask.h"
#include "platform/desktop.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/memoryfailure.h"
#include "platform/numberformat.h"
#include "platform/scriptedmodal.h"
#include "platform/threadexit.h"
#include "platform/textfile.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <cstdio>
#include <utility>

namespace {

// Printed by --help, which then carries on with the steps after it, and before the error for an
// unknown step, which ends the run with status 2. It is decoded as Latin-1, so keep the text to
// plain ASCII; other characters in a UTF-8 source would come out garbled.
const char *usage =
    "usage: vurn-drive [--timeout SECONDS] STEP...\n"
    "  (after each step the driver waits until no computation runs, except after\n"
    "  a step preceded by --no-wait)\n"
    "  --no-wait                   do not wait for the computations the next step starts\n"
    "  --pause MS                  let the program run for MS milliseconds\n"
    "  --pause-work MS             let the computations run until their own threads have had MS\n"
    "                              milliseconds of processor time (after --record-polls), or none runs\n"
    "  --close                     close the front dialog as the window manager does and print\n"
    "                              \"== closed in N ms ==\" (N: how long the close took)\n"
    "  --stopped                   once every computation has ended (within --timeout), print\n"
    "                              \"== stopped N ms after the close, K late reports ==\" (K: progress\n"
    "                              reports the computations made after they were cancelled)\n"
    "  --record-polls              from here on record the computations' looks at their cancel flag;\n"
    "                              --stopped then prints also \"== processor time: R ms before the\n"
    "                              close, W ms without a look, S ms after the close on one thread,\n"
    "                              A ms on all ==\" (the ms of their threads' own processor time: R\n"
    "                              in all before the cancel, W the longest stretch of one thread\n"
    "                              between two looks before it, S and A after it)\n"
    "  --open FILE                 open a data file\n"
    "  --cell C R TEXT             type TEXT into data cell C, R (the first data cell is 1 1)\n"
    "  --select C1 R1 C2 R2        select data cells\n"
    "  --select-columns 1,3        pick whole data columns\n"
    "  --select-all                select the whole table\n"
    "  --answer TEXT               answer to the next prompt (Yes, No, OK, Cancel, Save, Discard, a text or file name)\n"
    "  --menu \"Edit > Undo\"        run a menu command by its captions\n"
    "  --set NAME=VALUE            set a control of the front dialog\n"
    "  --set NAME=@FILE            set a text control of the front dialog to the file's text\n"
    "                              (a list or table view: select the row whose first column\n"
    "                              reads VALUE, or whose text starts with the line VALUE,\n"
    "                              or the row of index VALUE from 0; a tab control: show\n"
    "                              the tab captioned VALUE)\n"
    "  --click NAME                click a button of the front dialog\n"
    "                              (NAME may be a path: Tspanel2/widthEdit is the first\n"
    "                              widthEdit under the first Tspanel2)\n"
    "  --dump                      messages so far, then the front dialog's grids and texts,\n"
    "                              then its named plain labels and edits as NAME: text lines\n"
    "  --drag NAME X1 Y1 X2 Y2     drag with the left button in a control of the front dialog,\n"
    "                              from (X1, Y1) to (X2, Y2) in its pixels\n"
    "  --export-graph FILE         write the front dialog's showing graph (.svg, .pdf, .png)\n"
    "  --dump-table                print the table\n"
    "  --save FILE                 save the table in the native format\n"
    "  --save-as FILE FILTER       File > Save as, with a save filter by its caption (\"Nexus\") or position\n"
    "  --quit                      File > Exit; prints whether the program quit (later steps are not run)\n"
    "                              or stays open\n";

// Output of the driver goes through here as UTF-8. Writing the bytes with their count, rather than
// as a format string, lets percent signs and zero bytes pass unchanged. The flush lets a reader of
// the pipe see a step's output before the next step starts.
void print(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// Works through the argument list as a queue: run takes a step name from the front, runStep takes
// that step's operands from the same list, and run then waits for the background computations.
// Status 0 means go on; any other value ends the run and becomes the exit status. The state kept
// between steps is the timeout, the quit flag and what --close and --record-polls leave for
// --stopped.
class Driver {
public:
    // Keeps references only, so the window and the modal must outlive the driver. The modal has to
    // be the one installed with setUi, or --answer would queue texts where the program does not
    // ask.
    Driver(TmainForm &main, platform::ScriptedModal &modal) : main_(main), modal_(modal) {}

    // Carries out the steps; returns the exit status.
    int run(QStringList args)
    {
        // Holds for one step: with "--no-wait --click run --dump" the click is not waited for, but
        // the wait after --dump takes place as usual.
        bool nowait = false;
        while (!args.isEmpty()) {
            // Operands are taken as they come, even when they look like steps: "--cell 1 2 --dump"
            // types the text "--dump" into cell 1, 2 and dumps nothing.
            const QString step = args.takeFirst();
            int status = 0;
            if (step == QLatin1String("--no-wait")) {
                nowait = true;
                continue;
            }
            if (step == QLatin1String("--timeout")) {
                bool ok = false;
                timeoutSeconds_ = take(args).toInt(&ok);
                status = ok && timeoutSeconds_ > 0 ? 0 : fail(QStringLiteral("--timeout needs a number of seconds"));
            } else {
                status = runStep(step, args);
            }
            // Leaves before the wait, because after a failure or a quit there is nothing further
            // to drive. A quit returns 0 here, since quit_ is set only when the menu command was
            // carried out.
            if (status != 0 || quit_)
                return status;
            // Reads and clears the flag in one go, so it cannot carry over to a later step.
            if (std::exchange(nowait, false))
                continue;
            // The limit applies to each wait afresh, not to the whole run. With the default of 600
            // seconds each step gets 600000 ms.
            if (!drive::waitForBackgroundTasks(timeoutSeconds_ * 1000)) {
                print(QStringLiteral("vurn-drive: a computation did not end within %1 s\n").arg(timeoutSeconds_));
                return 3;
            }
        }
        return 0;
    }

private:
    // Gives a null string once the arguments run out instead of asserting. Number conversion of it
    // fails, so "--select 1 2" at the end of the line ends in that step's own error message.
    static QString take(QStringList &args) { return args.isEmpty() ? QString() : args.takeFirst(); }

    // Prints the reason to standard output, among the other results, and hands the status back so
    // that callers can write "return fail(...)". The default 2 stands for a bad step; a failed
    // save passes 1.
    static int fail(const QString &message, int status = 2)
    {
        print(QStringLiteral("vurn-drive: %1\n").arg(message));
        return status;
    }

    // Writes value even on failure, when it becomes 0, so callers must test the result and not
    // rely on an earlier value.
    static bool toInt(const QString &text, int &value)
    {
        bool ok = false;
        value = text.toInt(&ok);
        return ok;
    }

    // Returns 0 or the exit status, and removes the step's operands from args. A new step must
    // take exactly its own operands, or the next one read will be taken for a step name.
    int runStep(const QString &step, QStringList &args)
    {
        QString error;
        if (step == QLatin1String("--open")) {
            main_.openfile(take(args));
        } else if (step == QLatin1String("--cell")) {
            // Declarators are initialized from left to right, which keeps column, row and text in
            // order. Calls to take written directly as function arguments would have no fixed
            // order.
            const QString col = take(args), row = take(args), text = take(args);
            return typeCell(col, row, text);
        } else if (step == QLatin1String("--select")) {
            return selectCells(args);
        } else if (step == QLatin1String("--select-columns")) {
            return selectColumns(take(args));
        } else if (step == QLatin1String("--select-all")) {
            // The range starts at grid cell 1, 1, leaving out row 0 and column 0, and ends at the
            // last column and row, whose indexes are one less than the counts.
            GridModel &g = main_.MainGrid;
            g.beginUpdate();
            g.setSelectionMode(SelectionMode::CellRange);
            g.selectRange({1, 1, g.colCount() - 1, g.rowCount() - 1});
            g.endUpdate();
        } else if (step == QLatin1String("--answer")) {
            // Tests for a missing argument rather than an empty text, since an empty answer given
            // as "" is allowed.
            if (args.isEmpty())
                return fail(QStringLiteral("--answer needs a text"));
            // The answer is queued, so this step has to come before the one that raises the
            // prompt.
            modal_.pushText(take(args));
        } else if (step == QLatin1String("--menu")) {
            return runMenu(take(args));
        } else if (step == QLatin1String("--set")) {
            const QString assignment = take(args);
            const qsizetype eq = assignment.indexOf(QLatin1Char('='));
            // Rejects both a missing "=" (-1) and an empty name (0). Only the first "=" separates,
            // so "edit=a=b" sets edit to "a=b".
            if (eq <= 0)
                return fail(QStringLiteral("--set needs NAME=VALUE"));
            QString value = assignment.mid(eq + 1);
            // The file's text replaces the value, and a failed read stops the step before the
            // control is touched. A literal value that begins with "@" therefore has to come from
            // a file.
            if (value.startsWith(QLatin1Char('@')) && !platform::readTextFile(value.mid(1), value, &error))
                return fail(error);
            if (!drive::setControl(Tform::front(), assignment.left(eq), value, error))
                return fail(error);
        } else if (step == QLatin1String("--click")) {
            if (!drive::clickControl(Tform::front(), take(args), error))
                return fail(error);
        } else if (step == QLatin1String("--dump")) {
            print(QStringLiteral("== messages ==\n") + drive::messagesText(modal_) + drive::dialogText(Tform::front()));
        } else if (step == QLatin1String("--drag")) {
            return drag(args);
        } else if (step == QLatin1String("--export-graph")) {
            if (!drive::exportGraph(Tform::front(), take(args), error))
                return fail(error);
        } else if (step == QLatin1String("--dump-table")) {
            print(drive::tableText(main_));
        } else if (step == QLatin1String("--save")) {
            if (main_.writeVurn(take(args)) != 0)
                return fail(QStringLiteral("the table was not saved"), 1);
        } else if (step == QLatin1String("--save-as")) {
            const QString file = take(args), filter = take(args);
            return saveAs(file, filter);
        } else if (step == QLatin1String("--quit")) {
            if (const int status = runMenu(QStringLiteral("File > Exit")))
                return status;
            // The command may have been declined in a prompt, so whether the main window is still
            // visible decides if the program quit. Staying open is not a failure, and the
            // following steps then run.
            quit_ = !main_.isVisible();
            print(quit_ ? QStringLiteral("vurn-drive: the program quit\n") : QStringLiteral("vurn-drive: the program stays open\n"));
        } else if (step == QLatin1String("--pause")) {
            int ms = 0;
            if (!toInt(take(args), ms) || ms < 0)
                return fail(QStringLiteral("--pause needs a number of milliseconds"));
            // Events are processed for the whole time, so timers and finished computations are
            // handled as in normal use. The usual wait follows this step too: to pause in the
            // middle of a computation, put --no-wait before both the step that starts it and
            // --pause.
            const QDeadlineTimer deadline(ms);
            while (!deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        } else if (step == QLatin1String("--pause-work")) {
            int ms = 0;
            if (!toInt(take(args), ms) || ms < 0)
                return fail(QStringLiteral("--pause-work needs a number of milliseconds"));
            if (!recordingPolls_)
                return fail(QStringLiteral("--pause-work needs --record-polls before it"));
            const QDeadlineTimer deadline(timeoutSeconds_ * 1000);
            // Stops at whichever comes first: no computation running, or the processor time
            // reached. A computation shorter than MS therefore ends the step normally, with status
            // 0.
            while (platform::BackgroundTask::running() > 0 && platform::BackgroundTask::workprocessorms() < ms) {
                if (deadline.hasExpired()) {
                    print(QStringLiteral("vurn-drive: the computations had no %1 ms of processor time within %2 s\n")
                              .arg(ms)
                              .arg(timeoutSeconds_));
                    return 3;
                }
                // The main thread must go on handling events while the computations work, and the
                // short sleep keeps this loop from taking a whole processor from them.
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                QThread::msleep(1);
            }
        } else if (step == QLatin1String("--close")) {
            return closeFront();
        } else if (step == QLatin1String("--record-polls")) {
            platform::BackgroundTask::recordpolls(true);
            recordingPolls_ = true;
        } else if (step == QLatin1String("--stopped")) {
            return reportStopped();
        } else if (step == QLatin1String("--help")) {
            print(QString::fromLatin1(usage));
        } else {
            print(QString::fromLatin1(usage));
            return fail(QStringLiteral("unknown step %1").arg(step));
        }
        return 0;
    }

    // The window manager's close of the front dialog, timed.
    int closeFront()
    {
        Tform *front = Tform::front();
        if (!front)
            return fail(QStringLiteral("no dialog to close"));
        // Started before the close, so that the time includes whatever the dialog does while
        // closing. The timer keeps running and --stopped reads it again.
        closedAt_.start();
        // The count of late reports is a running total, so its value before the close is the base
        // for --stopped: 3 here and 5 later gives 2 late reports.
        lateAtClose_ = platform::BackgroundTask::latereports();
        // A widget without a native window has no handle and is closed directly. The dialog may be
        // deleted by closing, so front must not be used after this.
        if (QWindow *window = front->windowHandle())
            window->close(); // the path of the window manager's close
        else
            front->close();
        print(QStringLiteral("== closed in %1 ms ==\n").arg(closedAt_.elapsed()));
        return 0;
    }

    // How long the works went on after the last close, and how many progress
    // reports they made once cancelled; the wait for them is the step's own.
    int reportStopped()
    {
        // The timer is invalid until closeFront starts it, which tells that no --close has been
        // carried out. Put --no-wait before that --close to leave the waiting to the loop below.
        if (!closedAt_.isValid())
            return fail(QStringLiteral("--stopped needs a --close before it"));
        const QDeadlineTimer deadline(timeoutSeconds_ * 1000);
        while (platform::BackgroundTask::running() > 0) {
            if (deadline.hasExpired()) {
                print(QStringLiteral("vurn-drive: a computation did not end within %1 s\n").arg(timeoutSeconds_));
                return 3;
            }
            // Unlike --pause-work, this loop handles no events, so the main thread delivers
            // nothing to the dialogs while the computations wind down.
            QThread::msleep(1);
        }
        print(QStringLiteral("== stopped %1 ms after the close, %2 late reports ==\n")
                  .arg(closedAt_.elapsed())
                  .arg(platform::BackgroundTask::latereports() - lateAtClose_));
        // Read only after the loop has seen no computation running, so the figures cover the work
        // up to its end.
        if (recordingPolls_) {
            const platform::BackgroundTask::PollRecord r = platform::BackgroundTask::polls();
            print(QStringLiteral("== processor time: %1 ms before the close, %2 ms without a look, %3 ms after the "
                                 "close on one thread, %4 ms on all ==\n")
                      .arg(r.ran, 0, 'f', 2)
                      .arg(r.widest, 0, 'f', 2)
                      .arg(r.stopped, 0, 'f', 2)
                      .arg(r.stoppedall, 0, 'f', 2));
        }
        return 0;
    }

    // Data cells count from 1 while the grid has leading rows and columns of its own: cell 1, 1 is
    // grid cell FirstDataCol, FirstDataRow.
    int typeCell(const QString &col, const QString &row, const QString &text)
    {
        int c = 0, r = 0;
        if (!toInt(col, c) || !toInt(row, r))
            return fail(QStringLiteral("--cell needs a column, a row and a text"));
        // The index alone is not enough to accept a cell: column 0 or a negative one could still
        // land on a valid grid cell before the data, hence the separate tests for values below 1.
        const QModelIndex index = main_.gridView->indexOf(c + TmainData::FirstDataCol - 1, r + TmainData::FirstDataRow - 1);
        if (c < 1 || r < 1 || !index.isValid())
            return fail(QStringLiteral("there is no data cell %1 %2").arg(c).arg(r));
        main_.gridView->setCurrentIndex(index);
        // Entered through the view's model in the edit role, as an editor in the grid would commit
        // it, not written into the table directly.
        main_.gridView->model()->setData(index, text, Qt::EditRole);
        return 0;
    }

    // The four numbers are read in the order x1, y1, x2, y2 and may have fractions. All are
    // checked before the drag begins, so a bad one moves nothing.
    int drag(QStringList &args)
    {
        const QString name = take(args);
        double v[4];
        for (double &x : v) {
            bool ok = false;
            x = take(args).toDouble(&ok);
            if (!ok)
                return fail(QStringLiteral("--drag needs a control and four pixel coordinates"));
        }
        QString error;
        if (!drive::dragControl(Tform::front(), name, {v[0], v[1]}, {v[2], v[3]}, error))
            return fail(error);
        return 0;
    }

    int selectCells(QStringList &args)
    {
        // Holds column, row, column, row. For "1 1 2 3" the selection runs from FirstDataCol to
        // FirstDataCol + 1 and from FirstDataRow to FirstDataRow + 2.
        int v[4];
        for (int &x : v)
            if (!toInt(take(args), x) || x < 1)
                return fail(QStringLiteral("--select needs four data coordinates from 1"));
        GridModel &g = main_.MainGrid;
        g.beginUpdate();
        g.setSelectionMode(SelectionMode::CellRange);
        g.selectRange({v[0] + TmainData::FirstDataCol - 1, v[1] + TmainData::FirstDataRow - 1,
                       v[2] + TmainData::FirstDataCol - 1, v[3] + TmainData::FirstDataRow - 1});
        // The focus goes to the first corner given, after the range is set and within the same
        // update.
        g.setFocusCell(v[0] + TmainData::FirstDataCol - 1, v[1] + TmainData::FirstDataRow - 1);
        g.endUpdate();
        return 0;
    }

    // The whole list is checked before the grid is changed, so an error in any item leaves the
    // selection as it was.
    int selectColumns(const QString &list)
    {
        GridModel &g = main_.MainGrid;
        std::vector<int> columns;
        for (const QString &item : list.split(QLatin1Char(','))) {
            int c = 0;
            // The column count is one past the last grid index, so a shifted column equal to it is
            // already outside. An empty item, as in "1,,3", fails the conversion.
            if (!toInt(item, c) || c < 1 || c + TmainData::FirstDataCol - 1 >= g.colCount())
                return fail(QStringLiteral("--select-columns: no data column %1").arg(item));
            columns.push_back(c + TmainData::FirstDataCol - 1);
        }
        g.beginUpdate();
        g.setSelectionMode(SelectionMode::CellRange); // so that the first click picks afresh
        // Goes through the grid's own header click handler on row 0. Its last argument is false
        // for the first column and true for the later ones: "1,3" starts a new pick with column 1
        // and adds column 3.
        for (size_t k = 0; k < columns.size(); ++k)
            MainGridFixedCellClick(g, columns[k], 0, k > 0);
        g.endUpdate();
        return 0;
    }

    // Answers the save dialog with the file and the filter, so a check can
    // write every format the program writes, as a user would.
    int saveAs(const QString &file, const QString &filter)
    {
        if (file.isEmpty() || filter.isEmpty())
            return fail(QStringLiteral("--save-as needs a file name and a save filter"));
        platform::ScriptedModal::FileChoice choice;
        choice.name = file;
        // A filter that reads as a number is taken as a position, anything else as a caption. A
        // caption consisting only of digits can thus not be chosen by its text.
        if (!toInt(filter, choice.filterIndex))
            choice.filter = filter;
        // Both lists cover the whole run, so their lengths are noted first and only prompts raised
        // by this save are judged.
        const size_t unexpected = modal_.unexpectedPrompts().size(), prompts = modal_.prompts().size();
        // Must be queued before the menu command, which asks for the file name while it runs.
        modal_.push(choice);
        if (const int status = runMenu(QStringLiteral("File > Save as ...")))
            return status;
        // A new unexpected prompt means the file choice did not fit the save dialog. The last one
        // carries the filters it offered, which are listed in the error.
        if (modal_.unexpectedPrompts().size() > unexpected)
            return fail(QStringLiteral("no save filter \"%1\"; the filters are: %2")
                            .arg(filter, modal_.unexpectedPrompts().back().file.filters.join(QStringLiteral(", "))));
        // The menu command returns no result, so an error message shown since the save began is
        // what marks a failure, with status 1 instead of 2.
        for (size_t k = prompts; k < modal_.prompts().size(); ++k)
            if (modal_.prompts()[k].type == platform::Prompt::Type::Message &&
                modal_.prompts()[k].kind == platform::MsgKind::Error)
                return fail(QStringLiteral("the table was not saved"), 1);
        return 0;
    }

    int runMenu(const QString &path)
    {
        QAction *action = main_.menuAction(path);
        if (!action)
            return fail(QStringLiteral("no menu command \"%1\"").arg(path));
        // Triggering a disabled action does nothing, so without this test the step would pass as
        // done.
        if (!action->isEnabled())
            return fail(QStringLiteral("the menu command \"%1\" is not available").arg(path));
        action->trigger();
        return 0;
    }

    TmainForm &main_;
    platform::ScriptedModal &modal_;
    // Set by --quit alone, and read by run after each step.
    bool quit_ = false;
    // Used by the wait after each step, by --pause-work and by --stopped; --timeout changes it
    // from that point on.
    int timeoutSeconds_ = 600;
    QElapsedTimer closedAt_;
    long lateAtClose_ = 0;
    // Stays true once set. It permits --pause-work and adds the processor time line to --stopped.
    bool recordingPolls_ = false;
};

} // namespace

// The nested blocks fix the order of destruction: the windows go first, while the modal is still
// installed; then the modal is uninstalled before it is destroyed, and the application goes last.
// The status is kept outside them so that it survives to the return.
int main(int argc, char *argv[])
{
    // Has to be set before the application object is built, as Qt picks its platform plugin there.
    // A value already in the environment wins, so a run can be watched on a real screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 0;
    {
        platform::Application app(argc, argv);
        numfmt::setDecimalSeparator('.');
        platform::ScriptedModal modal;
        // From here on the program's prompts go to the scripted modal, which answers from the
        // texts queued by --answer and the file choices of --save-as.
        platform::setUi(&modal);
        platform::setPendingMessageHandler([] { QCoreApplication::processEvents(); });
        // Prints the address instead of opening it, so a check can find it in the output and no
        // browser starts.
        platform::setExternalOpener([](const QUrl &url) { print(QStringLiteral("opened %1\n").arg(url.toString())); });
        {
            VurnWindows windows;
            windows.main().show();
            // The list comes from the application object, after Qt has removed the options it
            // handles itself; mid(1) drops the program name.
            status = Driver(windows.main(), modal).run(app.arguments().mid(1));
        }
        platform::setUi(nullptr);
    }
    // Called only after the application and its windows are gone, as the last thing before the
    // exit status is returned.
    platform::awaitLoneThread();
    return status;
}
