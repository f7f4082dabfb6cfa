// The TPS reader on any bytes.
#include "fuzzsupport.h"

FUZZ_TARGET(tpsfile)
{
    fuzz::Table table;
    table.data.readtpsdata(fuzz::bytes(data, size));
    return 0;
}
