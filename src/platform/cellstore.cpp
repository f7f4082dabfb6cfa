#include "platform/cellstore.h"

#include <algorithm>

void CellStore::resize(int cols, int rows, const Spread &spread)
{
    cols = std::max(cols, 0);
    rows = std::max(rows, 0);
    const int kept = std::min(cols, colCount());
    cols_.resize(cols);
    auto grow = [&](int c) {
        if (c >= kept)
            cols_[c] = std::make_shared<Column>(rows);
        else if (rows != rows_)
            resizeColumn(c, rows);
    };
    if (spread)
        spread(cols, grow);
    else
        for (int c = 0; c < cols; ++c)
            grow(c);
    rows_ = rows;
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

// A shared column is copied only as far as it is kept.
void CellStore::resizeColumn(int c, int rows)
{
    auto &col = cols_[c];
    if (col.use_count() == 1) {
        col->resize(rows);
        return;
    }
    auto fresh = std::make_shared<Column>(rows);
    std::copy_n(col->begin(), std::min<size_t>(size_t(rows), col->size()), fresh->begin());
    col = std::move(fresh);
}

void CellStore::insertRows(int at, int count)
{
    for (int c = 0; c < colCount(); ++c) {
        Column &col = column(c);
        col.insert(col.begin() + at, count, CellText());
    }
    rows_ += count;
}

void CellStore::removeRows(int at, int count)
{
    for (int c = 0; c < colCount(); ++c) {
        Column &col = column(c);
        col.erase(col.begin() + at, col.begin() + at + count);
    }
    rows_ -= count;
}

void CellStore::insertCols(int at, int count)
{
    std::vector<std::shared_ptr<Column>> fresh(count);
    for (auto &col : fresh)
        col = std::make_shared<Column>(rows_);
    cols_.insert(cols_.begin() + at, fresh.begin(), fresh.end());
}

void CellStore::removeCols(int at, int count) { cols_.erase(cols_.begin() + at, cols_.begin() + at + count); }

void CellStore::permuteRows(int first, const std::vector<int> &order)
{
    std::vector<CellText> moved(order.size());
    for (int c = 0; c < colCount(); ++c) {
        Column &col = column(c);
        for (size_t k = 0; k < order.size(); ++k)
            moved[k] = std::move(col[order[k]]);
        for (size_t k = 0; k < order.size(); ++k)
            col[first + k] = std::move(moved[k]);
    }
}

