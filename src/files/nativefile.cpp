// The native data file: the table as TAB-separated lines, one per grid row
// from row 1 on, followed by tagged lines ("<image", "<decimals>", the
// chart's lines, "<polygon", "<colwidths") with the view settings that
// belong to the table. Written as UTF-8 with CR LF line ends; read in any
// encoding that platform::decodeToUtf8 recognises.

#include "files/chartlines.h"
#include "files/filetext.h"
#include "files/filedata.h"
#include "numlib/parallel.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/textfile.h"
#include "table/tablecommand.h"

#include <QFileInfo>
#include <algorithm>
#include <string>

namespace {

constexpr int MinReadRows = 40;
constexpr int MaxColWidth = 100000;

// Number of fields of a data line: every TAB ends one, and text after the
// last TAB is one more.
int tabFieldCount(std::string_view line)
{
    const auto tabs = static_cast<int>(std::count(line.begin(), line.end(), '\t'));
    return tabs + (line.empty() || line.back() != '\t' ? 1 : 0);
}

bool isDataLine(std::string_view line) { return !line.empty() && line.front() != '<'; }

// One data line into grid row `row`: field m goes to column m + 1. An empty
// field leaves the reset table's default in place.
void readNativeRow(CellStore &cells, int row, std::string_view line, std::string &buffer)
{
    int col = 1;
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find('\t', start);
        if (end == std::string_view::npos)
            end = line.size();
        if (end > start && !(row == 1 && col == 3)) {
            const std::string_view field = line.substr(start, end - start);
            cells.set(col, row, field == "." ? std::string_view() : filetext::dequoted(field, buffer));
        }
        ++col;
        start = end + 1;
    }
}

// A stretch of whole lines of the file (it starts after a line feed, where
// a line always starts), with what a first pass over it learns.
struct NativeBlock {
    std::string_view text;
    int firstRow = 0; // data lines before the block
    int lines = 0, fields = 0;
    std::vector<std::string_view> tagged; // in the file's order
};

// The file in blocks of about 256 KB, measured on the cores.
std::vector<NativeBlock> nativeBlocks(std::string_view all)
{
    constexpr size_t BlockBytes = 1 << 18;
    std::vector<NativeBlock> blocks;
    for (size_t at = 0; at < all.size();) {
        const size_t feed = at + BlockBytes < all.size() ? all.find('\n', at + BlockBytes) : std::string_view::npos;
        const size_t end = feed == std::string_view::npos ? all.size() : feed + 1;
        NativeBlock block;
        block.text = all.substr(at, end - at);
        blocks.push_back(std::move(block));
        at = end;
    }
    parallelpieces(static_cast<int>(blocks.size()), 4.0 * static_cast<double>(all.size()), [&](int b) {
        NativeBlock &block = blocks[size_t(b)];
        platform::forEachLine(block.text, [&](std::string_view line) {
            if (isDataLine(line)) {
                ++block.lines;
                block.fields = std::max(block.fields, tabFieldCount(line));
            } else if (!line.empty()) {
                block.tagged.push_back(line);
            }
        });
    });
    int row = 0;
    for (NativeBlock &block : blocks) {
        block.firstRow = row;
        row += block.lines;
    }
    return blocks;
}

// Integer tokens of a tagged line from 1-based position tpos up to ">";
// fn(k, value) for the k-th token (from 1), malformed tokens skipped.
template <class F> void forEachIntToken(const QString &line, int tpos, F &&fn)
{
    for (int k = 1;; ++k) {
        const QString token = TfileData::nextoken(line, tpos);
        if (token == QLatin1String(">"))
            return;
        bool ok = false;
        const int value = token.toInt(&ok);
        if (ok)
            fn(k, value);
    }
}

struct TagState {
    bool decimalsSeen = false;
    bool polygonsSeen = false;
    // The chart's lines wait until the table is complete: the chart takes
    // the whole table as its selection.
    QStringList chartLines;
};

void readImageLine(TmainData &d, const QString &line)
{
    if (line.size() < 9)
        return;
    const int n = line[7].digitValue();
    if (n < 1 || n > 8)
        return;
    const QString path = line.mid(9);
    // Only regular files: a device or a folder named here must not hang the load.
    QImage image;
    const bool loaded = QFileInfo(path).isFile() && image.load(path);
    d.symbitmaps[n] = loaded ? image : QImage();
    d.symbitmapnames[n] = loaded ? path : QString();
}

