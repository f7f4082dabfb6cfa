// The table as plain text: the import of a text file (the work of the
// "Import text file" dialog), the text export of the data area and the
// rich-text export of names and data.

#include "files/filetext.h"
#include "files/importfileUnit.h"
#include "files/filedata.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/textfile.h"

#include <algorithm>

namespace {

bool isSeparator(char ch, TfileData::Separator sep)
{
    switch (sep) {
    case TfileData::Separator::Tab: return ch == '\t';
    case TfileData::Separator::Whitespace: return ch == ' ' || ch == '\t';
    case TfileData::Separator::Comma: return ch == ',';
    }
    return false;
}

// Calls fn(field) for every field of an imported line. A separator ends a
// field, except that the line's last character always belongs to the last
// field (so "a,b," gives "a" and "b,"); with the whitespace separator runs
// of blanks and TABs between fields are skipped, with the others two
// separators in a row give an empty field. Quotes are not special.
template <class F> void forEachImportField(std::string_view line, TfileData::Separator sep, F &&fn)
{
    const size_t n = line.size();
    size_t i = 0;
    while (i < n) {
        if (sep == TfileData::Separator::Whitespace && isSeparator(line[i], sep)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j + 1 < n && !isSeparator(line[j], sep))
            ++j;
        if (j + 1 == n) {
            fn(line.substr(i));
            return;
        }
        fn(line.substr(i, j - i));
        i = j + 1;
    }
}

std::vector<std::string_view> importFields(std::string_view line, TfileData::Separator sep)
{
    std::vector<std::string_view> fields;
    forEachImportField(line, sep, [&](std::string_view field) { fields.push_back(filetext::trimmedRight(field)); });
    return fields;
}

// A field that holds a number, with either decimal separator, or marks a
// missing one; a word is neither.
bool numberOrMissing(std::string_view field)
{
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    double value = 0;
    return field.empty() || field == "?" || numfmt::parse(field, value, '.', ',');
}

// Whether some line puts a non-empty field in a data cell.
bool leavesDataCell(std::string_view text, int firstcol, int firstrow, TfileData::Separator sep)
{
    bool found = false;
    int row = firstrow;
    platform::forEachLine(text, [&](std::string_view line) {
        if (!found && row >= TmainData::FirstDataRow) {
            int col = firstcol;
            forEachImportField(line, sep, [&](std::string_view field) {
                found = found || (col >= TmainData::FirstDataCol && !filetext::trimmedRight(field).empty());
                ++col;
            });
        }
        ++row;
    });
    return found;
}

// Texts of a block of cells as lines of columns padded to a common width.
QString alignedText(const GridModel &g, int firstcol, int firstrow)
{
    std::vector<qsizetype> widths(g.colCount(), 0);
    for (int c = firstcol; c < g.colCount(); ++c)
        for (int r = firstrow; r < g.rowCount(); ++r)
            widths[c] = std::max(widths[c], g.cell(c, r).size());
    QString out;
    for (int r = firstrow; r < g.rowCount(); ++r) {
        QString line;
        for (int c = firstcol; c < g.colCount(); ++c) {
            if (c > firstcol)
                line += QLatin1Char(' ');
            line += g.cell(c, r).leftJustified(widths[c]);
        }
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out += line + QLatin1String("\r\n");
    }
    return out;
}

// A cell's text in RTF: control characters escaped, characters beyond
// ASCII as Unicode escapes with "?" for readers that do not know them.
QString rtfText(const QString &s)
{
    QString out;
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += QLatin1Char('\\') + ch;
        else if (u >= 0x80)
            out += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
        else if (u >= 0x20)
            out += ch;
    }
    return out;
}

} // namespace

TfileData::ImportLayout TfileData::guessImportLayout(const QByteArray &utf8)
{
    constexpr int SampleLines = 20;
    std::vector<std::string_view> lines;
    platform::forEachLine(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                          [&](std::string_view line) {
                              if (lines.size() < SampleLines && !filetext::trimmedRight(line).empty())
                                  lines.push_back(line);
                          });
    ImportLayout layout;
    if (lines.empty())
        return layout;
    for (const Separator sep : {Separator::Tab, Separator::Comma, Separator::Whitespace}) {
        const size_t count = importFields(lines.front(), sep).size();
        if (count > 1 && std::all_of(lines.begin(), lines.end(),
                                     [&](std::string_view line) { return importFields(line, sep).size() == count; })) {
            layout.sep = sep;
            break;
        }
    }
    const std::vector<std::string_view> first = importFields(lines.front(), layout.sep);
    // A first line of words over lines of numbers names the columns; with one
    // field a line the words must be over numbers to tell them from data.
    const bool oneColumn = first.size() == 1;
    const bool wordsFirst = std::any_of(first.begin() + (oneColumn ? 0 : 1), first.end(),
                                        [](std::string_view field) { return !numberOrMissing(field); });
    const bool numbersBelow = lines.size() > 1 && std::all_of(lines.begin() + 1, lines.end(), [&](std::string_view line) {
        return numberOrMissing(filetext::trimmedRight(line));
    });
    if (wordsFirst && (!oneColumn || numbersBelow))
        layout.firstrow = 2;
    // A column of words before the data names the rows.
    const size_t firstData = layout.firstrow == 2 && lines.size() > 1 ? 1 : 0;
    if (!oneColumn && firstData < lines.size()) {
        const std::vector<std::string_view> fields = importFields(lines[firstData], layout.sep);
        if (fields.size() > 1 && !numberOrMissing(fields.front()))
            layout.firstcol = 3;
    }
    return layout;
}

