// The NTSYS reader on any bytes.
#include "fuzzsupport.h"

FUZZ_TARGET(ntsysfile)
{
    fuzz::Table table;
    table.data.readntsysdata(fuzz::bytes(data, size));
    return 0;
}
