/*
 * Drives a dialog without a user: finds controls by object name, sets, clicks or drags them, and
 * reads back what the dialog, its messages and the data table hold, as plain text. The functions
 * that look up a control by name all go through findNamed, and on failure return false with the
 * reason in error, which stays untouched on success. Nothing is remembered between calls. A click
 * may start background work whose results arrive as queued calls, so waitForBackgroundTasks
 * belongs between pressing a button and reading the text that the work produces.
 */
#include "drivesupport.h"

#include "platform/backgroundtask.h"
#include "platform/graphexport.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "platform/resulttext.h"
#include "platform/scriptedmodal.h"
#include "platform/trackbar.h"
#include "table/maindata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QThread>

namespace drive {

namespace {

// A control by its name, or by a path of names separated by "/": each name
// is the first match under the control before it (Tspanel2/widthEdit).
QWidget *findNamed(QWidget *root, const QString &path, QString &error)
{
    if (!root) {
        error = QStringLiteral("no dialog is open");
        return nullptr;
    }
    QWidget *found = root;
    for (const QString &name : path.split(QLatin1Char('/'))) {
        QWidget *under = found;
        // The root may be named itself, which findChild alone would miss because it searches only
        // descendants. Each later name is looked up below the last match, at any depth, so a path
        // can skip the levels between.
        found = found == root && root->objectName() == name ? root : under->findChild<QWidget *>(name);
        if (!found) {
            error = QStringLiteral("no control named %1 in %2").arg(name, under->objectName());
            return nullptr;
        }
    }
    return found;
}

// Blanks around the number are allowed. On failure toInt leaves 0 in value, so callers must test
// the result before they use the number.
bool readInteger(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

bool setCombo(QComboBox *combo, const QString &value)
{
    // The item's text is tried before its position: in a list of "10", "5", "2", the value "2"
    // selects the third item by its text, while "1" matches no text and selects the second by its
    // index, counted from 0.
    int index = combo->findText(value);
    if (index < 0 && (!readInteger(value, index) || index < 0 || index >= combo->count()))
        return false;
    combo->setCurrentIndex(index);
    return true;
}

bool setChecked(QAbstractButton *button, const QString &value)
{
    // Other words, such as "true", are refused, so that a mistyped value is reported instead of
    // silently clearing the button.
    if (value != QLatin1String("0") && value != QLatin1String("1"))
        return false;
    button->setChecked(value == QLatin1String("1"));
    return true;
}

// The row of the view whose first cell reads value or starts with the line
// value, else the row numbered value from 0.
bool selectRow(QAbstractItemView *view, const QString &value)
{
    const QAbstractItemModel *model = view->model();
    int row = -1;
    // The loop stops at the first match, so of several rows with the same text the topmost is
    // taken. Comparing the first line alone lets a cell of several lines be named by its heading.
    for (int r = 0; r < model->rowCount() && row < 0; ++r) {
        const QString text = model->index(r, 0).data().toString();
        if (text == value || text.section(QLatin1Char('\n'), 0, 0) == value)
            row = r;
    }
    if (row < 0 && (!readInteger(value, row) || row < 0 || row >= model->rowCount()))
        return false;
    view->setCurrentIndex(model->index(row, 0));
    return true;
}

QString kindName(platform::MsgKind kind)
{
    switch (kind) {
    case platform::MsgKind::Error: return QStringLiteral("Error");
    case platform::MsgKind::Warning: return QStringLiteral("Warning");
    case platform::MsgKind::Information: return QStringLiteral("Information");
    case platform::MsgKind::Confirmation: return QStringLiteral("Confirmation");
    }
    return {};
}

// Gives the view as text, with those headers that are showing as an extra first row and column.
// Other views than result grids are copied whole into a CellStore first.
QString viewText(const QAbstractItemView *view)
{
    // A result grid is read cell by cell: it may hold millions of cells made as they are read.
    if (const auto *grid = qobject_cast<const platform::ResultGrid *>(view))
        return platform::gridtotext(*grid);
    const QAbstractItemModel *model = view->model();
    const auto *table = qobject_cast<const QTableView *>(view);
    const bool rowHeaders = table && !table->verticalHeader()->isHidden();
    const bool colHeaders = table && !table->horizontalHeader()->isHidden();
    const int rows = model->rowCount(), cols = model->columnCount();
    CellStore cells;
    // The flags count as 0 or 1, making room for the headers and shifting the cells past them. A
    // model of 2 rows and 3 columns with both headers showing takes 4 columns by 3 rows, and its
    // first cell lands at 1, 1; the corner at 0, 0 is not filled.
    cells.resize(cols + rowHeaders, rows + colHeaders);
    for (int c = 0; c < cols; ++c)
        if (colHeaders)
            cells.set(c + rowHeaders, 0, model->headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < rows; ++r) {
        if (rowHeaders)
            cells.set(0, r + colHeaders, model->headerData(r, Qt::Vertical).toString());
        for (int c = 0; c < cols; ++c)
            cells.set(c + rowHeaders, r + colHeaders, model->index(r, c).data().toString());
    }
    return gridtotext(cells);
}

// The plain text of a result text pane, or a null string for other widgets.
QString paneText(const QWidget *w)
{
    // A markup property decides before the widget's class does, so a pane that carries its own
    // markup is read from that. Edits the user can type into give a null string, as they are input
    // and not results.
    const QVariant markup = w->property("markup");
    if (markup.isValid())
        return htmltotext(markup.toString());
    if (const auto *edit = qobject_cast<const QTextEdit *>(w))
        return edit->isReadOnly() ? edit->toPlainText() : QString();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return plain->isReadOnly() ? plain->toPlainText() : QString();
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->textFormat() == Qt::RichText ? htmltotext(label->text()) : QString();
    return {};
}

// Tells the list and the edit that a combo box makes for itself from those the dialog owns. The
// walk starts at the parent, so a combo box is not inside itself, and ends at root.
bool insideCombo(const QWidget *w, const QWidget *root)
{
    for (const QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<const QComboBox *>(p))
            return true;
    return false;
}

// Shows the tab of the caption (its accelerator marks ignored).
bool showTab(QTabWidget *tabs, const QString &caption)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (QString(tabs->tabText(i)).remove(QLatin1Char('&')) == caption) {
            tabs->setCurrentIndex(i);
            return true;
        }
    return false;
}

} // namespace

// Sets one control from text, in the form its class takes: 0 or 1 for buttons, a number for spin
// boxes and sliders, a text or an index for lists, a caption for tabs. A value that does not fit
// leaves done false, as does a class not handled here, and both end in the same error.
bool setControl(QWidget *root, const QString &name, const QString &value, QString &error)
{
    QWidget *w = findNamed(root, name, error);
    if (!w)
        return false;
    bool done = false;
    int number = 0;
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        done = setCombo(combo, value);
    } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
        // Only "1" is accepted: a radio button of a group is turned off by checking another one,
        // not by itself.
        done = value == QLatin1String("1");
        if (done)
            radio->setChecked(true);
    } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
        done = setChecked(check, value);
    } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        // A value out of range is refused, as typing it would be.
        done = readInteger(value, number) && number >= spin->minimum() && number <= spin->maximum();
        if (done)
            spin->setValue(number);
    } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(w)) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if ((done = ok && v >= dspin->minimum() && v <= dspin->maximum()))
            dspin->setValue(v);
    } else if (auto *track = qobject_cast<platform::TrackBar *>(w)) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if ((done = ok && v >= track->lowest() && v <= track->highest()))
            track->setPosition(v);
    } else if (auto *slider = qobject_cast<QAbstractSlider *>(w)) {
        // The slider bounds the number itself: on a range of 0 to 10, a value of 50 moves it to 10
        // and still counts as set.
        done = readInteger(value, number);
        if (done)
            slider->setValue(number);
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(value);
        // setText does not emit editingFinished, so it is emitted here for the handlers that act
        // when the user leaves the field.
        emit edit->editingFinished();
        done = true;
    } else if (auto *text = qobject_cast<QTextEdit *>(w)) {
        text->setPlainText(value);
        done = true;
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
        plain->setPlainText(value);
        done = true;
    } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
        done = selectRow(view, value);
    } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        done = showTab(tabs, value);
    }
    if (!done)
        error = QStringLiteral("cannot set %1 (%2) to \"%3\"").arg(name, QString::fromLatin1(w->metaObject()->className()),
                                                                   value);
    return done;
}

