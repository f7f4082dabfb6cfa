#pragma once
// Small pieces shared by the readers and writers of the table's text files.
// They work on UTF-8 bytes: every character they look for is ASCII.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <functional>
#include "platform/textfile.h"

#include <string>
#include <string_view>

namespace filetext {

// A text that begins with a double quote and has a closing one becomes the
// text between them, where two double quotes stand for one; text after the
// closing quote is dropped. Any other text comes back unchanged. The result
// may live in `buffer`.
std::string_view dequoted(std::string_view s, std::string &buffer);

// Appends a cell so that dequoted() restores it: in double quotes, with
// inner quotes doubled, when `quote` is set. TABs and line breaks, which
// would break the line apart, become blanks.
void appendCell(std::string &out, std::string_view cell, bool quote);

// Trailing TABs and blanks removed.
std::string_view trimmedRight(std::string_view s);

// What a cell of a text table holds. A missing mark is "NA", as R writes a
// missing value, or a lone ".", as several statistics packages write it.
bool isMissingMark(std::string_view field);
// A number, with either decimal separator; leading blanks are allowed.
bool isNumber(std::string_view field);
// Empty, "?" or a missing mark.
bool isMissing(std::string_view field);
// A number or a missing value; a word is neither.
bool numberOrMissing(std::string_view field);

// How many lines a text has that `take` accepts, and the most fields
// (`fieldCount`) one of them has: what a reader sizes the table by.
struct TextSize {
    int lines = 0;
    int fields = 0;
};
template <class Take, class FieldCount> TextSize measureLines(std::string_view text, Take take, FieldCount fieldCount)
{
    TextSize size;
    platform::forEachLine(text, [&](std::string_view line) {
        if (!take(line))
            return;
        ++size.lines;
        size.fields = std::max(size.fields, fieldCount(line));
    });
    return size;
}

// Reads the whole file and hands its bytes to parse; a file that cannot
// be read is no reader's.
int readWholeFile(const QString &fname, const std::function<int(const QByteArray &)> &parse);

// The writers' message when a file could not be written.
void reportWriteError(const QString &filename, const QString &reason);

// Why a file cannot be opened for reading (it does not exist, is a folder,
// may not be read); empty when it can.
QString unreadableReason(const QString &filename);
// The readers' message when a file could not be opened or read: it names
// the file and the reason.
void reportOpenError(const QString &filename, const QString &reason);
// The reason given for a file that is no format Vurn reads.
QString unknownFormatReason();
// Whether a file may be text: no null byte near its start, unless it
// begins with a UTF-16 byte-order mark.
bool looksLikeText(const QString &filename);

} // namespace filetext