void TfileData::readtextfile(const QString &fname)
{
    findorcreateform<TimportfileForm>(formOwner())->execute(fname);
}

bool TfileData::importtext(const QByteArray &utf8, int firstcol, int firstrow, Separator sep, const QString &fname)
{
    const std::string_view all(utf8.constData(), static_cast<size_t>(utf8.size()));
    const filetext::TextSize size = filetext::measureLines(
        all, [](std::string_view) { return true; },
        [sep](std::string_view line) {
            int count = 0;
            forEachImportField(line, sep, [&](std::string_view) { ++count; });
            return count;
        });
    const int fields = size.fields;
    if (!leavesDataCell(all, firstcol, firstrow, sep)) {
        platform::showError(QStringLiteral("Nothing was imported: with these choices the file gives no data cells, "
                                           "only names. Choose another separator or other contents for the rows "
                                           "and columns."));
        return false;
    }
    // An empty file still gives one data row.
    const int rows = std::max(size.lines + firstrow, FirstDataRow + 1);
    if (!fitsTable(rows, std::max(30, firstcol + fields)))
        return false;

    stopEdit();
    initializeGrid();
    doundo = false;
    GridModel &g = MainGrid;
    g.beginUpdate();
    g.setRowCount(rows);
    g.setColCount(std::max(g.colCount(), firstcol + fields));
    for (int r = FirstDataRow; r < g.rowCount(); ++r) {
        g.setCell(1, r, QStringLiteral("Black"));
        g.setCell(2, r, QStringLiteral("Dot"));
        g.setCell(3, r, QString::number(r - 2));
    }
    for (int c = FirstDataCol; c < g.colCount(); ++c) {
        g.setCell(c, 1, QStringLiteral("-"));
        g.setCell(c, 2, QString::number(c - 3));
    }
    int row = firstrow;
    platform::forEachLine(all, [&](std::string_view line) {
        int col = firstcol;
        forEachImportField(line, sep, [&](std::string_view field) { g.setCell(col++, row, filetext::trimmedRight(field)); });
        ++row;
    });
    g.setCell(0, 0, std::string_view());
    g.endUpdate();
    finishLoad(fname, false);
    return true;
}

// The data area (rows from 3, columns from 4, empty cells included) as
// UTF-16 text in aligned columns.
int TfileData::writeText(const QString &filename)
{
    QString error;
    if (platform::writeTextFile(filename, alignedText(MainGrid, FirstDataCol, FirstDataRow),
                                platform::TextEncoding::Utf16LE, &error))
        return 0;
    filetext::reportWriteError(filename, error);
    return 1;
}

// A table of the name row and the data rows, from the row-name column on.
int TfileData::writeRTF(const QString &filename)
{
    const GridModel &g = MainGrid;
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\fs20\r\n");
    QString rowDefinition = QStringLiteral("\\trowd\\trgaph60");
    int right = 0;
    for (int c = 3; c < g.colCount(); ++c) {
        // Hidden attribute columns have no width on screen; print them at the default.
        right += 15 * (g.colWidth(c) > 0 ? g.colWidth(c) : GridModel::DefaultColWidth);
        rowDefinition += QStringLiteral("\\cellx%1").arg(right);
    }
    for (int r = 2; r < g.rowCount(); ++r) {
        rtf += rowDefinition + QLatin1String("\r\n");
        for (int c = 3; c < g.colCount(); ++c)
            rtf += QLatin1String("\\pard\\intbl ") + rtfText(g.cell(c, r)) + QLatin1String("\\cell\r\n");
        rtf += QLatin1String("\\row\r\n");
    }
    rtf += QLatin1String("}\r\n");
    QString error;
    if (platform::writeFileBytes(filename, rtf.toLatin1(), &error))
        return 0;
    filetext::reportWriteError(filename, error);
    return 1;
}