// Applies the pairs in the order given, then clicks press unless it is null. The first failure
// stops the rest, and the controls set before it keep their new values.
bool setControls(QWidget *root, const std::vector<std::pair<const char *, const char *>> &set, const char *press,
                 QString &error)
{
    for (const auto &[name, value] : set)
        if (!setControl(root, QString::fromUtf8(name), QString::fromUtf8(value), error))
            return false;
    return !press || clickControl(root, QString::fromUtf8(press), error);
}

bool clickControl(QWidget *root, const QString &name, QString &error)
{
    QWidget *w = findNamed(root, name, error);
    if (!w)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (!button) {
        error = QStringLiteral("%1 is not a button").arg(name);
        return false;
    }
    // click() does nothing on a disabled button, so without this test the call would report
    // success though no handler ran.
    if (!button->isEnabled()) {
        error = QStringLiteral("%1 is disabled").arg(name);
        return false;
    }
    // The handlers run before click() returns and may close the dialog, so the widget is not
    // touched afterwards.
    button->click();
    return true;
}

// Drags with the left button in one move; from and to are in the control's own coordinates. True
// means that the events were sent, not that the control acted on them.
bool dragControl(QWidget *root, const QString &name, QPointF from, QPointF to, QString &error)
{
    QWidget *w = findNamed(root, name, error);
    if (!w)
        return false;
    const auto send = [w](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    // The buttons passed are those still held after the event, hence none at the release.
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    return true;
}

bool exportGraph(QWidget *root, const QString &fileName, QString &error)
{
    if (!root) {
        error = QStringLiteral("no dialog is open");
        return false;
    }
    // findChildren leaves out the root, which may itself be the graph.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    // The graph the user sees (on the showing tab), else the first one.
    platform::ExportableGraph *chosen = nullptr;
    // The first graph is kept as a fallback and only a visible one replaces it. With A and B on
    // hidden tabs and C showing, A is taken, B passed over, and C chosen, which ends the search.
    for (QWidget *w : widgets)
        if (auto *graph = dynamic_cast<platform::ExportableGraph *>(w); graph && (!chosen || w->isVisible())) {
            chosen = graph;
            if (w->isVisible())
                break;
        }
    if (!chosen) {
        error = QStringLiteral("%1 has no graph").arg(root->objectName());
        return false;
    }
    if (chosen->exportGraph(fileName))
        return true;
    error = QStringLiteral("could not write %1").arg(fileName);
    return false;
}

// Lists the messages shown, one after another as "Error: text"; prompts of other types are left
// out.
QString messagesText(const platform::ScriptedModal &modal)
{
    QString out;
    for (const platform::Prompt &p : modal.prompts())
        if (p.type == platform::Prompt::Type::Message)
            out += kindName(p.kind) + QStringLiteral(": ") + p.text + QLatin1Char('\n');
    return out;
}

// Collects grids and text panes in the order they are found, with the named labels and edits
// gathered in one block at the end. Visibility is not tested, so controls on hidden tabs are read
// too. A null dialog gives an empty text.
QString dialogText(QWidget *dialog)
{
    QString out, labels;
    if (!dialog)
        return out;
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if (const auto *label = qobject_cast<const QLabel *>(w);
            label && label->textFormat() != Qt::RichText && !label->objectName().isEmpty()) {
            labels += label->objectName() + QStringLiteral(": ") + label->text() + QLatin1Char('\n');
            continue;
        }
        // A named edit that the dialog writes into (a period the fit found).
        if (const auto *edit = qobject_cast<const QLineEdit *>(w); edit && !edit->objectName().isEmpty() &&
                                                                   !insideCombo(w, dialog) &&
                                                                   !qobject_cast<const QAbstractSpinBox *>(w->parentWidget())) {
            labels += edit->objectName() + QStringLiteral(": ") + edit->text() + QLatin1Char('\n');
            continue;
        }
        // Every item view ends here, including headers and combo lists, which are skipped: a
        // table's headers are already part of its own text.
        if (const auto *view = qobject_cast<const QAbstractItemView *>(w)) {
            if (view->model() && !qobject_cast<const QHeaderView *>(w) && !insideCombo(w, dialog))
                out += QStringLiteral("== grid %1 ==\n").arg(w->objectName()) + viewText(view);
            continue;
        }
        const QString text = paneText(w);
        if (!text.isNull())
            out += QStringLiteral("== text %1 ==\n").arg(w->objectName()) + text + QLatin1Char('\n');
    }
    if (!labels.isEmpty())
        out += QStringLiteral("== labels ==\n") + labels;
    return out;
}

