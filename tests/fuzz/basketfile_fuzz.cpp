// The graphics basket file's reader on any bytes.
#include "fuzzsupport.h"
#include "graph/basketfile.h"

FUZZ_TARGET(basketfile)
{
    static const bool ready = fuzz::setUpOnce(); // the application object the picture decoder wants
    (void)ready;
    TbasketList graphs;
    QString error;
    readbasketfile(fuzz::bytes(data, size), graphs, error);
    return 0;
}
