#pragma once
// What the readers and writers of the exchange formats (NTSYS, PHYLIP,
// Nexus, TPS, BG datum, FASTA, RASC, Arlequin) share. They parse the file as
// UTF-8 bytes (platform::decodeToUtf8): every character that structures
// these files is ASCII, so tokens are found byte by byte, and a character
// beyond ASCII is kept whole wherever a cell holds one character.
// Numbers in these files always have "." as the decimal separator, whatever
// the locale's.

#include "table/gridmodel.h"
#include "files/filedata.h"
#include "table/tablecommand.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// A read position in a text: the current character, shared by a reader and
// its tokenizer as when a file is read one character at a time. At the end
// of the text the current character is "\0".
class TextCursor {
public:
    explicit TextCursor(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    char current() const { return atEnd() ? '\0' : text_[pos_]; }
    void advance()
    {
        if (!atEnd())
            ++pos_;
    }
    size_t position() const { return pos_; }
    std::string_view between(size_t from, size_t to) const { return text_.substr(from, to - from); }
    // The whole character (one to four bytes) at the current position,
    // which moves past it.
    std::string_view takeCharacter();
    // Moves to the end of the current line (onto its CR or LF).
    void skipRestOfLine();

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// The file's text as UTF-8 (byte-order marks and other encodings decoded).
QByteArray utf8Text(const QByteArray &bytes);
inline std::string_view view(const QByteArray &utf8)
{
    return std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()));
}
inline std::string_view view(const std::string &s) { return std::string_view(s); }
// The lines of a text: CR LF, LF or CR end a line.
std::vector<std::string_view> splitLines(std::string_view text);
// The first bytes of a file as UTF-8: what a content recogniser looks at.
QByteArray fileHead(const QString &fname);

// ASCII letters in upper case.
std::string upper(std::string_view s);
inline bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
// Without leading and trailing blanks and control characters.
std::string_view trimmed(std::string_view s);
std::string_view trimmedRight(std::string_view s);
// A whole number: optional sign and decimal digits, nothing else.
bool toInt(std::string_view s, int &n);
// A number with "." or "," as its decimal separator.
bool toNumber(std::string_view s, double &v);

// The characters of a UTF-8 text, each one to four bytes.
std::vector<std::string_view> characters(std::string_view s);
size_t characterCount(std::string_view s);

// A number as these files write it: general format, up to 15 significant
// digits, "." as the decimal separator.
std::string numberText(double v);
// A number read from such a file as the table shows it: with the locale's
// decimal separator.
std::string localNumber(std::string_view token);

QString qstr(std::string_view s);
std::string utf8(const QString &s);
// A name on one line: line breaks and TABs become blanks.
std::string oneLine(const QString &name);
// A name as a Nexus word: in single quotes (a quote inside doubled) when it
// holds a blank or a character that Nexus gives a meaning; "?" when empty.
std::string nexusName(const QString &name);

// Grows the table to `cols` columns; each new data column gets type "-"
// and, when `numberName`, its index as name (else none).
void addColumns(GridModel &g, int cols, bool numberName);
// Gives the table exactly `rows` rows; new data rows get "Black", "Dot" and
// their number as name.
void setRows(GridModel &g, int rows);
// Exactly `rows` rows as above and `cols` columns, new ones of type "-"
// without a name.
void setTableSize(GridModel &g, int rows, int cols);

// Checks that every data cell up to (maxcol, maxrow) holds at most one
// character (a blank cell counts as empty), or a group in parentheses or
// braces when `groups` is set, and none of the characters in `forbidden`
// alone; else shows which cell does not and returns false.
bool checkCharacterCells(const GridModel &g, int maxrow, int maxcol, bool groups, std::string_view forbidden,
                         const QString &format);
// A data cell as a character file writes it: trimmed, empty when blank.
std::string_view cellCharacter(const GridModel &g, int c, int r);

// Writes the text as the file; false after showing why it could not.
bool writeFile(const QString &filename, const std::string &text);
// A writer's result: 0 when everything was written (the table then counts
// as saved), else 1.
int writerResult(TmainData &d, bool written);

// The first failure of a reading, said when the reading has ended.
class ReadFailure {
public:
    QString error;

protected:
    bool fail(const QString &message)
    {
        error = message;
        return false;
    }
    // Before the table grows to at least rows by cols: false (a failure)
    // when the grown table would be too large.
    bool fits(const GridModel &g, qint64 rows, qint64 cols)
    {
        const QString size = TfileData::tableSizeError(std::max<qint64>(rows, g.rowCount()),
                                                       std::max<qint64>(cols, g.colCount()));
        return size.isEmpty() || fail(size);
    }
};

void showFailure(const QString &error);

// Runs reader.read() inside one update of the table: 0 when it read the
// file, else ReaderRefused after its failure was shown.
template <class Reader> int readInOneUpdate(GridModel &g, Reader &reader)
{
    bool read = false;
    {
        GridUpdate update(g);
        read = reader.read();
    }
    if (read)
        return 0;
    showFailure(reader.error);
    return TfileData::ReaderRefused;
}

} // namespace exchange