QString tableText(const TmainData &data)
{
    int maxrow = 0, maxcol = 0;
    data.boundgrid(maxrow, maxcol);
    const GridModel &g = data.MainGrid;
    // At least 2 rows and 3 columns are written, so an empty table still gives text of a fixed
    // shape. The grid is read from index 1 and the store filled from 0: the cell in column 4, row
    // 5 goes to 3, 4.
    maxrow = std::max(maxrow, 2);
    maxcol = std::max(maxcol, 3);
    CellStore cells;
    cells.resize(maxcol, maxrow);
    for (int r = 1; r <= maxrow; ++r)
        for (int c = 1; c <= maxcol; ++c)
            cells.set(c - 1, r - 1, g.cellView(c, r));
    return gridtotext(cells);
}

bool waitForBackgroundTasks(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    return waitForBackgroundTasks([&deadline] { return deadline.hasExpired(); });
}

// Must run on the thread whose event loop receives the results. Returns false if expired says so
// while a task is still running; that task is not stopped.
bool waitForBackgroundTasks(const std::function<bool()> &expired)
{
    int quiet = 0;
    // Results come back as queued calls after the task ends: a few rounds of
    // events without a running task count as done.
    while (quiet < 3) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (platform::BackgroundTask::running() == 0)
            ++quiet;
        else {
            // A result handled in a quiet round may start another task, so the count begins again.
            // The time limit is looked at only here: with no task running, even a limit of 0 ends
            // in true.
            quiet = 0;
            if (expired())
                return false;
            QThread::msleep(5);
        }
    }
    return true;
}

} // namespace drive