void readTaggedLine(TmainData &d, const QString &line, TagState &state)
{
    if (line.startsWith(QLatin1String("<image"))) {
        readImageLine(d, line);
    } else if (line.startsWith(QLatin1String("<decimals>"))) {
        bool ok = false;
        const int decimals = line.mid(10).trimmed().toInt(&ok);
        if (ok && decimals >= 0 && decimals <= 4) {
            d.setDecimalsShown(decimals);
            state.decimalsSeen = true;
        }
    } else if (line.startsWith(QLatin1String("<colwidths"))) {
        forEachIntToken(line, 11, [&](int k, int width) {
            const int col = k + TmainData::FirstDataCol - 1;
            if (col < d.MainGrid.colCount() && width >= 0 && width <= MaxColWidth)
                d.MainGrid.setColWidth(col, width);
        });
    } else if (line.startsWith(QLatin1String("<stratchart")) || line.startsWith(QLatin1String("<stratpanel"))) {
        state.chartLines << line;
    } else if (line.startsWith(QLatin1String("<polygon"))) {
        if (!state.polygonsSeen)
            d.landmarkpolygons.clear();
        state.polygonsSeen = true;
        std::vector<int> polygon;
        forEachIntToken(line, 10, [&](int, int landmark) { polygon.push_back(landmark); });
        d.landmarkpolygons.push_back(std::move(polygon));
    }
}

// The default attribute cells of a data row, its data cells emptied.
void setDefaultRow(GridModel &g, int r)
{
    setRowDefaults(g, r);
    for (int c = TmainData::FirstDataCol; c < g.colCount(); ++c)
        g.setCell(c, r, std::string_view());
}

void appendLine(std::string &out, const QString &line)
{
    out += line.toStdString();
    out += "\r\n";
}

// The tagged lines after the table rows, in the order the reader expects.
void appendTaggedLines(std::string &out, const TmainData &d, int maxcol)
{
    for (int n = 1; n <= 8; ++n)
        if (!d.symbitmapnames[n].isEmpty())
            appendLine(out, QStringLiteral("<image %1>%2").arg(n).arg(d.symbitmapnames[n]));
    if (d.decimalsShown() >= 0)
        appendLine(out, QStringLiteral("<decimals>%1").arg(d.decimalsShown()));
    for (const QString &line : chartFileLines().lines(d))
        appendLine(out, line);
    for (const std::vector<int> &polygon : d.landmarkpolygons) {
        QString line = QStringLiteral("<polygon ");
        for (const int landmark : polygon)
            line += QString::number(landmark) + QLatin1Char(' ');
        appendLine(out, line + QLatin1Char('>'));
    }
    bool widthsChanged = false;
    for (int c = TmainData::FirstDataCol; c <= maxcol; ++c)
        widthsChanged |= d.MainGrid.colWidth(c) != GridModel::DefaultColWidth;
    if (widthsChanged) {
        QString line = QStringLiteral("<colwidths ");
        for (int c = TmainData::FirstDataCol; c <= maxcol; ++c)
            line += QString::number(d.MainGrid.colWidth(c)) + QLatin1Char(' ');
        appendLine(out, line + QLatin1Char('>'));
    }
}

// The whole file. A cell that the reader would change ("." alone, one
// beginning with a double quote, or a first cell beginning with "<" that
// would read as a tagged line) is written in quotes.
std::string nativeFileText(const TmainData &d)
{
    int maxrow = 0, maxcol = 0;
    d.boundnamed(maxrow, maxcol);
    const GridModel &g = d.MainGrid;
    // One pass to size the text exactly (quotes aside) keeps the peak
    // memory of a large save at the table plus one copy of the file.
    size_t size = 4096;
    for (int c = 1; c <= maxcol; ++c)
        for (int r = 1; r <= maxrow; ++r)
            size += g.cellView(c, r).size() + 1;
    std::string out;
    out.reserve(size + 2 * static_cast<size_t>(maxrow));
    for (int r = 1; r <= maxrow; ++r) {
        for (int c = 1; c <= maxcol; ++c) {
            const std::string_view cell = r == 1 && c == 1 ? std::string_view(":") : g.cellView(c, r);
            const bool quote = cell == "." || (!cell.empty() && cell.front() == '"') ||
                               (c == 1 && !cell.empty() && cell.front() == '<');
            filetext::appendCell(out, cell, quote);
            out += '\t';
        }
        out += "\r\n";
    }
    appendTaggedLines(out, d, maxcol);
    return out;
}

} // namespace

