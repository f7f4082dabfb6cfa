#pragma once
// Helpers for the tests of the exchange formats: a file's text read into a
// reset table as openfile would hand it to a reader, and a table written by
// a writer and read back.

#include "filetestutil.h"
#include "../table/tabletest.h"

#include "platform/numberformat.h"
#include "testsupport.h"

#include <functional>

namespace exchangetest {

using tabletest::at;
using tabletest::dataRow;
using tabletest::messages;

using BytesReader = int (TfileData::*)(const QByteArray &);
using Recogniser = bool (TfileData::*)(const QString &) const;

// Reads `text` with a reader of its bytes into d, reset first.
inline int read(TfileData &d, BytesReader reader, const QByteArray &text)
{
    d.initializeGrid();
    return (d.*reader)(text);
}

// A file the reader does not take (ReaderNotMine, no message) or refuses
// (ReaderRefused with its message).
struct ReadCase {
    QByteArray text;
    int result;
    const char *message;
};

inline void expectReadResults(BytesReader reader, std::initializer_list<ReadCase> cases)
{
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        testsupport::modal().clear();
        TfileData d;
        EXPECT_EQ(read(d, reader, c.text), c.result);
        EXPECT_EQ(messages(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    }
}

// Whether a recogniser claims a file of this content.
inline bool recognises(Recogniser recognise, const QByteArray &content)
{
    filetest::Folder folder;
    TfileData d;
    return (d.*recognise)(folder.write(QStringLiteral("file"), content));
}

// Opens a written file in a fresh table as File > Open would.
inline void reopen(TfileData &back, const QString &path)
{
    back.openfile(path);
    ASSERT_EQ(back.PathName, path);
    ASSERT_EQ(filetest::importDialog(), nullptr) << "no reader took the file";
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
