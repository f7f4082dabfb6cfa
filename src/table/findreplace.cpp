/*
 * Searches table cells for a text and replaces it in the selection. A CellMatcher is built once
 * per command from the options, folding the search text up front, and then tests one cell text at
 * a time. Find walks a SearchArea as a ring of cells and keeps its place between calls in
 * findstartcol and findstartrow. Replace gathers the new texts first, asks for confirmation, and
 * only then writes them as one table change.
 */
#include "table/findreplace.h"

#include "table/maindata.h"
#include "table/tablecommand.h"
#include "platform/modal.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Only a to z are folded; bytes of other characters pass unchanged, so a
// folded text has the same length and a match the same position.
char foldAscii(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

std::string toUtf8(const QString &s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// The part of the table Find searches: from the first visible attribute row
// and column to the last row and column.
struct SearchArea {
    int firstCol, firstRow, lastCol, lastRow;
    bool contains(int c, int r) const { return c >= firstCol && c <= lastCol && r >= firstRow && r <= lastRow; }
    // Goes down or up a column and carries over into the next one, wrapping at both ends. With
    // columns 4 to 6 and rows 3 to 9, forward from (4, 9) gives (5, 3) and from (6, 9) gives (4,
    // 3). Starting inside the area, it never leaves it.
    void step(int &c, int &r, bool forward) const
    {
        if (forward) {
            if (++r > lastRow) {
                r = firstRow;
                c = c + 1 > lastCol ? firstCol : c + 1;
            }
        } else if (--r < firstRow) {
            r = lastRow;
            c = c - 1 < firstCol ? lastCol : c - 1;
        }
    }
};

void showNotFound() { platform::showError(QStringLiteral("Not found")); }

} // namespace

CellMatcher::CellMatcher(const FindOptions &options)
    : caseSensitive_(options.caseSensitive), wholeWord_(options.wholeWord),
      findsEmpty_(options.text.toUpper() == QLatin1String("EMPTY"))
{
    // Set in the body because folded() reads caseSensitive_, which is declared after text_ and so
    // would not yet be initialised in the initialiser list.
    text_ = folded(toUtf8(options.text));
}

std::string CellMatcher::folded(std::string_view s) const
{
    std::string out(s);
    if (!caseSensitive_)
        std::transform(out.begin(), out.end(), out.begin(), foldAscii);
    return out;
}

bool CellMatcher::equalsText(std::string_view cell) const
{
    // The equal sizes keep std::equal within text_. Only the cell's characters are folded, as
    // text_ already is, which spares a folded copy of the cell.
    return cell.size() == text_.size() &&
           (caseSensitive_ ? cell == text_ : std::equal(cell.begin(), cell.end(), text_.begin(), [](char a, char b) {
               return foldAscii(a) == b;
           }));
}

bool CellMatcher::matches(std::string_view cell) const
{
    if (findsEmpty_ && cell.empty())
        return true;
    // A whole word here means the whole cell, not a word inside it.
    if (wholeWord_)
        return equalsText(cell);
    // find() would report an empty text in every cell, so an empty search text is ruled out first.
    return !text_.empty() && folded(cell).find(text_) != std::string::npos;
}

bool CellMatcher::replaced(std::string_view cell, std::string_view with, std::string &out) const
{
    if ((findsEmpty_ && cell.empty()) || (wholeWord_ && equalsText(cell))) {
        out.assign(with);
        return true;
    }
    if (wholeWord_ || text_.empty())
        return false;
    // Positions found in the folded copy are used to cut the original cell, so the parts kept
    // retain their case. Searching "an" in "Banana" with "o" as replacement matches at 1 and 3 and
    // gives "Booa". The inserted text is not searched again.
    const std::string f = folded(cell);
    out.clear();
    size_t from = 0;
    for (size_t at = f.find(text_); at != std::string::npos; at = f.find(text_, from)) {
        out.append(cell.substr(from, at - from)).append(with);
        from = at + text_.size();
    }
    out.append(cell.substr(from));
    return out != cell;
}

bool findInTable(TmainData &d, const FindOptions &options, bool forward)
{
    GridModel &g = d.MainGrid;
    const SearchArea area{d.rowAttributesShown() ? 1 : TmainData::FirstDataCol,
                          d.colAttributesShown() ? 1 : TmainData::FirstDataRow, g.colCount() - 1, g.rowCount() - 1};
    // Without a searchable cell the walk below would have no valid cell to start from.
    if (area.lastCol < area.firstCol || area.lastRow < area.firstRow) {
        showNotFound();
        return false;
    }
    // A search position left outside the table (rows or columns removed
    // since) starts the search at the first searchable cell.
    if (!area.contains(d.findstartcol, d.findstartrow)) {
        d.findstartcol = area.firstCol;
        d.findstartrow = area.firstRow;
    }
    const CellMatcher matcher(options);
    int c = d.findstartcol, r = d.findstartrow;
    // The start cell is tested first, and the walk ends on returning to it. That needs a start
    // inside the area, which the check above ensures.
    do {
        if (matcher.matches(g.cellView(c, r))) {
            GridUpdate update(g);
            g.setTopLeft(c, r);
            g.setSelectionMode(SelectionMode::CellRange);
            g.selectCell(c, r);
            g.setFocusCell(c, r);
            // Steps only after the grid has been given the match, since c and r are changed in
            // place. Storing the match itself would make the next search find it again.
            area.step(c, r, forward);
            d.findstartcol = c;
            d.findstartrow = r;
            return true;
        }
        area.step(c, r, forward);
    } while (c != d.findstartcol || r != d.findstartrow);
    showNotFound();
    return false;
}

bool replaceInSelection(TmainData &d, const FindOptions &options, const QString &with)
{
    // The stamp is taken before any cell is read, so confirmChange is given the state from which
    // the replacements were worked out.
    const TableStamp read = d.stamp();
    GridModel &g = d.MainGrid;
    const CellMatcher matcher(options);
    const std::string replacement = toUtf8(with);
    // The new texts are found first, so that nothing is written before the
    // user has agreed to a change that could not be undone.
    struct Replacement {
        int col, row;
        std::string text;
    };
    std::vector<Replacement> found;
    const GridRect sel = g.selection();
    std::string out;
    for (int c = sel.left; c <= sel.right; ++c)
        for (int r = sel.top; r <= sel.bottom; ++r)
            if (g.cellSelected(c, r) && matcher.replaced(g.cellView(c, r), replacement, out))
                found.push_back({c, r, out});
    if (found.empty()) {
        showNotFound();
        return false;
    }
    if (!confirmChange(d, read))
        return false;
    {
        GridUpdate update(g);
        for (const Replacement &f : found)
            g.setCell(f.col, f.row, std::string_view(f.text));
    }
    finishTableChange(d);
    return true;
}
