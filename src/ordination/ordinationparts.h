#pragma once
// What the ordination dialogs that split the selection into two sets of
// columns share: the entry question (the number of environmental or
// explanatory variables, or of variables in the first block), the scan for
// mystery rows (rows at the bottom of the selection whose first M values
// are all missing: they take no part in a fit and are placed on its axes
// afterwards) and the progress bar of the button row.

#include "numlib/records.h"

#include <QString>

class QProgressBar;
class QWidget;

namespace ordparts {

// Asks for a whole number with the input dialog (caption, prompt, empty
// default). False on Cancel or an empty answer (no message) and on an answer
// that is not an integer ("'x' is not a valid integer value" shown).
bool askcount(const QString &caption, const QString &prompt, int &n);

// The texts of a constrained ordination's refusals.
struct Tconstrainedtexts {
    QString caption, prompt, misplaced, toosmall;
};

// The split of the selection: M explanatory columns, P response columns, N
// active rows above Nmyst mystery rows.
struct Tconstrainedsplit {
    int M = 0, P = 0, N = 0, Nmyst = 0;
};

// Trailing rows of data whose first M values are all missing; -1 when a row
// with an explanatory value follows such a row. M < 1 counts every row.
int countmysteryrows(const Tmyarray &data, int M);

// Asks for M and scans the selection: false, with the message of texts
// shown, when the answer is refused, a mystery row is not at the bottom, or
// fewer than 2 active rows, 2 explanatory or 2 response columns are left.
bool constrainedentry(const Tmyarray &data, const Tconstrainedtexts &texts, Tconstrainedsplit &split);

// A number of a result grid or label in the general format with digits
// significant digits; "NA" for an undefined value (NaN).
QString numtext(double v, int digits);

// A hidden progress bar TMSFMXProgressBar1 at the left of the button row.
QProgressBar *addprogressbar(QWidget *buttonrow);

} // namespace ordparts
