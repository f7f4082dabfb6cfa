// The text import on any bytes; the first byte picks the separator and the
// layout choices.
#include "fuzzsupport.h"

#include "platform/textfile.h"

FUZZ_TARGET(textimport)
{
    if (size == 0)
        return 0;
    const unsigned options = data[0];
    const auto sep = static_cast<TfileData::Separator>(options % 3);
    const int firstcol = 1 + (options / 3) % 4;
    const int firstrow = 1 + (options / 12) % 3;
    fuzz::Table table;
    table.data.importtext(platform::decodeToUtf8(fuzz::bytes(data + 1, size - 1)), firstcol, firstrow, sep,
                          QStringLiteral("fuzz.txt"));
    return 0;
}
