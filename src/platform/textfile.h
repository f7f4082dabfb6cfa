#pragma once
// Reading and writing text files with a known encoding.
// Reading: a byte-order mark decides (UTF-8, UTF-16 LE/BE); without one the
// bytes are UTF-8 when they are valid UTF-8, else Windows-1252.
// Writing: the whole file goes to a temporary file beside the target, which
// replaces the target only when everything was written.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <string_view>

namespace platform {

enum class TextEncoding { Utf8, Utf8WithBom, Utf16LE };

QString decodeText(const QByteArray &bytes);
QString decodeWindows1252(const QByteArray &bytes);
QByteArray encodeWindows1252(const QString &text); // characters outside it become "?"
bool isValidUtf8(const QByteArray &bytes);
// The same text as UTF-8 bytes, by the rules of decodeText. Valid UTF-8
// without a mark comes back as it stands (shared, not copied), so large
// files can be parsed byte by byte.
QByteArray decodeToUtf8(const QByteArray &bytes);

// Calls fn(std::string_view line) for every line of the text. Lines end at
// CR LF, LF or CR; a line end at the very end of the text gives no extra
// empty line.
template <class F> void forEachLine(std::string_view text, F &&fn)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        fn(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// False when the file cannot be read; error receives a reason.
bool readTextFile(const QString &path, QString &text, QString *error = nullptr);
bool readFileBytes(const QString &path, QByteArray &bytes, QString *error = nullptr);
// The first character of a text file after its byte-order mark; a null
// character when the file is empty or cannot be read.
QChar firstCharacter(const QString &path);

// False when the file cannot be written; error receives a reason, and
// opened, when given, whether the file could be created at all.
bool writeTextFile(const QString &path, const QString &text, TextEncoding encoding = TextEncoding::Utf8,
                   QString *error = nullptr, bool *opened = nullptr);
bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr, bool *opened = nullptr);

} // namespace platform
