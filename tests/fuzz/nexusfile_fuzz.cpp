// The Nexus reader on any bytes.
#include "fuzzsupport.h"

FUZZ_TARGET(nexusfile)
{
    fuzz::Table table;
    table.data.readnexusdata(fuzz::bytes(data, size));
    return 0;
}
