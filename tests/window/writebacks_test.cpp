// Every command that writes into the table after a wait (its work on a
// background task, its window left open, or a question answered) writes only
// into the table and the cells it read. Another file opened, a new table,
// an edit of a cell read, a rearrangement or an undo during the wait drops
// the result with a word, and leaves the table as the change left it.
#include "../table/tabletest.h"
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "drivetest.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/scripteditor.h"
#include "script/scriptUnit.h"
#include "table/rearrangeCommands.h"
#include "table/tablecommand.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace writebacks_test {

using tabletest::col;
using tabletest::row;

namespace {

// When the command waits: on its task (started by begin, ended by letting
// the task hand back), with its window open (ended by finish), at the
// question it asks before it writes (the change comes while it is open), or
// while it lets events pass as it runs (the change comes at the first).
enum class Wait { Task, Window, Question, Events };

struct WriteBack {
    const char *name;
    // The source files that write the command's results back.
    std::vector<const char *> sources;
    Wait wait;
    int columns;         // data columns selected from column 1
    int rows = 8;        // data rows selected from row 1
    bool readsData = true; // computes from the selected values
    std::function<void(TmainForm &)> begin = {}, finish = {};
    // Keeps writing into its own table through edits, rearrangements and
    // undos (they are the user's sequence with it): only another table
    // stops it.
    bool ownTableOnly = false;
};

void menu(TmainForm &m, const char *path) { m.menuAction(QString::fromUtf8(path))->trigger(); }

template <class T> T *control(const char *name)
{
    Tform *front = Tform::front();
    return front ? front->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

// Runs a script in the script window: it reads the selection, lets events
// pass, then writes column 2 from column 1.
void runScript(TmainForm &m)
{
    menu(m, "Script > Open scripting");
    scriptForm->TMSFMXMemo1->setPlainText("A := spreadsheet_array;\nsleep(1);\n"
                                          "for i := 1 to 3 do spreadsheet_set(i, 2, FloatToStr(A[i, 1] * 100));");
    scriptForm->runSpeedButton->click();
}

void click(const char *button)
{
    auto *b = control<QPushButton>(button);
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// A menu command whose window opens on the selection, options set.
std::function<void(TmainForm &)> opens(const char *path, std::function<void()> options = {})
{
    return [path, options](TmainForm &m) {
        menu(m, path);
        ASSERT_NE(Tform::front(), nullptr) << path;
        if (options)
            options();
    };
}

std::function<void(TmainForm &)> clicks(const char *button)
{
    return [button](TmainForm &) { click(button); };
}

std::function<void(TmainForm &)> runs(const char *path)
{
    return [path](TmainForm &m) { menu(m, path); };
}

const std::vector<WriteBack> &writebacks()
{
    static const std::vector<WriteBack> list = {
        {"Procrustes 2D", {"src/landmarks/procrustes.cpp"}, Wait::Task, 6, 8, true,
         [](TmainForm &m) {
             opens("Transform > Landmarks > Procrustes (2D+3D)")(m);
             click("computeButton");
         }},
        {"Procrustes 3D with a size column", {"src/landmarks/procrustes.cpp"}, Wait::Task, 6, 8, true,
         [](TmainForm &m) {
             opens("Transform > Landmarks > Procrustes (2D+3D)", [] {
                 control<QRadioButton>("Radio3D")->setChecked(true);
                 control<QCheckBox>("addsizeCheck")->setChecked(true);
             })(m);
             click("computeButton");
         }},
        {"Regular interpolation", {"src/landmarks/reginterpol.cpp", "src/landmarks/reginterpolUnit.cpp"}, Wait::Task,
         2, 8, true,
         [](TmainForm &m) {
             opens("Transform > Regular interpolation", [] { control<QLineEdit>("nEdit")->setText("40"); })(m);
             click("nButton");
         }},
        {"Box-Cox", {"src/app/boxcox.cpp"}, Wait::Window, 2, 8, true, opens("Transform > Box-Cox"),
         clicks("computeButton")},
        {"Compositional data transforms", {"src/app/compositional.cpp"}, Wait::Window, 3, 8, true,
         opens("Transform > Compositional data transforms"), clicks("computeButton")},
        {"Remove size from distances", {"src/app/remsizedist.cpp"}, Wait::Window, 2, 8, true,
         opens("Transform > Remove size from distances"), clicks("computeButton")},
        {"Landmarks transform", {"src/landmarks/landtrans.cpp"}, Wait::Window, 6, 8, true,
         opens("Transform > Landmarks > Transform (2D)",
               [] { control<QRadioButton>("rot180Radio")->setChecked(true); }),
         clicks("computeButton")},
        {"Row colors and symbols", {"src/app/rowcolsymUnit.cpp"}, Wait::Window, 2, 8, false,
         opens("Edit > Row colors/symbols ..."), clicks("autocolorButton")},
        {"Counter", {"src/app/counterUnit.cpp"}, Wait::Window, 2, 1, false,
         [](TmainForm &m) {
             opens("Edit > Counter ...")(m);
             QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("1"));
             QApplication::sendEvent(Tform::front(), &key);
         },
         [](TmainForm &) {
             Tform::front()->close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
        {"Evaluate expression", {"src/app/expressioneval.cpp"}, Wait::Question, 2, 8, true, {},
         [](TmainForm &m) {
             menu(m, "Transform > Evaluate expression");
             control<QLineEdit>("Edit1")->setText(QStringLiteral("x*2"));
             click("computeButton");
         }},
        {"Log", {}, Wait::Question, 2, 8, true, {}, runs("Transform > Log")},
        {"Subtract mean", {}, Wait::Question, 2, 8, true, {}, runs("Transform > Subtract mean")},
        {"Remove trend", {}, Wait::Question, 2, 8, true, {}, runs("Transform > Remove trend")},
        {"Convert to ranks", {}, Wait::Question, 2, 8, true, {}, runs("Transform > Convert to ranks")},
        {"Row percentage", {}, Wait::Question, 3, 8, true, {}, runs("Transform > Row percentage")},
        {"Row normalize length", {}, Wait::Question, 3, 8, true, {}, runs("Transform > Row normalize length")},
        {"Bookstein fitting", {}, Wait::Question, 6, 8, true, {}, runs("Transform > Landmarks > Bookstein fitting (2D)")},
        {"Script", {"src/script/scriptdata.cpp", "src/script/scriptUnit.cpp"}, Wait::Events, 2, 8, true, runScript,
         {}, true},
        {"Landmark links", {"src/landmarks/landlink3dUnit.cpp"}, Wait::Window, 6, 8, false,
         [](TmainForm &m) {
             opens("Geometry > Landmarks (2D) > Edit landmark lines/polygons")(m);
             click("addButton");
             for (const char *landmark : {"1", "2", "3"})
                 control<QComboBox>("addpointCombo")->setCurrentText(QLatin1String(landmark));
         },
         clicks("closeButton"), true},
    };
    return list;
}

// What happens to the table while the command waits.
enum class Change { Open, New, Edit, Rearrange, Undo };

const char *changeName(Change c)
{
    switch (c) {
    case Change::Open: return "another file opened";
    case Change::New: return "a new table";
    case Change::Edit: return "a cell read edited";
    case Change::Rearrange: return "the rows sorted";
    case Change::Undo: return "an edit undone";
    }
    return "";
}

// Runs an action at the first question asked, before it is answered.
class ChangingModal : public platform::ScriptedModal {
public:
    std::function<void()> atQuestion;
    platform::Button ask(const QString &text, platform::MsgKind kind, platform::Buttons buttons,
                         platform::Button defaultButton) override
    {
        if (atQuestion && buttons != static_cast<int>(platform::Button::OK))
            std::exchange(atQuestion, {})();
        return ScriptedModal::ask(text, kind, buttons, defaultButton);
    }
};

const QStringList dropped = {
    "The table was replaced (a file opened or a new table) after the cells were read: nothing was written",
    "The cells read were changed (an edit, a rearrangement or an undo) before their result was written: nothing "
    "was written"};

class WriteBacks : public testing::TestWithParam<std::tuple<size_t, Change>> {
protected:
    TmainForm &form() { return windows.main(); }

    // Positive values, no two landmarks or positions alike; with a value far
    // below them, in a column not selected, a table too large to undo, so
    // that the commands that write at once ask first.
    void load(const WriteBack &w)
    {
        for (int i = 1; i <= 8; ++i)
            for (int j = 1; j <= 6; ++j)
                tabletest::put(form(), j, i, QByteArray::number(i * 7 + j * j * 3 + (i * j) % 5 + 1).constData());
        if (w.wait == Wait::Question) {
            lengthenTo(form().MainGrid, row(1001) + 1);
            tabletest::put(form(), 8, 1001, "1");
        }
        tabletest::saveAsLoaded(form());
        tabletest::selectCells(form(), 1, 1, w.columns, w.rows);
    }

    void change(Change c)
    {
        TmainForm &m = form();
        m.dirtyflag = false; // no question about unsaved changes
        switch (c) {
        case Change::Open: m.openfile(otherfile); break;
        case Change::New: m.MenuNewClick(); break;
        case Change::Edit:
            m.MainGrid.setCell(col(1), row(2), QStringLiteral("55"));
            m.undosavecell(col(1), row(2));
            break;
        case Change::Rearrange: sortRows(m, false); break;
        case Change::Undo: m.undo(); break;
        }
    }

    VurnWindows windows;
    QTemporaryDir dir;
    QString otherfile;
};

TEST_P(WriteBacks, DroppedWhenTheTableChangesDuringTheWait)
{
    const WriteBack &w = writebacks()[std::get<0>(GetParam())];
    const Change what = std::get<1>(GetParam());
    ASSERT_TRUE(dir.isValid());
    QList<QStringList> rows;
    for (int i = 1; i <= 12; ++i)
        rows << QStringList{QString::number(100 + i), QString::number(200 - i), QString::number(300 + i * i)};
    otherfile = writeColumnsTable(dir.path(), {"Depth", "Pinus", "Betula"}, rows);

    ChangingModal modal;
    platform::Modal *previous = platform::setUi(&modal);
    load(w);
    if (what == Change::Undo) { // the edit the command reads, undone while it waits
        form().MainGrid.setCell(col(1), row(1), QStringLiteral("44"));
        form().undosavecell(col(1), row(1));
    }
    // Each question is answered Yes: the sort's, and the command's.
    for (int k = 0; k < 3; ++k)
        modal.pushText(QStringLiteral("Yes"));
    CellStore after;
    int rowsAfter = 0, colsAfter = 0;
    std::vector<std::vector<int>> linksAfter;
    const auto changeNow = [&] {
        change(what);
        after = form().MainGrid.snapshot();
        linksAfter = form().landmarkpolygons;
        rowsAfter = form().MainGrid.rowCount();
        colsAfter = form().MainGrid.colCount();
    };
    if (w.wait == Wait::Question)
        modal.atQuestion = changeNow;
    std::function<void()> atEvents = changeNow;
    if (w.wait == Wait::Events)
        platform::setPendingMessageHandler([&atEvents] {
            if (atEvents)
                std::exchange(atEvents, {})();
        });
    if (w.begin)
        w.begin(form());
    platform::setPendingMessageHandler({});
    if (w.wait == Wait::Task || w.wait == Wait::Window)
        changeNow(); // the task, started by begin, hands back only when events are processed
    if (w.finish)
        w.finish(form());
    testsupport::settletasks();
    platform::setUi(previous);

    SCOPED_TRACE(std::string(w.name) + ", " + changeName(what));
    EXPECT_FALSE(modal.atQuestion) << "no question was asked";
    EXPECT_TRUE(w.wait != Wait::Events || !atEvents) << "no event passed";
    EXPECT_EQ(form().MainGrid.rowCount(), rowsAfter);
    EXPECT_EQ(form().MainGrid.colCount(), colsAfter);
    EXPECT_TRUE(form().MainGrid.cells().sameCells(after)) << "the table was written";
    EXPECT_EQ(form().landmarkpolygons, linksAfter) << "its links were written";
    const QStringList messages = modal.messages();
    // A script's run-time error names its routine and line around the text.
    const auto droppedText = [](const QString &m) {
        return std::any_of(dropped.begin(), dropped.end(), [&m](const QString &d) { return m.contains(d); });
    };
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), droppedText))
        << messages.join(QLatin1Char('|')).toStdString();
    for (Tform *f : Tform::screenForms())
        f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every change for every command; but an edit of the values only for a
// command that computes from them, and no undo of a table too large to undo.
std::vector<std::tuple<size_t, Change>> cases()
{
    std::vector<std::tuple<size_t, Change>> out;
    for (size_t k = 0; k < writebacks().size(); ++k)
        for (Change c : {Change::Open, Change::New, Change::Edit, Change::Rearrange, Change::Undo})
            if ((c != Change::Edit || writebacks()[k].readsData) &&
                (c != Change::Undo || writebacks()[k].wait != Wait::Question) &&
                (c == Change::Open || c == Change::New || !writebacks()[k].ownTableOnly))
                out.emplace_back(k, c);
    return out;
}

std::string caseName(const testing::TestParamInfo<std::tuple<size_t, Change>> &info)
{
    static const char *const changes[] = {"Open", "New", "Edit", "Rearrange", "Undo"};
    QString name = QString::fromLatin1(writebacks()[std::get<0>(info.param)].name);
    name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    return name.toStdString() + "_" + changes[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, WriteBacks, testing::ValuesIn(cases()), caseName);

// Every source that writes results back through the guarded path, or checks
// it itself, has its command in the list above: a new one cannot be left
// out of the check.
TEST(WriteBacksAudit, EveryGuardedWriteIsChecked)
{
    std::set<QString> listed;
    for (const WriteBack &w : writebacks())
        for (const char *s : w.sources)
            listed.insert(QString::fromLatin1(s));
    // The mechanism itself.
    const std::set<QString> mechanism = {"src/table/cellwrites.cpp", "src/table/cellwrites.h",
                                         "src/table/gridmodel.cpp", "src/table/gridmodel.h",
                                         "src/table/maindata.cpp",  "src/table/maindata.h",
                                         "src/table/tablecommand.cpp"};
    const QRegularExpression guarded(QStringLiteral("\\bCellWrites\\s*(\\w+\\s*)?[({]|changedSince\\(|\\.stamp\\(\\)"));
    const QString root = QStringLiteral(VURN_SOURCE_DIR) + QStringLiteral("/");
    QStringList missing;
    int found = 0;
    for (QDirIterator it(root + QStringLiteral("src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next(), file = path.mid(root.size());
        if (mechanism.count(file) || !guarded.match(readFile(path)).hasMatch())
            continue;
        ++found;
        if (!listed.count(file))
            missing << file;
    }
    EXPECT_TRUE(missing.isEmpty()) << "write back without a case in WriteBacks: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
    EXPECT_GE(found, 8);
}

} // namespace

} // namespace writebacks_test
