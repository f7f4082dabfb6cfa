/*
 * Runs the data routines of scripts: each takes its arguments from the virtual machine, works on a
 * script array, the run's selection copy or the open table, and hands back a value. The selection
 * routines read the copy passed in and never touch the grid. The column read and the cell write go
 * to the live table, so both first call checkruntable, which ends the run when the table is no
 * longer the one in RunTable. The write also keeps the user's consent to changes beyond Undo in
 * RunTable, from one call to the next.
 */
#include "script/scriptdata.h"

#include "graph/graphcolors.h"
#include "platform/scripter.h"
#include "script/scriptarrays.h"
#include "table/maindata.h"
#include "table/tablecommand.h"

#include <algorithm>
#include <climits>

namespace scriptdata {

using namespace scriptarrays;

namespace {

// A count or index argument within the range of the table's int indexes.
int scriptdataint(const TatVirtualMachine &vm, int index)
{
    // Half the int range leaves room for the offsets added later, such as c + FirstDataCol - 1 or
    // gr + 1, without overflow.
    const std::int64_t v = vm.GetInputArgAsInteger(index);
    if (v < INT_MIN / 2 || v > INT_MAX / 2)
        fail(vm, QStringLiteral("%1 is out of range").arg(v));
    return static_cast<int>(v);
}

// Element i of a vector made of a row (across) or a column (down) of a.
void sliceProc(TatVirtualMachine &vm, bool across)
{
    const script::Array &a = matrixarg(vm, 0);
    const int at = scriptdataint(vm, 1);
    const int length = across ? colsof(a) : rowsof(a);
    // A row or column past the matrix is no error: row 5 of a 3 by 4 matrix gives a new vector of
    // length 4 that the loop leaves unfilled.
    const bool beyond = at > (across ? rowsof(a) : colsof(a));
    script::Value out = script::Array::vector(length);
    double *to = out.mutableArray().doubles();
    for (int k = 1; k <= length && !beyond; ++k)
        to[k - 1] = across ? a.number(at, k) : a.number(k, at);
    vm.ReturnOutputArg(out);
}

TmainData &scripttable(const TatVirtualMachine &vm)
{
    if (!mainForm)
        fail(vm, QStringLiteral("there is no data table"));
    return *mainForm;
}

// A vector of strings from a list.
script::Value stringvector(const QStringList &texts, int n)
{
    script::Value out = script::Array::vector(n, script::ElementType::Variant);
    script::Array &a = out.mutableArray();
    // A list shorter than n is filled up with empty strings, so the vector has one element for
    // each row or column of the selection.
    for (int i = 1; i <= n; ++i)
        a.set(i, script::Value::string(i <= texts.size() ? texts[i - 1] : QString()));
    return out;
}

} // namespace

void vectorProc(TatVirtualMachine &vm) { vm.ReturnOutputArg(script::Array::vector(vm.GetInputArgAsInteger(0))); }

void arrayProc(TatVirtualMachine &vm)
{
    vm.ReturnOutputArg(script::Array::matrix(vm.GetInputArgAsInteger(0), vm.GetInputArgAsInteger(1)));
}

void nrowsProc(TatVirtualMachine &vm) { vm.ReturnOutputArg(script::Value::integer(rowsof(arrayarg(vm, 0)))); }

void ncolsProc(TatVirtualMachine &vm)
{
    const script::Array &a = arrayarg(vm, 0);
    // colsof would answer 0 for a vector, so the error has to be raised here.
    if (a.dimensions() < 2)
        fail(vm, QStringLiteral("a vector has no columns"));
    vm.ReturnOutputArg(script::Value::integer(colsof(a)));
}

void rowProc(TatVirtualMachine &vm) { sliceProc(vm, true); }
void columnProc(TatVirtualMachine &vm) { sliceProc(vm, false); }

void spreadsheetarrayProc(TatVirtualMachine &vm, Tmyarray *selection)
{
    if (!selection) {
        vm.ReturnOutputArg(script::Value::integer(0));
        return;
    }
    vm.ReturnOutputArg(matrixvalue(selection->arr, selection->numrows, selection->numcolumns));
}

void spreadsheetgroupsProc(TatVirtualMachine &vm, Tmyarray *selection)
{
    const std::int64_t k = vm.GetInputArgAsInteger(0);
    // The range is tested on the 64-bit value, so the cast to int below cannot turn a huge k into
    // a valid group.
    if (!selection || k < 1 || k > selection->numgroups) {
        vm.ReturnOutputArg(script::Value::integer(0));
        return;
    }
    const TarrayI &nums = selection->groupnums(static_cast<int>(k));
    script::Value out = script::Array::vector(selection->numrows);
    double *to = out.mutableArray().doubles();
    for (int i = 1; i <= selection->numrows; ++i)
        to[i - 1] = nums[i];
    vm.ReturnOutputArg(out);
}

void spreadsheetsymbolsProc(TatVirtualMachine &vm, Tmyarray *selection)
{
    if (!selection) {
        vm.ReturnOutputArg(script::Value::integer(0));
        return;
    }
    script::Value out = script::Array::vector(selection->numrows, script::ElementType::Integer);
    std::int64_t *to = out.mutableArray().integers();
    // Rows past the end of the symbol list get 0.
    for (int i = 1; i <= selection->numrows; ++i)
        to[i - 1] = i <= selection->rowsymbols.size() ? symbolindex(selection->rowsymbols[i - 1]) : 0;
    vm.ReturnOutputArg(out);
}

void spreadsheetrowlabelsProc(TatVirtualMachine &vm, Tmyarray *selection)
{
    vm.ReturnOutputArg(selection ? stringvector(selection->rownames, selection->numrows) : script::Value::integer(0));
}

void spreadsheetcolumnlabelsProc(TatVirtualMachine &vm, Tmyarray *selection)
{
    vm.ReturnOutputArg(selection ? stringvector(selection->colnames, selection->numcolumns)
                                 : script::Value::integer(0));
}

// From data row 1 down to the column's last non-empty cell; "?", empty and
// unreadable cells are missing.
void spreadsheetcolumnProc(TatVirtualMachine &vm, RunTable &run)
{
    const int c = scriptdataint(vm, 0);
    if (c < 1)
        fail(vm, QStringLiteral("the column starts at 1"));
    checkruntable(vm, run);
    const GridModel &grid = scripttable(vm).MainGrid;
    const int gc = c + TmainData::FirstDataCol - 1;
    int last = grid.rowCount() - 1;
    // The column test comes first, so isEmpty is not asked about a column the grid lacks. With
    // values in data rows 1 to 4 and 6, last stops at data row 6, n becomes 6 and the gap in row 5
    // is returned as missing.
    while (gc < grid.colCount() && last >= TmainData::FirstDataRow && grid.isEmpty(gc, last))
        --last;
    if (gc >= grid.colCount() || last < TmainData::FirstDataRow) {
        vm.ReturnOutputArg(script::Value::integer(0));
        return;
    }
    const int n = last - TmainData::FirstDataRow + 1;
    script::Value out = script::Array::vector(n);
    double *to = out.mutableArray().doubles();
    for (int i = 0; i < n; ++i) {
        double v = missingcode;
        // Whatever readNumber leaves in v for a cell that is not a number is replaced by the
        // missing code.
        if (TmainData::readNumber(grid.cellView(gc, i + TmainData::FirstDataRow), v) != CellValue::Number)
            v = missingcode;
        to[i] = v;
    }
    vm.ReturnOutputArg(out);
}

void checkruntable(const TatVirtualMachine &vm, const RunTable &run)
{
    // The text from replacedSince is itself the error message; an empty one lets the run go on.
    if (const QString replaced = scripttable(vm).replacedSince(run.table); !replaced.isEmpty())
        fail(vm, replaced);
}

void spreadsheetsetProc(TatVirtualMachine &vm, RunTable &run)
{
    // The size and table checks and the question to the user come before the first change, so a
    // refused write leaves the grid as it was.
    const int r = scriptdataint(vm, 0), c = scriptdataint(vm, 1);
    const QString text = vm.GetInputArgAsString(2);
    if (r < 1 || c < 1)
        fail(vm, QStringLiteral("row and column start at 1"));
    checkruntable(vm, run);
    TmainData &table = scripttable(vm);
    GridModel &grid = table.MainGrid;
    const int gr = r + TmainData::FirstDataRow - 1, gc = c + TmainData::FirstDataCol - 1;
    // Grid indexes start at 0, so a cell in grid row 14 needs 15 rows: a grid of 10 rows would
    // grow to 15, one of 20 stays at 20.
    long long rows = std::max(grid.rowCount(), gr + 1), cols = std::max(grid.colCount(), gc + 1);
    if (!tableSizeFits(rows, cols))
        fail(vm, QStringLiteral("The table would become too large"));
    // Once beyondUndo is set, later writes of the run skip both the test and the question.
    if (!run.beyondUndo && !table.changeUndoable(rows, cols)) {
        if (!confirmLoss(table, {}, rows, cols))
            vm.RaiseError(QStringLiteral("Script stopped"));
        // The table may have been replaced while the question was open, so it is checked again
        // before the consent is stored.
        checkruntable(vm, run);
        run.beyondUndo = true;
        rows = std::max(grid.rowCount(), gr + 1); // a result written while the question was open
        cols = std::max(grid.colCount(), gc + 1);
        if (!tableSizeFits(rows, cols))
            fail(vm, QStringLiteral("The table would become too large"));
    }
    // An open cell edit is ended before the grid changes size or content under it.
    table.stopEdit();
    widenTo(grid, int(cols));
    lengthenTo(grid, int(rows));
    // The grid must have been widened and lengthened by now for the cell to exist. The grid takes
    // the column first, the reverse of the script's row and column.
    grid.setCell(gc, gr, text);
    // Passing undorun ties this cell to the other writes of the run, so they form one undo step.
    table.undosavecell(gc, gr, run.undorun);
}

} // namespace scriptdata
