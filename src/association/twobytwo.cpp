/*
 * Tests and estimates effects in 2 x 2 tables of counts, read from arrays that count from 1. Each
 * analysis runs in three stages: one function checks the table and fills a result struct, a second
 * formats that struct, and a third joins them into a TableText with either the refusal or the
 * markup. Refusals are returned before the struct is written, so its fields mean something only
 * when the returned text is empty. Undefined values travel as NaN through to the formatting.
 */
#include "association/twobytwo.h"

#include "numlib/distributions.h"
#include "numlib/specfunc.h"
#include "univariate/testmarkup.h"

#include <algorithm>
#include <cmath>
#include <limits>

using testmarkup::ind;
using testmarkup::num;

namespace twobytwo {

// Normal quantile leaving 2.5% in each tail, rounded to two decimals; both kinds of interval use
// it.
constexpr double z975 = 1.96;

// "Missing values ..." or "Negative counts ..." when a cell cannot be a count.
QString countsmessage(const Tmyarray &arr, const QString &missingText)
{
    for (int i = 1; i <= arr.numrows; ++i)
        for (int j = 1; j <= arr.numcolumns; ++j) {
            // Tested before the sign, so a missing cell gets its own message whatever the sign of
            // missingcode. The first bad cell in row order decides the message.
            if (arr.arr[i][j] == missingcode)
                return missingText;
            if (arr.arr[i][j] < 0)
                return QStringLiteral("Negative counts not allowed");
        }
    return {};
}

// erfc(|z| / sqrt 2) is the normal probability beyond z in both tails: z = 1.96 or -1.96 gives
// about 0.05.
double twosided(double z) { return erfcc(std::fabs(z) / std::sqrt(2.0)); }

// value / e^(1.96 s) .. value e^(1.96 s) and z = ln(value) / s; the interval,
// z and p are undefined without a positive finite value and standard error.
EffectEstimate logscale(double value, double s)
{
    // An infinite ratio becomes NaN, but a ratio of 0 keeps its value and loses only the interval,
    // z and p. For value 2 and s 0.5 the factor is e^0.98 = 2.66, so the interval is 0.75 to 5.33,
    // with z = 1.39 and p = 0.17.
    EffectEstimate e{std::isfinite(value) ? value : NaN, NaN, NaN, NaN, NaN};
    if (std::isfinite(value) && value > 0 && std::isfinite(s) && s > 0) {
        e.lower = value / std::exp(z975 * s);
        e.upper = value * std::exp(z975 * s);
        e.z = std::log(value) / s;
        e.p = twosided(e.z);
    }
    return e;
}

QString line(const QString &label, const QString &value) { return label + ind(150) + value + QStringLiteral("<br>"); }

QString interval(const EffectEstimate &e)
{
    return line(QStringLiteral("<b>95% confidence:</b>"),
                QStringLiteral("[") + num(e.lower, 4) + QStringLiteral(" .. ") + num(e.upper, 4) + QStringLiteral("]"));
}

} // namespace twobytwo

QString mantelhaenszel(const Tmyarray &arr, MantelHaenszel &r)
{
    if (arr.numcolumns != 2 || arr.numrows % 2 != 0)
        return QStringLiteral("Two columns, and even number of rows required");
    const QString refused = twobytwo::countsmessage(arr, QStringLiteral("Missing values not supported"));
    if (!refused.isEmpty())
        return refused;
    double S = 0, V = 0, concordant = 0, discordant = 0;
    // The even row count checked above keeps row i + 1 inside the table.
    for (int i = 1; i < arr.numrows; i += 2) {
        const double a = arr.arr[i][1], b = arr.arr[i][2], c = arr.arr[i + 1][1], d = arr.arr[i + 1][2];
        const double n = a + b + c + d;
        // Also keeps n * n * n - n * n, which is 0 for n = 0 and n = 1, out of the division below.
        if (n < 2)
            continue;
        // Observed minus expected count of the first cell, given the margins. The stratum 10 5 / 4
        // 11 has n = 30 and expects 15 * 14 / 30 = 7, so it adds 3 to S and 50400 / 26100 = 1.93
        // to V. Strata with opposite effects cancel in S.
        S += a - (a + b) * (a + c) / n;
        V += (a + b) * (a + c) * (b + d) * (c + d) / (n * n * n - n * n);
        concordant += a * d / n;
        discordant += b * c / n;
    }
    // The correction stops at 0: without the limit, |S| = 0.3 would be squared from -0.2 and give
    // a positive chi-square.
    const double excess = std::max(0.0, std::fabs(S) - 0.5);
    // V stays 0 when each counted stratum has an empty row or column, or when none is counted.
    r.chi2 = V > 0 ? excess * excess / V : NaN;
    r.p = V > 0 ? GAMMQ(0.5, r.chi2 / 2) : NaN;
    r.oddsratio = discordant > 0 ? concordant / discordant : NaN;
    return {};
}

