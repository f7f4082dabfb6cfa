#include "strat/rangeintervals.h"

#include "numlib/descriptive.h"
#include "numlib/minimise.h"
#include "numlib/specfunc.h"
#include "platform/entries.h"
#include "platform/numberformat.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace rangeconf {

double alphafactor(int H, double C) { return std::pow(1.0 - C, -1.0 / (H - 1)) - 1; }

double fx(double alpha, double H, double C)
{
    return 1 - (2 * std::pow(alpha + 1, -(H - 1)) - std::pow(2 * alpha + 1, -(H - 1)) + C);
}

double rtbis(double x1, double x2, double xacc, double H, double C)
{
    return bisectroot([H, C](double alpha) { return fx(alpha, H, C); }, x1, x2, xacc, false);
}

double betafactor(int H, double C)
{
    const double upper = C < 0.9 ? 7 : C < 0.98 ? 29 : 150;
    // Halved down to the precision of a double, so that every printed digit holds.
    return rtbis(0, upper, upper * std::numeric_limits<double>::epsilon(), H, C);
}

namespace {

struct Interval {
    double C, from, to;
    const char *end;
};

} // namespace

QString parametrictext(const QString &horizons, const QString &oldest, const QString &youngest)
{
    int H;
    if (!platform::toInteger(horizons, H) || H < 2)
        return QStringLiteral("Invalid value for number of horizons<br>");
    double x1, x2;
    if (!numfmt::parse(oldest, x1))
        return QStringLiteral("Invalid value for oldest occurrence date<br>");
    if (!numfmt::parse(youngest, x2))
        return QStringLiteral("Invalid value for youngest occurrence date<br>");
    const double L = x2 - x1;
    std::vector<Interval> oldend, youngend, total;
    for (std::size_t k = 0; k < parametriclevels.size(); ++k) {
        const double C = parametriclevels[k];
        const double a = alphafactor(H, C), b = betafactor(H, C);
        const char *end = k + 1 < parametriclevels.size() ? "<br>" : "<br><br>";
        oldend.push_back({C, x1 - a * L, x1, end});
        youngend.push_back({C, x2, x2 + a * L, end});
        total.push_back({C, x1 - b * L, x2 + b * L, "<br>"});
    }
    // 5 significant digits, or as many more as it takes for the two bounds
    // of every interval to differ and, far from zero, to show a thousandth of
    // the range's length (the ends of a range at a depth of 1234.5 m lie
    // closer together than 5 digits show); one precision for the whole
    // text, so that its lines read alike.
    int digits = 5;
    double far = 0;
    for (const auto *part : {&oldend, &youngend, &total})
        for (const Interval &i : *part) {
            digits = std::max(digits, numfmt::distinctprecision({i.from, i.to}, 5));
            far = std::max({far, std::fabs(i.from), std::fabs(i.to)});
        }
    digits = numfmt::spreadprecision(far, L, digits);
    const auto lines = [digits](const QString &heading, const std::vector<Interval> &part) {
        QString text = heading;
        for (const Interval &i : part)
            text += QStringLiteral("%1% conf: (").arg(std::lround(i.C * 100)) + numfmt::result(i.from, digits) +
                    QStringLiteral(", ") + numfmt::result(i.to, digits) + QStringLiteral(")") + QLatin1String(i.end);
        return text;
    };
    return lines(QStringLiteral("<b>Oldest occurrence</b><br>"), oldend) +
           lines(QStringLiteral("<b>Youngest occurrence</b><br>"), youngend) +
           lines(QStringLiteral("<b>Total range:</b><br>"), total);
}

double LnPermute(int n, int r) { return lngamma9(n + 1) - lngamma9(n - r + 1) - lngamma9(r + 1); }

// The cumulative sum is carried from one count to the next: the same terms
// added in the same order as summing each from 0, in linear time.
void computeranks(double C, double gamma, int N, int &xlow, int &xup)
{
    xlow = -1;
    xup = N + 1;
    double s = 0;
    for (int i = 0; i <= N; ++i) {
        s += std::exp(LnPermute(N, i)) * std::pow(C, i) * std::pow(1 - C, N - i);
        if (gamma > s && i > xlow)
            xlow = i;
        if (s > 1 - gamma && i < xup)
            xup = i;
    }
}

bool freecolumn(const TarrayD &values, FreeColumn &column)
{
    column.levels = presentvalues(values);
    const int n = static_cast<int>(column.levels.size()) - 1;
    if (n < 6)
        return false;
    sortvec(n, column.levels);
    column.gaps = n - 1;
    TarrayD gaps(n);
    for (int l = 1; l <= column.gaps; ++l)
        gaps[l] = column.levels[l + 1] - column.levels[l];
    sortvec(column.gaps, gaps);
    const double gamma = (1.0 - 0.95) * 0.5;
    for (std::size_t k = 0; k < freelevels.size(); ++k) {
        FreeBound &b = column.bounds[k];
        computeranks(freelevels[k], gamma, column.gaps, b.xlow, b.xup);
        b.lower = b.xlow == -1 ? 0 : gaps[b.xlow + 1];
        b.upper = b.xup >= column.gaps ? -1 : gaps[b.xup + 1];
    }
    return true;
}

std::array<QString, 6> freeboundtexts(const FreeColumn &column)
{
    std::vector<double> gaps;
    for (const FreeBound &b : column.bounds) {
        if (b.xlow != -1)
            gaps.push_back(b.lower);
        if (b.xup < column.gaps)
            gaps.push_back(b.upper);
    }
    // A gap does not move with the levels: the spread keeps the usual digits.
    const double range = column.levels[column.gaps + 1] - column.levels[1];
    const QStringList texts = numfmt::spreadtexts(gaps, range, 5, 2);
    std::array<QString, 6> shown;
    int next = 0;
    for (std::size_t k = 0; k < column.bounds.size(); ++k) {
        const FreeBound &b = column.bounds[k];
        shown[2 * k] = b.xlow == -1 ? QStringLiteral("0") : texts[next++];
        shown[2 * k + 1] = b.xup < column.gaps ? texts[next++] : QStringLiteral("*");
    }
    return shown;
}

} // namespace rangeconf
