#include "files/filetext.h"

#include "files/filedata.h"
#include "platform/modal.h"
#include "platform/textfile.h"

namespace filetext {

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
    return s;
}

void appendCell(std::string &out, std::string_view cell, bool quote)
{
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
    if (!platform::readFileBytes(fname, bytes))
        return TfileData::ReaderNotMine;
    return parse(bytes);
}

void reportWriteError(const QString &filename, const QString &reason)
{
    platform::showError(QStringLiteral("Cannot create file \"%1\". %2").arg(filename, reason));
}

} // namespace filetext