QString mantelhaenszelmarkup(const MantelHaenszel &r)
{
    return twobytwo::line(QStringLiteral("<b>chi<sup>2</sup><sub>MH</sub></b>:"), num(r.chi2)) +
           twobytwo::line(QStringLiteral("<b><i>p</i> (same)</b>:"), num(r.p)) +
           twobytwo::line(QStringLiteral("<b>Common odds ratio</b>:"), num(r.oddsratio));
}

TableText mantelhaenszeltext(const Tmyarray &arr)
{
    MantelHaenszel r;
    const QString refused = mantelhaenszel(arr, r);
    // TableText is filled by position, error first; an empty error is what tells the form to show
    // the markup.
    return refused.isEmpty() ? TableText{{}, mantelhaenszelmarkup(r)} : TableText{refused, {}};
}

QString riskodds(const Tmyarray &arr, RiskOdds &r)
{
    if (arr.numrows != 2 || arr.numcolumns != 2)
        return QStringLiteral("Exactly 2 rows and 2 columns required");
    const QString refused = twobytwo::countsmessage(arr, QStringLiteral("Missing values not allowed for risk/odds analysis"));
    if (!refused.isEmpty())
        return refused;
    const double a = arr.arr[1][1], b = arr.arr[1][2], c = arr.arr[2][1], d = arr.arr[2][2];
    const double R1 = a + b, R2 = c + d, N = R1 + R2;
    if (R1 <= 0 || R2 <= 0)
        return QStringLiteral("All-zero rows not allowed");
    // With both columns filled, the pooled proportion P lies strictly between 0 and 1, so the root
    // that divides zpooled is not 0.
    if (a + c == 0 || b + d == 0)
        return QStringLiteral("All-zero columns not allowed");
    const double p1 = a / R1, p2 = c / R2;

    EffectEstimate &rd = r.difference;
    rd.value = p1 - p2;
    const double s = std::sqrt(p1 * (1 - p1) / R1 + p2 * (1 - p2) / R2);
    // s is 0 when each row has all its counts in one column. For 5 0 / 0 5 the unpooled z and the
    // interval are NaN, while zpooled is still 1 / sqrt(0.25 * 0.4) = 3.16.
    if (s > 0) {
        rd.lower = rd.value - twobytwo::z975 * s;
        rd.upper = rd.value + twobytwo::z975 * s;
        rd.z = rd.value / s;
        rd.p = twobytwo::twosided(rd.z);
    } else {
        rd.lower = rd.upper = rd.z = rd.p = NaN;
    }
    const double P = (a + c) / N;
    r.zpooled = rd.value / std::sqrt(P * (1 - P) * (1 / R1 + 1 / R2));
    r.ppooled = twobytwo::twosided(r.zpooled);

    // Zero cells are left to floating-point division. With c = 0 both ratios are infinite and
    // logscale turns them into NaN; with a = 0 both are 0 and only their intervals and tests are
    // undefined. The table 10 5 / 4 11 gives a risk ratio of 2.5 and an odds ratio of 5.5.
    r.riskratio = twobytwo::logscale(p1 / p2, std::sqrt(1 / a - 1 / R1 + 1 / c - 1 / R2));
    r.oddsratio = twobytwo::logscale(a * d / (b * c), std::sqrt(1 / a + 1 / b + 1 / c + 1 / d));
    return {};
}

QString riskoddsmarkup(const RiskOdds &r)
{
    using twobytwo::line;
    const QString same = QStringLiteral("<b><i>p</i> (same):</b>");
    const QString ratio1 = QStringLiteral("<b><i>p</i> (ratio=1):</b>");
    const QString z = QStringLiteral("<b><i>z:</i></b>");
    // The interval of the difference shares its standard error with z unpooled, so it can disagree
    // with the p of z pooled.
    return line(QStringLiteral("<b>Risk difference:</b>"), num(r.difference.value)) + twobytwo::interval(r.difference) +
           line(QStringLiteral("<b><i>z pooled:</i></b>"), num(r.zpooled)) + line(same, num(r.ppooled)) +
           line(QStringLiteral("<b><i>z unpooled:</i></b>"), num(r.difference.z)) + line(same, num(r.difference.p)) +
           QStringLiteral("<hr><br>") + line(QStringLiteral("<b>Risk ratio:</b>"), num(r.riskratio.value)) +
           twobytwo::interval(r.riskratio) + line(z, num(r.riskratio.z)) + line(ratio1, num(r.riskratio.p)) +
           QStringLiteral("<hr><br>") + line(QStringLiteral("<b>Odds ratio:</b>"), num(r.oddsratio.value)) +
           twobytwo::interval(r.oddsratio) + line(z, num(r.oddsratio.z)) + line(ratio1, num(r.oddsratio.p));
}

TableText riskoddstext(const Tmyarray &arr)
{
    RiskOdds r;
    const QString refused = riskodds(arr, r);
    return refused.isEmpty() ? TableText{{}, riskoddsmarkup(r)} : TableText{refused, {}};
}
