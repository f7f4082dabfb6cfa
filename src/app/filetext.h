#pragma once
// Small pieces shared by the readers and writers of the table's text files.
// They work on UTF-8 bytes: every character they look for is ASCII.

#include <QByteArray>
#include <QString>
#include <functional>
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

// Reads the whole file and hands its bytes to parse; a file that cannot
// be read is no reader's.
int readWholeFile(const QString &fname, const std::function<int(const QByteArray &)> &parse);

// The writers' message when a file could not be written.
void reportWriteError(const QString &filename, const QString &reason);

} // namespace filetext
