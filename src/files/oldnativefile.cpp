// The older layout of the native data file, read only. Fields are separated
// by blanks or TABs; a field in double quotes may hold blanks. Line 1 holds
// the column names after a "." marker; every further line a row name and
// its data. Codes at the start of names carry the column type ("_" and one
// digit) and the row's symbol and colour ("_" and one or two digits), each
// followed by one more character before the name itself.

#include "files/exchangefile.h"
#include "files/filetext.h"
#include "files/filedata.h"
#include "platform/modal.h"
#include "platform/textfile.h"

#include <algorithm>
#include <string>

namespace {

constexpr int MaxRowNameLength = 256;

struct SymbolColor {
    const char *symbol;
    const char *color;
};

constexpr SymbolColor kRowCodes[] = {
    {"Dot", "Black"},          {"Plus", "Red"},          {"Square", "Blue"},      {"X", "Green"},
    {"Triangle", "Aqua"},      {"O", "Purple"},          {"Diamond", "Lime"},     {"Dash", "Olive"},
    {"Bar", "Maroon"},         {"Fill square", "Fuchsia"}, {"Star", "Navy"},     {"Oval", "Teal"},
    {"Fill triang", "Yellow"}, {"Inv. triang", "Gray"},  {"Fill inv. tri", "SkyBlue"}, {"Fill diamond", "Silver"}};

constexpr const char *kColumnTypes[] = {"-", "Ordinal", "Nominal", "Binary", "String"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Calls fn(index, field) for every field of a line: blanks and TABs between
// fields are skipped; a field that starts with a double quote ends only at
// a TAB, any other field also at a blank.
template <class F> void forEachOldField(std::string_view line, F &&fn)
{
    size_t i = 0;
    int index = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        const bool quoted = line[i] == '"';
        size_t end = i + 1;
        while (end < line.size() && line[end] != '\t' && (quoted || line[end] != ' '))
            ++end;
        fn(index++, line.substr(i, end - i));
        i = end + 1;
    }
}

int oldFieldCount(std::string_view line)
{
    int count = 0;
    forEachOldField(line, [&](int, std::string_view) { ++count; });
    return count;
}

// The row code of a row name ("_", one or two digits, one more character):
// sets symbol and colour for a known code and returns the name behind it.
std::string_view decodeRowName(GridModel &g, int row, std::string_view field)
{
    const bool twoDigits = field.size() > 2 && isDigit(field[2]);
    const size_t nameStart = twoDigits ? 4 : 3;
    int code = -1;
    if (field.size() > 1 && isDigit(field[1]))
        code = twoDigits ? (field[1] - '0') * 10 + (field[2] - '0') : field[1] - '0';
    if (code >= 0 && code < static_cast<int>(std::size(kRowCodes))) {
        g.setCell(2, row, QString::fromLatin1(kRowCodes[code].symbol));
        g.setCell(1, row, QString::fromLatin1(kRowCodes[code].color));
    }
    const std::string_view name = field.size() > nameStart ? field.substr(nameStart) : std::string_view();
    return name.substr(0, std::min<size_t>(name.size(), MaxRowNameLength));
}

// The type code of a column name ("_", one digit, one more character).
std::string_view decodeColumnName(GridModel &g, int col, std::string_view field)
{
    if (field.size() > 1 && isDigit(field[1])) {
        const int code = field[1] - '0';
        if (code < static_cast<int>(std::size(kColumnTypes)))
            g.setCell(col, 1, QString::fromLatin1(kColumnTypes[code]));
    }
    return field.size() > 3 ? field.substr(3) : std::string_view();
}

// Whether the first line names columns after its "." marker. A text table
// whose first cell is a missing value written as "." (". 1 2" over lines of
// numbers) has numbers and missing values there, which this layout would
// take for column names and lose from the data.
bool namesColumns(std::string_view text)
{
    const std::string_view first = text.substr(0, std::min(text.find('\n'), text.find('\r')));
    bool named = false;
    forEachOldField(first, [&](int index, std::string_view field) {
        named = named || (index > 0 && !filetext::numberOrMissing(filetext::trimmedRight(field)));
    });
    return named;
}

} // namespace

// The first line begins with the marker, a lone "." before the column
// names: text whose first number is written without its leading zero
// (".5") is not such a file.
bool TfileData::isoldvurnfile(const QString &fname) const
{
    const QByteArray head = exchange::fileHead(fname);
    return head.startsWith('.') && (head.size() == 1 || std::string_view(" \t\r\n").find(head[1]) != std::string_view::npos);
}

int TfileData::readoldvurnfile(const QString &fname)
{
    return filetext::readWholeFile(fname, [this](const QByteArray &bytes) { return readoldvurndata(bytes); });
}

int TfileData::readoldvurndata(const QByteArray &bytes)
{
    const QByteArray text = platform::decodeToUtf8(bytes);
    const std::string_view all(text.constData(), static_cast<size_t>(text.size()));
    if (!namesColumns(all)) {
        platform::showError(QStringLiteral("The first line holds no column names after its \".\", only numbers and "
                                           "missing values"));
        return ReaderRefused;
    }
    const filetext::TextSize size = filetext::measureLines(all, [](std::string_view) { return true; }, oldFieldCount);
    const int rows = std::max(size.lines + 2, FirstDataRow + 1); // a names line alone keeps one data row
    const int cols = std::max(MainGrid.colCount(), size.fields + 3);
    if (!fitsTable(rows, cols))
        return ReaderRefused;

    GridModel &g = MainGrid;
    g.beginUpdate();
    g.setRowCount(rows);
    g.setColCount(cols);
    int lineNumber = 0;
    std::string buffer;
    platform::forEachLine(all, [&](std::string_view line) {
        const int row = ++lineNumber + 1;
        forEachOldField(line, [&](int index, std::string_view field) {
            const int col = index + 3;
            if (lineNumber == 1 && index == 0)
                return; // the "." marker
            if (field == ".")
                field = {};
            else if (!field.empty() && field.front() == '_')
                field = lineNumber == 1 ? decodeColumnName(g, col, field) : index == 0 ? decodeRowName(g, row, field)
                                                                                       : field;
            field = filetext::dequoted(filetext::trimmedRight(field), buffer);
            g.setCell(col, row, field);
        });
    });
    g.setGiven(size.lines + 2, size.fields + 3);
    g.endUpdate();
    return 0;
}
