/*
 * Turns single fields of a text table into their plain value and back, sorts fields into numbers,
 * missing values and words, and wraps the opening of files with its messages. Nothing here keeps
 * state: the callers supply the buffers, the parser and the file names, and get views or result
 * codes back.
 */
#include "files/filetext.h"

#include "files/filedata.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>

namespace filetext {

// The result is a view of s or of buffer, so it holds only as long as both stay unchanged. For
// "a""b"x, quotes included, the pair gives one quote, the next lone quote ends the field, and a"b
// is returned.
std::string_view dequoted(std::string_view s, std::string &buffer)
{
    if (s.empty() || s.front() != '"')
        return s;
    buffer.clear();
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] != '"') {
            buffer += s[i];
        } else if (i + 1 < s.size() && s[i + 1] == '"') {
            buffer += '"';
            ++i;
        } else {
            return buffer;
        }
    }
    // No closing quote was found: the text comes back with its opening quote, and what buffer
    // gathered is ignored.
    return s;
}

bool isMissingMark(std::string_view field) { return field == "NA" || field == "."; }

namespace {
std::string_view trimmedLeft(std::string_view field)
{
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    return field;
}
} // namespace

// Only leading blanks are removed here; a leading TAB or trailing blanks reach the parser as they
// are.
bool isNumber(std::string_view field)
{
    double value = 0;
    return numfmt::parse(trimmedLeft(field), value, '.', ',');
}

bool isMissing(std::string_view field)
{
    field = trimmedLeft(field);
    return field.empty() || field == "?" || isMissingMark(field);
}

bool numberOrMissing(std::string_view field) { return isMissing(field) || isNumber(field); }

void appendCell(std::string &out, std::string_view cell, bool quote)
{
    // The common case is copied in one piece. Without quote, inner quotes are never doubled.
    if (!quote && cell.find_first_of("\t\r\n") == std::string_view::npos) {
        out.append(cell);
        return;
    }
    if (quote)
        out += '"';
    for (const char ch : cell) {
        if (ch == '\t' || ch == '\r' || ch == '\n')
            out += ' ';
        else if (ch == '"' && quote)
            out += "\"\"";
        else
            out += ch;
    }
    if (quote)
        out += '"';
}

std::string_view trimmedRight(std::string_view s)
{
    while (!s.empty() && (s.back() == '\t' || s.back() == ' '))
        s.remove_suffix(1);
    return s;
}

int readWholeFile(const QString &fname, const std::function<int(const QByteArray &)> &parse)
{
    QByteArray bytes;
    // A failed read gives the same result as a foreign format, without a message, and parse is not
    // called.
    if (!platform::readFileBytes(fname, bytes))
        return TfileData::ReaderNotMine;
    return parse(bytes);
}

void reportWriteError(const QString &filename, const QString &reason)
{
    platform::showError(QStringLiteral("Cannot create file \"%1\". %2").arg(filename, reason));
}

QString unreadableReason(const QString &filename)
{
    const QFileInfo info(filename);
    if (!info.exists())
        return QStringLiteral("The file does not exist.");
    if (info.isDir())
        return QStringLiteral("It is a folder, not a file.");
    // Only a real attempt to open the file shows whether it can be read.
    QFile file(filename);
    if (file.open(QIODevice::ReadOnly))
        return {};
    if (file.error() == QFileDevice::PermissionsError)
        return QStringLiteral("There is no permission to read it.");
    return file.errorString();
}

void reportOpenError(const QString &filename, const QString &reason)
{
    platform::showError(QStringLiteral("Could not open file \"%1\". %2").arg(filename, reason));
}

QString unknownFormatReason() { return QStringLiteral("It is not a format Vurn reads."); }

bool looksLikeText(const QString &filename)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4096);
    // The marks are tested first because UTF-16 stores ASCII characters with a null byte. An empty
    // file passes as text.
    return head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") || !head.contains('\0');
}

} // namespace filetext
