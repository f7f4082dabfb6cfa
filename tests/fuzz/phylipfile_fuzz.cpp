// The PHYLIP reader on any bytes.
#include "fuzzsupport.h"

FUZZ_TARGET(phylipfile)
{
    fuzz::Table table;
    table.data.readphylipdata(fuzz::bytes(data, size));
    return 0;
}
