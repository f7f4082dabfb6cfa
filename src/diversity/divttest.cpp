#include "diversity/divttest.h"

#include "diversity/alphadiversity.h"
#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "platform/resultnumber.h"

#include <cmath>

DivTtestSample divttestsample(const TarrayD &x)
{
    DivTtestSample s;
    for (size_t i = 1; i < x.size(); ++i)
        s.N += x[i];
    double sump2 = 0, sump3 = 0, plogp = 0, plog2p = 0;
    int S = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        const double p = x[i] / s.N;
        sump2 += p * p;
        sump3 += p * p * p;
        if (p > 0) {
            const double lnp = std::log(p);
            ++S;
            plogp += p * lnp;
            plog2p += p * lnp * lnp;
        }
    }
    s.H = -plogp;
    s.varH = shannonvariance(plogp, plog2p, S, s.N);
    s.D = sump2;
    s.varD = simpsonvariance(sump2, sump3, s.N);
    return s;
}

namespace {

// Student's t tail loses about df * 2^-52 to the rounding of df / (df + t^2)
// (p was off in its fourth digit at the df of 1e12 of large samples), while
// it differs from the normal tail by less than 0.1 / df: from df = 1e8 on the
// normal tail is the closer of the two.
double twotailedt(double t, double df)
{
    constexpr double NormalFrom = 1e8;
    return df < NormalFrom ? 2 * tupper(std::fabs(t), df) : std::erfc(std::fabs(t) / std::sqrt(2.0));
}

} // namespace

DivTtestResult divttest(double I1, double V1, double N1, double I2, double V2, double N2)
{
    DivTtestResult r;
    const double V = V1 + V2;
    if (!(V > 0))
        return r;
    r.failed = false;
    // Variances beyond the doubles (counts far below one individual) leave
    // no t, no df and so no p.
    if (!std::isfinite(V)) {
        r.t = r.df = r.p = NaN;
        return r;
    }
    r.t = (I1 - I2) / std::sqrt(V);
    // The shares of V, so that large variances do not overflow their squares.
    const double w1 = V1 / V, w2 = V2 / V;
    r.df = 1 / (w1 * w1 / N1 + w2 * w2 / N2);
    r.p = r.df > 0 ? twotailedt(r.t, r.df) : NaN; // df 0: a total far below one
    return r;
}

namespace divttesttexts {

QString number(double v) { return std::isnan(v) ? QStringLiteral("NA") : numfmt::gen(v, 5, 2); }

// The two values of one line, each after its label.
QString pairline(const QString &label, double v1, double v2)
{
    return label + QStringLiteral("<ind x=\"100\">") + number(v1) + QStringLiteral("<ind x=\"200\">") + label +
           QStringLiteral("<ind x=\"300\">") + number(v2) + QStringLiteral("<br>");
}

QString testlines(const DivTtestResult &r, const QString &end)
{
    if (r.failed)
        return QStringLiteral("t test failed due to zero variance<br><br>");
    return QStringLiteral("<b><i>t</i>:</b><ind x=\"100\">") + number(r.t) + QStringLiteral("<br><b>df:</b><ind x=\"100\">") +
           number(r.df) + QStringLiteral("<br><b><i>p</i>(same):</b><ind x=\"100\">") + number(r.p) + end;
}

} // namespace divttesttexts

TableText divttesttext(const Tcolumns &columns)
{
    using namespace divttesttexts;
    if (columns.numcolumns != 2)
        return {QStringLiteral("Two columns must be selected"), {}};
    DivTtestSample s[2];
    for (int k = 0; k < 2; ++k) {
        const Tcolumn &c = columns.columnlist[size_t(k)];
        if (c.n < 3)
            return {QStringLiteral("At least three values must be given"), {}};
        const TarrayD counts = presentvalues(c.vec);
        s[k] = divttestsample(counts);
        if (!(s[k].N > 0))
            return {QStringLiteral("A column contains all zero or negative values"), {}};
        if (const QString negative = negativecountsrefusal(columns, c); !negative.isEmpty())
            return {negative, {}};
        if (!countsfit(counts))
            return {countstoolarge(), {}};
    }
    const QString variance = QStringLiteral("<b>Variance:</b>");
    QString m = QStringLiteral("<b>Shannon index</b><br><br><b>") + columns.columnlist[0].name +
                QStringLiteral("<ind x=\"200\"><b>") + columns.columnlist[1].name + QStringLiteral("</b><br>");
    m += pairline(QStringLiteral("<b><i>H</i>:</b>"), s[0].H, s[1].H);
    m += pairline(variance, s[0].varH, s[1].varH) + QStringLiteral("<br>");
    m += testlines(divttest(s[0].H, s[0].varH, s[0].N, s[1].H, s[1].varH, s[1].N), QStringLiteral("<br><br>"));
    m += QStringLiteral("<b>Simpson index</b><br><br>");
    m += pairline(QStringLiteral("<b><i>D</i>:</b>"), s[0].D, s[1].D);
    m += pairline(variance, s[0].varD, s[1].varD) + QStringLiteral("<br>");
    m += testlines(divttest(s[0].D, s[0].varD, s[0].N, s[1].D, s[1].varD, s[1].N), QStringLiteral("<br>"));
    return {{}, m};
}
