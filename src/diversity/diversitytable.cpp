/*
 * Turns computed diversity results into what the window shows: grid cells, notes, and the values,
 * limits and label of the plot. Nothing is kept between calls; each function works from the
 * results and display settings it is given. Grid and plot share one conversion of Shannon's H to
 * bits, so both show the same unit for the same log2 setting.
 */
#include "diversity/diversitytable.h"

#include "platform/resultnumber.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace diversitytable {

// Indexed by row number, with element 0 unused because row 0 holds the headings. The order must
// match the row constants such as TaxaRow and ShannonRow.
const char *const RowKeys[DivRowCount + 1] = {
    "",          "Taxa_S",         "Individuals",    "Dominance_D",  "Simpson_1-D",
    "Shannon_H", "Evenness_e^H/S", "Brillouin",      "Menhinick",    "Margalef",
    "Equitability_J", "Fisher_alpha", "Berger-Parker", "Chao-1",    "iChao-1",
    "ACE"};

// Indexed like RowKeys, so a change in the order of rows has to be made in both tables.
const char *const PlotLabels[DivRowCount + 1] = {
    "",  "S",         "N",         "D",    "1-D",   "H",       "exp(H)/S", "Brillouin",
    "Menhinick", "Margalef", "J", "alpha", "Berger", "Chao-1", "iChao-1", "ACE"};

QString number(double v) { return std::isnan(v) ? QStringLiteral("NA") : numfmt::gen(v, 4, 2); }

// Shannon's H and its limits in bits when log2.
double inbits(double v, int row, bool log2) { return row == ShannonRow && log2 ? v / std::numbers::ln2 : v; }

// Taxa and individuals are counts and are written as integers, without the decimals of the other
// rows. Equitability divides H by ln S, which is 0 for a single taxon, so its cell stays blank
// there.
QString valuetext(const DiversityResult &r, int row, const DiversityDisplay &d)
{
    if (row == TaxaRow || row == IndividualsRow)
        return QString::number(row == TaxaRow ? int64_t(r.S) : r.n);
    if (row == EquitabilityRow && r.S <= 1)
        return {};
    return number(inbits(gridvalue(r, row, d.aceforS), row, d.log2));
}

// The two limit texts of row, empty where the CI type gives none.
std::pair<QString, QString> limittexts(const DiversityResult &r, int row, const DiversityDisplay &d)
{
    const bool analytic = d.type == DivCI::Analytic;
    // Called only when the CI type gives limits: whatever is not analytic is read from the
    // bootstrap. Rows without an analytic formula return two empty texts, so their limit cells are
    // blank and not "NA".
    if (analytic && !hasanalyticlimits(row))
        return {};
    const DivInterval l = analytic ? r.analytic[size_t(row)] : r.boot[size_t(row)];
    if (row == TaxaRow || row == IndividualsRow)
        return {QString::number(int64_t(l.lo)), QString::number(int64_t(l.hi))};
    return {number(inbits(l.lo, row, d.log2)), number(inbits(l.hi, row, d.log2))};
}

} // namespace diversitytable

using namespace diversitytable;

CellStore diversitycells(const std::vector<DiversityResult> &results, const QStringList &names,
                         const DiversityDisplay &display)
{
    const bool limits = display.type != DivCI::None;
    // With limits each sample takes three columns, after the one column of row keys. Two samples
    // then need 3 * 2 + 1 = 7 columns, and their values stand in columns 1 and 4; without limits
    // there are 3 columns, with values in 1 and 2.
    const int ncols = int(results.size()), width = limits ? 3 : 1;
    CellStore cells;
    cells.resize(width * ncols + 1, DivRowCount + 1);
    for (int row = 1; row <= DivRowCount; ++row)
        cells.set(0, row, QLatin1String(RowKeys[row]));
    if (display.log2)
        cells.set(0, ShannonRow, QStringLiteral("ShannonH_log2"));
    for (int c = 1; c <= ncols; ++c) {
        const DiversityResult &r = results[size_t(c - 1)];
        const int col = width * (c - 1) + 1;
        // value gives an empty heading when there are fewer names than results, where an index
        // would be out of range.
        cells.set(col, 0, names.value(c - 1));
        if (limits) {
            cells.set(col + 1, 0, QStringLiteral("95% Lower"));
            cells.set(col + 2, 0, QStringLiteral("95% Upper"));
        }
        for (int row = 1; row <= DivRowCount; ++row) {
            cells.set(col, row, valuetext(r, row, display));
            if (limits) {
                const auto [lo, hi] = limittexts(r, row, display);
                cells.set(col + 1, row, lo);
                cells.set(col + 2, row, hi);
            }
        }
    }
    return cells;
}

// Each note is added only when the run calls for it, so the text is empty when none applies.
QString diversitynotes(const std::vector<DiversityResult> &results, const DiversityDisplay &display)
{
    QStringList notes;
    if (display.unbiased)
        notes << QStringLiteral("Evenness and equitability take Shannon's H without the bias correction, "
                                "which can lift H above ln S.");
    if (std::any_of(results.begin(), results.end(), [](const DiversityResult &r) { return std::isinf(r.alpha); }))
        notes << QStringLiteral("Fisher's alpha is NA where a sample has no more individuals than taxa (every "
                                "taxon a singleton): alpha then grows without bound.");
    // Looks at the flag of the limits on display alone: the analytic one for analytic limits, the
    // bootstrap one for either bootstrap type, and none without limits.
    const bool bounded = std::any_of(results.begin(), results.end(), [&](const DiversityResult &r) {
        return display.type == DivCI::Analytic ? r.analyticbounded
                                               : display.type != DivCI::None && r.bootbounded;
    });
    if (bounded)
        notes << QStringLiteral("Limits that reached past the range of their index are cut at its bound: "
                                "dominance, Simpson, evenness, equitability and Berger-Parker lie from 0 to 1, "
                                "Shannon's H, Brillouin and Fisher's alpha are not below 0, and Chao-1, iChao-1 "
                                "and ACE are not below the taxa observed.");
    return notes.join(QLatin1Char('\n'));
}

double plottedvalue(const DiversityResult &r, int row, bool log2)
{
    // H is computed with natural logarithms, and dividing by ln 2 gives bits: ln 4 = 1.386 becomes
    // 2. An infinite value, as Fisher's alpha can be, is turned into NaN below, because
    // columnsplot leaves out just NaN and an infinite point would spoil the scale.
    const double v = inbits(plotvalue(r, row), row, log2);
    return std::isfinite(v) ? v : NaN;
}

DivInterval plottedlimits(const DiversityResult &r, int row, bool haveboot, bool analytic, bool log2)
{
    if (row == IndividualsRow)
        return {};
    DivInterval l;
    // Bootstrap limits go before analytic ones, whatever the second flag says. If neither applies,
    // l keeps its initial limits, which the conversion below passes on unchanged for all rows but
    // Shannon's.
    if (haveboot)
        l = r.boot[size_t(row)];
    else if (analytic && hasanalyticlimits(row))
        l = r.analytic[size_t(row)];
    return {inbits(l.lo, row, log2), inbits(l.hi, row, log2)};
}

// row must lie from 1 to DivRowCount, as the table is read without a range check.
QString plotlabel(int row, bool log2)
{
    return row == ShannonRow && log2 ? QStringLiteral("H (log2)") : QLatin1String(PlotLabels[row]);
}
