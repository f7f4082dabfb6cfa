#include "files/xlsreader.h"

#include "platform/numberformat.h"
#include "platform/textfile.h"

#include <QDate>
#include <QStringDecoder>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <unordered_map>

// The layouts follow the published compound-file and BIFF format
// descriptions. Names live in a namespace of their own so that they cannot
// meet the writer's in a unity batch.
namespace xlsread {
namespace {

// Callers check the bounds.
std::uint32_t le(QByteArrayView b, qsizetype at, int bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.data()) + at;
    std::uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k)
        v = (v << 8) | p[k];
    return v;
}
std::uint16_t le16(QByteArrayView b, qsizetype at) { return static_cast<std::uint16_t>(le(b, at, 2)); }
std::uint32_t le32(QByteArrayView b, qsizetype at) { return le(b, at, 4); }
double fromBits(std::uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// ---- Compound file ----

constexpr std::uint32_t LastRegularSector = 0xFFFFFFFA, ChainEnd = 0xFFFFFFFE, NoSibling = 0xFFFFFFFF;
constexpr qsizetype DirEntrySize = 128, MiniSectorSize = 64;
constexpr char CompoundMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

class CompoundFile {
public:
    // False when the bytes are not a compound file or its allocation tables
    // or directory are damaged.
    bool open(QByteArrayView file)
    {
        file_ = file;
        if (file.size() < 512 || std::memcmp(file.data(), CompoundMagic, 8) != 0)
            return false;
        const unsigned shift = le16(file, 0x1E);
        if ((shift != 9 && shift != 12) || le16(file, 0x20) != 6)
            return false;
        sectorSize_ = qsizetype(1) << shift;
        wideSizes_ = shift == 12;
        if (file.size() <= sectorSize_)
            return false;
        sectorCount_ = static_cast<std::uint32_t>((file.size() - 1) / sectorSize_); // the last may be cut short
        miniCutoff_ = le32(file, 0x38);
        return readFat() && readChain(fat_, le32(file, 0x30), -1, directory_) && readMiniStream();
    }

    // The stream of that name (any case) among the root storage's children;
    // empty when there is none or its chain is damaged.
    QByteArray stream(QStringView name) const
    {
        const qsizetype entries = directory_.size() / DirEntrySize;
        std::vector<bool> seen(static_cast<size_t>(entries), false);
        std::vector<std::uint32_t> todo{entryField(0, 0x4C)};
        while (!todo.empty()) { // the children form a tree of siblings
            const std::uint32_t id = todo.back();
            todo.pop_back();
            if (id >= entries || seen[id])
                continue;
            seen[id] = true;
            todo.push_back(entryField(id, 0x44));
            todo.push_back(entryField(id, 0x48));
            if (directory_[id * DirEntrySize + 0x42] == 2 && entryName(id).compare(name, Qt::CaseInsensitive) == 0)
                return entryStream(id);
        }
        return {};
    }

private:
    std::uint32_t entryField(qsizetype id, qsizetype at) const
    {
        return id * DirEntrySize + at + 4 <= directory_.size() ? le32(directory_, id * DirEntrySize + at) : NoSibling;
    }
    QString entryName(qsizetype id) const
    {
        const qsizetype chars = std::min<qsizetype>(le16(directory_, id * DirEntrySize + 0x40) / 2, 32) - 1;
        QString name;
        for (qsizetype k = 0; k < chars; ++k)
            name += QChar(le16(directory_, id * DirEntrySize + 2 * k));
        return name;
    }
    // A stream's size; the high half of the field is kept only by files of
    // 4096-byte sectors (older writers leave garbage there).
    qint64 entrySize(qsizetype id) const
    {
        const qint64 high = wideSizes_ ? entryField(id, 0x7C) : 0;
        return high > 0 ? std::numeric_limits<qint64>::max() : entryField(id, 0x78);
    }
    QByteArray entryStream(qsizetype id) const
    {
        QByteArray out;
        const std::uint32_t start = entryField(id, 0x74);
        const qint64 size = entrySize(id);
        if (size < miniCutoff_)
            readChain(miniFat_, start, size, out, true);
        else
            readChain(fat_, start, size, out);
        return out;
    }

    // Sector id's bytes; the file's last sector may be cut short.
    QByteArrayView sector(std::uint32_t id) const
    {
        if (id >= sectorCount_)
            return {};
        const qsizetype at = (qsizetype(id) + 1) * sectorSize_;
        return file_.sliced(at, std::min(sectorSize_, file_.size() - at));
    }

    // The FAT from the sectors the header and the DIFAT chain list.
    bool readFat()
    {
        const std::uint32_t fatSectors = le32(file_, 0x2C);
        if (fatSectors > sectorCount_)
            return false;
        std::vector<std::uint32_t> ids;
        for (qsizetype k = 0; k < 109 && ids.size() < fatSectors; ++k)
            ids.push_back(le32(file_, 0x4C + 4 * k));
        const qsizetype perSector = sectorSize_ / 4;
        std::uint32_t next = le32(file_, 0x44);
        for (std::uint32_t visited = 0; ids.size() < fatSectors && next <= LastRegularSector; ++visited) {
            const QByteArrayView difat = sector(next);
            if (visited >= sectorCount_ || difat.size() < sectorSize_)
                return false; // a loop, or past the end
            for (qsizetype k = 0; k + 1 < perSector && ids.size() < fatSectors; ++k)
                ids.push_back(le32(difat, 4 * k));
            next = le32(difat, sectorSize_ - 4);
        }
        fat_.reserve(ids.size() * perSector);
        for (const std::uint32_t id : ids) {
            const QByteArrayView entries = sector(id);
            if (entries.size() < sectorSize_)
                return false;
            for (qsizetype k = 0; k < perSector; ++k)
                fat_.push_back(le32(entries, 4 * k));
        }
        return !fat_.empty();
    }

    // The mini stream (the root entry's stream) and its allocation table;
    // both may be missing when no stream is small.
    bool readMiniStream()
    {
        if (directory_.size() < DirEntrySize || directory_[0x42] != 5)
            return false;
        QByteArray table;
        if (readChain(fat_, le32(file_, 0x3C), -1, table))
            for (qsizetype k = 0; k + 4 <= table.size(); k += 4)
                miniFat_.push_back(le32(table, k));
        readChain(fat_, entryField(0, 0x74), entrySize(0), miniStream_);
        return true;
    }

    // The bytes of the chain from start in the table (of sectors, or of
    // mini sectors), at most limit of them (-1: all). False, and no bytes,
    // when the chain leaves the table or the file or comes back to a sector.
    bool readChain(const std::vector<std::uint32_t> &table, std::uint32_t start, qint64 limit, QByteArray &out,
                   bool mini = false) const
    {
        out.clear();
        std::vector<bool> visited(table.size(), false);
        for (std::uint32_t id = start; id != ChainEnd; id = table[id]) {
            if (id >= table.size() || visited[id]) {
                out.clear();
                return false;
            }
            visited[id] = true;
            const QByteArrayView part = mini ? miniSector(id) : sector(id);
            if (part.isEmpty()) {
                out.clear();
                return false;
            }
            out += part;
            if (limit >= 0 && out.size() >= limit)
                break;
        }
        if (limit >= 0 && out.size() > limit)
            out.truncate(limit);
        return true;
    }
    QByteArrayView miniSector(std::uint32_t id) const
    {
        const qsizetype at = qsizetype(id) * MiniSectorSize;
        return at < miniStream_.size() ? QByteArrayView(miniStream_).sliced(at, std::min(MiniSectorSize, miniStream_.size() - at))
                                       : QByteArrayView();
    }

    QByteArrayView file_;
    qsizetype sectorSize_ = 512;
    bool wideSizes_ = false;
    std::uint32_t sectorCount_ = 0;
    qint64 miniCutoff_ = 4096;
    std::vector<std::uint32_t> fat_, miniFat_;
    QByteArray directory_, miniStream_;
};

// ---- BIFF records ----

enum RecordType : unsigned {
    RecBof2 = 0x0009, RecBof3 = 0x0209, RecBof4 = 0x0409, RecBof = 0x0809, RecEof = 0x000A, RecFilePass = 0x002F,
    RecCodePage = 0x0042, RecDateMode = 0x0022, RecFormat23 = 0x001E, RecFormat = 0x041E, RecXf2 = 0x0043,
    RecXf3 = 0x0243, RecXf4 = 0x0443, RecXf = 0x00E0, RecBoundSheet = 0x0085, RecSst = 0x00FC,
    RecContinue = 0x003C, RecInteger2 = 0x0002, RecNumber2 = 0x0003, RecLabel2 = 0x0004, RecBoolErr2 = 0x0005,
    RecFormula2 = 0x0006, RecString2 = 0x0007, RecNumber = 0x0203, RecRk = 0x027E, RecMulRk = 0x00BD,
    RecLabel = 0x0204, RecLabelSst = 0x00FD, RecRString = 0x00D6, RecBoolErr = 0x0205, RecFormula3 = 0x0206,
    RecFormula4 = 0x0406, RecString = 0x0207
};

// A record's body with the CONTINUE records behind it, read as one. A run
// of characters cut by a record boundary resumes behind a byte that gives
// the width of the characters that follow. Reads past the end give zeros
// and mark the reader failed.
class RecordReader {
public:
    explicit RecordReader(std::span<const QByteArrayView> parts) : parts_(parts) {}
    bool failed() const { return failed_; }
    bool atEnd()
    {
        settle();
        return part_ >= parts_.size() || pos_ == parts_[part_].size();
    }
    unsigned u8()
    {
        settle();
        if (part_ >= parts_.size() || pos_ >= parts_[part_].size()) {
            failed_ = true;
            return 0;
        }
        return static_cast<unsigned char>(parts_[part_].data()[pos_++]);
    }
    unsigned u16() { return u8() | (u8() << 8); }
    std::uint32_t u32() { return u16() | (std::uint32_t(u16()) << 16); }
    double f64()
    {
        const std::uint64_t low = u32();
        return fromBits(low | std::uint64_t(u32()) << 32);
    }
    void skip(std::uint64_t n) { take(n, nullptr); }
    QByteArray bytes(unsigned n)
    {
        QByteArray out;
        take(n, &out);
        return out;
    }
    // count characters of one byte (Latin-1) or two (UTF-16), the width
    // changing where a CONTINUE record cuts the run.
    QString chars(unsigned count, bool wide)
    {
        QString out;
        while (count > 0 && !failed_) {
            if (part_ < parts_.size() && pos_ == parts_[part_].size()) {
                if (part_ + 1 >= parts_.size())
                    break;
                ++part_;
                pos_ = 0;
                wide = u8() & 1;
                continue;
            }
            if (part_ >= parts_.size())
                break;
            const QByteArrayView part = parts_[part_];
            const qsizetype width = wide ? 2 : 1;
            const auto n = static_cast<unsigned>(std::min<qsizetype>(count, (part.size() - pos_) / width));
            if (n == 0)
                break; // half a character
            out.reserve(out.size() + n);
            for (unsigned k = 0; k < n; ++k)
                out += QChar(wide ? le16(part, pos_ + 2 * k) : static_cast<unsigned char>(part[pos_ + k]));
            pos_ += n * width;
            count -= n;
        }
        failed_ = failed_ || count > 0;
        return out;
    }

private:
    // Past the end of a part, on to the next (between whole fields no
    // width byte intervenes).
    void settle()
    {
        while (part_ + 1 < parts_.size() && pos_ == parts_[part_].size()) {
            ++part_;
            pos_ = 0;
        }
    }
    // n bytes on, across record boundaries, appended to into when given.
    void take(std::uint64_t n, QByteArray *into)
    {
        while (n > 0 && !failed_) {
            settle();
            if (part_ >= parts_.size() || pos_ == parts_[part_].size()) {
                failed_ = true;
                return;
            }
            const auto step = static_cast<qsizetype>(std::min<std::uint64_t>(n, parts_[part_].size() - pos_));
            if (into)
                into->append(parts_[part_].sliced(pos_, step));
            pos_ += step;
            n -= static_cast<std::uint64_t>(step);
        }
    }

    std::span<const QByteArrayView> parts_;
    size_t part_ = 0;
    qsizetype pos_ = 0;
    bool failed_ = false;
};

struct Record {
    unsigned type = 0;
    std::vector<QByteArrayView> parts; // the body, then its CONTINUE records
    RecordReader reader() const { return RecordReader(parts); }
};

class RecordStream {
public:
    RecordStream(QByteArrayView stream, qsizetype at) : stream_(stream), pos_(at) {}
    // The next record with its continuations; false at the end of the
    // stream or at a record that runs past it.
    bool next(Record &rec)
    {
        rec.parts.clear();
        if (!header(rec.type, rec.parts))
            return false;
        unsigned type = 0;
        while (rec.type != RecContinue && stream_.size() - pos_ >= 4 && le16(stream_, pos_) == RecContinue &&
               header(type, rec.parts)) {
        }
        return true;
    }
private:
    bool header(unsigned &type, std::vector<QByteArrayView> &parts)
    {
        if (pos_ < 0 || stream_.size() - pos_ < 4)
            return false;
        type = le16(stream_, pos_);
        const qsizetype length = le16(stream_, pos_ + 2);
        if (stream_.size() - pos_ - 4 < length)
            return false;
        parts.push_back(stream_.sliced(pos_ + 4, length));
        pos_ += 4 + length;
        return true;
    }

    QByteArrayView stream_;
    qsizetype pos_;
};

// ---- Cell texts ----

enum class DateKind { None, Date, Time, DateTime };

// Excel's built-in number formats of dates and times.
DateKind builtinKind(unsigned format)
{
    if (format >= 14 && format <= 17)
        return DateKind::Date;
    if ((format >= 18 && format <= 21) || (format >= 45 && format <= 47))
        return DateKind::Time;
    return format == 22 ? DateKind::DateTime : DateKind::None;
}

// Whether a number format shows a date, a time or both, from the codes of its
// first section outside quoted and escaped text and colour or locale tags.
// An "m" means minutes beside hours or seconds and months otherwise.
DateKind formatKind(QStringView format)
{
    bool date = false, time = false, month = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        switch (format[i].toLower().unicode()) {
        case '"':
            while (++i < format.size() && format[i] != u'"') {
            }
            break;
        case '\\':
        case '_':
        case '*': ++i; break;
        case '[': {
            qsizetype close = format.indexOf(u']', i);
            close = close < 0 ? format.size() : close;
            const QStringView tag = format.sliced(i + 1, close - i - 1);
            time = time || (!tag.isEmpty() && std::all_of(tag.begin(), tag.end(), [](QChar c) {
                                return QStringLiteral("hHmMsS").contains(c);
                            })); // elapsed [h], [mm], [ss]
            i = close;
            break;
        }
        case ';': i = format.size(); break;
        case 'd':
        case 'y': date = true; break;
        case 'h':
        case 's': time = true; break;
        case 'm': month = true; break;
        case 'a':
            if (format.sliced(i).startsWith(u"am/pm", Qt::CaseInsensitive) ||
                format.sliced(i).startsWith(u"a/p", Qt::CaseInsensitive))
                time = true;
            break;
        default: break;
        }
    }
    date = date || (month && !time);
    return date && time ? DateKind::DateTime : date ? DateKind::Date : time ? DateKind::Time : DateKind::None;
}

