// Every command that writes into the table after a wait (its work on a
// background task, its window left open, or a question answered) writes only
// into the table and the cells it read. Another file opened, a new table,
// an edit of a cell read, a rearrangement or an undo during the wait drops
// the result with a word, and leaves the table as the change left it.
#include "../audit/writebackaudit.h"
#include "../table/tabletest.h"
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "files/importfileUnit.h"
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
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace writebacks_test {

using tabletest::col;
using tabletest::row;

namespace {

// When the command waits: on its task (started by begin, ended by letting
// the task hand back), with its window open (ended by finish), at the
// question it asks before it writes (the change comes while it is open), or
// while it lets events pass as it runs (the change comes at the first), or
// at the number or text it asks for (the same, on a table small enough to
// undo).
enum class Wait { Task, Window, Question, Events, Text };

struct WriteBack {
    const char *name;
    // The source files that write the command's results back.
    std::vector<const char *> sources;
    Wait wait;
    int columns;         // data columns selected from column 1
    int rows = 8;        // data rows selected from row 1
    bool readsData = true; // computes from the selected values
    std::function<void(TmainForm &)> begin = {}, finish = {};
    int groupColumn = 0;      // a column typed "Group", when the command reads one
    const char *answer = nullptr; // to the number or text the command asks for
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
        {"Row colors on its group column", {"src/app/rowcolsymUnit.cpp"}, Wait::Window, 2, 8, true,
         opens("Edit > Row colors/symbols ..."), clicks("autosymbolButton"), 1},
        {"Counter", {"src/app/counterUnit.cpp"}, Wait::Window, 2, 1, true,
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
        {"Log", {"src/table/transformCommands.cpp"}, Wait::Question, 2, 8, true, {}, runs("Transform > Log")},
        {"Subtract mean", {}, Wait::Question, 2, 8, true, {}, runs("Transform > Subtract mean")},
        {"Remove trend", {}, Wait::Question, 2, 8, true, {}, runs("Transform > Remove trend")},
        {"Convert to ranks", {}, Wait::Question, 2, 8, true, {}, runs("Transform > Convert to ranks")},
        {"Row percentage", {}, Wait::Question, 3, 8, true, {}, runs("Transform > Row percentage")},
        {"Row normalize length", {}, Wait::Question, 3, 8, true, {}, runs("Transform > Row normalize length")},
        {"Bookstein fitting", {}, Wait::Question, 6, 8, true, {}, runs("Transform > Landmarks > Bookstein fitting (2D)")},
        {"Script", {"src/script/scriptdata.cpp", "src/script/scriptUnit.cpp"}, Wait::Events, 2, 8, true, runScript,
         {}, 0, nullptr, true},
        {"Landmark links", {"src/landmarks/landlink3dUnit.cpp"}, Wait::Window, 6, 8, false,
         [](TmainForm &m) {
             opens("Geometry > Landmarks (2D) > Edit landmark lines/polygons")(m);
             click("addButton");
             for (const char *landmark : {"1", "2", "3"})
                 control<QComboBox>("addpointCombo")->setCurrentText(QLatin1String(landmark));
         },
         clicks("closeButton"), 0, nullptr, true},
        {"Replace", {"src/table/findreplace.cpp", "src/app/findreplaceUnit.cpp"}, Wait::Question, 2, 8, true, {},
         [](TmainForm &m) {
             menu(m, "Edit > Replace ...");
             control<QComboBox>("findEdit")->setEditText(QStringLiteral("1"));
             control<QComboBox>("replaceEdit")->setEditText(QStringLiteral("x"));
             click("replaceButton");
         }},
        {"Paste", {"src/table/gridclipboard.cpp"}, Wait::Question, 2, 8, true, {},
         [](TmainForm &m) {
             QApplication::clipboard()->setText(QStringLiteral("7\t8\n9\t10"));
             menu(m, "Edit > Paste");
         }},
        {"Cut", {"src/table/gridclipboard.cpp"}, Wait::Question, 2, 8, true, {}, runs("Edit > Cut")},
        {"Fill", {"src/table/editcommands.cpp"}, Wait::Text, 2, 8, true, {}, runs("Edit > Fill ..."), 0, "2"},
        {"Insert rows", {"src/table/editcommands.cpp"}, Wait::Text, 2, 8, true, {},
         runs("Edit > Insert more rows ..."), 0, "2"},
        {"Insert rows in the background", {"src/table/editcommands.cpp", "src/app/tablechangeUnit.cpp"}, Wait::Task,
         2, 8, true, runs("Edit > Insert more rows ..."), {}, 0, "300000"},
        {"Sort", {"src/table/rearrangeCommands.cpp"}, Wait::Question, 2, 8, true, {},
         runs("Edit > Rearrange > Sort ascending")},
        {"Grouped columns to multivar", {"src/table/rearrangeCommands.cpp"}, Wait::Text, 2, 8, true, {},
         runs("Edit > Rearrange > Grouped columns to multivar ..."), 0, "2"},
        {"Remove uninformative rows and columns", {"src/app/removenodataUnit.cpp"}, Wait::Question, 2, 8, true, {},
         [](TmainForm &m) {
             opens("Edit > Remove uninformative rows/columns ...",
                   [] { control<QCheckBox>("allmissrowCheck")->setChecked(true); })(m);
             click("computeButton");
         }},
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

// Runs an action at the first question asked (a choice or a text), before
// it is answered.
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
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override
    {
        if (atQuestion)
            std::exchange(atQuestion, {})();
        return ScriptedModal::inputQuery(caption, prompt, value);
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
        if (w.groupColumn > 0) { // two rows to a group
            form().MainGrid.setCell(col(w.groupColumn), 1, QStringLiteral("Group"));
            for (int i = 1; i <= 8; ++i)
                tabletest::put(form(), w.groupColumn, i, QByteArray::number((i + 1) / 2).constData());
        }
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
    // The number or text asked for first; each question is answered Yes:
    // the sort's, and the command's.
    if (w.answer)
        modal.pushText(QString::fromLatin1(w.answer));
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
    const bool asks = w.wait == Wait::Question || w.wait == Wait::Text;
    if (asks)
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

// What a file saves besides the cells (the landmark polygons, the image
// symbols, the decimals shown) belongs to its table: another file opened or
// a new table starts without it, so that saving it does not carry it over;
// a file that could not be read leaves it with the table that stays.
TEST(TableState, GoesWithItsTable)
{
    VurnWindows windows;
    TmainForm &m = windows.main();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString other = writeColumnsTable(dir.path(), {"Depth"}, {{"1"}, {"2"}});
    const QString noise = dir.path() + QStringLiteral("/noise.bin");
    QFile bin(noise);
    ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
    bin.write(QByteArray("\x00\x01\x02\xff\xfe\x00\x03", 7).repeated(64));
    bin.close();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = dir.path() + QStringLiteral("/symbol.png");
    ASSERT_TRUE(image.save(png));
    platform::ScriptedModal modal;
    platform::Modal *previous = platform::setUi(&modal);
    const auto give = [&] {
        m.landmarkpolygons = {{1, 2, 3, 4}};
        m.symbitmaps[1] = image;
        m.symbitmapnames[1] = png;
        m.setDecimalsShown(2);
        m.dirtyflag = false;
    };
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "another file opened" : "a new table");
        give();
        if (opened)
            m.openfile(other);
        else
            m.MenuNewClick();
        EXPECT_TRUE(m.landmarkpolygons.empty());
        EXPECT_TRUE(m.symbitmaps[1].isNull());
        EXPECT_TRUE(m.symbitmapnames[1].isEmpty());
        EXPECT_EQ(m.decimalsShown(), -1);
    }
    give();
    m.openfile(noise);
    EXPECT_FALSE(modal.messages().isEmpty()) << "the file was read";
    EXPECT_EQ(m.landmarkpolygons, (std::vector<std::vector<int>>{{1, 2, 3, 4}}));
    EXPECT_FALSE(m.symbitmaps[1].isNull());
    EXPECT_EQ(m.symbitmapnames[1], png);
    EXPECT_EQ(m.decimalsShown(), 2);
    platform::setUi(previous);
}

// The import dialog replaces the table only when Import is pressed: the
// unsaved changes were settled when it opened, so edits made while it stood
// open are asked about again, and kept when the user cancels.
TEST(ImportWindow, AsksAgainForEditsMadeWhileItWasOpen)
{
    VurnWindows windows;
    TmainForm &m = windows.main();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.path() + QStringLiteral("/values.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x y\n1 2\n3 4\n");
    file.close();
    platform::ScriptedModal modal;
    platform::Modal *previous = platform::setUi(&modal);
    m.dirtyflag = false;
    m.openfile(text);
    TimportfileForm *dialog = nullptr;
    for (Tform *f : Tform::screenForms())
        if (auto *d = dynamic_cast<TimportfileForm *>(f))
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    m.MainGrid.setCell(col(1), row(1), QStringLiteral("9"));
    m.undosavecell(col(1), row(1));
    modal.pushText(QStringLiteral("Cancel"));
    dialog->okButtonClick();
    platform::setUi(previous);
    ASSERT_FALSE(modal.prompts().empty());
    EXPECT_TRUE(modal.prompts().back().text.contains(QLatin1String("unsaved changes")))
        << modal.prompts().back().text.toStdString();
    EXPECT_EQ(m.MainGrid.cell(col(1), row(1)), QStringLiteral("9"));
    for (Tform *f : Tform::screenForms())
        f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- The audit: every write into the table, or into what a file saves
// with it, is one of the kinds below ----

QString sourceRoot() { return QStringLiteral(VURN_SOURCE_DIR) + QStringLiteral("/"); }

// The mechanism itself: the table, the guarded write, undo, the new table.
const std::set<QString> &mechanism()
{
    static const std::set<QString> files = {
        "src/table/cellwrites.cpp", "src/table/cellwrites.h", "src/table/gridmodel.cpp",    "src/table/gridmodel.h",
        "src/table/maindata.cpp",   "src/table/maindata.h",   "src/table/tablecommand.cpp", "src/table/tablecommand.h"};
    return files;
}

// Readers that build a new table from a file: they write before the table
// is handed over (a new identity for stamp()), so no window has read it yet.
const std::set<QString> &readers()
{
    static const std::set<QString> files = {
        "src/files/arlequinfile.cpp", "src/files/bgdatumfile.cpp", "src/files/excelfile.cpp",
        "src/files/exchangefile.cpp", "src/files/fastafile.cpp",   "src/files/nativefile.cpp",
        "src/files/nexusfile.cpp",    "src/files/ntsysfile.cpp",   "src/files/oldnativefile.cpp",
        "src/files/openfile.cpp",     "src/files/rascfile.cpp",    "src/files/textexchange.cpp",
        "src/files/tpsfile.cpp"};
    return files;
}

// Guarded writes that do not drop in the way the cases above see (they ask,
// or leave with their table what belongs to it), with the test that checks each.
const std::map<QString, const char *> &checkedElsewhere()
{
    static const std::map<QString, const char *> files = {
        {"src/files/importfileUnit.cpp", "ImportWindow.AsksAgainForEditsMadeWhileItWasOpen"},
        {"src/strat/stratchartUnit.cpp", "StratChartWindow.TheChartStaysWithItsTable"},
        {"src/files/chartlines.cpp", "StratChartWindow.TheChartStaysWithItsTable"}};
    return files;
}

// Functions that write without the guard, reviewed: each reads the table
// and writes it within one event, so that nothing can change it in between,
// or writes nothing read from it. None of them waits (checked by the audit);
// a question goes through confirmChange or askText, which drop the change
// when the table changed while it was open.
const std::vector<writebackaudit::Reviewed> &unguarded()
{
    static const std::vector<writebackaudit::Reviewed> list = {
        {"src/app/rowcolsymUnit.cpp", "openimage", "an image chosen for a symbol: nothing read from the table"},
        {"src/app/rowcolsymUnit.cpp", "TrowcolsymForm::fillGrid", "the window's own list of groups"},
        {"src/app/window/mainUnit.cpp", "TmainForm::decimalComboChange", "the Decimals choice, set as it is made"},
        {"src/app/window/mainUnit.cpp", "TmainForm::setDecimalsShown", "the setter, showing the choice"},
        {"src/app/window/mainUnit.cpp", "TmainForm::runcommand",
         "the cells before a command that ran out of memory, put back unless another table replaced them"},
        {"src/table/editcommands.cpp", "buildInsertion", "the inserted cells, made in a copy of the table"},
        {"src/table/gridevents.cpp", "MainGridCellEditDone", "a cell edit, written as its editor closes"},
        {"src/table/gridevents.cpp", "MainGridBeforeColumnDrop", "a column dragged, moved as it is dropped"},
        {"src/table/gridevents.cpp", "moveRowByDrag", "a row dragged, moved as it is dropped"},
    };
    return list;
}

std::set<QString> filesWithCases()
{
    std::set<QString> listed;
    for (const WriteBack &w : writebacks())
        for (const char *s : w.sources)
            listed.insert(QString::fromLatin1(s));
    return listed;
}

// Each function that writes into the table, or into what a file saves with
// it, is the mechanism, a reader of a new table, one reviewed above, or in a
// file whose command has a case above and under the guard there; and no
// wait comes between its reading and a write without a stamp compared after
// it (the audit's rules: tests/audit/writebackaudit.h). A new write anywhere
// else fails here.
TEST(WriteBacksAudit, EveryWriteIntoTheTableIsGuardedOrReviewed)
{
    writebackaudit::Rules rules;
    rules.mechanism = mechanism();
    rules.readers = readers();
    for (const auto &[file, test] : checkedElsewhere())
        rules.elsewhere.insert(file);
    rules.cased = filesWithCases();
    rules.reviewed = unguarded();
    const writebackaudit::Report report = writebackaudit::audit(writebackaudit::sourcesUnder(sourceRoot()), rules);
    // The scan sees writes at all (the transforms' own, the mechanism's
    // helpers), and the stamped checks of the mechanism.
    EXPECT_TRUE(report.writers.count({QStringLiteral("src/table/transformCommands.cpp"), QStringLiteral("transformRows")}));
    EXPECT_TRUE(report.writers.count({QStringLiteral("src/table/tablecommand.cpp"), QStringLiteral("writeNumber")}));
    for (const char *guard : {"CellWrites", "confirmChange", "unchangedSince", "changedSince", "replacedSince"})
        EXPECT_TRUE(report.guards.count(QLatin1String(guard))) << guard << " takes no stamp of what was read";
    EXPECT_TRUE(report.unguarded.isEmpty()) << "writes into the table outside the guard, or without a case in "
                                               "WriteBacks: "
                                            << report.unguarded.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(report.waiting.isEmpty()) << report.waiting.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(report.stale.isEmpty()) << report.stale.join(QStringLiteral(", ")).toStdString();
}

// Every source that writes results back through the guarded path, or checks
// it itself, has its command in the list above: a new one cannot be left
// out of the check.
TEST(WriteBacksAudit, EveryGuardedWriteIsChecked)
{
    const std::set<QString> listed = filesWithCases();
    const QRegularExpression guarded(QStringLiteral("\\bCellWrites\\s*(\\w+\\s*)?[({]|changedSince\\(|\\.stamp\\(\\)"));
    const QString root = sourceRoot();
    QStringList missing;
    int found = 0;
    for (QDirIterator it(root + QStringLiteral("src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next(), file = path.mid(root.size());
        if (mechanism().count(file) || checkedElsewhere().count(file) ||
            !guarded.match(readFile(path)).hasMatch())
            continue;
        ++found;
        if (!listed.count(file))
            missing << file;
    }
    EXPECT_TRUE(missing.isEmpty()) << "write back without a case in WriteBacks: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
    EXPECT_GE(found, 8);
    for (const QString &file : listed)
        EXPECT_TRUE(QFileInfo::exists(root + file)) << file.toStdString();
    // The tests named for the writes that ask rather than drop are there.
    std::set<std::string> tests;
    const testing::UnitTest &unit = *testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i)
        for (int j = 0; j < unit.GetTestSuite(i)->total_test_count(); ++j)
            tests.insert(std::string(unit.GetTestSuite(i)->name()) + "." + unit.GetTestSuite(i)->GetTestInfo(j)->name());
    for (const auto &[file, test] : checkedElsewhere())
        EXPECT_TRUE(tests.count(test)) << file.toStdString() << ": no test " << test;
}

} // namespace

} // namespace writebacks_test
