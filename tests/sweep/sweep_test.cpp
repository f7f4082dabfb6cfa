// Every menu command that opens a window or changes the table, on each of a
// set of awkward tables: select all, run the command, press its compute
// buttons, answer every question with its default, close its windows. A
// command fails when it throws, when it shows neither a window nor a message
// and leaves the table as it was, or when it is still computing after the
// time limit; on the large random table a command may compute longer, and is
// then cancelled by closing its window, which must stop it. A sanitizer
// report ends the program.
#include "app/window/mainUnit.h"
#include "app/window/menucommands.h"
#include "app/window/startup.h"
#include "drivesupport.h"
#include "menuwalk.h"
#include "numlib/random.h"
#include "platform/desktop.h"
#include "table/editcommands.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <gtest/gtest.h>
#include <algorithm>
#include <exception>
#include <map>
#include <optional>

namespace sweep_test {

namespace {

// Commands the sweep leaves out, with the reason.
const std::map<QString, const char *> &leftOut()
{
    static const std::map<QString, const char *> commands = {
        {"File > Open ...", "asks only for a file name, which the sweep cancels; the readers are fuzzed"},
        {"File > Save", "asks only for a file name on an untitled table, which the sweep cancels"},
        {"File > Save as ...", "asks only for a file name, which the sweep cancels"},
        {"File > Exit", "ends the run"},
        {"Edit > Undo", "a freshly loaded table has nothing to undo"},
        {"Edit > Redo", "a freshly loaded table has nothing to redo"},
        {"Edit > Copy", "neither opens a window nor changes the table"},
        {"Edit > Paste", "pastes the desktop's clipboard, which the sweep does not fill"},
        {"Edit > Select all", "neither opens a window nor changes the table (the sweep selects all before each command)"},
        {"Multivariate > Calibration > Reconstruction from CABFAC",
         "asks first for a transfer function file, which the sweep cancels; the file's reader is fuzzed"},
    };
    return commands;
}

// How long a command and then its compute buttons may take on a small table,
// each, and how long a window's computation may take to stop once the window
// is gone: bounds for a run that hangs, far above what a loaded machine makes
// of a working one; how long one may run on the large table before its
// window is closed (not a failure).
constexpr int TimeLimitMs = 60000;
constexpr int LargeTableCutMs = 1500;
constexpr int StopLimitMs = 60000;

// A native table: a column type row ("-" numeric, "Group", "String"), a name
// row, then the rows of cells.
QByteArray nativeTable(const QStringList &types, const QList<QStringList> &rows)
{
    QString text = QStringLiteral(":\t\t\t") + types.join(QLatin1Char('\t')) + QStringLiteral("\t\r\n\t\t\t");
    for (qsizetype c = 0; c < types.size(); ++c)
        text += QStringLiteral("C%1\t").arg(c + 1);
    text += QStringLiteral("\r\n");
    for (qsizetype r = 0; r < rows.size(); ++r)
        text += QStringLiteral("Black\tDot\tr%1\t").arg(r + 1) + rows[r].join(QLatin1Char('\t')) + QStringLiteral("\t\r\n");
    return text.toUtf8();
}

QList<QStringList> repeatedRows(int count, const QStringList &row) { return QList<QStringList>(count, row); }

QByteArray randomTable(int rows, int cols)
{
    setrandomseed(-2);
    QList<QStringList> cells;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < cols; ++c)
            row << QString::number(randomuniform() * 100, 'g', 6);
        cells << row;
    }
    return nativeTable(QStringList(cols, QStringLiteral("-")), cells);
}

struct Fixture {
    const char *name;
    QByteArray table;
    bool large = false; // commands may be cut at LargeTableCutMs
    bool empty = false; // the table commands may leave it as it is
};

void PrintTo(const Fixture &fixture, std::ostream *os) { *os << fixture.name; }

std::vector<Fixture> fixtures()
{
    const QStringList four(4, QStringLiteral("-"));
    return {
        {"NothingSelected", nativeTable({}, {}), false, true},
        {"OneCell", nativeTable({"-"}, {{"5"}})},
        {"OneRow", nativeTable(four, {{"1", "2", "3", "4"}})},
        {"OneColumn", nativeTable({"-"}, {{"3"}, {"1"}, {"4"}, {"1"}, {"5"}, {"9"}, {"2"}, {"6"}})},
        {"ConstantColumns", nativeTable(four, repeatedRows(8, {"2", "2", "2", "2"}))},
        {"TextInNumericColumns", nativeTable(four, {{"1", "a", "3", "4"}, {"x", "2", "y", "5"}, {"3", "4", "5", "z"},
                                                    {"2", "7", "1", "8"}, {"6", "2", "8", "1"}})},
        {"MissingCells", nativeTable(four, {{"1", "?", "3", ""}, {"?", "2", "", "5"}, {"3", "4", "5", "?"},
                                            {"2", "", "1", "8"}, {"6", "2", "?", "1"}, {"4", "1", "2", "2"}})},
        {"HugeAndDenormal", nativeTable(four, {{"1e308", "-1e308", "1e-320", "1.7e308"},
                                               {"-1.7e308", "1e308", "-1e-320", "4.9e-324"},
                                               {"1e308", "1e-320", "1e308", "-1e308"},
                                               {"5e-324", "-1.7e308", "1e308", "1e-320"}})},
        {"NaNLikeTexts", nativeTable(four, {{"NaN", "inf", "-inf", "1"}, {"nan", "1e999", "-1e999", "2"},
                                           {"Infinity", "NaN", "3", "#N/A"}, {"1", "2", "inf", "4"}})},
        {"OneGroup", nativeTable({"-", "-", "-", "Group"}, {{"1", "4", "2", "g"}, {"2", "3", "5", "g"},
                                                            {"3", "6", "1", "g"}, {"4", "2", "7", "g"},
                                                            {"5", "8", "3", "g"}})},
        {"Random1000x50", randomTable(1000, 50), true},
    };
}

