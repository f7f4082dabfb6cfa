#include "multivariate/pairhotel.h"

#include "multivariate/parametric.h"
#include "numlib/classictests.h"
#include "numlib/rounding.h"
#include "numlib/specfunc.h"
#include "platform/numberformat.h"

#include <optional>
#include <vector>

namespace pairhoteltest {

constexpr int MaxExactPairs = 16;

// T^2 = n d' S^-1 d of the n x p differences D, pair i's taken with the
// sign of bit i - 1 of signs (set: negated); none when S could not be
// inverted.
std::optional<double> pairedT2(const TarrayDD &D, int n, int p, unsigned signs)
{
    TarrayDD flipped = D;
    for (int i = 1; i <= n; ++i)
        if (signs >> (i - 1) & 1u)
            for (int j = 1; j <= p; ++j)
                flipped[i][j] = -D[i][j];
    const std::vector<int> rows = allrows(n);
    const TarrayD mean = rowsmean(flipped, rows, p);
    TarrayDD S = centredcrossproducts(flipped, rows, p);
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= p; ++j)
            S[i][j] /= n - 1;
    TarrayDD inverse;
    if (!invertcovariance(S, p, inverse))
        return std::nullopt;
    return n * quadraticform(inverse, mean, p);
}

QString pairhotelline(const QString &caption, const QString &value)
{
    return QStringLiteral("<b>") + caption + QStringLiteral(":</b><ind x=\"120\">") + value + QStringLiteral("<br>");
}

} // namespace pairhoteltest

using namespace pairhoteltest;

QString pairhotelrefusal(const Tmyarray &a)
{
    if (a.numrows < 4 || a.numcolumns < 2)
        return QStringLiteral("At least 4 rows and 2 columns required");
    const int ma = int(grouprows(a, 1).size()), mb = int(grouprows(a, 2).size());
    if (ma <= 1 || mb <= 1 || a.numgroups1 != 2)
        return QStringLiteral("Two groups not properly marked");
    if (ma != mb)
        return QStringLiteral("The two groups have unequal number of rows");
    if (a.numcolumns >= ma)
        return QStringLiteral("Need more cases than variables");
    return missingvaluesrefusal(a);
}

PairhotelResult pairhotel(const Tmyarray &a)
{
    PairhotelResult t;
    const std::vector<int> first = grouprows(a, 1), second = grouprows(a, 2);
    const int n = int(first.size()), p = a.numcolumns;
    // The differences of the pairs as recorded (recordeddifferences), so
    // that sign patterns whose T^2 tie in the data tie as measured at any
    // offset.
    TarrayDD D(n + 1, p + 1), rounding(n + 1, p + 1);
    TarrayD x(size_t(n + 1)), y(size_t(n + 1)), carried;
    for (int j = 1; j <= p; ++j) {
        for (int i = 1; i <= n; ++i) {
            x[size_t(i)] = a.arr[first[size_t(i - 1)]][j];
            y[size_t(i)] = a.arr[second[size_t(i - 1)]][j];
        }
        const TarrayD d = recordeddifferences(x, y, &carried);
        for (int i = 1; i <= n; ++i) {
            D[i][j] = d[size_t(i)];
            rounding[i][j] = carried[size_t(i)];
        }
    }
    const QString illconditioned = QStringLiteral("Error in Gauss - ill conditioned matrix");
    const std::optional<double> observed = pairedT2(D, n, p, 0);
    if (!observed) {
        t.error = illconditioned;
        return t;
    }
    t.T2 = *observed;
    t.df1 = p;
    t.df2 = n - p;
    t.F = t.T2 * t.df2 / (double(p) * (n - 1));
    t.p = betai(t.df2 / 2.0, p / 2.0, t.df2 / (t.df2 + p * t.F));
    t.markup = pairhotelline(QStringLiteral("<i>T</i><sup>2</sup>"), numfmt::gen(t.T2, 5, 2));
    t.markup += pairhotelline(QStringLiteral("<i>F</i>"), numfmt::gen(t.F, 5, 2));
    t.markup += pairhotelline(QStringLiteral("df1"), QString::number(t.df1));
    t.markup += pairhotelline(QStringLiteral("df2"), QString::number(t.df2));
    t.markup += pairhotelline(QStringLiteral("<i>p</i> (same)"), numfmt::gen(t.p, 5, 2));
    if (n > MaxExactPairs)
        return t;
    // A sign pattern and its complement give the same T^2: the patterns
    // with the last pair unflipped stand for both.
    const unsigned half = 1u << (n - 1);
    // Patterns tie within the rounding the differences carry into T^2.
    const double tied = 2 * carriedrounding(D, rounding, [n, p](const TarrayDD &moved) {
        return pairedT2(moved, n, p, 0).value_or(0.0);
    });
    int count = 0;
    for (unsigned k = 0; k < half; ++k) {
        const std::optional<double> T2k = pairedT2(D, n, p, k);
        if (!T2k) {
            t.error = illconditioned;
            return t;
        }
        count += 2 * reachesobserved(*T2k, t.T2, 0, tied);
    }
    // The share of all 2^n patterns, the observed one among them: an
    // enumeration counts every pattern once.
    t.exact = true;
    t.exactp = count / (2.0 * half);
    t.markup += pairhotelline(QStringLiteral("Exact <i>p</i> (same)"), numfmt::gen(t.exactp, 4, 2));
    return t;
}

TableText pairhoteltext(const Tmyarray &a)
{
    const QString refused = pairhotelrefusal(a);
    if (!refused.isEmpty())
        return {refused, {}};
    const PairhotelResult t = pairhotel(a);
    return {t.error, t.markup};
}
