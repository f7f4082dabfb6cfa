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

void CellStore::insertRows(int at, int count)
{
    for (int c = 0; c < colCount(); ++c)
        if (cols_[c]->size() > static_cast<size_t>(at)) {
            Column &col = column(c);
            col.insert(col.begin() + at, count, CellText());
        }
    rows_ += count;
    givenRows_ = givenAfter(givenRows_, at, count);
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

void CellStore::insertCols(int at, int count)
{
    cols_.insert(cols_.begin() + at, count, blankColumn());
    givenCols_ = givenAfter(givenCols_, at, count);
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