void loadTable(TmainForm &main, const QByteArray &table)
{
    main.initializeGrid();
    main.doundo = false;
    main.readvurndata(table);
    main.doundo = true;
    main.undosave();
    main.dirtyflag = false;
    selectAllCells(main);
}

// The fixture's table in the main window, read again only after a command
// changed it: reading and comparing the large table as text took longer
// than most commands on it. The cells are compared with a snapshot, which
// reads only the columns a command wrote.
class LoadedTable {
public:
    explicit LoadedTable(const QByteArray &table) : table_(table) {}

    void restore(TmainForm &main)
    {
        if (loaded_ && !changed(main) && !main.rowAttributesShown() && !main.colAttributesShown()) {
            selectAllCells(main);
            return;
        }
        loadTable(main, table_);
        loaded_ = main.MainGrid.snapshot();
    }
    bool changed(const TmainForm &main) const { return main.dirtyflag || !main.MainGrid.snapshot().sameCells(*loaded_); }

private:
    QByteArray table_;
    std::optional<CellStore> loaded_;
};

// Processes events until every background computation has ended and
// deferred deletions are done; false when that takes longer than limitMs.
bool settle(int limitMs)
{
    const bool done = drive::waitForBackgroundTasks(limitMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done;
}

class Sweep : public testing::TestWithParam<Fixture> {
protected:
    // One set of windows for every table, as in one session of the program:
    // a command's window, made on the first table, shows each later one.
    static void SetUpTestSuite()
    {
        windows = new VurnWindows;
        windows->main().show();
    }
    static void TearDownTestSuite()
    {
        delete windows;
        windows = nullptr;
    }

    Sweep() : table(GetParam().table), previous_(platform::setUi(&answers))
    {
        platform::setExternalOpener([this](const QUrl &) { ++opened; });
    }
    ~Sweep() override
    {
        platform::setExternalOpener(nullptr);
        platform::setUi(previous_);
    }

    // Runs one command on the fixture; failures name the command.
    void run(const MenuCommand &command)
    {
        TmainForm &main = windows->main();
        table.restore(main);
        const qsizetype messagesBefore = answers.messages.size();
        const int openedBefore = opened;
        const int limit = GetParam().large ? LargeTableCutMs : TimeLimitMs;
        QElapsedTimer clock;
        clock.start();
        bool finished = false;
        try {
            command.launch(main);
            finished = settle(limit);
            for (const QPointer<QWidget> &w : menuwalk::shownWindows(&main))
                if (finished && w && menuwalk::clickComputeButtons(w) > 0)
                    finished = settle(limit);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "exception: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "unknown exception";
        }
        EXPECT_TRUE(finished || GetParam().large) << "still computing after " << limit << " ms";
        if (!finished)
            cut.push_back(command.path);
        const bool windowShown = !menuwalk::shownWindows(&main).empty();
        const bool answered = windowShown || answers.messages.size() > messagesBefore || opened > openedBefore ||
                              table.changed(main);
        // Rearranging or transforming an empty table may rightly leave it empty.
        const bool tableCommand = QByteArray(command.path).startsWith("Edit >") ||
                                  QByteArray(command.path).startsWith("Transform >");
        // A command cut short on the large table is still at work: that is its answer so far.
        EXPECT_TRUE(answered || !finished || (GetParam().empty && tableCommand))
            << "neither a window, a message nor a change of the table";
        // A window that refuses to close while it computes goes all the same.
        for (const QPointer<QWidget> &w : menuwalk::closeWindows(&main))
            delete w.data();
        EXPECT_TRUE(settle(StopLimitMs)) << "still computing " << StopLimitMs << " ms after its window closed";
        menuwalk::closeWindows(&main); // a result that came in meanwhile
        settle(StopLimitMs);
        times.emplace(clock.elapsed(), command.path);
    }

    static inline VurnWindows *windows = nullptr;
    LoadedTable table;
    menuwalk::DefaultAnswers answers;
    int opened = 0;
    std::multimap<qint64, const char *> times;
    std::vector<const char *> cut; // cancelled at the large table's limit

private:
    platform::Modal *previous_;
};

} // namespace

TEST_P(Sweep, EveryCommandShowsAResultOrAMessage)
{
    for (const MenuCommand &command : menuCommands()) {
        const QString path = QString::fromUtf8(command.path);
        if (!command.launch || leftOut().count(path))
            continue;
        SCOPED_TRACE(command.path);
        run(command);
    }
    // The slowest commands and those cut short, for whoever keeps the sweep short.
    auto slowest = times.rbegin();
    for (int i = 0; i < 5 && slowest != times.rend(); ++i, ++slowest)
        std::printf("  %s: %lld ms\n", slowest->second, static_cast<long long>(slowest->first));
    for (const char *path : cut)
        std::printf("  cancelled at the limit: %s\n", path);
}

const auto fixtureName = [](const testing::TestParamInfo<Fixture> &info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(AwkwardTables, Sweep, testing::ValuesIn(fixtures()), fixtureName);

} // namespace sweep_test
