// The write-back audit's own rules (writebackaudit.h), on a small source
// tree: a mechanism with its stamped checks and a helper that writes the
// cells it is handed, and windows that read the table, wait and write. The
// audit of the program's own sources runs with the write-back tests
// (tests/window/writebacks_test.cpp), which know each command's case.
#include "writebackaudit.h"

#include <gtest/gtest.h>

namespace writebackaudit_test {

using namespace writebackaudit;

namespace {

const QString mechanismHeader = QStringLiteral(R"(#pragma once
#include "numlib/records.h"
class TmainData;
class GridModel;
bool unchangedSince(const TmainData &d, const TableStamp &read);
// Asks when the change could not be undone.
bool confirmChange(const TmainData &d, %1const QStringList &losses = {});
// Writes the cells it is handed.
void writeCells(GridModel &g, const std::vector<Cell> &cells);
)");

const QString mechanismSource = QStringLiteral(R"(#include "table/tablecommand.h"
#include "platform/modal.h"

bool unchangedSince(const TmainData &d, const TableStamp &read)
{
    if (const QString changed = d.changedSince(read); !changed.isEmpty()) {
        platform::showError(changed);
        return false;
    }
    return true;
}

bool confirmChange(const TmainData &d, %1const QStringList &losses)
{
    if (!d.changeUndoable() && !platform::confirm(losses.join(QLatin1Char('\n'))))
        return false;
    return %2;
}

void writeCells(GridModel &g, const std::vector<Cell> &cells)
{
    for (const Cell &c : cells)
        g.setCell(c.col, c.row, c.text);
}
)");

// A window with a case among the write-back tests: it reads the selection,
// asks, checks (or not) and writes through the mechanism's helper.
const QString window = QStringLiteral(R"(#include "app/fakeUnit.h"
#include "table/tablecommand.h"
#include "table/columnfill.h"
#include "platform/modal.h"

void TfakeForm::computeButtonClick()
{
    TmyarrayP arr;
    if (!mainForm->getarray(arr, false))
        return;
    const std::vector<Cell> cells = computed(*arr);
    %1
    if (!platform::confirm(QStringLiteral("Write the results?")))
        return;
    %2
    %3(mainForm->MainGrid, cells);
}
)");

// A helper outside the mechanism that writes through the mechanism's, under
// the guard of its own file's command.
const QString helperHeader = QStringLiteral("#pragma once\nvoid fillColumn(GridModel &g, const std::vector<Cell> &cells);\n");
const QString helperSource = QStringLiteral(R"(#include "table/columnfill.h"
#include "table/tablecommand.h"

void fillColumn(GridModel &g, const std::vector<Cell> &cells) { writeCells(g, cells); }

void fillCommand(TmainData &d)
{
    TcolumnsP cols;
    if (!d.getcolumns(cols) || !unchangedSince(d, cols->read))
        return;
    fillColumn(d.MainGrid, filled(*cols));
}
)");

// Reviewed to read and write within one event: it moves a row.
const QString reviewedSource = QStringLiteral(R"(#include "table/gridevents.h"
#include "table/tablecommand.h"
#include "platform/events.h"
#include "platform/modal.h"

namespace {
void letEventsPass() { platform::processPendingMessages(); }
} // namespace

void moveRowByDrag(TmainData &d, int from, int to)
{
    const TableStamp read = d.stamp();
    GridModel &g = d.MainGrid;
    const QStringList row = rowTexts(g, from);
    %1
    for (int c = 0; c < row.size(); ++c)
        g.setCell(c, to, row[c]);
}
)");

const QString stamp = QStringLiteral("const TableStamp &read, ");

struct Tree {
    QString confirmStamp = stamp; // confirmChange's stamp parameter, or none
    QString beforeQuestion = {}, afterQuestion = {}; // in the window
    QString writer = QStringLiteral("writeCells");    // the helper the window writes through
    QString reviewedWait = {};
};

Tree windowChecks(const QString &confirmStamp, const QString &before, const QString &after)
{
    Tree t;
    t.confirmStamp = confirmStamp;
    t.beforeQuestion = before;
    t.afterQuestion = after;
    return t;
}

Report auditOf(const Tree &t)
{
    const bool stamped = !t.confirmStamp.isEmpty();
    std::vector<Source> sources = {
        {"src/table/tablecommand.h", mechanismHeader.arg(t.confirmStamp)},
        {"src/table/tablecommand.cpp",
         mechanismSource.arg(t.confirmStamp, stamped ? QStringLiteral("unchangedSince(d, read)") : QStringLiteral("true"))},
        {"src/platform/events.h", "#pragma once\nnamespace platform {\nvoid processPendingMessages();\n}\n"},
        {"src/platform/modal.h", "#pragma once\nnamespace platform {\nbool confirm(const QString &text);\n"
                                 "void showError(const QString &text);\n}\n"},
        {"src/platform/modal.cpp", "#include \"platform/modal.h\"\nnamespace platform {\n"
                                   "bool confirm(const QString &text) { return ui().ask(text) == Button::Yes; }\n"
                                   "void showError(const QString &text) { ui().ask(text); }\n}\n"},
        {"src/app/fakeUnit.cpp", window.arg(t.beforeQuestion, t.afterQuestion, t.writer)},
        {"src/table/columnfill.h", helperHeader},
        {"src/table/columnfill.cpp", helperSource},
        {"src/table/gridevents.cpp", reviewedSource.arg(t.reviewedWait)},
    };
    Rules rules;
    rules.mechanism = {"src/table/tablecommand.h", "src/table/tablecommand.cpp"};
    rules.cased = {"src/app/fakeUnit.cpp", "src/table/columnfill.cpp"};
    rules.reviewed = {{"src/table/gridevents.cpp", "moveRowByDrag", "a row dragged, moved as it is dropped"}};
    return audit(sources, rules);
}

bool names(const QStringList &findings, const char *function)
{
    return std::any_of(findings.begin(), findings.end(),
                       [function](const QString &f) { return f.contains(QLatin1String(function)); });
}

} // namespace

// A write after a question counts as guarded only behind a call that
// compares the stamp of what was read: the mechanism's helper that writes
// the cells it is handed is followed into, from the window or through a
// helper in another file, and a check that compares nothing (confirmChange
// without a stamp, which returns at once when the change can be undone; a
// stamp taken on the spot) is no guard.
TEST(WriteBackAudit, AWriteAfterAQuestionNeedsAStampCompared)
{
    const QString check = QStringLiteral("if (!unchangedSince(*mainForm, arr->read))\n        return;");
    const struct {
        const char *what;
        Tree tree;
        bool flagged;
    } cases[] = {
        {"no check before the helper writes", {}, true},
        {"no check before a helper of the helper writes", [] {
             Tree t;
             t.writer = QStringLiteral("fillColumn");
             return t;
         }(), true},
        {"the read compared", windowChecks(stamp, {}, check), false},
        {"the read compared by confirmChange",
         windowChecks(stamp, {}, "if (!confirmChange(*mainForm, arr->read))\n        return;"), false},
        {"confirmChange without a stamp", windowChecks({}, {}, "if (!confirmChange(*mainForm))\n        return;"), true},
        {"a stamp taken on the spot",
         windowChecks(stamp, {}, "if (!unchangedSince(*mainForm, mainForm->stamp()))\n        return;"), true},
        {"the read compared before the question", windowChecks(stamp, check, {}), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Report r = auditOf(c.tree);
        const char *window = "TfakeForm::computeButtonClick";
        EXPECT_EQ(names(r.unguarded, window) || names(r.waiting, window), c.flagged)
            << r.unguarded.join(", ").toStdString() << " | " << r.waiting.join(", ").toStdString();
        EXPECT_TRUE(r.writers.count({"src/table/tablecommand.cpp", "writeCells"}));
    }
    // The calls that compare: each declaration of the name takes a stamp.
    EXPECT_TRUE(auditOf({}).guards.count("confirmChange"));
    EXPECT_FALSE(auditOf(windowChecks({}, {}, {})).guards.count("confirmChange"));
    EXPECT_TRUE(auditOf({}).guards.count("unchangedSince"));
    EXPECT_FALSE(auditOf({}).guards.count("writeCells"));
}

// A reviewed function reads and writes within one event: every way events
// can run in between is a wait (the program's pump, itself or through a
// helper; a sleep; a message box), unless a stamp is compared after it; a
// message that reports a failure before a return waits for nothing.
TEST(WriteBackAudit, AReviewedFunctionLetsNoEventsRunBeforeItWrites)
{
    const struct {
        const char *wait;
        bool flagged;
    } cases[] = {
        {"", false},
        {"platform::processPendingMessages();", true},
        {"letEventsPass();", true},
        {"QThread::msleep(10);", true},
        {"QEventLoop loop;\n    loop.exec();", true},
        {"platform::showError(QStringLiteral(\"Moved\"));", true},
        {"if (row.isEmpty()) {\n        platform::showError(QStringLiteral(\"Nothing to move\"));\n        return;\n    }",
         false},
        {"platform::processPendingMessages();\n    if (!unchangedSince(d, read))\n        return;", false},
        {"if (!confirmChange(d, read))\n        return;", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wait);
        Tree t;
        t.afterQuestion = QStringLiteral("if (!confirmChange(*mainForm, arr->read))\n        return;");
        t.reviewedWait = QString::fromLatin1(c.wait);
        const Report r = auditOf(t);
        EXPECT_EQ(names(r.waiting, "moveRowByDrag"), c.flagged) << r.waiting.join(", ").toStdString();
        EXPECT_TRUE(r.unguarded.isEmpty()) << r.unguarded.join(", ").toStdString();
        EXPECT_TRUE(r.stale.isEmpty());
    }
}

// Comments and strings are not code: a write or a wait named in them is
// none; a reviewed function that writes nothing is stale.
TEST(WriteBackAudit, ReadsCodeOnly)
{
    EXPECT_EQ(codeOnly(QStringLiteral("a(); // b();\nc(\"d();\", 'e', 1'000); /* f();\n*/ g(R\"x(h();)x\");")),
              QStringLiteral("a();        \nc(\"    \", ' ', 1'000);        \n   g(R\"      )x\");"));
    Tree t;
    t.afterQuestion = QStringLiteral("if (!confirmChange(*mainForm, arr->read))\n        return;");
    t.reviewedWait = QStringLiteral("// platform::processPendingMessages();");
    const Report r = auditOf(t);
    EXPECT_TRUE(r.waiting.isEmpty()) << r.waiting.join(", ").toStdString();
}

} // namespace writebackaudit_test
