/*
 * Maps memory for the doubles, asks Linux to keep it in small pages, and unmaps the same byte
 * count at the end.
 */
#include "platform/scatteredstore.h"

#include "platform/largepages.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace platform {

// bytes_ must stay declared before p_, whose mapping reads it.
ScatteredStore::ScatteredStore(std::size_t n)
    : bytes_(n * sizeof(double)), p_(static_cast<double *>(mapLargePages(bytes_)))
{
#ifdef __linux__
    madvise(p_, bytes_, MADV_NOHUGEPAGE);
#endif
}

ScatteredStore::~ScatteredStore() { unmapLargePages(p_, bytes_); }

} // namespace platform
