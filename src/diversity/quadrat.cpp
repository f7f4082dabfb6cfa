/*
 * Estimates total richness from how many samples each taxon occurs in. The table is reduced to
 * presences, then to a count Y_i per taxon, from which quadratestimates derives all four
 * estimators. The same function serves the observed table and each resample of its columns, so
 * both stay comparable. The analytic variances also need the observed incidence totals, and
 * quadrattext sets everything out as markup.
 */
#include "diversity/quadrat.h"

#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "platform/numberformat.h"

#include <cmath>

namespace quadrat {

// Tallies over Y: S taxa found at all, Q1 in exactly one sample, Q2 in exactly two, and T the sum
// of all incidences.
struct Incidence {
    int S = 0, Q1 = 0, Q2 = 0;
    double T = 0;
};

Incidence incidence(const std::vector<int> &Y)
{
    Incidence c;
    for (int y : Y) {
        c.S += y >= 1;
        c.Q1 += y == 1;
        c.Q2 += y == 2;
        c.T += y;
    }
    return c;
}

// Presence of taxon i in sample j, [i][j] from 0.
std::vector<std::vector<char>> presences(const Tmyarray &arr)
{
    std::vector<std::vector<char>> p(size_t(arr.numrows), std::vector<char>(size_t(arr.numcolumns)));
    // The table counts from 1 and the result from 0.
    for (int i = 1; i <= arr.numrows; ++i)
        for (int j = 1; j <= arr.numcolumns; ++j)
            p[size_t(i - 1)][size_t(j - 1)] = !ismissing(arr.arr[i][j]) && arr.arr[i][j] > 0;
    return p;
}

double chao2variance(const Incidence &c, double u, double chao2)
{
    const double Q1 = c.Q1, Q2 = c.Q2;
    // Three cases by the rare taxa: both Q1 and Q2 present, Q1 alone, and no Q1 at all. The second
    // divides by chao2, which is above 0 there because Q1 >= 1 means S >= 1.
    if (c.Q1 >= 1 && c.Q2 >= 1)
        return u * Q1 * (Q1 - 1) / (2 * (Q2 + 1)) + u * u * Q1 * std::pow(2 * Q1 - 1, 2) / (4 * std::pow(Q2 + 1, 2)) +
               u * u * Q1 * Q1 * Q2 * std::pow(Q1 - 1, 2) / (4 * std::pow(Q2 + 1, 4));
    if (c.Q1 >= 1)
        return u * Q1 * (Q1 - 1) / 2 + u * u * Q1 * std::pow(2 * Q1 - 1, 2) / 4 - u * u * std::pow(Q1, 4) / (4 * chao2);
    // The last case divides by S, so an empty table has no variance; quadrattext prints the NaN as
    // NA.
    if (c.S == 0)
        return NaN;
    const double e = std::exp(-c.T / c.S);
    return c.S * e * (1 - e);
}

double jack1variance(const std::vector<std::vector<char>> &p, const Incidence &c, int m)
{
    std::vector<double> k(size_t(m), 0); // taxa found in sample j only
    for (const auto &row : p) {
        int found = 0, where = 0;
        for (int j = 0; j < m; ++j)
            if (row[size_t(j)]) {
                ++found;
                where = j;
            }
        // where holds the last sample with the taxon, which is its only one when found is 1.
        if (found == 1)
            ++k[size_t(where)];
    }
    double squares = 0;
    for (double kj : k)
        squares += kj * kj;
    // The k_j sum to Q1, so this measures how unevenly the single-sample taxa are spread. For m =
    // 3 and k = 2, 1, 0 it is 2/3 * (5 - 9/3) = 1.33; an even spread gives 0.
    return (m - 1.0) / m * (squares - double(c.Q1) * c.Q1 / m);
}

QString numberorna(double v) { return std::isfinite(v) ? numfmt::gen(v, 6, 2) : QStringLiteral("NA"); }

QString estimatelines(const QuadratEstimates &e, const QString &chao2, const QString &jack1, const QString &jack2,
                      const QString &boot)
{
    const auto line = [](const char *label, double v, const QString &second) {
        return QStringLiteral("<b>%1:</b><ind x=\"100\">").arg(QLatin1String(label)) + numfmt::gen(v, 6, 2) +
               QStringLiteral("<ind x=\"200\">") + second + QStringLiteral("<br>");
    };
    return line("Chao 2", e.chao2, chao2) + line("Jackknife 1", e.jack1, jack1) + line("Jackknife 2", e.jack2, jack2) +
           line("Bootstrap", e.boot, boot);
}

} // namespace quadrat

