#include "platform/cellstore.h"

#include <algorithm>

// New columns share one empty column, and more rows need no memory: a
// column grows only when a cell below its end is written.
void CellStore::resize(int cols, int rows, const Spread &spread)
{
    cols = std::max(cols, 0);
    rows = std::max(rows, 0);
    const int kept = std::min(cols, colCount());
    cols_.resize(cols, blankColumn());
    if (rows < rows_) {
        auto cut = [&](int c) { cutColumn(c, rows); };
        if (spread)
            spread(kept, cut);
        else
            for (int c = 0; c < kept; ++c)
                cut(c);
    }
    rows_ = rows;
    setGiven(givenRows_, givenCols_);
}

void CellStore::setGiven(int rows, int cols)
{
    givenRows_ = std::clamp(rows, 0, rows_);
    givenCols_ = std::clamp(cols, 0, colCount());
}

namespace {

// A count of given rows or columns after `count` were inserted (count > 0)
// or removed (count < 0) at `at`.
int givenAfter(int given, int at, int count)
{
    if (at >= given)
        return given;
    return count > 0 ? given + count : given - std::min(given - at, -count);
}

} // namespace

const std::shared_ptr<CellStore::Column> &CellStore::blankColumn()
{
    static const std::shared_ptr<Column> blank = std::make_shared<Column>();
    return blank;
}

