#include "univariate/twowayrepmeas.h"

#include "univariate/rowscolumns.h"
#include "univariate/testmarkup.h"

#include <algorithm>
#include <limits>
#include <vector>

using testmarkup::ind;
using testmarkup::num;

namespace twowayrepmeasunit {

// The refusal of data that do not give one value per subject and
// combination of levels; empty when they do.
QString repmeasdesignerror(const TwowayRepmeasData &d)
{
    const int M = int(d.x.size()) - 1;
    for (int t = 1; t <= M; ++t) {
        if (d.a[t] == missinggroup || d.b[t] == missinggroup || d.s[t] == missinggroup)
            return QStringLiteral("Group column can not contain unknown values");
        if (ismissing(d.x[t]))
            return QStringLiteral("Missing values not supported");
    }
    if (d.na < 2 || d.nb < 2)
        return QStringLiteral("Each factor must have at least two levels");
    if (d.ns < 2)
        return QStringLiteral("At least two subjects are required");
    std::vector<int> seen(size_t(d.na) * d.nb * d.ns, 0);
    for (int t = 1; t <= M; ++t)
        ++seen[(size_t(d.a[t] - 1) * d.nb + size_t(d.b[t] - 1)) * d.ns + size_t(d.s[t] - 1)];
    for (int count : seen)
        if (count != 1)
            return QStringLiteral("Each subject must have exactly one entry for each combination of levels");
    return {};
}

// A bracket term: the sum of squared sums over the divisor.
double bracket(const TarrayDD &sums, double divisor)
{
    double total = 0;
    for (int i = 1; i < sums.rows(); ++i)
        for (int j = 1; j < sums.cols(); ++j)
            total += sums[i][j] * sums[i][j];
    return total / divisor;
}

QString repmeasline(const char *label, double ss, int df, double ms)
{
    return QStringLiteral("<b>%1</b>").arg(QLatin1String(label)) + ind(100) + num(ss, 6) + ind(200) +
           QString::number(df) + ind(250) + num(ms, 6);
}

} // namespace twowayrepmeasunit

using namespace twowayrepmeasunit;

TwowayRepmeas twowayrepmeas(const TwowayRepmeasData &d)
{
    TwowayRepmeas t;
    t.error = repmeasdesignerror(d);
    if (!t.error.isEmpty())
        return t;
    const int a = d.na, b = d.nb, n = d.ns, M = int(d.x.size()) - 1;
    // Values about the grand mean keep the bracket terms small.
    double grand = 0;
    for (int r = 1; r <= M; ++r)
        grand += d.x[r];
    grand /= M;
    TarrayDD AB(a + 1, b + 1, 0), AS(a + 1, n + 1, 0), BS(b + 1, n + 1, 0), A(a + 1, 2, 0), B(b + 1, 2, 0),
        S(n + 1, 2, 0);
    double Y = 0;
    for (int r = 1; r <= M; ++r) {
        const double v = d.x[r] - grand;
        AB[d.a[r]][d.b[r]] += v;
        AS[d.a[r]][d.s[r]] += v;
        BS[d.b[r]][d.s[r]] += v;
        A[d.a[r]][1] += v;
        B[d.b[r]][1] += v;
        S[d.s[r]][1] += v;
        Y += v * v;
    }
    t.meang = TarrayDD(a + 1, b + 1, 0);
    for (int i = 1; i <= a; ++i)
        for (int j = 1; j <= b; ++j)
            t.meang[i][j] = grand + AB[i][j] / n;
    // The grand sum is 0 about the grand mean: the correction term vanishes.
    const double bA = bracket(A, b * n), bB = bracket(B, a * n), bAB = bracket(AB, n), bS = bracket(S, a * b),
                 bAS = bracket(AS, b), bBS = bracket(BS, a);
    t.ss[0] = bA;
    t.ss[1] = bB;
    t.ss[2] = bAB - bA - bB;
    t.ss[3] = bAS - bA - bS;
    t.ss[4] = bBS - bB - bS;
    t.ss[5] = Y - bAB - bAS - bBS + bA + bB + bS;
    t.ss[6] = bS;
    // An error term that is exactly 0 leaves a rounding residue.
    for (int e = 3; e < 6; ++e)
        if (t.ss[e] <= 1e-12 * Y)
            t.ss[e] = 0;
    const int df[7] = {a - 1, b - 1, (a - 1) * (b - 1), (a - 1) * (n - 1), (b - 1) * (n - 1),
                       (a - 1) * (b - 1) * (n - 1), n - 1};
    std::copy(df, df + 7, t.df);
    for (int e = 0; e < 6; ++e)
        t.ms[e] = t.ss[e] / t.df[e];
    t.ssT = Y;
    t.dfT = M - 1;
    for (int e = 0; e < 3; ++e) {
        const double den = t.ms[e + 3];
        t.F[e] = den > 0 ? t.ms[e] / den : std::numeric_limits<double>::quiet_NaN();
        t.p[e] = fupper(t.F[e], t.df[e], t.df[e + 3]);
    }
    static const char *labels[] = {"Factor A:", "Factor B:", "A x B:", "A x subj:", "B x subj:", "A x B x sub:"};
    QString text = QStringLiteral("<b>") + ind(100) + QStringLiteral("Sum of sqrs") + ind(200) + QStringLiteral("df") +
                   ind(250) + QStringLiteral("Mean square") + ind(350) + QStringLiteral("<i>F</i>") + ind(450) +
                   QStringLiteral("<i>p</i> (same)</b><br>");
    for (int e = 0; e < 6; ++e) {
        text += repmeasline(labels[e], t.ss[e], t.df[e], t.ms[e]);
        if (e < 3)
            text += ind(350) + num(t.F[e], 4) + ind(450) + num(t.p[e], 4);
        text += QStringLiteral("<br>");
    }
    t.markup = text + QStringLiteral("<b>Total:</b>") + ind(100) + num(t.ssT, 6) + ind(200) + QString::number(t.dfT);
    t.ok = true;
    return t;
}
