// The reader of the CABFAC transfer-function file on any bytes: it reads a
// function or names a line within the text, and a function it reads gives
// an estimate for a row of ones without fault.
#include "fuzzsupport.h"
#include "multivariate/transferfile.h"
#include "platform/textfile.h"

#include <cstdlib>

FUZZ_TARGET(transferfile)
{
    static const bool ready = fuzz::setUpOnce();
    (void)ready;
    const QString text = platform::decodeText(fuzz::bytes(data, size));
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    for (int columns : {2, 4}) {
        const Transferread r = readtransferfunction(text, columns);
        if (r.error.isEmpty()) {
            if (r.tf.N != columns || r.tf.F < 1 || r.tf.F > r.tf.K || r.tf.K > r.tf.N || r.tf.M < 1)
                std::abort();
            Tmyarray a;
            a.numrows = 1;
            a.numcolumns = columns;
            a.arr = TarrayDD(2, columns + 1, 1.0);
            (void)transferestimates(r.tf, a);
        } else if (r.line > lines + 1) {
            std::abort();
        }
    }
    return 0;
}
