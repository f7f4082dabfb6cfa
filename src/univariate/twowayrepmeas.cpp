#include "univariate/twowayrepmeas.h"

#include "numlib/descriptive.h"
#include "numlib/rounding.h"
#include "univariate/rowscolumns.h"
#include "univariate/testmarkup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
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

// Sums over the rows of a design into a table [1..first][1..second]; the
// table's means are the sums over count.
struct DesignSums {
    TarrayDD sum;
    double count;
    DesignSums(int first, int second, double count) : sum(first + 1, second + 1, 0.0), count(count) {}
    double mean(int i, int j) const { return sum[i][j] / count; }
};

// The sums of one quantity (the values' deviations about their subjects'
// means, or their roundings) over the cells, levels and subjects of a design.
struct DesignTables {
    DesignSums AB, AS, BS, A, B, S, G;
    DesignTables(const TwowayRepmeasData &d, const TarrayD &y)
        : AB(d.na, d.nb, d.ns), AS(d.na, d.ns, d.nb), BS(d.nb, d.ns, d.na), A(d.na, 1, double(d.nb) * d.ns),
          B(d.nb, 1, double(d.na) * d.ns), S(d.ns, 1, double(d.na) * d.nb), G(1, 1, double(d.na) * d.nb * d.ns)
    {
        for (size_t t = 1; t < y.size(); ++t) {
            const int a = d.a[t], b = d.b[t], s = d.s[t];
            AB.sum[a][b] += y[t];
            AS.sum[a][s] += y[t];
            BS.sum[b][s] += y[t];
            A.sum[a][1] += y[t];
            B.sum[b][1] += y[t];
            S.sum[s][1] += y[t];
            G.sum[1][1] += y[t];
        }
    }
    // The terms of each error's residual: the residual is the first less
    // the second; the rounding of values moves it by at most their sum
    // over the tables of roundings.
    std::pair<double, double> AxS(int a, int s) const
    {
        return {AS.mean(a, s) + G.mean(1, 1), A.mean(a, 1) + S.mean(s, 1)};
    }
    std::pair<double, double> BxS(int b, int s) const
    {
        return {BS.mean(b, s) + G.mean(1, 1), B.mean(b, 1) + S.mean(s, 1)};
    }
    std::pair<double, double> AxBxS(int a, int b, int s, double y) const
    {
        return {y + A.mean(a, 1) + B.mean(b, 1) + S.mean(s, 1),
                AB.mean(a, b) + AS.mean(a, s) + BS.mean(b, s) + G.mean(1, 1)};
    }
};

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
    // The values as recorded, each less its subject's mean: the subjects'
    // own levels, however far apart, leave the effects and the error terms
    // their digits.
    const Readings read = readings(d.x);
    const TarrayD &v = read.value;
    std::vector<TarrayD> subject(size_t(n + 1), TarrayD(1, 0.0));
    for (int r = 1; r <= M; ++r)
        subject[size_t(d.s[r])].push_back(v[r]);
    TarrayD subjectmean(size_t(n + 1), 0.0), y(size_t(M + 1), 0.0);
    for (int s = 1; s <= n; ++s)
        subjectmean[s] = meanvec(subject[size_t(s)]);
    double largest = 0, largestdeviation = 0;
    for (int r = 1; r <= M; ++r) {
        y[r] = v[r] - subjectmean[d.s[r]];
        largest = std::max(largest, std::fabs(v[r]));
        largestdeviation = std::max(largestdeviation, std::fabs(y[r]));
    }
    const DesignTables m(d, y), rounding(d, read.rounding);
    const double arithmetic = residualarithmetic(largest, largestdeviation);
    const auto square = [](double z) { return z * z; };
    // Each error term's residuals, and the most by which the rounding the
    // values carry and the arithmetic's move each.
    std::vector<double> residuals[3], bounds[3];
    const auto add = [&](int term, std::pair<double, double> e, std::pair<double, double> carried) {
        residuals[term].push_back(e.first - e.second);
        bounds[term].push_back(carried.first + carried.second + arithmetic);
    };
    for (int i = 1; i <= a; ++i) {
        t.ss[0] += b * n * square(m.A.mean(i, 1) - m.G.mean(1, 1));
        for (int j = 1; j <= b; ++j)
            t.ss[2] += n * square(m.AB.mean(i, j) - m.A.mean(i, 1) - m.B.mean(j, 1) + m.G.mean(1, 1));
        for (int s = 1; s <= n; ++s)
            add(0, m.AxS(i, s), rounding.AxS(i, s));
    }
    for (int j = 1; j <= b; ++j) {
        t.ss[1] += a * n * square(m.B.mean(j, 1) - m.G.mean(1, 1));
        for (int s = 1; s <= n; ++s)
            add(1, m.BxS(j, s), rounding.BxS(j, s));
    }
    for (int r = 1; r <= M; ++r)
        add(2, m.AxBxS(d.a[r], d.b[r], d.s[r], y[r]), rounding.AxBxS(d.a[r], d.b[r], d.s[r], read.rounding[r]));
    // Error terms that are none but rounding are 0.
    const double weight[3] = {double(b), double(a), 1};
    for (int e = 0; e < 3; ++e)
        if (!residualswithinrounding(residuals[e], bounds[e]))
            for (double z : residuals[e])
                t.ss[e + 3] += weight[e] * z * z;
    const double grand = meanvec(subjectmean);
    for (int s = 1; s <= n; ++s)
        t.ss[6] += a * b * square(subjectmean[s] - grand);
    for (int r = 1; r <= M; ++r)
        t.ssT += square(v[r] - grand);
    // The cell means of the graph, in the values' own origin.
    t.meang = TarrayDD(a + 1, b + 1, 0);
    for (int r = 1; r <= M; ++r)
        t.meang[d.a[r]][d.b[r]] += d.x[r] / n;
    const int df[7] = {a - 1, b - 1, (a - 1) * (b - 1), (a - 1) * (n - 1), (b - 1) * (n - 1),
                       (a - 1) * (b - 1) * (n - 1), n - 1};
    std::copy(df, df + 7, t.df);
    for (int e = 0; e < 6; ++e)
        t.ms[e] = t.ss[e] / t.df[e];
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
