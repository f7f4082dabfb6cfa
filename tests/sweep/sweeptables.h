#pragma once
// The tables of the in-process walks over the menu commands, and putting
// them in the main window: native table texts made cell by cell, the
// selection a user makes before a command, and waiting for the windows'
// computations, and the one set of windows of a suite of tests. Header-only,
// for the test programs of this folder.

#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "drivesupport.h"
#include "numlib/random.h"
#include "table/editcommands.h"
#include "table/gridmodel.h"
#include "table/tablecommand.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <string>
#include <time.h>

namespace sweeptables {

// A native table: a column type row ("-" numeric, "Group", "String"), a name
// row, then the rows of cells.
inline QByteArray nativeTable(const QStringList &types, const QList<QStringList> &rows)
{
    QString text = QStringLiteral(":\t\t\t") + types.join(QLatin1Char('\t')) + QStringLiteral("\t\r\n\t\t\t");
    for (qsizetype c = 0; c < types.size(); ++c)
        text += QStringLiteral("C%1\t").arg(c + 1);
    text += QStringLiteral("\r\n");
    for (qsizetype r = 0; r < rows.size(); ++r)
        text += QStringLiteral("Black\tDot\tr%1\t").arg(r + 1) + rows[r].join(QLatin1Char('\t')) + QStringLiteral("\t\r\n");
    return text.toUtf8();
}

// rows x columns of cells, each made by cell(row, column) from 0.
inline QList<QStringList> cells(int rows, int columns, const std::function<QString(int, int)> &cell)
{
    QList<QStringList> out;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << cell(r, c);
        out << row;
    }
    return out;
}

// A table of `columns` numeric columns.
inline QByteArray numeric(int rows, int columns, const std::function<QString(int, int)> &cell)
{
    return nativeTable(QStringList(columns, QStringLiteral("-")), cells(rows, columns, cell));
}


// rows x columns numeric cells made by cell(row, column), then group columns
// of the given types, the group of row r in group column g being group(r, g).
inline QByteArray withGroups(int rows, int columns, const std::function<QString(int, int)> &cell, const QStringList &types,
                      const std::function<QString(int, int)> &group)
{
    QList<QStringList> all = cells(rows, columns, cell);
    for (int r = 0; r < rows; ++r)
        for (int g = 0; g < types.size(); ++g)
            all[r] << group(r, g);
    return nativeTable(QStringList(columns, QStringLiteral("-")) + types, all);
}

// rows x cols of uniform numbers from 0 to 100, the same in every run.
inline QByteArray randomTable(int rows, int cols)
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

// Selects the whole grid, or only the cells of the native table's columns
// and rows, as a user selects the data before a command.
inline void select(TmainForm &main, const QByteArray &table, bool dataOnly)
{
    if (!dataOnly) {
        selectAllCells(main);
        return;
    }
    const QList<QByteArray> lines = table.trimmed().split('\n');
    const int columns = int(lines[0].trimmed().split('\t').size()) - 3, rows = int(lines.size()) - 2;
    GridModel &g = main.MainGrid;
    GridUpdate update(g);
    g.setFocusCell(TmainData::FirstDataCol, TmainData::FirstDataRow);
    g.setSelectionMode(SelectionMode::CellRange);
    g.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + columns - 1,
                   TmainData::FirstDataRow + rows - 1});
}

inline void loadTable(TmainForm &main, const QByteArray &table)
{
    main.initializeGrid();
    main.doundo = false;
    main.readvurndata(table);
    main.doundo = true;
    main.undosave();
    main.dirtyflag = false;
}

// A table in the main window, read again only after a command
// changed it: reading and comparing the large table as text took longer
// than most commands on it. The cells are compared with a snapshot, which
// reads only the columns a command wrote.
class LoadedTable {
public:
    LoadedTable(QByteArray table, bool dataOnly) : table_(std::move(table)), dataOnly_(dataOnly) {}

    void restore(TmainForm &main)
    {
        if (!loaded_ || changed(main) || main.rowAttributesShown() || main.colAttributesShown()) {
            loadTable(main, table_);
            loaded_ = main.MainGrid.snapshot();
        }
        select(main, table_, dataOnly_);
    }
    bool changed(const TmainForm &main) const { return main.dirtyflag || !main.MainGrid.snapshot().sameCells(*loaded_); }

private:
    QByteArray table_;
    bool dataOnly_;
    std::optional<CellStore> loaded_;
};

// A bound that tells a work that hangs from a slow machine: the processor
// time the program spends from its start (a work that spins; a loaded
// machine slows it but does not add to it), or a wall-clock backstop of
// minutes (a work that waits forever), whichever is reached first.
constexpr int WallBackstopMs = 600000;

class HangLimit {
public:
    explicit HangLimit(int processorMs, int wallMs = WallBackstopMs)
        : processorMs_(processorMs), wallMs_(wallMs), wall_(wallMs), start_(processorTimeMs())
    {
    }
    bool reached() const { return processorTimeMs() - start_ > processorMs_ || wall_.hasExpired(); }
    // The bound, for a failure message.
    std::string text() const
    {
        return std::to_string(processorMs_ / 1000) + " s of processor time (or " + std::to_string(wallMs_ / 1000) +
               " s of wall clock)";
    }

    // The processor time of every thread of the program so far.
    static double processorTimeMs()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    }

private:
    int processorMs_, wallMs_;
    QDeadlineTimer wall_;
    double start_;
};

// Processes events until every background computation has ended and
// deferred deletions are done; false when the limit is reached first.
inline bool settle(const HangLimit &limit)
{
    const bool done = drive::waitForBackgroundTasks([&limit] { return limit.reached(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done;
}

// Tests that share one set of windows, as in one session of the program.
template <class Param> class SessionTest : public testing::TestWithParam<Param> {
protected:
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

    static inline VurnWindows *windows = nullptr;
};

} // namespace sweeptables
