#pragma once
// The data routines of the script vocabulary: new arrays and their shape,
// rows and columns of a matrix, the selection of the data table (the run's
// one copy, handed in by the script window), whole data columns of the
// table, and cells written back. Data row r and data column c of a script
// are grid row r + 2 and grid column c + 3 of the table, both from 1.

#include "numlib/records.h"

class TatVirtualMachine;

namespace scriptdata {

void vectorProc(TatVirtualMachine &vm);
void arrayProc(TatVirtualMachine &vm);
void nrowsProc(TatVirtualMachine &vm);
void ncolsProc(TatVirtualMachine &vm);
void rowProc(TatVirtualMachine &vm);
void columnProc(TatVirtualMachine &vm);

// The selection routines answer the integer 0 when there is no copy.
void spreadsheetarrayProc(TatVirtualMachine &vm, Tmyarray *selection);
void spreadsheetgroupsProc(TatVirtualMachine &vm, Tmyarray *selection);
void spreadsheetsymbolsProc(TatVirtualMachine &vm, Tmyarray *selection);
void spreadsheetrowlabelsProc(TatVirtualMachine &vm, Tmyarray *selection);
void spreadsheetcolumnlabelsProc(TatVirtualMachine &vm, Tmyarray *selection);

// The table a run reads and writes: the one open when it started (or the one
// a menu command of the script opened). A read or a write after another
// table replaced it stops the run with a run-time error; every write is
// recorded as part of the run's one undo step. The first write Undo could
// not take back (a table of more than MaxUndoCells rows or columns) asks
// first, once a run; No stops the run.
struct RunTable {
    TableStamp table;
    std::uint64_t undorun = 0;  // names the run's undo states
    bool beyondUndo = false;    // the user agreed to writes Undo cannot take back
};
// Stops the run when its table was replaced.
void checkruntable(const TatVirtualMachine &vm, const RunTable &run);

// The table of mainForm: a column beyond the table reads as 0; a cell beyond
// it grows the table as paste does. Every write sets the unsaved-changes flag.
void spreadsheetcolumnProc(TatVirtualMachine &vm, RunTable &run);
void spreadsheetsetProc(TatVirtualMachine &vm, RunTable &run);

} // namespace scriptdata