int TfileData::writeVurn(const QString &filename)
{
    const std::string text = nativeFileText(*this);
    QString error;
    if (!platform::writeFileBytes(filename, QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())),
                                  &error)) {
        filetext::reportWriteError(filename, error);
        return 1;
    }
    marksaved();
    return 0;
}

bool TfileData::isvurnfile(const QString &fname) const { return platform::firstCharacter(fname) == QLatin1Char(':'); }

int TfileData::readvurnfile(const QString &fname)
{
    return filetext::readWholeFile(fname, [this](const QByteArray &bytes) { return readvurndata(bytes); });
}

int TfileData::readvurndata(const QByteArray &bytes)
{
    const QByteArray text = platform::decodeToUtf8(bytes);
    const std::string_view all(text.constData(), static_cast<size_t>(text.size()));
    const std::vector<NativeBlock> blocks = nativeBlocks(all);
    int datalines = 0, fields = 0;
    for (const NativeBlock &block : blocks) {
        datalines += block.lines;
        fields = std::max(fields, block.fields);
    }
    const int rows = datalines < MinReadRows ? MinReadRows : datalines + 1;
    const int cols = std::max(MainGrid.colCount(), fields + 1);
    if (!fitsTable(rows, cols))
        return ReaderRefused;

    // The text and the cells of the file's columns beside the table shown.
    requirememory(double(text.size()) + double(datalines + 1) * (fields + 1) * sizeof(CellText));

    GridModel &g = MainGrid;
    g.beginUpdate();
    // Each block writes its own rows, side by side; the columns right of
    // the file's stay as short as the new table made them.
    const std::vector<int> filled(size_t(fields + 1), datalines + 1);
    CellStore &cells = g.resizeForParallelFill(cols, rows, filled, [&](int count, const std::function<void(int)> &work) {
        parallelpieces(count, 16.0 * count * rows, work);
    });
    parallelpieces(static_cast<int>(blocks.size()), 20.0 * static_cast<double>(all.size()), [&](int b) {
        const NativeBlock &block = blocks[size_t(b)];
        std::string buffer;
        int row = block.firstRow;
        platform::forEachLine(block.text, [&](std::string_view line) {
            if (isDataLine(line))
                readNativeRow(cells, ++row, line, buffer);
        });
    });
    TagState state;
    for (const NativeBlock &block : blocks)
        for (const std::string_view line : block.tagged)
            readTaggedLine(*this, QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())), state);
    for (int r = std::max(datalines + 1, FirstDataRow); r < MinReadRows; ++r)
        setDefaultRow(g, r);
    g.setGiven(datalines + 1, fields + 1);
    g.endUpdate();
    if (!state.decimalsSeen)
        setDecimalsShown(-1);
    fixgrid();
    for (const QString &line : state.chartLines)
        if (line.startsWith(QLatin1String("<stratchart")))
            chartFileLines().readChartLine(*this, line);
        else
            chartFileLines().readPanelLine(*this, line);
    return 0;
}

// Tokens of a tagged line: blanks skipped; a quoted token runs to the next
// double quote (no escape inside); ">" and the end of the line give ">" and
// leave the position where it is; any other token runs to the next blank
// and has its decimal separators set to the locale's.
QString TfileData::nextoken(const QString &s, int &tpos)
{
    const int n = static_cast<int>(s.size());
    while (tpos >= 1 && tpos <= n && s[tpos - 1] == QLatin1Char(' '))
        ++tpos;
    if (tpos < 1 || tpos > n || s[tpos - 1] == QLatin1Char('>'))
        return QStringLiteral(">");
    if (s[tpos - 1] == QLatin1Char('"')) {
        const auto close = static_cast<int>(s.indexOf(QLatin1Char('"'), tpos));
        const int end = close < 0 ? n : close;
        const QString token = s.mid(tpos, end - tpos);
        tpos = end + 2;
        return token;
    }
    auto end = static_cast<int>(s.indexOf(QLatin1Char(' '), tpos - 1));
    if (end < 0)
        end = n;
    QString token = s.mid(tpos - 1, end - tpos + 1);
    tpos = end + 1;
    if (numfmt::decimalSeparator() == ',')
        token.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        token.replace(QLatin1Char(','), QLatin1Char('.'));
    return token;
}
