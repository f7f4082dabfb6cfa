#pragma once
// The Edit menu's commands that change the table directly: select all,
// insert rows and columns, remove, fill. The "...Command" functions ask for
// their input through the modal interface and then do the work.

#include "numlib/records.h"
#include "platform/cellstore.h"

#include <QString>
#include <functional>
#include <optional>

class TmainData;

void selectAllCells(TmainData &d);

// An insertion of rows at the selection's first row (never among the
// attribute rows), or of columns at its first column (never among the
// attribute columns), checked and planned: made at once by insertRows and
// insertColumns, or, where it writes millions of cells, its cells built on
// another thread (buildInsertion) and taken into the table on the main
// thread (adoptInsertion).
struct Insertion {
    bool rows = true;
    int at = 0, count = 0;
    QString colour, symbol; // of the new rows
    CellStore before;       // the table's cells when planned
    TableStamp read;        // the table and the moment they were read
    double cells = 0;       // the cells it writes, which its time follows
};

// The insertion of count rows or columns; none, after its message, when the
// table would hold more lines than a table can, the cells it writes more
// than the memory available allows ("Not enough memory for ..."), or the
// user keeps a table whose change could not be undone.
std::optional<Insertion> planInsertion(const TmainData &d, bool rows, int count);
// Whether the insertion is done at once rather than on another thread.
bool quickInsertion(const Insertion &plan);
// The table's cells with the insertion made, on any thread; none once
// stopped() answers true (it is asked between columns and blocks of cells).
// progress(percent) follows the cells written.
std::optional<CellStore> buildInsertion(const Insertion &plan, const std::function<bool()> &stopped,
                                        const std::function<void(int percent)> &progress);
// Takes the built cells into the table as one change with its undo state;
// false, after a message, when the table has changed since the plan.
bool adoptInsertion(TmainData &d, const Insertion &plan, CellStore cells);

// The commands ask for the count; an insertion that is not quick goes to
// `slow` (none: made at once all the same).
using SlowInsertion = std::function<void(Insertion)>;
void insertRowsCommand(TmainData &d, const SlowInsertion &slow = {});
void insertRows(TmainData &d, int count);
void insertColumnsCommand(TmainData &d, const SlowInsertion &slow = {});
void insertColumns(TmainData &d, int count);

// Deletes the picked data rows or data columns of a disjunct selection.
void removeSelected(TmainData &d);

// Writes a text into every selected cell.
void fillCommand(TmainData &d);
void fillSelection(TmainData &d, const QString &value);