using namespace quadrat;

QuadratEstimates quadratestimates(const std::vector<int> &Y, int m)
{
    const Incidence c = incidence(Y);
    const double u = (m - 1.0) / m, Q1 = c.Q1, Q2 = c.Q2;
    QuadratEstimates e;
    // With S = 10, Q1 = 4, Q2 = 1 and m = 5, u is 0.8 and chao2 is 10 + 0.8 * 4 * 3 / 4 = 12.4,
    // jack1 13.2 and jack2 10 + 5.6 - 0.45 = 15.15. jack2 divides by m - 1, so m must be at least
    // 2.
    e.chao2 = c.S + u * Q1 * (Q1 - 1) / (2 * (Q2 + 1));
    e.jack1 = c.S + u * Q1;
    e.jack2 = c.S + Q1 * (2.0 * m - 3) / m - Q2 * (m - 2.0) * (m - 2.0) / (double(m) * (m - 1));
    e.boot = c.S;
    for (int y : Y)
        if (y >= 1)
            e.boot += std::pow(1 - double(y) / m, m);
    return e;
}

QuadratRichness quadratrichness(const Tmyarray &arr, int replicates)
{
    const int n = arr.numrows, m = arr.numcolumns;
    const auto p = presences(arr);
    std::vector<int> Y(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            Y[size_t(i)] += p[size_t(i)][size_t(j)];
    QuadratRichness r;
    // Taken before the replicates, which overwrite Y.
    const Incidence c = incidence(Y);
    r.S = c.S;
    r.estimates = quadratestimates(Y, m);
    const double u = (m - 1.0) / m;
    r.chao2sd = std::sqrt(chao2variance(c, u, r.estimates.chao2));
    r.jack1sd = std::sqrt(jack1variance(p, c, m));

    std::vector<TarrayD> values(4, TarrayD(size_t(replicates) + 1, 0));
    std::vector<int> drawn(static_cast<size_t>(m), 0);
    for (int b = 1; b <= replicates; ++b) {
        std::fill(drawn.begin(), drawn.end(), 0);
        // Draws m columns with replacement; drawn[j] counts how often column j came up. Each
        // replicate uses m numbers of the shared generator, so changing the draws shifts the
        // sequence for later users.
        for (int col = 0; col < m; ++col)
            ++drawn[size_t(randomuniform() * m)];
        for (int i = 0; i < n; ++i) {
            Y[size_t(i)] = 0;
            // A column drawn twice counts twice, yet Y_i cannot exceed m because m columns are
            // drawn in total.
            for (int j = 0; j < m; ++j)
                Y[size_t(i)] += p[size_t(i)][size_t(j)] * drawn[size_t(j)];
        }
        const QuadratEstimates e = quadratestimates(Y, m);
        values[0][size_t(b)] = e.chao2;
        values[1][size_t(b)] = e.jack1;
        values[2][size_t(b)] = e.jack2;
        values[3][size_t(b)] = e.boot;
    }
    r.means = {meanvec(values[0]), meanvec(values[1]), meanvec(values[2]), meanvec(values[3])};
    r.sds = {stdevvec(values[0]), stdevvec(values[1]), stdevvec(values[2]), stdevvec(values[3])};
    return r;
}

TableText quadrattext(const Tmyarray &arr)
{
    // Guards the division by m - 1 in the second-order jackknife.
    if (arr.numcolumns < 2)
        return {QStringLiteral("At least two columns (samples) required"), {}};
    if (const QString negative = negativecountsrefusal(arr); !negative.isEmpty())
        return {negative, {}};
    const QuadratRichness r = quadratrichness(arr);
    const QString na = QStringLiteral("NA");
    QString s = QStringLiteral("<b>Original data set:<ind x=\"200\">Standard devs:</b><br><br><b>Observed "
                               "S:</b><ind x=\"100\">") +
                QString::number(r.S) + QStringLiteral("<br>");
    // The extra break after the last NA leaves a blank line before the bootstrap heading.
    s += estimatelines(r.estimates, numberorna(r.chao2sd), numberorna(r.jack1sd), na, na + QStringLiteral("<br>"));
    s += QStringLiteral("<b>Bootstrap replicates, means:<ind x=\"200\">Standard devs:</b><br><br>");
    s += estimatelines(r.means, numfmt::gen(r.sds.chao2, 6, 2), numfmt::gen(r.sds.jack1, 6, 2),
                       numfmt::gen(r.sds.jack2, 6, 2), numfmt::gen(r.sds.boot, 6, 2));
    return {{}, s};
}
