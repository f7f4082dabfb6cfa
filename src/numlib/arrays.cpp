#include "numlib/arrays.h"

#ifdef VURN_CHECKED_ARRAYS
#include <cstdio>
#include <cstdlib>

void vurnArrayIndexFault(const char *what, int index, int length)
{
    std::fprintf(stderr, "array %s index %d outside 0..%d\n", what, index, length - 1);
    std::abort();
}
#endif
