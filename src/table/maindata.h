#pragma once
// The main window's state that needs no widget: the data table, the readers
// that hand the selection to dialogs, undo and redo, and the flags that the
// rest of the program reads (dirtyflag, getcolumns_silent, ...). Its files
// are TfileData's (files/filedata.h); the main window derives from that and
// adds the widgets; tests use either alone. A dialog that only reads the
// selection needs no more than table/selection.h.

#include "table/gridmodel.h"
#include "numlib/records.h"
#include "platform/symbolimages.h"

#include <QImage>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// One undo state: a whole-table snapshot or one edited cell.
struct undostateT {
    bool wholegrid = true;
    int rowcount = 0, colcount = 0;
    int cursrow = 0, curscol = 0;
    int cellrow = 0, cellcol = 0;
    CellStore cells;     // whole states: the whole table
    QString cellstring;  // one-cell states: the cell's new text
    std::uint64_t run = 0; // the run of writes it belongs to (joinundo), 0 for none
};
using undostateP = std::unique_ptr<undostateT>;

// How a data cell reads as a number.
enum class CellValue { Number, Missing, Invalid };

class TmainData;

// The unsaved-changes flag: set and cleared like a bool; whoever shows it
// (the main window's title bar) follows it through `changed`.
class UnsavedFlag {
public:
    UnsavedFlag &operator=(bool on)
    {
        if (on != on_) {
            on_ = on;
            if (changed)
                changed(on);
        }
        return *this;
    }
    operator bool() const { return on_; }
    std::function<void(bool)> changed;

private:
    bool on_ = false;
};
// The main window's data as every dialog reaches it (the main window in the
// program, a bare TmainData in tests).
extern TmainData *mainForm;

class TmainData {
public:
    static constexpr int FirstDataCol = 4;
    static constexpr int FirstDataRow = 3;
    static constexpr int MaxUndoCells = 1000;   // whole states only up to this many rows and columns
    static constexpr int MaxWholeStates = 10;

    TmainData();
    virtual ~TmainData();
    TmainData(const TmainData &) = delete;
    TmainData &operator=(const TmainData &) = delete;

    GridModel MainGrid;

    QString PathName;
    bool pasting = false;
    std::vector<undostateP> undostatelist;
    int undopt = 0;
    int findstartcol = FirstDataCol, findstartrow = FirstDataRow;
    int dictionarynum = 0;
    UnsavedFlag dirtyflag;
    bool doundo = true;
    bool getcolumns_silent = false;
    platform::SymbolImages symbitmaps;       // 1..8
    std::array<QString, 9> symbitmapnames;  // 1..8
    std::vector<std::vector<int>> landmarkpolygons;

    // The window caption (the file name); the main window shows it.
    QString caption() const { return caption_; }
    virtual void setCaption(const QString &caption) { caption_ = caption; }

    // Messages of the data side go to the modal interface.
    // Table layout and reading.
    // An empty table, another one for stamp(), without the polygons, image
    // symbols and decimals of the one before.
    void initializeGrid();
    static void changecommas(QString &s);
    static QString validsymbol(const QString &s);
    // The 24 row symbol names in the order of the symbol editor.
    static const QStringList &symbolNames();
    void boundgrid(int &maxrow, int &maxcol) const;
    // boundgrid widened to the last row and column that carry a name of
    // their own without data: one the file read gave the table, or else one
    // that is not a number or a single capital, as the defaults are. The
    // part of the table a file keeps, so that a sequence without positions
    // or a header without data under it is saved too, though named "2" or "A".
    void boundnamed(int &maxrow, int &maxcol) const;
    int boundselected(int &toprow, int &botrow, int &leftcol, int &rightcol) const;
    // Reads a data cell as a number after changecommas; no allocation.
    static CellValue readNumber(std::string_view cell, double &value);
    static QString columnLetter(int c) { return QString(QChar(c + 61)); }
    // "Invalid value ... in row ... column ...", naming a data cell that does not read as a number.
    QString invalidValueMessage(int c, int r) const;

    // The attribute rows and columns shown or hidden (the "Show" check boxes).
    bool rowAttributesShown() const { return rowAttrib_; }
    bool colAttributesShown() const { return colAttrib_; }
    virtual void setRowAttributesShown(bool shown);
    virtual void setColAttributesShown(bool shown);

    // ---- Display of the table: the "Decimals" choice, -1 for "-" (cells shown
    // as stored), else 0 to 4 decimals shown. The native file keeps it; the
    // main window shows it in its toolbar.
    int decimalsShown() const { return decimalsShown_; }
    virtual void setDecimalsShown(int decimals) { decimalsShown_ = decimals; }