// A serial day number as a date, time or both. Day 1 is 1900-01-01 (or
// 1904-01-02 after DATEMODE), and the 1900 system counts the day
// 1900-02-29 that never was, as Excel does. Values before day 0 or after
// 9999 stay numbers.
QString dateText(double serial, DateKind kind, bool from1904)
{
    if (!(serial >= 0 && serial < 2958466))
        return numfmt::floattostr(serial);
    auto days = static_cast<qint64>(std::floor(serial));
    qint64 seconds = std::llround((serial - static_cast<double>(days)) * 86400);
    if (seconds == 86400) {
        ++days;
        seconds = 0;
    }
    const QString time = QTime(0, 0).addSecs(static_cast<int>(seconds)).toString(QStringLiteral("HH:mm:ss"));
    if (kind == DateKind::Time)
        return time;
    QString date;
    if (!from1904 && days == 60)
        date = QStringLiteral("1900-02-29");
    else {
        const QDate base = from1904 ? QDate(1904, 1, 1) : days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
        date = base.addDays(days).toString(Qt::ISODate);
    }
    return kind == DateKind::Date ? date : date + QLatin1Char(' ') + time;
}

// Qt's names of the code pages a CODEPAGE record may give; Windows-1252
// (and Latin-1) is decoded by our own table.
const char *codePageName(unsigned codepage)
{
    static const std::unordered_map<unsigned, const char *> names{
        {367, "US-ASCII"},     {437, "IBM437"},       {850, "IBM850"},       {852, "IBM852"},
        {866, "IBM866"},       {874, "windows-874"},  {932, "Shift_JIS"},    {936, "GBK"},
        {949, "windows-949"},  {950, "Big5"},         {1250, "windows-1250"}, {1251, "windows-1251"},
        {1253, "windows-1253"}, {1254, "windows-1254"}, {1255, "windows-1255"}, {1256, "windows-1256"},
        {1257, "windows-1257"}, {1258, "windows-1258"}, {10000, "macintosh"},  {32768, "macintosh"}};
    const auto it = names.find(codepage);
    return it == names.end() ? nullptr : it->second;
}

