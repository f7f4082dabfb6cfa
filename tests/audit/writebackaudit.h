#pragma once
// The audit of the writes into the data table (and into what a file saves
// with it: polygons, image symbols, the decimals shown, the chart). A write
// that comes after a wait (a question, a dialog, the event pump, a task) may
// meet another table, or cells changed while it waited: it must compare the
// stamp of what it read before it writes. The audit reads the sources as
// text and sorts every function that writes:
// - the mechanism (the table, the guarded write, undo, the new table), the
//   readers that fill a new table and the files checked by tests of their
//   own are left out; their functions are followed all the same;
// - a function that calls one that writes writes too, wherever the callee
//   lives (the mechanism's helpers included), unless the callee compares a
//   stamp itself, makes a new table (a reader), is checked elsewhere, is
//   reviewed (for what it writes), or is a command of the mechanism handed
//   nothing (undo, redo, a new table: the table as a whole, which moves
//   every stamp); calls are matched by name among the files a file
//   includes, and a lambda's calls are its enclosing function's own but
//   reach no caller of it (the lambda runs later);
// - a function guards when it calls one that compares a stamp: a function
//   of the mechanism's headers each of whose declarations takes one (a
//   TableStamp, a selection `read`, a `moment`), and not handed a stamp
//   taken on the spot (`d.stamp()` as an argument compares nothing); or a
//   check (a function that guards and writes nothing);
// - a function waits where events can run: a question (the modal interface,
//   the event pump, a nested loop or exec, a sleep, a task or timer, or a
//   call of a function that asks one, a guard's own question excepted: it
//   compares after it) or a message box it shows itself (one that reports
//   a failure before a return waits for nothing that follows);
// and then requires of each function that writes: it is guarded in a file
// whose command has a case among the write-back tests, or it is reviewed
// (reads and writes within one event); and in either, no wait comes before
// a write without a guard between them.

#include <QString>
#include <QStringList>
#include <set>
#include <utility>
#include <vector>

namespace writebackaudit {

// A source file: its path from the source root ("src/table/maindata.cpp")
// and its text.
struct Source {
    QString file, text;
};

// A function reviewed to write without the guard, and why that is safe.
struct Reviewed {
    QString file, function, why;
};

struct Rules {
    std::set<QString> mechanism; // the table, the guarded write, undo, the new table
    std::set<QString> readers;   // fill a new table before it is handed over
    std::set<QString> elsewhere; // checked by tests of their own
    std::set<QString> cased;     // files whose command has a case among the write-back tests
    std::vector<Reviewed> reviewed;
};

struct Report {
    // "file:line function": writes outside the guard, or in a file without a case.
    QStringList unguarded;
    // "file:line function waits (call) before its write at line n": a wait
    // between reading and writing with no guard after it.
    QStringList waiting;
    // Reviewed functions that write nothing (or are gone).
    QStringList stale;
    // The calls that count as guards.
    std::set<QString> guards;
    // Every (file, function) that writes, those left out included.
    std::set<std::pair<QString, QString>> writers;
};

Report audit(const std::vector<Source> &sources, const Rules &rules);

// Every .cpp and .h under root/src, paths relative to root.
std::vector<Source> sourcesUnder(const QString &root);

// The text with comments and the contents of string and character literals
// blanked out, lines and positions kept.
QString codeOnly(const QString &text);

} // namespace writebackaudit
