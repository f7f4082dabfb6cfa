/*
 * Reduces samples to presence flags and computes the beta diversity indices from them, for the
 * whole set or for two samples at a time. betadiversities does all the index arithmetic;
 * betasummary and betapairwise format what it returns. The pairwise grid calls it on a two-sample
 * table, so a changed formula affects both displays.
 */
#include "diversity/betadiv.h"

#include "numlib/arrays.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <cmath>

namespace betadiv {

// e log10(e) with the logarithm of the count taken in single precision.
double countlog(int e) { return e * double(std::log10(float(e))); }

} // namespace betadiv

PresenceTable presencetable(const Tmyarray &arr)
{
    PresenceTable samples(size_t(arr.numcolumns), std::vector<char>(size_t(arr.numrows)));
    for (int j = 1; j <= arr.numcolumns; ++j)
        for (int i = 1; i <= arr.numrows; ++i) {
            // The selection is indexed from 1 with the row first; the table is indexed from 0 with
            // the sample first.
            const double v = arr.arr[i][j];
            samples[size_t(j - 1)][size_t(i - 1)] = !ismissing(v) && v > 0;
        }
    return samples;
}

BetaValues betadiversities(const PresenceTable &samples)
{
    const auto m = int(samples.size());
    const size_t taxa = samples.empty() ? 0 : samples[0].size();
    int S = 0, T = 0, gainslosses = 0, alphamax = 0, alphasum = 0;
    double taxonlogs = 0, samplelogs = 0;
    for (size_t i = 0; i < taxa; ++i) {
        int e = 0;
        for (int j = 0; j < m; ++j) {
            e += samples[size_t(j)][i];
            if (j > 0)
                gainslosses += samples[size_t(j)][i] != samples[size_t(j - 1)][i];
        }
        S += e > 0;
        T += e;
        // Absent taxa are skipped because 0 * log10(0) is NaN and would spoil the sum.
        if (e > 0)
            taxonlogs += betadiv::countlog(e);
    }
    for (const auto &sample : samples) {
        const auto alpha = int(std::count(sample.begin(), sample.end(), char(1)));
        alphasum += alpha;
        alphamax = std::max(alphamax, alpha);
        if (alpha > 0)
            samplelogs += betadiv::countlog(alpha);
    }
    BetaValues b;
    b.fill(NaN);
    // Set before the early return because Cody divides by no count: without any presence it is 0
    // while the others stay NaN.
    b[Cody] = gainslosses / 2.0;
    if (alphasum == 0)
        return b;
    const double meanalpha = double(alphasum) / m;
    // For samples {A, B} and {B, C}, S = 3 and the mean is 2, so Whittaker is 0.5; Routledge is
    // 0.602 - 0.151 - 0.301 = 0.15.
    b[Whittaker] = S / meanalpha - 1;
    // With a single sample this is 0 / 0, so NaN.
    b[Harrison] = b[Whittaker] / (m - 1);
    b[Routledge] = std::log10(double(T)) - taxonlogs / T - samplelogs / T;
    b[WilsonShmida] = gainslosses / (2 * meanalpha);
    b[Mourelle] = b[WilsonShmida] / (m - 1);
    b[Harrison2] = (double(S) / alphamax - 1) / (m - 1);
    b[Williams] = 1 - double(alphamax) / S;
    return b;
}

const QStringList &betaindexnames()
{
    static const QStringList names{QStringLiteral("Whittaker"),     QStringLiteral("Harrison"),
                                   QStringLiteral("Cody"),          QStringLiteral("Routledge"),
                                   QStringLiteral("Wilson-Shmida"), QStringLiteral("Mourelle"),
                                   QStringLiteral("Harrison 2"),    QStringLiteral("Williams")};
    return names;
}

QString betasummary(const BetaValues &values)
{
    QString markup = QStringLiteral("<b>Global beta diversities</b><br><br>");
    for (int k = 0; k < BetaIndexCount; ++k)
        markup += QStringLiteral("<b>") + betaindexnames()[k] + QStringLiteral(":</b><ind x=\"150\">") +
                  numfmt::gen(values[size_t(k)], 5, 2) + QStringLiteral("<br>");
    return markup;
}

CellStore betapairwise(const PresenceTable &samples, BetaIndex index, const QStringList &names)
{
    const auto M = int(samples.size());
    CellStore cells;
    cells.resize(M + 1, M + 1);
    for (int i = 1; i <= M; ++i) {
        cells.set(i, i, QStringLiteral("0"));
        cells.set(0, i, names.value(i - 1));
        cells.set(i, 0, names.value(i - 1));
        for (int j = 1; j < i; ++j) {
            const PresenceTable pair{samples[size_t(j - 1)], samples[size_t(i - 1)]};
            // Tested here because Cody would otherwise show 0 for two empty samples, not "NA".
            const bool empty = std::ranges::none_of(pair[0], [](char p) { return p; }) &&
                               std::ranges::none_of(pair[1], [](char p) { return p; });
            const QString text = empty ? QStringLiteral("NA") : numfmt::gen(betadiversities(pair)[size_t(index)], 5, 2);
            cells.set(j, i, text);
            // One calculation serves both cells, since for two samples no index depends on their
            // order.
            cells.set(i, j, text);
        }
    }
    return cells;
}
