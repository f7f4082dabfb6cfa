#pragma once
// Reading and writing text files with a known encoding.
// Reading: a byte-order mark decides (UTF-8, UTF-16 LE/BE); without one the
// bytes are UTF-8 when they are valid UTF-8, else Windows-1252.
// Writing: the whole file goes to a temporary file beside the target, which
// replaces the target only when everything was written.

#include <QByteArray>
#include <QString>

namespace platform {

enum class TextEncoding { Utf8, Utf8WithBom, Utf16LE };

QString decodeText(const QByteArray &bytes);
QString decodeWindows1252(const QByteArray &bytes);
QByteArray encodeWindows1252(const QString &text); // characters outside it become "?"
bool isValidUtf8(const QByteArray &bytes);

// False when the file cannot be read; error receives a reason.
bool readTextFile(const QString &path, QString &text, QString *error = nullptr);
bool readFileBytes(const QString &path, QByteArray &bytes, QString *error = nullptr);

bool writeTextFile(const QString &path, const QString &text, TextEncoding encoding = TextEncoding::Utf8,
                   QString *error = nullptr);
bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace platform
