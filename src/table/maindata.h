#pragma once
// The main window's state that needs no widget: the data table, the readers
// that hand the selection to dialogs, undo and redo, and the flags that the
// rest of the program reads (dirtyflag, getcolumns_silent, ...). The main
// window derives from it and adds the widgets; tests use it alone.

#include "table/gridmodel.h"
#include "numlib/records.h"
#include "platform/symbolimages.h"

#include <QImage>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

class QWidget;

// One undo state: a whole-table snapshot or one edited cell.
struct undostateT {
    bool wholegrid = true;
    int rowcount = 0, colcount = 0;
    int cursrow = 0, curscol = 0;
    int cellrow = 0, cellcol = 0;
    CellStore cells;     // whole states: the whole table
    QString formcaption;
    QString cellstring;  // one-cell states: the cell's new text
};
using undostateP = std::unique_ptr<undostateT>;

// How a data cell reads as a number.
enum class CellValue { Number, Missing, Invalid };

class TmainData;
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
    QString opendir, savedir;
    bool first = true;
    bool pasting = false;
    std::vector<undostateP> undostatelist;
    int undopt = 0;
    int findstartcol = FirstDataCol, findstartrow = FirstDataRow;
    int dictionarynum = 0;
    bool dirtyflag = false;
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
    void initializeGrid();
    static void changecommas(QString &s);
    static QString validsymbol(const QString &s);
    // The 24 row symbol names in the order of the symbol editor.
    static const QStringList &symbolNames();
    void boundgrid(int &maxrow, int &maxcol) const;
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
    static void freearray(TmyarrayP &arr) { arr.reset(); }
    static void freecolumns(TcolumnsP &columns) { columns.reset(); }

    // Undo and redo.
    void undosave();
    void undosavecell(int col, int row);
    void undo();
    void redo();

    // ---- Opening, saving, importing and exporting files ----
    // (openfile.cpp, nativefile.cpp, oldnativefile.cpp, textexchange.cpp,
    // excelfile.cpp). Readers return 0 when they filled the table,
    // ReaderNotMine when the file is not theirs (the text import takes it
    // over) and ReaderRefused after their own message; writers return 0, or
    // 1 after their own message.
    static constexpr int ReaderNotMine = 1;
    static constexpr int ReaderRefused = 2;
    static constexpr qint64 MaxFileCells = 100'000'000; // larger tables are refused
    // Why a file's table of rows by cols is refused; empty when it fits.
    static QString tableSizeError(qint64 rows, qint64 cols);
    void openfile(const QString &fname);
    void fixgrid();
    void MenuOpenClick();
    void MenuSaveClick();
    void MenuSaveAsClick();
    int writeVurn(const QString &filename);
    bool isvurnfile(const QString &fname) const;
    int readvurnfile(const QString &fname);
    int readvurndata(const QByteArray &bytes);
    bool isoldvurnfile(const QString &fname) const;
    int readoldvurnfile(const QString &fname);
    int readoldvurndata(const QByteArray &bytes);
    static QString nextoken(const QString &s, int &tpos);
    void readtextfile(const QString &fname);
    // The import dialog's work: the text (UTF-8) into a fresh table, from
    // grid column firstcol and row firstrow on; completes the load.
    enum class Separator { Tab, Whitespace, Comma };
    bool importtext(const QByteArray &utf8, int firstcol, int firstrow, Separator sep, const QString &fname);
    int readexcel(const QString &fname);
    int writeText(const QString &filename);
    int writeExcel(const QString &filename);
    int writeRTF(const QString &filename);
    // Ends a cell edit in progress (the main window's editor).
    virtual void stopEdit() {}
    // The window that owns the import dialog (none without a main window).
    virtual QWidget *formOwner() { return nullptr; }
    // The table came from a native file or was last saved as one, so Save
    // may write the native format under its name.
    bool nativeformat = false;
    // Where a spreadsheet's first cell went at the last import; the
    // spreadsheet export starts there too.
    int excelstartcol = 3, excelstartrow = 2;

    // ---- Exchange formats (ntsysfile.cpp, nexusfile.cpp, tpsfile.cpp,
    // bgdatumfile.cpp, fastafile.cpp, rascfile.cpp, arlequinfile.cpp) ----
    // Readers, recognisers and writers under the contract above. The
    // ...data forms parse a file's bytes already read (the fuzz targets call
    // them); the RASC reader takes the bytes of its three files.
    int readntsysfile(const QString &fname);
    int readntsysdata(const QByteArray &bytes);
    int writeNTSYS(const QString &filename);
    int readphylipfile(const QString &fname);
    int readphylipdata(const QByteArray &bytes);
    bool isnexusFile(const QString &fname) const;
    int ReadNexusFile(const QString &fname);
    int readnexusdata(const QByteArray &bytes);
    int writeNexus(const QString &filename);
    bool isTpsFile(const QString &fname) const;
    int ReadTpsFile(const QString &fname);
    int readtpsdata(const QByteArray &bytes);
    int writeTPS(const QString &filename);
    bool isbgdatumFile(const QString &fname) const;
    int ReadBgDatumFile(const QString &fname);
    int readbgdatumdata(const QByteArray &bytes);
    // The dictionary of a datum file: the file's own name with ".dct".
    void readbgdictionary(const QString &datumfile);
    void readbgdictionarydata(const QByteArray &bytes);
    // Taxon codes and their full names, entries 0 .. dictionarynum - 1, from
    // the dictionary of the last BG datum file read.
    QStringList dictionarycode, dictionaryname;
    static constexpr int MaxDictionaryEntries = 3000;
    bool isfastafile(const QString &fname) const;
    int readfastafile(const QString &fname);
    int readfastadata(const QByteArray &bytes);
    int writeFASTA(const QString &filename);
    bool israscFile(const QString &fname) const;
    int readrascfile(const QString &fname);
    int readrascdata(const QByteArray &sequence, const QByteArray &dictionary, const QByteArray &depths);
    // Writes filename + ".dic", ".dat" and ".dep".
    int writeRASC(const QString &filename);
    bool isarlequinFile(const QString &fname) const;
    int readarlequinFile(const QString &fname);
    int readarlequindata(const QByteArray &bytes);

protected:
    // Row colour of a data row (column 1): black when empty or not a colour.
    TAlphaColor rowColor(int row) const;

private:
    undostateP newUndoState(bool wholegrid) const;
    void appendUndoState(undostateP s);
    void restoreState(const undostateT &s);
    void readRowAttributes(int top, int bottom, QStringList &names, QStringList &symbols, TarrayCol &colors) const;
    bool readGroupColumn(int c, int top, int bottom, QStringList &names, TarrayI &nums, int &count) const;

    // Files.
    void finishLoad(const QString &fname, bool native);
    bool fitsTable(qint64 rows, qint64 cols) const;

    QString caption_ = QStringLiteral("Untitled");
    bool rowAttrib_ = false, colAttrib_ = false;
    int decimalsShown_ = -1;
};
