// The Arlequin reader on any bytes.
#include "fuzzsupport.h"

FUZZ_TARGET(arlequinfile)
{
    fuzz::Table table;
    table.data.readarlequindata(fuzz::bytes(data, size));
    return 0;
}
