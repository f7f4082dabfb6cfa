// FASTA files: sequences, each after a header line that begins with ">".
// Read into one row per sequence and one column per position; the table
// written back as FASTA, one line per sequence.

#include "files/exchangefile.h"
#include "files/filetext.h"
#include "platform/textfile.h"

#include <algorithm>

using namespace exchange;

namespace {

bool isHeader(std::string_view line) { return !line.empty() && line.front() == '>'; }

// How many sequences, and the most positions one of them has.
struct FastaSize {
    int sequences = 0;
    qint64 positions = 0;
};

FastaSize measure(const std::vector<std::string_view> &lines)
{
    FastaSize size;
    qint64 length = 0;
    for (const std::string_view line : lines) {
        if (isHeader(line)) {
            // Every header starts a sequence, an empty one too (on the last
            // line, or before the next header): its row keeps the name.
            ++size.sequences;
            length = 0;
        } else {
            length += static_cast<qint64>(characterCount(trimmed(line)));
            size.positions = std::max(size.positions, length);
        }
    }
    return size;
}

std::string_view sequenceSymbol(std::string_view ch)
{
    if (ch == "-" || ch == "N")
        return "?";
    return ch;
}

} // namespace

bool TfileData::isfastafile(const QString &fname) const { return platform::firstCharacter(fname) == QLatin1Char('>'); }

int TfileData::readfastafile(const QString &fname)
{
    return filetext::readWholeFile(fname, [this](const QByteArray &bytes) { return readfastadata(bytes); });
}

int TfileData::readfastadata(const QByteArray &bytes)
{
    const QByteArray text = utf8Text(bytes);
    const std::vector<std::string_view> lines = splitLines(view(text));
    if (lines.empty() || !isHeader(lines.front()))
        return ReaderNotMine;
    const FastaSize size = measure(lines);
    if (!fitsTable(qint64(size.sequences) + 3, size.positions + 4))
        return ReaderRefused;

    GridModel &g = MainGrid;
    GridUpdate update(g);
    for (int c = FirstDataCol; c < g.colCount(); ++c)
        setColumnDefaults(g, c);
    widenTo(g, static_cast<int>(size.positions) + 4);
    lengthenTo(g, size.sequences + 3);
    g.setGiven(size.sequences + 3, static_cast<int>(size.positions) + 4);
    int s = 0, p = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (isHeader(lines[k])) {
            ++s;
            p = 0;
            setRowDefaults(g, s + 2);
            g.setCell(3, s + 2, trimmed(lines[k].substr(1)));
            continue;
        }
        const std::string line = upper(trimmed(lines[k]));
        TextCursor cursor(line);
        while (!cursor.atEnd())
            g.setCell(++p + 3, s + 2, sequenceSymbol(cursor.takeCharacter()));
    }
    return 0;
}

// One line per sequence: an empty cell inside a sequence is a gap ("-"), so
// that aligned positions stay aligned; empty cells after its last symbol
// are left out.
int TfileData::writeFASTA(const QString &filename)
{
    int maxrow = 0, maxcol = 0;
    boundnamed(maxrow, maxcol);
    const GridModel &g = MainGrid;
    if (!checkCharacterCells(g, maxrow, maxcol, false, ">", QStringLiteral("FASTA")))
        return 1;
    std::string out;
    for (int r = FirstDataRow; r <= maxrow; ++r) {
        out += '>' + oneLine(g.cell(3, r)) + "\r\n";
        int last = maxcol;
        while (last >= FirstDataCol && cellCharacter(g, last, r).empty())
            --last;
        for (int c = FirstDataCol; c <= last; ++c) {
            const std::string_view cell = cellCharacter(g, c, r);
            out += cell.empty() ? std::string_view("-") : cell;
        }
        out += "\r\n";
    }
    return writerResult(*this, exchange::writeFile(filename, out));
}