void CellStore::set(int c, int r, const QString &text)
{
    // A short text of ASCII (a number, mostly) goes in without a copy on the
    // heap: a result grid sets thousands of them.
    constexpr qsizetype Short = 64;
    if (text.size() <= Short) {
        char ascii[Short];
        const QChar *chars = text.constData();
        qsizetype n = 0;
        while (n < text.size() && chars[n].unicode() < 0x80) {
            ascii[n] = char(chars[n].unicode());
            ++n;
        }
        if (n == text.size()) {
            set(c, r, std::string_view(ascii, static_cast<size_t>(n)));
            return;
        }
    }
    const QByteArray utf8 = text.toUtf8();
    set(c, r, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

bool CellStore::sameCells(const CellStore &other) const
{
    if (rows_ != other.rows_ || colCount() != other.colCount())
        return false;
    for (int c = 0; c < colCount(); ++c) {
        if (cols_[c] == other.cols_[c])
            continue;
        for (int r = 0; r < rows_; ++r)
            if (view(c, r) != other.view(c, r))
                return false;
    }
    return true;
}

CellStore::Column &CellStore::column(int c)
{
    auto &col = cols_[c];
    if (col.use_count() > 1)
        col = std::make_shared<Column>(*col);
    return *col;
}

CellText &CellStore::cell(int c, int r)
{
    Column &col = column(c);
    if (col.size() <= static_cast<size_t>(r))
        col.resize(static_cast<size_t>(r) + 1);
    return col[r];
}

void CellStore::detach(int c, int cells)
{
    Column &col = column(c);
    const size_t wanted = static_cast<size_t>(std::clamp(cells, 0, rows_));
    if (col.size() < wanted)
        col.resize(wanted);
}

// A shared column is copied only as far as it is kept.
void CellStore::cutColumn(int c, int rows)
{
    auto &col = cols_[c];
    if (col->size() <= static_cast<size_t>(rows))
        return;
    if (col.use_count() == 1) {
        col->resize(rows);
        return;
    }
    col = std::make_shared<Column>(col->begin(), col->begin() + rows);
}

// A column is cut after its last value first, and one empty from `at` on
// takes no new cells: a table read with padded columns does not hold
// millions of empty ones.
namespace {

// The cells a column is made of between looks at stopped: 1 MB.
constexpr size_t CellPiece = size_t(1) << 16;

// Appends the cells first..last - 1 of `from` to `to`, then empty cells
// until it holds `length`, a piece at a time with stopped() asked before
// each: false, `to` unfinished, once it answers true. A column of millions
// of cells is copied and its pages touched in pieces that a close stops.
template <class Column>
bool extendcolumn(Column &to, const Column &from, size_t first, size_t last, size_t length,
                  const std::function<bool()> &stopped)
{
    while (first < last || to.size() < length) {
        if (stopped && stopped())
            return false;
        if (first < last) {
            const size_t n = std::min(CellPiece, last - first);
            to.insert(to.end(), from.begin() + first, from.begin() + first + n);
            first += n;
        } else {
            to.resize(std::min(length, to.size() + CellPiece));
        }
    }
    return true;
}

} // namespace

bool CellStore::insertRows(int at, int count, const std::function<bool()> &stopped)
{
    for (int c = 0; c < colCount(); ++c) {
        if (stopped && stopped())
            return false;
        const int filled = filledLength(c);
        if (filled <= at) {
            cutColumn(c, filled);
            continue;
        }
        // Made anew, the column's own: the cells above the insertion, the
        // new ones, then the cells below.
        const Column &old = *cols_[c];
        Column grown;
        grown.reserve(size_t(filled) + size_t(count));
        if (!extendcolumn(grown, old, 0, size_t(at), size_t(at) + size_t(count), stopped) ||
            !extendcolumn(grown, old, size_t(at), size_t(filled), size_t(filled) + size_t(count), stopped))
            return false;
        cols_[c] = std::make_shared<Column>(std::move(grown));
    }
    rows_ += count;
    givenRows_ = givenAfter(givenRows_, at, count);
    return true;
}

bool CellStore::lengthen(int c, int cells, const std::function<bool()> &stopped)
{
    const Column &old = *cols_[c];
    const size_t length = std::max(old.size(), static_cast<size_t>(cells));
    if (cols_[c].use_count() == 1 && old.size() == length)
        return true;
    Column grown;
    grown.reserve(length);
    if (!extendcolumn(grown, old, 0, old.size(), length, stopped))
        return false;
    cols_[c] = std::make_shared<Column>(std::move(grown));
    return true;
}

int CellStore::filledLength(int c) const
{
    const Column &col = *cols_[c];
    size_t n = col.size();
    while (n > 0 && col[n - 1].view().empty())
        --n;
    return static_cast<int>(n);
}

void CellStore::removeRows(int at, int count)
{
    for (int c = 0; c < colCount(); ++c)
        if (cols_[c]->size() > static_cast<size_t>(at)) {
            Column &col = column(c);
            col.erase(col.begin() + at, col.begin() + std::min<size_t>(col.size(), size_t(at) + count));
        }
    rows_ -= count;
    givenRows_ = givenAfter(givenRows_, at, -count);
}

bool CellStore::insertCols(int at, int count, const std::function<bool()> &stopped)
{
    constexpr int Block = 1 << 16;
    for (int done = 0; done < count; done += Block) {
        if (stopped && stopped())
            return false;
        cols_.insert(cols_.begin() + at + done, std::min(Block, count - done), blankColumn());
    }
    givenCols_ = givenAfter(givenCols_, at, count);
    return true;
}

void CellStore::removeCols(int at, int count)
{
    cols_.erase(cols_.begin() + at, cols_.begin() + at + count);
    givenCols_ = givenAfter(givenCols_, at, -count);
}

void CellStore::permuteRows(int first, const std::vector<int> &order)
{
    std::vector<CellText> moved(order.size());
    for (int c = 0; c < colCount(); ++c) {
        if (cols_[c]->size() <= static_cast<size_t>(first))
            continue; // nothing but empty cells to move
        Column &col = column(c);
        col.resize(static_cast<size_t>(rows_));
        for (size_t k = 0; k < order.size(); ++k)
            moved[k] = std::move(col[order[k]]);
        for (size_t k = 0; k < order.size(); ++k)
            col[first + k] = std::move(moved[k]);
    }
}

