// The reader of the constraint files of the unitary associations on any
// bytes: what it reads, written and read again, gives the same rows.
#include "fuzzsupport.h"
#include "platform/textfile.h"
#include "strat/unitaryconstraints.h"

#include <cstdlib>

FUZZ_TARGET(unitaryconstraints)
{
    const QString text = platform::decodeText(fuzz::bytes(data, size));
    for (int columns : {2, 3}) {
        const ConstraintRows rows = readConstraintText(text, columns);
        ConstraintRows kept = rows;
        while (!kept.empty() && kept.back().value(0).isEmpty() && kept.back().value(1).isEmpty())
            kept.pop_back();
        if (readConstraintText(writeConstraintText(rows, columns), columns) != kept)
            std::abort();
    }
    return 0;
}