// ---- Workbook ----

constexpr int MaxColumns = 256; // in every BIFF version

class BookReader {
public:
    std::optional<xls::Sheet> read(QByteArrayView stream)
    {
        RecordStream records(stream, 0);
        Record rec;
        if (!records.next(rec))
            return std::nullopt;
        RecordReader bof = rec.reader();
        const unsigned version = bof.u16(), kind = bof.u16();
        bool read = false;
        if (rec.type == RecBof) {
            biff_ = version >= 0x0600 ? 8 : 5;
            qsizetype sheetAt = -1;
            if (kind == 0x0010)
                read = readSheet(records);
            else if (kind == 0x0005 && readGlobals(records, sheetAt)) {
                RecordStream sheetRecords(stream, sheetAt);
                read = sheetRecords.next(rec) && rec.type == RecBof && readSheet(sheetRecords);
            }
        } else if (rec.type == RecBof2 || rec.type == RecBof3 || rec.type == RecBof4) {
            biff_ = rec.type == RecBof2 ? 2 : rec.type == RecBof3 ? 3 : 4;
            read = kind == 0x0010 && readSheet(records);
        }
        sheet_.worksheets = std::max(1, worksheets_);
        return read ? std::optional(std::move(sheet_)) : std::nullopt;
    }

private:
    // The workbook globals up to their EOF: formats, the string table and
    // where the first worksheet begins.
    bool readGlobals(RecordStream &records, qsizetype &sheetAt)
    {
        Record rec;
        while (records.next(rec)) {
            if (rec.type == RecEof)
                return sheetAt >= 0;
            if (!readCommon(rec))
                return false;
            if (rec.type == RecBoundSheet) {
                RecordReader r = rec.reader();
                const std::uint32_t at = r.u32();
                r.u8();
                if (r.u8() == 0 && !r.failed()) { // a worksheet, not a chart or macro sheet
                    worksheets_ += 1;
                    if (sheetAt < 0)
                        sheetAt = at;
                }
            } else if (rec.type == RecSst && biff_ == 8 && !readSst(rec))
                return false;
        }
        return false;
    }

