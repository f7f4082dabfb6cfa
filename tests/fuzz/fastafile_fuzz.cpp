// The FASTA reader on any bytes.
#include "fuzzsupport.h"

FUZZ_TARGET(fastafile)
{
    fuzz::Table table;
    table.data.readfastadata(fuzz::bytes(data, size));
    return 0;
}
