#pragma once
// What vurn-drive does to the running program, as functions that tests can
// also call in-process: setting and clicking controls of a dialog by their
// component names, dumping a dialog's results, exporting its graph, printing
// the table, and waiting for background computations.
//
// A dialog needs nothing of its own to be driven. Its result grids are its
// item views (a table view's visible headers count as row 0 and column 0);
// its result texts are its read-only text panes and rich-text labels, and a
// pane that shows result markup converted for display keeps the markup in
// its property "markup". Its graph is the widget that implements
// platform::ExportableGraph.

#include <QPointF>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;
class TmainData;
namespace platform {
class ScriptedModal;
}

namespace drive {

// Each sets the error text and returns false when the control is missing or
// the value does not suit it. A control is named by its name or by a path
// of names separated by "/", each the first match under the one before it.
bool setControl(QWidget *root, const QString &name, const QString &value, QString &error);
bool clickControl(QWidget *root, const QString &name, QString &error);
// setControl of each (name, value) in order, then clickControl of press
// unless it is null; false at the first that fails.
bool setControls(QWidget *root, const std::vector<std::pair<const char *, const char *>> &set, const char *press,
                 QString &error);
bool exportGraph(QWidget *root, const QString &fileName, QString &error);
// A drag with the left button in the named widget: press at (x1, y1), a
// move to (x2, y2) and the release there, in the widget's pixels.
bool dragControl(QWidget *root, const QString &name, QPointF from, QPointF to, QString &error);

// Every message shown so far, one per line: its kind, a colon, its text.
QString messagesText(const platform::ScriptedModal &modal);
// Each result grid and each result text of the dialog, each under a line
// "== grid NAME ==" or "== text NAME ==", then under "== labels ==" its
// named plain labels, one "NAME: text" line each.
QString dialogText(QWidget *dialog);
// The table's rows 1 to the last used one, columns 1 to the last used one
// (attributes and data, as the native file holds them): TAB between cells,
// CR LF after each row.
QString tableText(const TmainData &data);

// Processes events until no background computation runs; false when that
// takes longer than timeoutMs, or once expired() says so.
bool waitForBackgroundTasks(int timeoutMs);
bool waitForBackgroundTasks(const std::function<bool()> &expired);

} // namespace drive