    // A worksheet up to its EOF, passing over the substreams of charts
    // embedded in it.
    bool readSheet(RecordStream &records)
    {
        Record rec;
        int depth = 0;
        while (records.next(rec)) {
            if (rec.type == RecBof || rec.type == RecBof2 || rec.type == RecBof3 || rec.type == RecBof4)
                ++depth;
            else if (rec.type == RecEof && depth-- == 0)
                return true;
            else if (depth == 0 && !(readCommon(rec) && readCell(rec)))
                return false;
        }
        return false; // cut short
    }

    // The records of the globals that a bare BIFF2-4 worksheet holds too.
    // False for an encrypted workbook or a damaged format.
    bool readCommon(const Record &rec)
    {
        RecordReader r = rec.reader();
        switch (rec.type) {
        case RecFilePass: return false;
        case RecCodePage: setCodePage(r.u16()); break;
        case RecDateMode: from1904_ = r.u16() == 1; break;
        case RecFormat23:
            formats_[formatCount_++] = formatKind(byteString(r, r.u8()));
            break;
        case RecFormat:
            if (biff_ >= 5) {
                const unsigned id = r.u16();
                formats_[id] = formatKind(biff_ == 8 ? unicodeString(r, true) : byteString(r, r.u8()));
            } else {
                r.u16();
                formats_[formatCount_++] = formatKind(byteString(r, r.u8()));
            }
            break;
        case RecXf:
            r.u16();
            xfFormats_.push_back(r.u16());
            break;
        case RecXf3:
        case RecXf4:
            r.u8();
            xfFormats_.push_back(r.u8());
            break;
        default: break;
        }
        return !r.failed();
    }

