// The native data file's reader on any bytes.
#include "fuzzsupport.h"

FUZZ_TARGET(nativefile)
{
    fuzz::Table table;
    table.data.readvurndata(fuzz::bytes(data, size));
    return 0;
}
