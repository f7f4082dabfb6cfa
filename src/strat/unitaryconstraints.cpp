/*
 * Reads grid text into rows of cells and writes such rows back as text. Reading takes the text in
 * one pass, cutting items at separators and rows at line ends, then drops blank rows from the end
 * and pads each remaining row to the column count. Writing stops at the last row that has a first
 * or second cell and puts a dot in each empty cell, which keeps the cells after it in their
 * columns.
 */
#include "strat/unitaryconstraints.h"

namespace {

bool isSeparator(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// An item beginning with "." is a placeholder for an empty cell (".", and
// forms such as ".-" in files of other programs).
void addItem(QStringList &row, const QString &item, int columns)
{
    if (row.size() < columns)
        row << (item.startsWith(u'.') ? QString() : item);
}

bool blank(const QStringList &row)
{
    for (const QString &cell : row)
        if (!cell.isEmpty())
            return false;
    return true;
}

} // namespace

ConstraintRows readConstraintText(const QString &text, int columns)
{
    ConstraintRows rows;
    QStringList row;
    QString item;
    bool inItem = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isSeparator(c)) {
            item += c;
            inItem = true;
            continue;
        }
        if (inItem)
            addItem(row, item, columns);
        item.clear();
        inItem = false;
        if (isLineEnd(c)) {
            // Steps over the LF of a CR LF pair, which would otherwise end a second, empty row.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            rows.push_back(row);
            row.clear();
        }
    }
    // Text that stops without a line end still has its last item and row pending.
    if (inItem)
        addItem(row, item, columns);
    if (!row.isEmpty())
        rows.push_back(row);
    // Blank rows between filled ones stay, so the rows keep their positions.
    while (!rows.empty() && blank(rows.back()))
        rows.pop_back();
    for (QStringList &r : rows)
        while (r.size() < columns)
            r << QString();
    return rows;
}

QString writeConstraintText(const ConstraintRows &rows, int columns)
{
    size_t last = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        if (!rows[r].value(0).isEmpty() || !rows[r].value(1).isEmpty())
            last = r + 1;
    QString text;
    for (size_t r = 0; r < last; ++r) {
        for (int c = 0; c < columns; ++c) {
            // value() gives an empty string past the end of a short row, so rows need not be
            // padded.
            const QString cell = rows[r].value(c);
            text += cell.isEmpty() ? QStringLiteral(".") : cell;
            text += u'\t';
        }
        text += QLatin1String("\r\n");
    }
    return text;
}
