/*
 * Looks up pictures in a registered array that is held by pointer, not copied.
 */
#include "platform/symbolimages.h"

namespace platform {

namespace {
const SymbolImages *g_images = nullptr;
}

const QImage &symbolImage(int k)
{
    static const QImage empty;
    if (!g_images || k < 1 || k > 8)
        return empty;
    return (*g_images)[k];
}

// Pass null before the array is destroyed.
void setSymbolImages(const SymbolImages *images) { g_images = images; }

} // namespace platform
