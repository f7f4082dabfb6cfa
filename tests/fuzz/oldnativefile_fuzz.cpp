// The older native layout's reader on any bytes.
#include "fuzzsupport.h"

FUZZ_TARGET(oldnativefile)
{
    fuzz::Table table;
    table.data.readoldvurndata(fuzz::bytes(data, size));
    return 0;
}
