#include "platform/textfile.h"

#include "platform/cores.h"
#include "platform/largepages.h"
#include "platform/threadexit.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

namespace platform {

namespace {

// Unicode code points of the bytes 0x80 to 0x9F in Windows-1252; 0 marks the
// five bytes it leaves undefined, which are kept as the same code point.
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Whether the bytes from p to end are well-formed UTF-8.
bool validUtf8Range(const unsigned char *p, const unsigned char *end)
{
    while (p < end) {
        // Runs of ASCII, eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t block;
            std::memcpy(&block, p, sizeof block);
            if (block & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned c = *p;
        int extra;
        unsigned min;
        unsigned cp;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

// Large jobs are cut into pieces of this many bytes or more, one a core at the most.
constexpr qsizetype PieceBytes = qsizetype(1) << 22;

int piecesfor(qsizetype bytes)
{
    return int(std::min<qsizetype>(usablecores(), bytes / PieceBytes));
}

// Calls work(k) for k = 0..pieces-1 on the helper threads and this one.
void onhelpers(int pieces, const std::function<void(int)> &work)
{
    std::vector<int> order(pieces);
    std::iota(order.begin(), order.end(), 0);
    QtConcurrent::blockingMap(&helperpool(), order, work);
}

// Reads the first size bytes of the file at path into data in pieces side
// by side, each through a handle of its own, so that the fresh pages are
// filled on several cores; false when a piece comes short (the file shrank).
bool readinpieces(const QString &path, char *data, qint64 size, int pieces)
{
    std::atomic<bool> whole{true};
    onhelpers(pieces, [&](int k) {
        const qint64 from = size / pieces * k, to = k + 1 == pieces ? size : size / pieces * (k + 1);
        QFile piece(path);
        if (!piece.open(QIODevice::ReadOnly) || !piece.seek(from) || piece.read(data + from, to - from) != to - from)
            whole = false;
    });
    return whole;
}

} // namespace

bool isValidUtf8(const QByteArray &bytes)
{
    const auto *begin = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = begin + bytes.size();
    // A large text is checked in pieces on the helper threads, each piece
    // starting at the first byte of a character (a run of more than three
    // continuation bytes, which no character has, fails where it is cut).
    const int pieces = piecesfor(bytes.size());
    if (pieces <= 1)
        return validUtf8Range(begin, end);
    std::vector<const unsigned char *> bounds{begin};
    for (int k = 1; k < pieces; ++k) {
        const unsigned char *at = begin + bytes.size() / pieces * k;
        for (int step = 0; step < 3 && (*at & 0xC0) == 0x80; ++step)
            ++at;
        bounds.push_back(at);
    }
    bounds.push_back(end);
    std::atomic<bool> valid{true};
    onhelpers(pieces, [&](int k) {
        if (valid && !validUtf8Range(bounds[k], bounds[k + 1]))
            valid = false;
    });
    return valid;
}

QString decodeWindows1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const char16_t high = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : 0;
        *dst++ = QChar(high ? high : char16_t(b));
    }
    return out;
}

QByteArray encodeWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == u) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        out += mapped;
    }
    return out;
}

QString decodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return decodeWindows1252(bytes);
}

QByteArray decodeToUtf8(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || !isValidUtf8(bytes))
        return decodeText(bytes).toUtf8();
    return bytes;
}

QChar firstCharacter(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A mark and the first character fit in four bytes. A multi-byte
    // character cut off there may decode differently, but an ASCII first
    // character (all the recognisers look for) always comes out right.
    const QString text = decodeText(file.read(4));
    return text.isEmpty() ? QChar() : text.front();
}

bool readFileBytes(const QString &path, QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A file of known size is read into a buffer of exactly that size
    // (readAll grows its buffer in steps and can hold half as much again),
    // in large pages, a large one in pieces side by side.
    const qint64 size = file.isSequential() ? 0 : file.size();
    if (size > 0 && size < std::numeric_limits<qsizetype>::max()) {
        bytes = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
        adviseLargePages(bytes.data(), static_cast<size_t>(size));
        const int pieces = piecesfor(bytes.size());
        const bool inpieces = pieces > 1 && readinpieces(path, bytes.data(), size, pieces) && file.seek(size);
        const qint64 got = inpieces ? size : file.read(bytes.data(), size);
        bytes.truncate(got < 0 ? 0 : static_cast<qsizetype>(got));
        bytes += file.readAll(); // whatever was appended meanwhile
    } else {
        bytes = file.readAll();
    }
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool readTextFile(const QString &path, QString &text, QString *error)
{
    QByteArray bytes;
    if (!readFileBytes(path, bytes, error))
        return false;
    text = decodeText(bytes);
    return true;
}

bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *error, bool *opened)
{
    QSaveFile file(path);
    const bool open = file.open(QIODevice::WriteOnly);
    if (opened)
        *opened = open;
    if (!open || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeTextFile(const QString &path, const QString &text, TextEncoding encoding, QString *error, bool *opened)
{
    QByteArray bytes;
    switch (encoding) {
    case TextEncoding::Utf8: bytes = text.toUtf8(); break;
    case TextEncoding::Utf8WithBom: bytes = "\xEF\xBB\xBF" + text.toUtf8(); break;
    case TextEncoding::Utf16LE:
        bytes = QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE)(text);
        break;
    }
    return writeFileBytes(path, bytes, error, opened);
}

} // namespace platform
