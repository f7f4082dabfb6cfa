/*
 * Asks how many leading columns are explanatory, checks that the selection can be split there, and
 * runs the row permutations of a constrained fit. takeconstrained fetches the selection and hands
 * it to constrainedentry, which gets M from askcount and the trailing incomplete rows from
 * countmysteryrows. runrowpermutations drives swaprows through the permutation engine, on an order
 * that carries over from round to round.
 */
#include "ordination/ordinationparts.h"

#include "numlib/geometry.h"
#include "numlib/permutation.h"
#include "numlib/random.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "table/selection.h"

#include <QHBoxLayout>
#include <cmath>

namespace ordparts {

bool askcount(const QString &caption, const QString &prompt, int &n)
{
    QString answer;
    if (!platform::ui().inputQuery(caption, prompt, answer) || answer.trimmed().isEmpty())
        return false;
    return platform::readinteger(answer, n);
}

int countmysteryrows(const Tmyarray &data, int M)
{
    int mystery = 0;
    for (int i = 1; i <= data.numrows; ++i) {
        bool allmissing = true;
        // With M below 1 this loop does not run, allmissing stays true and the row is counted.
        for (int j = 1; j <= M && j <= data.numcolumns; ++j)
            allmissing = allmissing && ismissing(data.arr[i][j]);
        if (allmissing)
            ++mystery;
        else if (mystery > 0)
            return -1;
    }
    return mystery;
}

bool constrainedentry(const Tmyarray &data, const Tconstrainedtexts &texts, Tconstrainedsplit &split)
{
    int M = 0;
    if (!askcount(texts.caption, texts.prompt, M))
        return false;
    split.M = M;
    split.P = data.numcolumns - M;
    split.Nmyst = 0;
    // With M beyond the last column, P is negative (5 columns and M = 7 give -2), so the scan is
    // skipped and the size check below refuses the split.
    if (M <= data.numcolumns) {
        split.Nmyst = countmysteryrows(data, M);
        if (split.Nmyst < 0) {
            platform::showError(texts.misplaced);
            return false;
        }
    }
    split.N = data.numrows - split.Nmyst;
    if (split.N < 2 || split.M < 2 || split.P < 2) {
        platform::showError(texts.toosmall);
        return false;
    }
    return true;
}

bool takeconstrained(const Tconstrainedtexts &texts, std::shared_ptr<const Tmyarray> &data,
                     Tconstrainedsplit &split)
{
    TmyarrayP taken;
    if (!getarray(taken, false) || !constrainedentry(*taken, texts, split))
        return false;
    // The caller's data is replaced only after both checks pass, so a refusal leaves its earlier
    // selection in place.
    data = std::move(taken);
    return true;
}

TarrayDD filledblock(const Tmyarray &data, int first, int rows, int from, int count)
{
    TarrayDD m(rows + 1, count + 1, 0.0);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= count; ++j)
            m[i][j] = data.arr[first + i - 1][from + j - 1];
    fillcolmeans(m);
    return m;
}

void swaprows(std::vector<int> &order)
{
    // From the shared seeded generator, so that a p value repeats from run to run.
    const int n = int(order.size());
    // Kept per thread, so repeated rounds reuse the buffer.
    thread_local std::vector<double> u;
    u.resize(2 * size_t(n));
    randomuniforms(u.data(), u.size());
    // Two draws choose each pair of positions: with n = 10, u = 0.37 picks position 3. A draw must
    // stay below 1 to keep the index inside order.
    for (int t = 0; t < n; ++t)
        std::swap(order[size_t(u[2 * size_t(t)] * n)], order[size_t(u[2 * size_t(t) + 1] * n)]);
}

bool runrowpermutations(int N, int R, const std::function<void(int64_t round, const int *order)> &evaluate,
                        double cost, const std::function<void(int)> &progress, const std::function<bool()> &cancelled)
{
    std::vector<int> order(N);
    for (int i = 0; i < N; ++i)
        order[i] = i + 1;
    PermutationRounds how;
    how.advance = swaprows;
    how.evaluate = evaluate;
    how.cost = cost;
    how.blocksize = 100;
    how.between = [&](int64_t done) {
        // The share is a whole percentage: 250 of 1000 rounds reports 25. Both callbacks may be
        // empty, and an empty cancelled lets the run go on.
        if (progress)
            progress(int(100 * done / R));
        return !(cancelled && cancelled());
    };
    return runpermutations(R, order, how);
}

QString numtext(double v, int digits)
{
    return std::isnan(v) ? QStringLiteral("NA") : numfmt::gen(v, digits, 2);
}

} // namespace ordparts
