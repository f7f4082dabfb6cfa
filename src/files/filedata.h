#pragma once
// The data table with its files: the one road by which a file gets into the
// table (openfile), the File menu's Open, Save and Save as, and every reader
// and writer. The main window derives from it; the tests of the readers and
// the fuzz targets use it alone.

#include "table/maindata.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

class QWidget;

class TfileData : public TmainData {
public:
    // ---- Opening, saving, importing and exporting files ----
    // (openfile.cpp, nativefile.cpp, oldnativefile.cpp, textexchange.cpp,
    // excelfile.cpp). Readers return 0 when they filled the table,
    // ReaderNotMine when the file is not theirs (the text import takes it
    // over), ReaderRefused after their own message and ReaderCancelled when
    // the user cancelled a question of theirs (the open ends); writers
    // return 0, or 1 after their own message.
    static constexpr int ReaderNotMine = 1;
    static constexpr int ReaderRefused = 2;
    static constexpr int ReaderCancelled = 3;
    static constexpr qint64 MaxFileCells = 100'000'000; // larger tables are refused
    // Why a file's table of rows by cols is refused; empty when it fits.
    static QString tableSizeError(qint64 rows, qint64 cols);
    // Inside a reader: a new table of `bytes` that does not fit in the memory
    // left is given up as a failed allocation is (std::bad_alloc), so that
    // the table before comes back.
    static void requirememory(double bytes);
    // A table that does not fit in the memory left is refused with "Not
    // enough memory for the table of " and the file's name; the table
    // before stays.
    void openfile(const QString &fname);
    // Before the table is replaced or the program ends: with unsaved
    // changes, asks whether to save them (Save, or Save as), discard them or
    // cancel before what is about to happen ("opening another file"); true
    // to go on, which after Save means the table was saved.
    bool settleUnsavedChanges(const QString &before);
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
    // The import dialog on a file; notice, when given, says why no other
    // reader took it.
    void readtextfile(const QString &fname, const QString &notice = {});
    // The import dialog's work: the text (UTF-8) into a fresh table, from
    // grid column firstcol and row firstrow on; completes the load. Quoted
    // fields follow the CSV rules; a line of names with one field fewer than
    // the lines below names the columns after the first. Fields after the
    // last with text in any line below the first are trailing separators,
    // not columns. Lines after the last with data that name their row (or
    // give its symbol or colour) are rows of missing values: their data
    // cells read "?", so that the rows stay part of the table.
    enum class Separator { Tab, Whitespace, Comma };
    // A text that leaves no data cell (every field a name or an attribute)
    // is refused with a message and the table stays as it was.
    bool importtext(const QByteArray &utf8, int firstcol, int firstrow, Separator sep, const QString &fname);
    // Where the blocks of lines begin that the import reads on the cores (the
    // first at 0): a text without double quotes of at least twice
    // ImportBlockBytes is cut after the line break at or after each
    // ImportBlockBytes from the last cut (the first cut after the first two
    // lines at least); any other text is one block.
    static constexpr size_t ImportBlockBytes = 1 << 18;
    static std::vector<size_t> importBlockStarts(const QByteArray &utf8);
    // The import dialog's first choices for a text: the separator that splits
    // its first lines into one number of fields (Tab, then Comma, then
    // Whitespace; Tab when none does), a name column when the lines begin with
    // a word and a name row when the first line is words over numbers; both
    // for names over a table with row names (a first line with one field
    // fewer, or an empty first field beside names or quoted as R writes
    // them). Cells reading NA or a lone "." are taken for missing values
    // here. The notice says what an empty first field was taken for.
    struct ImportLayout {
        Separator sep = Separator::Tab;
        int firstcol = FirstDataCol, firstrow = FirstDataRow;
        QString notice;
    };
    static ImportLayout guessImportLayout(const QByteArray &utf8);
    // Why a separator may not be the file's, or empty: the lines hold
    // semicolons alike, which split them into more fields than it does (a
    // file written with semicolons, which the import does not split at), or
    // every line is one field under it while another separator splits them.
    static QString separatorNotice(const QByteArray &utf8, Separator sep);
    // How many cells the import reads as missing: those reading NA or a lone
    // "." in data columns of numbers (a column with words keeps them as texts).
    static int countMissingNA(const QByteArray &utf8, int firstcol, int firstrow, Separator sep);
    int readexcel(const QString &fname);
    // The first worksheet from the cell that chooseStart leaves in
    // excelstartcol and excelstartrow (false: cancelled, ReaderCancelled);
    // a workbook of more worksheets says that only the first was read.
    int readexcelsheet(const QString &fname, const std::function<bool()> &chooseStart);
    // The same on a file's bytes already read (the fuzz target calls it);
    // fname names the file in the message.
    int readexceldata(const QByteArray &bytes, const QString &fname, const std::function<bool()> &chooseStart);
    int writeText(const QString &filename);
    int writeExcel(const QString &filename);
    int writeRTF(const QString &filename);
    // The window that owns the import dialogs (none without a main window).
    virtual QWidget *formOwner() { return nullptr; }
    // The table came from a native file or was last saved as one, so Save
    // may write the native format under its name.
    bool nativeformat = false;
    // Where a spreadsheet's first cell went at the last import; the
    // spreadsheet export starts there too.
    int excelstartcol = 3, excelstartrow = 2;
    // The folders the Open and Save as requests start in.
    QString opendir, savedir;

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
    // The dictionary of a datum file (the file's own name with ".dct") into
    // dictionarycode and dictionaryname, every entry of it.
    void readbgdictionary(const QString &datumfile);
    void readbgdictionarydata(const QByteArray &bytes);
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

private:
    // Runs read, which makes a new table from the file fname, and returns
    // its result (0: the table is the file's). Any other result puts the
    // table before back (cells, layout, polygons, image symbols, undo
    // recording); so does an allocation that fails in read, after which
    // "Not enough memory for the table of NAME" is said and the result is
    // ReaderCancelled.
    int readnewtable(const QString &fname, const std::function<int()> &read);
    int readfile(const QString &fname, bool &chosen, QString &guessedWrong);
    void finishLoad(const QString &fname, bool native);
    bool fitsTable(qint64 rows, qint64 cols) const;
};
