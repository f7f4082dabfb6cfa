#pragma once
// Helpers for the tests of the exchange formats: a file's text read into a
// reset table as openfile would hand it to a reader, and a table written by
// a writer and read back.

#include "filetestutil.h"
#include "tabletest.h"

#include "platform/numberformat.h"

#include <functional>

namespace exchangetest {

using tabletest::at;
using tabletest::dataRow;

// Reads `text` with a reader of its bytes into d, reset first.
inline int read(TmainData &d, int (TmainData::*reader)(const QByteArray &), const QByteArray &text)
{
    d.initializeGrid();
    return (d.*reader)(text);
}

// Row name and column name of data row / column k (from 1).
inline QString rowName(const TmainData &d, int r) { return d.MainGrid.cell(3, tabletest::row(r)); }
inline QString colName(const TmainData &d, int c) { return d.MainGrid.cell(tabletest::col(c), 2); }
inline QString colType(const TmainData &d, int c) { return d.MainGrid.cell(tabletest::col(c), 1); }

// Both decimal separators, for the round trips.
class BothSeparators : public testing::TestWithParam<char> {
protected:
    numfmt::SeparatorGuard guard{GetParam()};
};

// A number with the locale's decimal separator, for expected cells.
inline QString local(const char *number)
{
    QString s = QString::fromLatin1(number);
    if (numfmt::decimalSeparator() == ',')
        s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

} // namespace exchangetest
