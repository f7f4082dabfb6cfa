#pragma once
// What the ordination dialogs that split the selection into two sets of
// columns share: the entry question (the number of environmental or
// explanatory variables, or of variables in the first block), the scan for
// mystery rows (rows at the bottom of the selection whose first M values
// are all missing: they take no part in a fit and are placed on its axes
// afterwards).

#include "numlib/records.h"
#include "platform/backgroundtask.h"
#include "platform/modal.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>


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

// Takes the selection (empty refused) and splits it by constrainedentry;
// false when either refuses.
bool takeconstrained(const Tconstrainedtexts &texts, std::shared_ptr<const Tmyarray> &data,
                     Tconstrainedsplit &split);

// data[1..rows][from..from+count-1] of the rows from first, missing cells
// filled with the column's mean over these rows (NaN in a column without any).
TarrayDD filledblock(const Tmyarray &data, int first, int rows, int from, int count);

// One round of the constrained ordinations' permutations: as many swaps as
// rows, each of two positions trunc(u n) drawn from randomuniform (the same
// position may come twice).
void swaprows(std::vector<int> &order);

// R rounds of swaprows on the row order 1..N through the permutation engine,
// each round continuing from the previous one's order; evaluate(round,
// order) runs in parallel (cost: its operations). progress hears the share
// done every 100 rounds; false when cancelled stopped the run.
bool runrowpermutations(int N, int R, const std::function<void(int64_t round, const int *order)> &evaluate,
                        double cost, const std::function<void(int)> &progress, const std::function<bool()> &cancelled);

// Runs work (returning a record with complete and messages) in task; its
// messages are shown, a complete record goes to accept, and after a failure
// window hides unless hadresult says it shows earlier results.
template <class Work, class Accept>
void runfit(platform::BackgroundTask &task, QWidget *window, Work work, Accept accept,
            std::function<bool()> hadresult)
{
    task.start(std::move(work), [window, accept = std::move(accept), hadresult](const auto &r) {
        for (const QString &message : r.messages)
            platform::showError(message);
        if (r.complete)
            accept(r);
        else if (!hadresult())
            window->hide();
    });
}

// A number of a result grid or label in the general format with digits
// significant digits; "NA" for an undefined value (NaN).
QString numtext(double v, int digits);

} // namespace ordparts
