// The native data file's reader on any bytes.
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::table().readvurndata(fuzz::bytes(data, size));
    return 0;
}
