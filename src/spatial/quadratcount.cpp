#include "spatial/quadratcount.h"

#include "numlib/distributions.h"
#include "numlib/random.h"
#include "numlib/specfunc.h"
#include "platform/numberformat.h"

#include <cmath>
#include <vector>

namespace quadratcount {

constexpr int QuadratRounds = 9999;
constexpr double LargeDf = 99999;

// The F test of the index with n - 1 and 99999 degrees of freedom, two-sided.
double randomp(int n, double F)
{
    const double df = n - 1;
    const double U = betai(LargeDf / 2, df / 2, LargeDf / (LargeDf + df * F));
    // With F = 0 the lower tail is empty (and 99999 / F undefined).
    const double L = F > 0 ? betai(df / 2, LargeDf / 2, df / (df + LargeDf / F)) : 0;
    const double p = U - L + 1;
    return p > 1 ? 2 - p : p;
}

double standardized(double Id, double Mu, double Mc, int n)
{
    if (Id > Mc && Mc > 1)
        return 0.5 + 0.5 * (Id - Mc) / (n - Mc);
    if (Mc > Id && Id >= 1)
        return 0.5 * (Id - 1) / (Mc - 1);
    if (1 > Id && Id > Mu)
        return -0.5 * (Id - 1) / (Mu - 1);
    if (1 > Mu && Mu > Id)
        return -0.5 + 0.5 * (Id - Mu) / Mu;
    return 0;
}

// Individuals dropped one by one into quadrats chosen at random; the share
// of rounds whose index is further from 1 than the observed one.
double permutationp(int n, double S1, double Id, RuntimeRandom &generator)
{
    const long long individuals = (long long)S1;
    std::vector<long long> counts(n);
    int further = 0;
    for (int round = 0; round < QuadratRounds; ++round) {
        std::fill(counts.begin(), counts.end(), 0);
        for (long long k = 0; k < individuals; ++k)
            ++counts[generator.integer(n)];
        double s1 = 0, s2 = 0;
        for (long long c : counts) {
            s1 += double(c);
            s2 += double(c) * double(c);
        }
        further += std::abs(morisitaindex(n, s1, s2) - 1) > std::abs(Id - 1) ? 1 : 0;
    }
    return (further + 1) / double(QuadratRounds + 1);
}

QString quadratline(const char *label, double v, const char *end = "<br>")
{
    return QString::fromUtf8(label) + QStringLiteral("<ind x=\"150\">") + numfmt::gen(v, 6) + QString::fromUtf8(end);
}

} // namespace quadratcount

using namespace quadratcount;

double morisitaindex(double n, double S1, double S2) { return n * (S2 - S1) / (S1 * S1 - S1); }

QuadratCounts quadratcounts(const TarrayD &counts, int n, RuntimeRandom &generator)
{
    QuadratCounts q;
    q.n = n;
    for (int i = 1; i <= n; ++i) {
        q.S1 += counts[i];
        q.S2 += counts[i] * counts[i];
    }
    q.Id = morisitaindex(n, q.S1, q.S2);
    q.F = (q.Id * (q.S1 - 1) + n - q.S1) / (n - 1);
    q.p = randomp(n, q.F);
    int err = 0;
    q.Mu = (GETCHI2(n - 1, 0.975, err) - n + q.S1) / (q.S1 - 1);
    q.Mc = (GETCHI2(n - 1, 0.025, err) - n + q.S1) / (q.S1 - 1);
    q.Ip = standardized(q.Id, q.Mu, q.Mc, n);
    q.ppermut = permutationp(n, q.S1, q.Id, generator);
    return q;
}

TableText quadratcounttext(const Tmyarray &selection)
{
    if (selection.numcolumns != 1)
        return {QStringLiteral("One column must be selected"), {}};
    TarrayD counts(1);
    for (int i = 1; i <= selection.numrows; ++i)
        if (!ismissing(selection.arr[i][1]))
            counts.push_back(selection.arr[i][1]);
    const int n = int(counts.size()) - 1;
    if (n < 3)
        return {QStringLiteral("At least 3 values required"), {}};
    double total = 0;
    for (int i = 1; i <= n; ++i)
        total += counts[i];
    if (total < 2)
        return {QStringLiteral("At least 2 individuals required"), {}};
    const QuadratCounts q = quadratcounts(counts, n, runtimegenerator());
    return {{},
            quadratline("<b>Morisita index:</b>", q.Id) + quadratline("<b><i>F</i>:</b>", q.F) +
                quadratline("<b><i>p</i> (random):</b>", q.p) +
                quadratline("<b><i>p</i> (permut):</b>", q.ppermut, "<br><br>") +
                quadratline("<b>Uniform index:</b>", q.Mu) + quadratline("<b>Clumped index:</b>", q.Mc) +
                quadratline("<b>Standardized Morisita:</b>", q.Ip)};
}
