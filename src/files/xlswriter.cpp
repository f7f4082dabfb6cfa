/*
 * Gathers cells in memory and turns them into the bytes of an .xls file. SheetWriter::addNumber
 * and addText only collect; workbook() then sorts the cells, merges repeated positions and equal
 * texts, and writes the workbook globals followed by the sheet's records into one Bytes buffer.
 * Record bodies are built in a Bytes of their own first, because record() puts their length in
 * front of them. The sheet's position is known only once the globals are complete, so it is
 * patched in afterwards. compoundFile() finally wraps the finished stream in the sector structure
 * of a compound file.
 */
#include "files/xlswriter.h"

#include <QHash>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace xls {

namespace {

// ---- Little-endian bytes ----

class Bytes {
public:
    QByteArray data;
    // Keeps the low eight bits only, which the wider writers rely on: u16(0x1234) appends 34 and
    // then 12.
    void u8(unsigned v) { data += static_cast<char>(v & 0xFF); }
    void u16(unsigned v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Copies the bit pattern rather than converting the value, low half first, so 1.0 becomes six
    // zero bytes followed by F0 3F.
    void f64(double v)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void zeros(qsizetype n) { data.append(n, '\0'); }
    qsizetype size() const { return data.size(); }
    // Overwrites four bytes that were appended earlier, for a value known only later; all four
    // must already be inside data.
    void put32(qsizetype at, std::uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            data[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    }
};

// ---- BIFF8 records ----

constexpr unsigned MaxRecordData = 8224;

enum Record : unsigned {
    BOF = 0x0809, EndOfFile = 0x000A, CodePage = 0x0042, Window1 = 0x003D, Font = 0x0031, XF = 0x00E0,
    Style = 0x0293, BoundSheet = 0x0085, SST = 0x00FC, Continue = 0x003C, ExtSST = 0x00FF, Dimensions = 0x0200,
    Window2 = 0x023E, Number = 0x0203, LabelSST = 0x00FD
};

// The length field has 16 bits and the size is not checked here, so the caller keeps the body
// within MaxRecordData. StringTable does this by splitting its records.
void record(Bytes &out, unsigned type, const Bytes &body)
{
    out.u16(type);
    out.u16(static_cast<unsigned>(body.size()));
    out.data += body.data;
}

void bof(Bytes &out, unsigned kind)
{
    Bytes b;
    b.u16(0x0600); // BIFF8
    b.u16(kind);   // 0x0005 workbook globals, 0x0010 worksheet
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x00000006);
    record(out, BOF, b);
}

void endOfFile(Bytes &out) { record(out, EndOfFile, {}); }

// One character above 0xFF makes the whole string two bytes per character, as the width flag
// covers the string and not single characters. An empty string counts as one-byte.
bool fitsOneByte(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

void fonts(Bytes &out)
{
    // Four alike: Excel skips font index 4, and its defaults refer to 0..3.
    for (int k = 0; k < 4; ++k) {
        Bytes b;
        b.u16(200); // height in twentieths of a point
        b.u16(0);
        b.u16(0x7FFF); // automatic colour
        b.u16(400);    // normal weight
        b.u16(0);
        b.u8(0);
        b.u8(0);
        b.u8(0);
        b.u8(0);
        const QString name = QStringLiteral("Arial");
        b.u8(static_cast<unsigned>(name.size()));
        b.u8(0);
        b.data += name.toLatin1();
        record(out, Font, b);
    }
}

// The fifteen built-in style formats and one cell format (index 15) that
// every cell uses.
void formats(Bytes &out)
{
    for (int k = 0; k < 16; ++k) {
        // The index of a format is its place in the sequence of XF records, so the cell format
        // must stay sixteenth to match CellFormat in workbook().
        const bool cell = k == 15;
        Bytes b;
        b.u16(0);                       // font
        b.u16(0);                       // number format "General"
        b.u16(cell ? 0x0001 : 0xFFF5);  // locked; style formats have no parent
        b.u8(0x20);                     // bottom aligned
        b.u8(0);
        b.u8(0);
        b.u8(cell ? 0x00 : 0xF4);
        b.u32(0);
        b.u32(0);
        b.u16(0x20C0);
        record(out, XF, b);
    }
    Bytes style;
    style.u16(0x8000); // built-in style of format 0
    style.u8(0);       // "Normal"
    style.u8(0xFF);
    record(out, Style, style);
}

// The shared string table, split into CONTINUE records where it outgrows one
// record; a string cut in two repeats its width flag in the continuation. An
// EXTSST index records where every dsst-th string begins.
class StringTable {
public:
    // The table is written into `out`, which begins the workbook stream.
    StringTable(Bytes &out, const std::vector<QString> &texts, int totalUses) : out_(out)
    {
        // The first count is of the cells that use texts, the second of the distinct texts.
        current_.u32(static_cast<std::uint32_t>(totalUses));
        current_.u32(static_cast<std::uint32_t>(texts.size()));
        type_ = SST;
        // At least every eighth string is the step, and it grows with the table so that the index
        // has at most 128 entries: 2 + 128 * 8 = 1026 bytes, which fits into one record. For 1280
        // strings the step is 11 and the index has 117 entries.
        dsst_ = std::max<int>(8, static_cast<int>(texts.size()) / 128 + 1);
        for (size_t k = 0; k < texts.size(); ++k)
            add(texts[k], k % dsst_ == 0);
        // Writes the last part, which is still held in current_. With no texts at all this is an
        // SST record of just the two counts.
        flush();
        Bytes ext;
        ext.u16(static_cast<unsigned>(dsst_));
        for (const auto &[pos, offset] : index_) {
            ext.u32(static_cast<std::uint32_t>(pos));
            ext.u16(offset);
            ext.u16(0);
        }
        record(out_, ExtSST, ext);
    }

private:
    void add(const QString &s, bool indexed)
    {
        const bool wide = !fitsOneByte(s);
        const unsigned charBytes = wide ? 2 : 1;
        // A string that fits into one record is not split; a longer one
        // starts a record of its own and so spreads over two.
        const unsigned bytes = 3 + charBytes * static_cast<unsigned>(s.size());
        // A wide text of 8000 characters needs 16003 bytes, so it starts a fresh record: 4110
        // characters fit behind its 3 header bytes, and the other 3890 take 7781 bytes with the
        // repeated flag in the next. As the room asked for is at least 3 bytes, the header itself
        // is never split.
        if (room() < std::min(bytes, MaxRecordData))
            newContinue();
        // Must follow the possible newContinue(), which moves the place where the string begins.
        // The 4 is the header of the record not yet written: the first number is the position in
        // the stream, the second the offset within the record.
        if (indexed)
            index_.push_back({out_.size() + 4 + current_.size(), 4 + static_cast<unsigned>(current_.size())});
        current_.u16(static_cast<unsigned>(s.size()));
        current_.u8(wide ? 1 : 0);
        for (qsizetype i = 0; i < s.size(); ++i) {
            // Asks for a whole character, so a wide one is never cut in half; a single byte left
            // over stays unused.
            if (room() < charBytes) {
                newContinue();
                current_.u8(wide ? 1 : 0);
            }
            if (wide)
                current_.u16(s[i].unicode());
            else
                current_.u8(s[i].unicode());
        }
    }
    // The subtraction is unsigned and would wrap if current_ outgrew MaxRecordData; add() checks
    // the room before it appends.
    unsigned room() const { return MaxRecordData - static_cast<unsigned>(current_.size()); }
    void flush()
    {
        record(out_, type_, current_);
        current_ = {};
    }
    // The flush comes first because the finished part still needs the old type: SST for the first
    // record, Continue for the later ones.
    void newContinue()
    {
        flush();
        type_ = Continue;
    }

    Bytes &out_;
    Bytes current_;
    unsigned type_;
    int dsst_;
    std::vector<std::pair<qsizetype, unsigned>> index_;
};

// ---- Compound file ----

constexpr std::uint32_t FreeSect = 0xFFFFFFFF, EndOfChain = 0xFFFFFFFE, FatSect = 0xFFFFFFFD,
                        DifSect = 0xFFFFFFFC, NoStream = 0xFFFFFFFF;
// The FAT sector numbers that the header itself holds: 76 bytes of fields and 109 * 4 bytes make
// 512.
constexpr int HeaderDifat = 109;
constexpr qsizetype MiniStreamCutoff = 4096;

// Appends exactly 128 bytes. The name field has 64 of them including a terminating zero, so a name
// may have at most 31 characters; "Workbook" gives 16 bytes, 48 zeros and the length 18.
void directoryEntry(Bytes &out, const QString &name, unsigned type, std::uint32_t child, std::uint32_t start,
                    std::uint32_t size)
{
    const qsizetype at = out.size();
    for (const QChar c : name)
        out.u16(c.unicode());
    out.zeros(64 - (out.size() - at));
    out.u16(name.isEmpty() ? 0 : static_cast<unsigned>(2 * (name.size() + 1)));
    out.u8(type);
    out.u8(1); // black
    out.u32(NoStream);
    out.u32(NoStream);
    out.u32(child);
    out.zeros(16 + 4 + 8 + 8);
    out.u32(start);
    out.u32(size);
    out.u32(0);
}

} // namespace

// Streams below the mini stream cutoff must live in the mini stream, so the
// stream is padded beyond it instead.
QByteArray compoundFile(QByteArray stream, int sectorSize)
{
    const bool large = sectorSize == 4096;
    const std::uint32_t entriesPerSector = static_cast<std::uint32_t>(sectorSize / 4);
    if (stream.size() < MiniStreamCutoff)
        stream.append(MiniStreamCutoff - stream.size(), '\0');
    // Taken after the padding to the cutoff but before the padding to whole sectors, so the
    // directory states a size of at least 4096, which keeps the stream out of the mini stream.
    const qsizetype streamSize = stream.size();
    // The outer remainder avoids adding a full sector to a stream that already fits. With 512-byte
    // sectors, 5000 bytes get 120 zeros and become 10 sectors.
    stream.append((sectorSize - streamSize % sectorSize) % sectorSize, '\0');
    const auto streamSectors = static_cast<std::uint32_t>(stream.size() / sectorSize);
    const std::uint32_t dirSector = streamSectors;

    // FAT and DIFAT sectors must be counted in the FAT as well.
    std::uint32_t fatSectors = 1, difatSectors = 0;
    // Repeats until the counts agree with themselves, as each added FAT sector needs an entry too.
    // With 128 entries per sector, 127 stream sectors and the directory fill one FAT sector, whose
    // own entry then calls for a second; the next round finds 2 again and stops.
    for (;;) {
        const std::uint32_t needed = (streamSectors + 1 + fatSectors + difatSectors + entriesPerSector - 1) / entriesPerSector;
        // Each DIFAT sector holds one number less than it has entries, as the last one links to
        // the next. With 512-byte sectors, 110 to 236 FAT sectors need one DIFAT sector and 237
        // need two.
        const std::uint32_t difat =
            needed > HeaderDifat ? (needed - HeaderDifat + entriesPerSector - 2) / (entriesPerSector - 1) : 0;
        if (needed == fatSectors && difat == difatSectors)
            break;
        fatSectors = std::max(needed, fatSectors);
        difatSectors = difat;
    }
    const std::uint32_t firstFat = dirSector + 1, firstDifat = firstFat + fatSectors;

    std::vector<std::uint32_t> fat(static_cast<size_t>(fatSectors) * entriesPerSector, FreeSect);
    // Each stream sector names its successor, and the last ends the chain. The stream is
    // contiguous from sector 0.
    for (std::uint32_t s = 0; s < streamSectors; ++s)
        fat[s] = s + 1 < streamSectors ? s + 1 : EndOfChain;
    fat[dirSector] = EndOfChain;
    for (std::uint32_t k = 0; k < fatSectors; ++k)
        fat[firstFat + k] = FatSect;
    for (std::uint32_t k = 0; k < difatSectors; ++k)
        fat[firstDifat + k] = DifSect;

    // The order below must match the numbers worked out above: header, stream, directory, FAT,
    // DIFAT. The header is not counted, so sector n begins at (n + 1) * sectorSize.
    Bytes out;
    out.data.reserve((streamSectors + 2 + fatSectors + difatSectors) * sectorSize);
    out.data += QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.zeros(16);
    out.u16(0x003E);
    out.u16(large ? 0x0004 : 0x0003);
    out.u16(0xFFFE);
    out.u16(large ? 12 : 9); // the power of two of the sector size
    out.u16(6); // mini sectors of 64 bytes
    out.zeros(6);
    out.u32(0);
    out.u32(fatSectors);
    out.u32(dirSector);
    out.u32(0);
    out.u32(MiniStreamCutoff);
    out.u32(EndOfChain); // no mini FAT
    out.u32(0);
    out.u32(difatSectors ? firstDifat : EndOfChain);
    out.u32(difatSectors);
    for (std::uint32_t k = 0; k < HeaderDifat; ++k)
        out.u32(k < fatSectors ? firstFat + k : FreeSect);
    out.zeros(sectorSize - out.size()); // the header fills the first sector

    out.data += stream;
    const qsizetype dirStart = out.size();
    // Child 1 is the index of the "Workbook" entry written next. The root has no mini stream,
    // hence its empty chain.
    directoryEntry(out, QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    directoryEntry(out, QStringLiteral("Workbook"), 2, NoStream, 0, static_cast<std::uint32_t>(streamSize));
    // Four entries of 128 bytes fill a 512-byte sector; a larger one is filled up with zeros
    // below.
    directoryEntry(out, {}, 0, NoStream, 0, 0);
    directoryEntry(out, {}, 0, NoStream, 0, 0);
    out.zeros(sectorSize - (out.size() - dirStart));
    for (const std::uint32_t entry : fat)
        out.u32(entry);
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        for (std::uint32_t k = 0; k < entriesPerSector - 1; ++k) {
            // The list goes on where the header stopped: with 512-byte sectors the first DIFAT
            // sector starts at FAT sector 109 and the second at 236.
            const std::uint32_t fatIndex = HeaderDifat + d * (entriesPerSector - 1) + k;
            out.u32(fatIndex < fatSectors ? firstFat + fatIndex : FreeSect);
        }
        out.u32(d + 1 < difatSectors ? firstDifat + d + 1 : EndOfChain);
    }
    return out.data;
}

void SheetWriter::addNumber(int row, int col, double value) { cells_.push_back({row, col, value, -1}); }

void SheetWriter::addText(int row, int col, const QString &text)
{
    if (text.isEmpty())
        return; // some readers refuse empty strings in the string table
    // Adds 1 for a text that is too long. It counts calls, so a cut text replaced later at the
    // same position still counts.
    cut_ += text.size() > MaxTextLength;
    texts_.push_back(text.left(MaxTextLength));
    cells_.push_back({row, col, 0, static_cast<int>(texts_.size()) - 1});
}

QByteArray SheetWriter::workbook(const QString &sheetName) const
{
    // Cells in row order, the last of a repeated position winning.
    std::vector<Cell> cells = cells_;
    // The sort must be stable: equal positions keep the order they were added in, and the loop
    // below lets the later one replace the earlier.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell &a, const Cell &b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    std::vector<Cell> unique;
    for (const Cell &c : cells) {
        if (!unique.empty() && unique.back().row == c.row && unique.back().col == c.col)
            unique.back() = c;
        else
            unique.push_back(c);
    }
    // Equal texts share one entry of the string table.
    std::vector<QString> table;
    QHash<QString, int> tableIndex;
    // Runs parallel to unique and holds each cell's string table index, or -1 for a number. Cells
    // "a", "b", "a" give 0, 1, 0 with two table entries and three uses.
    std::vector<int> cellString(unique.size(), -1);
    int uses = 0;
    for (size_t k = 0; k < unique.size(); ++k) {
        if (unique[k].text < 0)
            continue;
        const QString &s = texts_[unique[k].text];
        auto it = tableIndex.constFind(s);
        if (it == tableIndex.constEnd()) {
            it = tableIndex.insert(s, static_cast<int>(table.size()));
            table.push_back(s);
        }
        cellString[k] = *it;
        ++uses;
    }

    Bytes book;
    bof(book, 0x0005);
    Bytes codepage;
    codepage.u16(1200); // UTF-16
    record(book, CodePage, codepage);
    Bytes window;
    window.u16(0);
    window.u16(0);
    window.u16(0x4000);
    window.u16(0x2000);
    window.u16(0x0038);
    window.u16(0);
    window.u16(0);
    window.u16(1);
    window.u16(0x0258);
    record(book, Window1, window);
    fonts(book);
    formats(book);
    Bytes sheet;
    sheet.u32(0); // stream position of the sheet, set below
    sheet.u8(0);
    sheet.u8(0);
    const QString name = sheetName.left(31);
    const bool wide = !fitsOneByte(name);
    sheet.u8(static_cast<unsigned>(name.size()));
    sheet.u8(wide ? 1 : 0);
    for (const QChar c : name)
        wide ? sheet.u16(c.unicode()) : sheet.u8(c.unicode());
    // Taken before the record is appended: its header takes 4 bytes, and the sheet's position is
    // the first field of the body.
    const qsizetype sheetPositionAt = book.size() + 4;
    record(book, BoundSheet, sheet);
    // The constructor does all the writing, so the object is not kept. The order of the table is
    // what the LabelSST records refer to.
    StringTable(book, table, uses);
    endOfFile(book);

    // Must run right before the sheet's BOF is appended, as the end of the buffer is then where
    // the sheet starts.
    book.put32(sheetPositionAt, static_cast<std::uint32_t>(book.size()));
    bof(book, 0x0010);
    // Starting at -1 makes the bounds, one past the last row and column, come out as 0 for a sheet
    // without cells.
    int lastRow = -1, lastCol = -1;
    for (const Cell &c : unique) {
        lastRow = std::max(lastRow, c.row);
        lastCol = std::max(lastCol, c.col);
    }
    Bytes dims;
    dims.u32(0);
    dims.u32(static_cast<std::uint32_t>(lastRow + 1));
    dims.u16(0);
    dims.u16(static_cast<unsigned>(lastCol + 1));
    dims.u16(0);
    record(book, Dimensions, dims);
    Bytes window2;
    window2.u16(0x06B6);
    window2.u16(0);
    window2.u16(0);
    window2.u32(64); // grid line colour: automatic
    window2.u16(0);
    window2.u16(0);
    window2.u32(0);
    record(book, Window2, window2);
    constexpr unsigned CellFormat = 15;
    for (size_t k = 0; k < unique.size(); ++k) {
        const Cell &c = unique[k];
        Bytes b;
        // Only 16 bits are written, which is why rows must stay below MaxRows.
        b.u16(static_cast<unsigned>(c.row));
        b.u16(static_cast<unsigned>(c.col));
        b.u16(CellFormat);
        if (c.text < 0) {
            b.f64(c.number);
            record(book, Number, b);
        } else {
            b.u32(static_cast<std::uint32_t>(cellString[k]));
            record(book, LabelSST, b);
        }
    }
    endOfFile(book);
    return compoundFile(book.data);
}

} // namespace xls
