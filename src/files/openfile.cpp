// Opening and saving: the one road by which a file gets into the table
// (openfile, which lets the readers claim a file by its extension or its
// content and falls back to the text import), the repair of attribute cells
// after a load (fixgrid), and the File menu's Open, Save and Save as.

#include "files/filedata.h"
#include "files/filetext.h"
#include "platform/colors.h"
#include "platform/entries.h"
#include "platform/memoryfailure.h"
#include "platform/modal.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstdint>
#include <new>
#include <string>

namespace {

using Reader = int (TfileData::*)(const QString &);
using Recogniser = bool (TfileData::*)(const QString &) const;
using Writer = int (TfileData::*)(const QString &);

// Readers chosen by the file name's extension alone: such a file is never
// shown to the content recognisers.
// A text format whose reader refuses the file passes it to the text import,
// as a recognised one does.
struct ExtensionReader {
    const char *extension;
    bool caseSensitive;
    Reader read;
    const char *takenFor; // nullptr: a refusal ends the opening
};
const ExtensionReader kExtensionReaders[] = {
    {".xls", true, &TfileData::readexcel, nullptr},
    {".nts", false, &TfileData::readntsysfile, "an NTSYS file"},
    {".phy", false, &TfileData::readphylipfile, "a PHYLIP file"},
};

// Content recognisers in the order they are asked; the first that claims
// the file names its reader. A recogniser only guesses from the file's
// start: when its reader refuses the file, the text import takes it, saying
// what the file was taken for and why that failed.
struct ContentReader {
    Recogniser recognise;
    Reader read;
    bool native;
    const char *takenFor;
};
const ContentReader kContentReaders[] = {
    {&TfileData::isnexusFile, &TfileData::ReadNexusFile, false, "a Nexus file"},
    {&TfileData::isTpsFile, &TfileData::ReadTpsFile, false, "a TPS file"},
    {&TfileData::isbgdatumFile, &TfileData::ReadBgDatumFile, false, "a BG datum file"},
    {&TfileData::israscFile, &TfileData::readrascfile, false, "a RASC file"},
    {&TfileData::isfastafile, &TfileData::readfastafile, false, "a FASTA file"},
    {&TfileData::isarlequinFile, &TfileData::readarlequinFile, false, "an Arlequin file"},
    {&TfileData::isoldvurnfile, &TfileData::readoldvurnfile, true, "an older Vurn data file"},
    {&TfileData::isvurnfile, &TfileData::readvurnfile, true, "a Vurn data file"},
};

// Save as: the filter picked (one-based, in this order) chooses the
// extension and the writer. An empty extension hands the writer the name
// without one.
struct SaveFormat {
    const char *filter;
    const char *extension;
    Writer write;
};
const SaveFormat kSaveFormats[] = {
    {"VURN (*.dat)", ".dat", &TfileData::writeVurn},
    {"Text (*.txt)", ".txt", &TfileData::writeText},
    {"Excel (*.xls)", ".xls", &TfileData::writeExcel},
    {"Nexus (*.nex)", ".nex", &TfileData::writeNexus},
    {"TPS (*.tps)", ".tps", &TfileData::writeTPS},
    {"NTSYS (*.nts)", ".nts", &TfileData::writeNTSYS},
    {"FASTA (*.fas)", ".fas", &TfileData::writeFASTA},
    {"Rich text (*.rtf)", ".rtf", &TfileData::writeRTF},
    {"RASC (*.dic)", "", &TfileData::writeRASC},
};
constexpr int NativeSaveFormat = 1;

const QStringList kOpenFilters = {QStringLiteral("All files (*)"),
                                  QStringLiteral("VURN files (*.dat)"),
                                  QStringLiteral("Text files (*.txt)"),
                                  QStringLiteral("Excel files (*.xls)"),
                                  QStringLiteral("Nexus files (*.nex *.nxs)"),
                                  QStringLiteral("TPS files (*.tps)"),
                                  QStringLiteral("NTSYS files (*.nts)"),
                                  QStringLiteral("PHYLIP files (*.phy)"),
                                  QStringLiteral("FASTA files (*.fas *.fasta *.fa)"),
                                  QStringLiteral("RASC files (*.dat *.dic *.dep)"),
                                  QStringLiteral("Arlequin files (*.arp)")};

// The extension with its dot, as the file name ends ("" without one).
QString extensionOf(const QString &fname)
{
    const QString suffix = QFileInfo(fname).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

// What a reader may change before it fails: the table, its identity and
// its layout. The table's cells are shared with the copy until written, so
// the copy is cheap.
class TableBackup {
public:
    explicit TableBackup(const TmainData &d)
        : grid_(d.MainGrid), table_(d.tableIdentity()), rowAttrib_(d.rowAttributesShown()),
          colAttrib_(d.colAttributesShown()), decimals_(d.decimalsShown()), polygons_(d.landmarkpolygons),
          images_(d.symbitmaps), imageNames_(d.symbitmapnames)
    {
    }
    void restore(TmainData &d) const
    {
        d.MainGrid = grid_;
        d.restoreTableIdentity(table_);
        // Setting the attribute views also tells the grid's view to redraw.
        d.setRowAttributesShown(rowAttrib_);
        d.setColAttributesShown(colAttrib_);
        d.setDecimalsShown(decimals_);
        d.landmarkpolygons = polygons_;
        d.symbitmaps = images_;
        d.symbitmapnames = imageNames_;
    }

private:
    GridModel grid_;
    std::uint64_t table_;
    bool rowAttrib_, colAttrib_;
    int decimals_;
    std::vector<std::vector<int>> polygons_;
    platform::SymbolImages images_;
    std::array<QString, 9> imageNames_;
};

bool isColumnType(std::string_view t)
{
    return t == "-" || t == "Group" || t == "Ordinal" || t == "Nominal" || t == "Binary" || t == "String";
}

} // namespace

void TfileData::openfile(const QString &fname)
{
    if (const QString reason = filetext::unreadableReason(fname); !reason.isEmpty()) {
        filetext::reportOpenError(fname, reason);
        return;
    }
    stopEdit();
    if (!settleUnsavedChanges(QStringLiteral("opening another file")))
        return;

    bool chosen = false;
    QString guessedWrong; // why the reader of a recognised format refused the file
    const int result = readnewtable(fname, [&] { return readfile(fname, chosen, guessedWrong); });
    // Nothing loaded: the table stays as it was, and the text import dialog
    // replaces it only when the user confirms the import.
    if (result != ReaderNotMine)
        return;
    // A binary file that no reader takes would only fill the table with
    // noise; a reader chosen by the extension that passed its file on leaves
    // the choice to the import dialog.
    if ((!chosen || !guessedWrong.isEmpty()) && !filetext::looksLikeText(fname))
        filetext::reportOpenError(fname, filetext::unknownFormatReason());
    else
        readtextfile(fname, guessedWrong);
}

void TfileData::requirememory(double bytes)
{
    if (!platform::storefits(bytes))
        throw std::bad_alloc();
}

int TfileData::readnewtable(const QString &fname, const std::function<int()> &read)
{
    const TableBackup backup(*this);
    const bool undoWasOn = doundo;
    const auto restore = [&] {
        backup.restore(*this);
        doundo = undoWasOn;
    };
    int result = ReaderCancelled;
    if (!platform::withinmemory([&] { result = read(); },
                                QStringLiteral("the table of ") + QFileInfo(fname).fileName(), restore))
        return ReaderCancelled;
    if (result != 0)
        restore();
    return result;
}

// The file into a new table by the reader that claims it, the load
// completed when it succeeds (0); chosen tells whether a reader claimed it,
// guessedWrong why the reader of a recognised format refused it.
int TfileData::readfile(const QString &fname, bool &chosen, QString &guessedWrong)
{
    initializeGrid();
    doundo = false;
    int result = ReaderNotMine;
    bool native = false;
    // The reader's messages wait until it is known whether they stand.
    const auto readOrPassOn = [&](Reader read, const char *takenFor) {
        platform::HeldMessages held;
        result = (this->*read)(fname);
        if (result == ReaderRefused && takenFor) {
            guessedWrong = QStringLiteral("Not read as %1: %2")
                               .arg(QLatin1String(takenFor), held.take().join(QLatin1Char('\n')));
            result = ReaderNotMine;
        }
        chosen = true;
    };
    const QString extension = extensionOf(fname);
    for (const ExtensionReader &e : kExtensionReaders)
        if (!chosen && (e.caseSensitive ? extension == QLatin1String(e.extension)
                                        : extension.compare(QLatin1String(e.extension), Qt::CaseInsensitive) == 0))
            readOrPassOn(e.read, e.takenFor);
    for (const ContentReader &c : kContentReaders)
        if (!chosen && (this->*c.recognise)(fname)) {
            readOrPassOn(c.read, c.takenFor);
            native = c.native;
        }
    if (result == 0)
        finishLoad(fname, native);
    return result;
}

bool TfileData::settleUnsavedChanges(const QString &before)
{
    if (!dirtyflag)
        return true;
    const QString question =
        QStringLiteral("The table \"%1\" has unsaved changes. Save them before %2?").arg(caption(), before);
    switch (platform::ui().ask(question, platform::MsgKind::Confirmation,
                               platform::Button::Save | platform::Button::Discard | platform::Button::Cancel,
                               platform::Button::Save)) {
    case platform::Button::Save:
        MenuSaveClick();
        return !dirtyflag; // saved, not cancelled or failed
    case platform::Button::Discard: return true;
    default: return false;
    }
}

// A load completed: the table is the file's, unchanged, with a history of
// its own, and the window named after it.
void TfileData::finishLoad(const QString &fname, bool native)
{
    fixgrid();
    doundo = true;
    startundohistory();
    marksaved();
    PathName = fname;
    setCaption(QFileInfo(fname).fileName());
    nativeformat = native;
    opendir = QFileInfo(fname).absolutePath();
}

QString TfileData::tableSizeError(qint64 rows, qint64 cols)
{
    if (rows * cols <= MaxFileCells && rows <= INT32_MAX && cols <= INT32_MAX)
        return {};
    return QStringLiteral("The file is too large: %1 rows by %2 columns").arg(rows).arg(cols);
}

bool TfileData::fitsTable(qint64 rows, qint64 cols) const
{
    const QString error = tableSizeError(rows, cols);
    if (error.isEmpty())
        return true;
    platform::showError(error);
    return false;
}

void TfileData::fixgrid()
{
    GridModel &g = MainGrid;
    g.beginUpdate();
    // Most rows repeat a few colour and symbol names: a text that was just
    // accepted is compared, not parsed again.
    std::string goodColor, goodSymbol;
    bool haveGoodColor = false, haveGoodSymbol = false;
    const auto text = [](std::string_view v) { return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size())); };
    for (int r = FirstDataRow; r < g.rowCount(); ++r) {
        const std::string_view color = g.cellView(1, r);
        TAlphaColor parsed = 0;
        if (!haveGoodColor || color != goodColor) {
            if (colors::fromText(text(color), parsed)) {
                goodColor = color;
                haveGoodColor = true;
            } else {
                g.setCell(1, r, QStringLiteral("Black"));
            }
        }
        const std::string_view symbol = g.cellView(2, r);
        if (!haveGoodSymbol || symbol != goodSymbol) {
            const QString given = text(symbol), valid = validsymbol(given);
            if (valid != given) {
                g.setCell(2, r, valid);
            } else {
                goodSymbol = symbol;
                haveGoodSymbol = true;
            }
        }
        if (g.isEmpty(3, r))
            g.setCell(3, r, QString::number(r - 2));
    }
    for (int c = FirstDataCol; c < g.colCount(); ++c)
        if (!isColumnType(g.cellView(c, 1)))
            g.setCell(c, 1, QStringLiteral("-"));
    g.endUpdate();
}