    // The shared strings, spread over CONTINUE records.
    bool readSst(const Record &rec)
    {
        RecordReader r = rec.reader();
        r.u32();
        const std::uint32_t count = r.u32();
        for (std::uint32_t k = 0; k < count && !r.atEnd(); ++k)
            sst_.push_back(unicodeString(r, true));
        return !r.failed();
    }

    struct Place {
        unsigned row = 0, col = 0;
        DateKind kind = DateKind::None;
    };
    // A cell record's row, column and number format (BIFF2 cells carry
    // the format's index in their attributes, later ones an XF index).
    Place readPlace(RecordReader &r)
    {
        Place p;
        p.row = r.u16();
        p.col = r.u16();
        if (biff_ == 2) {
            r.u8();
            p.kind = formatAt(r.u8() & 0x3F);
            r.u8();
        } else
            p.kind = xfKind(r.u16());
        return p;
    }
    DateKind formatAt(unsigned format) const
    {
        const auto it = formats_.find(format);
        return it != formats_.end() ? it->second : biff_ >= 5 ? builtinKind(format) : DateKind::None;
    }
    DateKind xfKind(unsigned xf) const
    {
        return xf < xfFormats_.size() && xfFormats_[xf] != 0 ? formatAt(xfFormats_[xf]) : DateKind::None;
    }

