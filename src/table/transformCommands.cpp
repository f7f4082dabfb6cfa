#include "table/transformCommands.h"

#include "table/maindata.h"
#include "table/tablecommand.h"
#include "numlib/descriptive.h"
#include "numlib/geometry.h"
#include "numlib/shares.h"
#include "platform/modal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

bool isTextColumn(const Tcolumn &col) { return col.datatype == QLatin1String("String"); }

// The columns a column command works on: the selected ones not typed "String".
std::vector<const Tcolumn *> numericColumns(const Tcolumns &cols)
{
    std::vector<const Tcolumn *> out;
    for (const Tcolumn &col : cols.columnlist)
        if (!isTextColumn(col))
            out.push_back(&col);
    return out;
}

// A column's value in grid row r; missing outside its own range.
double valueInRow(const Tcolumn &col, int r)
{
    const int pos = r - col.firstrow + 1;
    return pos >= 1 && pos <= col.nall ? col.vec[pos] : missingcode;
}

// Writes f(x) over the present values of a column.
template <class F> void transformColumn(GridModel &g, const Tcolumn &col, F f)
{
    for (int j = 1; j <= col.nall; ++j)
        if (!ismissing(col.vec[j]))
            writeNumber(g, col.colnum, col.firstrow + j - 1, f(col.vec[j]));
}

// The rows a command left as they were, and why, after the change.
void reportUnchanged(const QStringList &rows, const QString &why)
{
    if (!rows.isEmpty())
        platform::showInformation(
            QStringLiteral("%1 left unchanged, %2: %3").arg(platform::counted(rows.size(), "row"), why, platform::someNames(rows)));
}

// Writes f(x, total) over the present values x of each row of the
// selection, total being the sum of term(x). Each row is first divided by
// the power of two nearest below its largest magnitude: exact, so the
// results are those of the values themselves, but no sum overflows or
// underflows. A row whose total is 0 within the rounding of its terms has
// none to divide by: it stays as it is, and is named afterwards. With
// `nameMixedSigns`, rows holding both positive and negative values, whose
// shares lie outside 0 to 100 %, are transformed and named afterwards.
template <class Term, class F>
void transformRows(TmainData &d, Term term, F f, const QString &whyUnchanged, bool nameMixedSigns = false)
{
    TmyarrayP arr;
    if (!d.getarray(arr, false) || !confirmChange(d, arr->read))
        return;
    GridModel &g = d.MainGrid;
    QStringList unchanged, mixed;
    std::vector<double> x(arr->numcolumns + 1);
    {
        GridUpdate update(g);
        for (int i = 1; i <= arr->numrows; ++i) {
            const double *values = &arr->arr[i][0];
            int present = 0;
            double largest = 0;
            for (int j = 1; j <= arr->numcolumns; ++j)
                if (!ismissing(values[j])) {
                    ++present;
                    largest = std::max(largest, std::fabs(values[j]));
                }
            if (present == 0)
                continue;
            const int e = largest > 0 ? std::ilogb(largest) : 0;
            double total = 0, size = 0;
            for (int j = 1; j <= arr->numcolumns; ++j)
                if (!ismissing(values[j])) {
                    x[j] = std::ldexp(values[j], -e);
                    total += term(x[j]);
                    size += std::fabs(term(x[j]));
                }
            if (!(std::fabs(total) > present * std::numeric_limits<double>::epsilon() * size)) {
                unchanged << arr->rownames.value(i - 1);
                continue;
            }
            for (int j = 1; j <= arr->numcolumns; ++j)
                if (!ismissing(values[j]))
                    writeNumber(g, arr->datacolnums[j], arr->firstrow + i - 1, f(x[j], total));
            if (mixedsigns(values + 1, values + arr->numcolumns + 1))
                mixed << arr->rownames.value(i - 1);
        }
    }
    finishTableChange(d);
    reportUnchanged(unchanged, whyUnchanged);
    if (nameMixedSigns && !mixed.isEmpty())
        platform::showInformation(mixedsignsrows(mixed));
}

} // namespace