void TfileData::MenuOpenClick()
{
    platform::FileRequest request;
    request.caption = QStringLiteral("Open");
    request.directory = opendir;
    request.filters = kOpenFilters;
    const QString name = platform::ui().openFileName(request);
    if (!name.isEmpty())
        openfile(name);
}

// Save writes the native format only over a file that holds it: one loaded
// by a native reader or last saved as native. Anything else goes through
// Save as, so that no other file is overwritten in the native format.
void TfileData::MenuSaveClick()
{
    if (caption() == QLatin1String("Untitled") || PathName.isEmpty() || !nativeformat) {
        MenuSaveAsClick();
        return;
    }
    if (writeVurn(PathName) == 0)
        marksaved();
}

void TfileData::MenuSaveAsClick()
{
    platform::FileRequest request;
    request.caption = QStringLiteral("Save as");
    request.directory = PathName.isEmpty() || PathName == QLatin1String("Untitled") ? savedir : PathName;
    for (const SaveFormat &f : kSaveFormats)
        request.filters << QString::fromLatin1(f.filter);
    request.filterIndex = NativeSaveFormat;
    const QString chosen = platform::ui().saveFileName(request);
    if (chosen.isEmpty())
        return;
    const int index = request.filterIndex;
    if (index < 1 || index > static_cast<int>(std::size(kSaveFormats)))
        return;
    const SaveFormat &format = kSaveFormats[index - 1];
    const QFileInfo info(chosen);
    const QString path = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(format.extension);
    if ((this->*format.write)(path) != 0)
        return;
    PathName = path;
    setCaption(QFileInfo(path).fileName());
    marksaved();
    nativeformat = index == NativeSaveFormat;
    savedir = QFileInfo(path).absolutePath();
}
