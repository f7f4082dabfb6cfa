// The native data file's reader on any bytes.
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Table table;
    table.data.readvurndata(fuzz::bytes(data, size));
    return 0;
}
