#pragma once
// The graphics basket's file: a sequence of tagged values (integers, doubles,
// singles, Booleans, strings and PNG pictures) holding the number of graphs
// and, for each graph, its name, thumbnail, display list, log axes (two
// Booleans, x then y; absent from files written before them) and settings. There
// is no signature, version or end marker, so the reader trusts nothing: every
// count and index is checked against the bytes left and the valid ranges
// before anything is made from it.

#include "graph/graphrecord.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

using TbasketList = std::vector<std::unique_ptr<grcontext>>;

// The file's bytes for the graphs, in order.
QByteArray basketfilebytes(const TbasketList &graphs);

// Reads every graph of a basket file and appends them to graphs. A file that
// is damaged, cut short or not a basket file leaves graphs unchanged; error
// then says why.
bool readbasketfile(const QByteArray &bytes, TbasketList &graphs, QString &error);

// The value encodings, for tests and for the parts that write single values.
namespace basketvalue {
enum Tag : unsigned char {
    False = 8, True = 9, Int8 = 2, Int16 = 3, Int32 = 4, Int64 = 19,
    Single = 15, Double = 21,
    ShortString = 6, LongString = 12, Utf8String = 20, WideString = 18
};
void writeinteger(QByteArray &out, qint64 v);
void writedouble(QByteArray &out, double v);
void writesingle(QByteArray &out, float v);
void writeboolean(QByteArray &out, bool v);
void writestring(QByteArray &out, const QString &s);
// The picture as PNG: an integer byte count, then the bytes (0 for an empty picture).
void writebitmap(QByteArray &out, const QImage &image);
} // namespace basketvalue