    // Selection readers.
    bool getarray(TmyarrayP &arr, bool acceptempty);
    bool getcolumns(TcolumnsP &columns);
    void getgroups_ascolumns(const TcolumnsP &srcols, TcolumnsP &destcols);
    // The intake of a dialog that analyses columns or groups: the selected
    // columns as getcolumns gives them, "String" columns left out; a single
    // column becomes one column per group of its group column ("All" without
    // one). Refuses a selection without a column of values ("No data
    // selected"); after a refusal columns is null.
    bool getcolumnsorgroups(TcolumnsP &columns);
    static void freearray(TmyarrayP &arr) { arr.reset(); }
    // getarray (empty selections refused) with every missing cell replaced
    // by the mean of its column. A column without any value has no mean: it
    // is refused with "No valid data in column" and its name. After a
    // refusal arr is null.
    bool getfilledarray(TmyarrayP &arr);
    static void freecolumns(TcolumnsP &columns) { columns.reset(); }

    // Undo and redo. Undo and redo leave the table unsaved exactly when its
    // cells differ from those last saved or opened.
    void undosave();
    // One cell changed; `run` names the run of writes it belongs to.
    void undosavecell(int col, int row, std::uint64_t run = 0);
    // The run of writes `run` (a script's, among edits made while it ran)
    // becomes one undo step: its states still in force are replaced by one
    // whole state of the table as it is now. A long run is joined every
    // MaxUndoCells writes too, so that its states take little memory.
    void joinundo(std::uint64_t run);
    // Whether Undo could bring back the table as it is now after a change
    // that leaves it rows x cols: the history holds it and the new table is
    // small enough to be stored.
    bool changeUndoable(long long rows, long long cols) const;
    void undo();
    void redo();
    // The table replaced another (a file opened, File > New): the history
    // starts again with the table as its only state, so that nothing of the
    // table before can be undone into this one.
    void startundohistory();
    // The table now equals its file (opened or saved): no unsaved changes.
    void marksaved();
    // A table that was never saved (File > New): unsaved until it is.
    void markneversaved();

    // This table and the present moment, for what is read from it now.
    TableStamp stamp() const { return {tableId_, GridModel::mark()}; }
    // Why a result computed from the cells of `columns` read at `read` may no
    // longer be written: another table opened or made since, or a cell of
    // those columns written or moved (an edit, a rearrangement, an undo).
    // Empty when they are as they were read.
    QString changedSince(const TableStamp &read, const std::vector<int> &columns) const;
    // The same for any cell of the table.
    QString changedSince(const TableStamp &read) const;
    // The same for the data columns of a selection, since it was read.
    QString changedSince(const Tmyarray &read) const;
    // Why what belongs to the table read at `read` (and not to its cells)
    // may no longer be written: another table opened or made since.
    QString replacedSince(const TableStamp &read) const;
    // The identity stamp() carries: what belongs to the table, not to its
    // cells, keeps it; put back when a table that was to replace this one
    // is abandoned (a file that could not be read).
    std::uint64_t tableIdentity() const { return tableId_; }
    void restoreTableIdentity(std::uint64_t id) { tableId_ = id; }

    // Ends a cell edit in progress (the main window's editor).
    virtual void stopEdit() {}

    // Taxon codes and their full names, entries 0 .. dictionarynum - 1, from
    // the dictionary of the last BG datum file read.
    QStringList dictionarycode, dictionaryname;

protected:
    // Row colour of a data row (column 1): black when empty or not a colour.
    TAlphaColor rowColor(int row) const;

private:
    static const CellStore &newTableCells();
    static bool fillmissingmeans(Tmyarray &arr);
    undostateP newUndoState(bool wholegrid) const;
    // Stores the table as a whole state when it is small enough; a larger
    // one empties the history instead.
    void storewholestate();
    void appendUndoState(undostateP s);
    void restoreState(const undostateT &s);
    void followsavedstate();
    void readRowAttributes(int top, int bottom, QStringList &names, QStringList &symbols, TarrayCol &colors) const;
    bool readGroupColumn(int c, int top, int bottom, QStringList &names, TarrayI &nums, int &count) const;

    QString caption_ = QStringLiteral("Untitled");
    std::uint64_t tableId_ = 0; // the moment the table replaced another
    std::uint64_t lastrun_ = 0; // the run of the last cell state of a run
    int runcells_ = 0;          // its cell states since it was last joined
    // The cells as last saved or opened; none while the table was never saved.
    std::optional<CellStore> savedcells_;
    bool rowAttrib_ = false, colAttrib_ = false;
    int decimalsShown_ = -1;
};
