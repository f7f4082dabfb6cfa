// The RASC reader on any bytes: the input holds the sequence file, the
// dictionary and the depth file, in this order, separated by NUL bytes.
#include "fuzzsupport.h"

FUZZ_TARGET(rascfile)
{
    fuzz::Table table;
    QList<QByteArray> files = fuzz::bytes(data, size).split('\0');
    files.resize(3);
    table.data.readrascdata(files[0], files[1], files[2]);
    return 0;
}
