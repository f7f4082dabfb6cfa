// The BG datum reader and its dictionary's on any bytes.
#include "fuzzsupport.h"

FUZZ_TARGET(bgdatumfile)
{
    fuzz::Table table;
    const QByteArray bytes = fuzz::bytes(data, size);
    table.data.readbgdatumdata(bytes);
    table.data.readbgdictionarydata(bytes);
    return 0;
}