void logTransform(TmainData &d)
{
    TcolumnsP cols;
    if (!d.getcolumns(cols))
        return;
    const auto columns = numericColumns(*cols);
    for (const Tcolumn *col : columns)
        for (int j = 1; j <= col->nall; ++j)
            if (!ismissing(col->vec[j]) && col->vec[j] <= 0) {
                platform::showError(QStringLiteral("Can not log-transform zero or negative values"));
                return;
            }
    if (!confirmChange(d, cols->read))
        return;
    {
        GridUpdate update(d.MainGrid);
        for (const Tcolumn *col : columns)
            transformColumn(d.MainGrid, *col, [](double x) { return std::log10(x); });
    }
    finishTableChange(d);
}

void subtractMean(TmainData &d)
{
    TcolumnsP cols;
    if (!d.getcolumns(cols) || !confirmChange(d, cols->read))
        return;
    {
        GridUpdate update(d.MainGrid);
        for (const Tcolumn *col : numericColumns(*cols)) {
            const double mean = meanvec(col->vec);
            transformColumn(d.MainGrid, *col, [mean](double x) { return x - mean; });
        }
    }
    finishTableChange(d);
}

// x and y are paired by grid row over the rows the selection spans, so
// two columns that begin in different rows still pair their values row by
// row; the residuals land beside the values they came from.
void removeTrend(TmainData &d)
{
    TcolumnsP cols;
    if (!d.getcolumns(cols))
        return;
    const auto columns = numericColumns(*cols);
    if (columns.empty() || columns.size() > 2) {
        platform::showError(QStringLiteral("Must select one or two columns"));
        return;
    }
    const int n = cols->numrows;
    if (n < 3) {
        platform::showError(QStringLiteral("More than two values must be given"));
        return;
    }
    const Tcolumn &target = *columns.back();
    TarrayD x(n + 1, 0), y(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const int r = cols->firstrow + i - 1;
        x[i] = columns.size() == 1 ? i : valueInRow(*columns.front(), r);
        y[i] = valueInRow(target, r);
    }
    if (stdevvec(x) == 0) {
        platform::showError(QStringLiteral("Zero variation on X"));
        return;
    }
    if (stdevvec(y) == 0) {
        platform::showError(QStringLiteral("Zero variance on Y"));
        return;
    }
    // Fitted about a pair the data hold, so that the residuals of values far
    // from zero are not the difference of two large numbers: subtracting a
    // value near them is exact.
    int origin = 1;
    while (origin < n && (ismissing(x[origin]) || ismissing(y[origin])))
        ++origin;
    const double x0 = x[origin], y0 = y[origin];
    for (int i = 1; i <= n; ++i) {
        if (!ismissing(x[i]))
            x[i] -= x0;
        if (!ismissing(y[i]))
            y[i] -= y0;
    }
    double a = 0, b = 0, siga = 0, sigb = 0, chi2 = 0, q = 0;
    bool err = false;
    linefit(x, y, n, TarrayD(), 0, a, b, siga, sigb, chi2, q, false, err);
    // A value of y without an x beside it has no residual: its cell gets "?".
    QStringList lost;
    for (int i = 1; i <= n; ++i)
        if (ismissing(x[i]) && !ismissing(y[i]))
            lost << cols->rownames.value(i - 1);
    QStringList losses;
    if (!lost.isEmpty())
        losses << QStringLiteral("%1 of %2 without a value of %3 in the same row would become ?: %4.")
                      .arg(platform::counted(lost.size(), "value"), target.name, columns.front()->name,
                           platform::someNames(lost));
    if (!err && !confirmChange(d, cols->read, losses))
        return;
    if (!err) {
        GridModel &g = d.MainGrid;
        GridUpdate update(g);
        for (int i = 1; i <= n; ++i) {
            const int r = cols->firstrow + i - 1;
            if (ismissing(x[i]) || ismissing(y[i]))
                g.setCell(target.colnum, r, std::string_view("?"));
            else
                writeNumber(g, target.colnum, r, y[i] - (b * x[i] + a));
        }
    }
    finishTableChange(d);
}

