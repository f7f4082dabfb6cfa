/*
 * Common ground for reading and writing exchange formats: decodes file bytes to UTF-8, cuts the
 * text into lines, characters and numbers, sizes the grid for the data, and checks and writes text
 * on the way out. Readers decode the whole file with utf8Text and work on views into the result,
 * so that buffer must outlive them. TextCursor steps by UTF-8 sequence, which is why characters
 * and characterCount rest on it and not on byte counts.
 */
#include "files/exchangefile.h"

#include "files/filetext.h"
#include "files/filedata.h"
#include "table/tablecommand.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/textfile.h"

#include <QFile>
#include <charconv>

namespace exchange {

namespace {

// A recogniser looks no further than this into a file.
constexpr qint64 HeadBytes = 65536;

// The length the lead byte promises, an upper bound only: 0xE2 gives 3. A stray continuation byte
// (0x80 to 0xBF) counts as one, like ASCII.
size_t characterLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

// A lead byte and the continuation bytes that follow it, so that a byte
// sequence that is not UTF-8 never swallows an ASCII character.
std::string_view TextCursor::takeCharacter()
{
    const size_t start = pos_;
    const size_t end = std::min(start + characterLength(static_cast<unsigned char>(current())), text_.size());
    // Stops at the first byte that is no continuation: for E2 41 the promised end is 2, but 41
    // fails the test and stays for the next call.
    for (++pos_; pos_ < end && (static_cast<unsigned char>(text_[pos_]) & 0xC0) == 0x80;)
        ++pos_;
    // At the end of the text the unconditional step overshoots by one; without the clamp, later
    // positions would lie outside the text.
    pos_ = std::min(pos_, text_.size());
    return text_.substr(start, pos_ - start);
}

void TextCursor::skipRestOfLine()
{
    while (!atEnd() && current() != '\n' && current() != '\r')
        ++pos_;
}

QByteArray utf8Text(const QByteArray &bytes) { return platform::decodeToUtf8(bytes); }

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    platform::forEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

// A file that cannot be opened gives an empty head, so a signature test on it fails. The cut is by
// bytes and may split the last character or word.
QByteArray fileHead(const QString &fname)
{
    QFile file(fname);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return utf8Text(file.read(HeadBytes));
}

// Changes ASCII letters only, so the bytes of multi-byte characters and the length stay as they
// were.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    return trimmedRight(s);
}

std::string_view trimmedRight(std::string_view s)
{
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool toInt(std::string_view s, int &n)
{
    // std::from_chars takes no plus sign, so it is removed here; "+-5" must be refused, or it
    // would read as -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() == '-')
            return false;
    }
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole token must be used up: "12a" fails, though n is then already 12, so callers must
    // not use n after a failure.
    return error == std::errc() && end == s.data() + s.size();
}

bool toNumber(std::string_view s, double &v) { return numfmt::parse(s, v, '.', ','); }

std::vector<std::string_view> characters(std::string_view s)
{
    std::vector<std::string_view> out;
    TextCursor cursor(s);
    while (!cursor.atEnd())
        out.push_back(cursor.takeCharacter());
    return out;
}

size_t characterCount(std::string_view s)
{
    size_t count = 0;
    for (TextCursor cursor(s); !cursor.atEnd(); cursor.takeCharacter())
        ++count;
    return count;
}

std::string numberText(double v) { return numfmt::general(v, 15, 0, '.'); }

std::string localNumber(std::string_view token)
{
    std::string out(token);
    if (numfmt::decimalSeparator() == ',')
        for (char &c : out)
            if (c == '.')
                c = ',';
    return out;
}

QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string utf8(const QString &s) { return s.toStdString(); }

std::string oneLine(const QString &name)
{
    std::string out = utf8(name);
    for (char &c : out)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    return out;
}

void addColumns(GridModel &g, int cols, bool numberName)
{
    const int old = g.colCount();
    if (cols <= old)
        return;
    g.setColCount(cols);
    // Starts no earlier than the first data column, so the leading columns get no type or name
    // even when the grid was narrower than that.
    for (int c = std::max(old, TmainData::FirstDataCol); c < cols; ++c) {
        g.setCell(c, 1, std::string_view("-"));
        if (numberName)
            g.setCell(c, 2, QString::number(c));
    }
}

void setRows(GridModel &g, int rows)
{
    const int old = g.rowCount();
    g.setRowCount(rows);
    for (int r = std::max(old, TmainData::FirstDataRow); r < rows; ++r)
        setRowDefaults(g, r);
}

void setTableSize(GridModel &g, int rows, int cols)
{
    setRows(g, rows);
    // Narrowing has to happen here because addColumns returns early when no column is missing.
    // From 10 columns to 6 this line does the work; from 6 to 10 it changes nothing and addColumns
    // fills 6 to 9.
    g.setColCount(std::min(g.colCount(), cols));
    addColumns(g, cols, false);
    g.setGiven(rows, cols);
}

std::string_view cellCharacter(const GridModel &g, int c, int r) { return trimmed(g.cellView(c, r)); }

// Both bounds are inclusive, and the first cell that does not fit ends the check with an error
// message. Cells are judged trimmed, and empty ones pass.
bool checkCharacterCells(const GridModel &g, int maxrow, int maxcol, bool groups, std::string_view forbidden,
                         const QString &format)
{
    for (int r = TmainData::FirstDataRow; r <= maxrow; ++r)
        for (int c = TmainData::FirstDataCol; c <= maxcol; ++c) {
            const std::string_view cell = cellCharacter(g, c, r);
            // With groups allowed, "(01)" passes, but "()" is too short for a group and fails as
            // two characters. What a group encloses is not compared with the forbidden characters.
            const bool group =
                groups && cell.size() > 2 &&
                ((cell.front() == '(' && cell.back() == ')') || (cell.front() == '{' && cell.back() == '}'));
            const bool single =
                characterCount(cell) <= 1 && (cell.empty() || forbidden.find(cell.front()) == std::string_view::npos);
            if (group || single)
                continue;
            platform::showError(QStringLiteral("%1 files hold one character per cell: the cell \"%2\" in row %3, "
                                               "column %4 cannot be written")
                                    .arg(format, qstr(cell), g.cell(3, r), g.cell(c, 2)));
            return false;
        }
    return true;
}

bool writeFile(const QString &filename, const std::string &text)
{
    QString error;
    // fromRawData does not copy, so text must stay unchanged until the write returns.
    if (platform::writeFileBytes(filename, QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())),
                                 &error))
        return true;
    filetext::reportWriteError(filename, error);
    return false;
}

int writerResult(TmainData &d, bool written)
{
    if (!written)
        return 1;
    // Only after a successful write, so that a failed one does not mark unsaved changes as saved.
    d.marksaved();
    return 0;
}

void showFailure(const QString &error) { platform::showError(error); }

} // namespace exchange