    // False when a cell record is damaged: too short for its fields, or a
    // column beyond the last.
    bool readCell(const Record &rec)
    {
        RecordReader r = rec.reader();
        Place p;
        switch (rec.type) {
        case RecNumber:
        case RecNumber2:
            p = readPlace(r);
            add(p, numberText(r.f64(), p.kind));
            break;
        case RecInteger2: // as the RK of a whole number
            p = readPlace(r);
            add(p, rkText((r.u16() << 2) | 2, p.kind));
            break;
        case RecRk:
            p = readPlace(r);
            add(p, rkText(r.u32(), p.kind));
            break;
        case RecMulRk: {
            p.row = r.u16();
            p.col = r.u16();
            const qsizetype cells = (rec.parts.front().size() - 6) / 6;
            for (qsizetype k = 0; k < cells && !r.failed(); ++k, ++p.col) {
                p.kind = xfKind(r.u16());
                add(p, rkText(r.u32(), p.kind));
            }
            break;
        }
        case RecLabel:
        case RecLabel2:
        case RecRString:
            p = readPlace(r);
            add(p, labelString(r, rec.type == RecLabel2));
            break;
        case RecLabelSst: {
            p = readPlace(r);
            const std::uint32_t index = r.u32();
            add(p, biff_ == 8 && index < sst_.size() ? sst_[index] : QString());
            break;
        }
        case RecBoolErr:
        case RecBoolErr2: {
            p = readPlace(r);
            const unsigned value = r.u8();
            if (r.u8() == 0) // an error code stays empty
                add(p, value ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        }
        case RecFormula2:
        case RecFormula3:
        case RecFormula4:
            readFormula(r);
            break;
        case RecString:
        case RecString2:
            if (formulaText_) {
                add(*formulaText_, labelString(r, rec.type == RecString2));
                formulaText_.reset();
            }
            break;
        default: return true;
        }
        return !r.failed() && !badColumn_;
    }

    // A formula's last result: a number, a boolean, nothing for an error, or
    // a text that the STRING record behind it holds.
    void readFormula(RecordReader &r)
    {
        const Place p = readPlace(r);
        const QByteArray result = r.bytes(8);
        if (r.failed())
            return;
        if (result[6] != '\xFF' || result[7] != '\xFF')
            add(p, numberText(fromBits(std::uint64_t(le32(result, 4)) << 32 | le32(result, 0)), p.kind));
        else if (result[0] == 0)
            formulaText_ = p;
        else if (result[0] == 1)
            add(p, result[2] ? QStringLiteral("1") : QStringLiteral("0"));
    }

    QString numberText(double value, DateKind kind) const
    {
        return kind == DateKind::None ? numfmt::floattostr(value) : dateText(value, kind, from1904_);
    }
    // An RK number: 30 bits of an integer or the high bits of a double,
    // possibly in hundredths.
    QString rkText(std::uint32_t rk, DateKind kind) const
    {
        const bool hundredths = rk & 1;
        double value;
        if (rk & 2) {
            const std::int32_t whole = static_cast<std::int32_t>(rk) >> 2;
            if (!hundredths && kind == DateKind::None)
                return QString::number(whole);
            value = whole;
        } else {
            value = fromBits(std::uint64_t(rk & 0xFFFFFFFC) << 32);
        }
        return numberText(hundredths ? value / 100 : value, kind);
    }

    // A text with a 16-bit length (8-bit in BIFF2): in BIFF8 a string of
    // one- or two-byte characters, before that bytes in the code page.
    QString labelString(RecordReader &r, bool shortLength)
    {
        if (biff_ == 8)
            return unicodeString(r, true);
        return byteString(r, shortLength ? r.u8() : r.u16());
    }
    // BIFF8's string: length, flags, the counts of rich-text runs and of
    // extended data when the flags say so, the characters, then the runs
    // and the extended data, which are passed over.
    static QString unicodeString(RecordReader &r, bool longLength)
    {
        const unsigned length = longLength ? r.u16() : r.u8();
        const unsigned flags = r.u8();
        const unsigned runs = flags & 0x08 ? r.u16() : 0;
        const std::uint32_t extended = flags & 0x04 ? r.u32() : 0;
        QString text = r.chars(length, flags & 0x01);
        r.skip(4ull * runs + extended);
        return text;
    }
    QString byteString(RecordReader &r, unsigned length)
    {
        const QByteArray bytes = r.bytes(length);
        return decoder_ ? decoder_->decode(bytes) : platform::decodeWindows1252(bytes);
    }
    void setCodePage(unsigned codepage)
    {
        decoder_.reset();
        if (const char *name = codePageName(codepage)) {
            decoder_.emplace(name, QStringConverter::Flag::Stateless);
            if (!decoder_->isValid())
                decoder_.reset();
        }
    }

    void add(const Place &p, QString text)
    {
        badColumn_ = badColumn_ || p.col >= MaxColumns;
        if (text.isEmpty() || badColumn_)
            return;
        sheet_.rows = std::max<int>(sheet_.rows, static_cast<int>(p.row) + 1);
        sheet_.cols = std::max<int>(sheet_.cols, static_cast<int>(p.col) + 1);
        sheet_.cells.push_back({static_cast<int>(p.row), static_cast<int>(p.col), std::move(text)});
    }

    int biff_ = 8;
    int worksheets_ = 0; // of a workbook's globals
    bool from1904_ = false, badColumn_ = false;
    std::optional<QStringDecoder> decoder_;
    std::unordered_map<unsigned, DateKind> formats_;
    unsigned formatCount_ = 0; // BIFF2-4 number their formats in order
    std::vector<unsigned> xfFormats_;
    std::vector<QString> sst_;
    std::optional<Place> formulaText_;
    xls::Sheet sheet_;
};

} // namespace
} // namespace xlsread

namespace xls {

std::optional<Sheet> readFirstSheet(QByteArrayView file)
{
    using namespace xlsread;
    if (file.size() >= 8 && std::memcmp(file.data(), CompoundMagic, 8) == 0) {
        CompoundFile compound;
        if (!compound.open(file))
            return std::nullopt;
        QByteArray stream = compound.stream(u"Workbook");
        if (stream.isEmpty())
            stream = compound.stream(u"Book");
        return BookReader().read(stream);
    }
    return BookReader().read(file); // a bare worksheet stream
}

} // namespace xls