void convertToRanks(TmainData &d)
{
    TcolumnsP cols;
    if (!d.getcolumns(cols) || !confirmChange(d, cols->read))
        return;
    {
        GridUpdate update(d.MainGrid);
        for (const Tcolumn *col : numericColumns(*cols)) {
            TarrayD values(1, 0), rows(1, 0);
            for (int j = 1; j <= col->nall; ++j)
                if (!ismissing(col->vec[j])) {
                    values.push_back(col->vec[j]);
                    rows.push_back(col->firstrow + j - 1);
                }
            const int n = static_cast<int>(values.size()) - 1;
            double ties = 0;
            sortvec2(n, values, rows);
            rankties(n, values, ties);
            for (int k = 1; k <= n; ++k)
                writeNumber(d.MainGrid, col->colnum, static_cast<int>(rows[k]), values[k]);
        }
    }
    finishTableChange(d);
}

void rowPercentage(TmainData &d)
{
    transformRows(
        d, [](double x) { return x; }, [](double x, double sum) { return x * 100 / sum; },
        QStringLiteral("the values summing to 0"), true);
}

void rowNormalizeLength(TmainData &d)
{
    transformRows(
        d, [](double x) { return x * x; }, [](double x, double squares) { return x / std::sqrt(squares); },
        QStringLiteral("every value 0"));
}

// Rows whose landmarks 1 and 2 coincide within the rounding of their
// coordinates have no baseline to register on: they stay as they are and
// are named afterwards. Each row is scaled by a power of two of its
// baseline's length, so no square overflows or underflows.
void booksteinFit2D(TmainData &d)
{
    TmyarrayP arr;
    if (!d.getfilledarray(arr))
        return;
    if (arr->numcolumns < 6) {
        platform::showError(QStringLiteral("At least six columns (three landmarks) must be selected"));
        return;
    }
    if (!confirmChange(d, arr->read))
        return;
    const int landmarks = arr->numcolumns / 2;
    GridModel &g = d.MainGrid;
    QStringList unchanged;
    std::vector<double> fitted(2 * landmarks + 1);
    {
        GridUpdate update(g);
        for (int i = 1; i <= arr->numrows; ++i) {
            const auto p = [&](int j) { return arr->arr[i][j]; };
            const double x1 = p(1), y1 = p(2);
            const double baseline = std::max(std::fabs(p(3) - x1), std::fabs(p(4) - y1));
            const double magnitude = std::max({std::fabs(x1), std::fabs(y1), std::fabs(p(3)), std::fabs(p(4))});
            bool usable = baseline > 4 * std::numeric_limits<double>::epsilon() * magnitude && std::isfinite(baseline);
            const int e = usable ? std::ilogb(baseline) : 0;
            const double dx = std::ldexp(p(3) - x1, -e), dy = std::ldexp(p(4) - y1, -e), d2 = dx * dx + dy * dy;
            for (int k = 1; k <= landmarks && usable; ++k) {
                const double v = std::ldexp(p(2 * k - 1) - x1, -e), w = std::ldexp(p(2 * k) - y1, -e);
                fitted[2 * k - 1] = (dx * v + dy * w) / d2;
                fitted[2 * k] = (dx * w - dy * v) / d2;
                usable = std::isfinite(fitted[2 * k - 1]) && std::isfinite(fitted[2 * k]);
            }
            if (!usable) {
                unchanged << arr->rownames.value(i - 1);
                continue;
            }
            for (int j = 1; j <= 2 * landmarks; ++j)
                writeNumber(g, arr->datacolnums[j], arr->firstrow + i - 1, fitted[j]);
        }
    }
    finishTableChange(d);
    reportUnchanged(unchanged, QStringLiteral("as landmarks 1 and 2 coincide or the coordinates overflow"));
}
