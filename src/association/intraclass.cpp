/*
 * Turns a complete cases-by-raters table into mean squares, then into agreement coefficients with
 * limits, and finally into rich text. intraclass drives the work: it refuses unusable data first,
 * takes the partition, and stores every sum, mean square and ratio in one Intraclass struct.
 * fillmodel2 reads its inputs back from that struct, so the mean squares, Fraters and the model 2
 * values must be set before it is called. The markup is built last, from the finished struct;
 * after a refusal it stays empty and ok stays false.
 */
#include "association/intraclass.h"

#include "numlib/specfunc.h"
#include "univariate/testmarkup.h"
#include "univariate/twowaynorep.h"

#include <cmath>
#include <limits>

using testmarkup::ind;
using testmarkup::num;

namespace intraclassunit {

constexpr double iccnan = std::numeric_limits<double>::quiet_NaN();

// Limits of a single-rating coefficient from the F interval [FL, FU], and
// of the mean-of-k coefficient from the same interval.
IccValue singlefromF(double value, double FL, double FU, int k)
{
    // With FL = 4 and k = 3 the lower limit is 3 / 6 = 0.5; the mean-of-k limit from the same FL
    // is 1 - 1/4 = 0.75.
    return {value, (FL - 1) / (FL + k - 1), (FU - 1) / (FU + k - 1)};
}
IccValue meanfromF(double value, double FL, double FU) { return {value, 1 - 1 / FL, 1 - 1 / FU}; }

// Models 1 and 3: F = BMS over the denominator mean square with df2.
void fillfrommodel(IccValue (&icc)[2], double F, double df1, double df2, double single, double mean, int k)
{
    const double FL = F / iccfquantile(df1, df2, 0.025);
    // The degrees of freedom are swapped here because the lower 2.5% point of F(df1, df2) is the
    // reciprocal of the upper point of F(df2, df1); dividing by that lower point becomes a
    // multiplication.
    const double FU = F * iccfquantile(df2, df1, 0.025);
    icc[0] = singlefromF(single, FL, FU, k);
    icc[1] = meanfromF(mean, FL, FU);
}

// Model 2: Satterthwaite's degrees of freedom for the limits of ICC(2,1);
// those of ICC(2,k) follow by the Spearman-Brown step.
void fillmodel2(Intraclass &t, int n, int k)
{
    const double rho = t.icc2[0].value;
    const double a = k * rho * t.Fraters;
    const double b = n * (1 + (k - 1) * rho) - k * rho;
    // The result is usually fractional. At rho = 0, a is 0 and b is n, so v becomes (k - 1)(n -
    // 1), the residual degrees of freedom.
    t.v = (k - 1) * (n - 1) * (a + b) * (a + b) / ((n - 1) * a * a + b * b);
    const double Fstar = iccfquantile(n - 1, t.v, 0.025);
    const double Fstar2 = iccfquantile(t.v, n - 1, 0.025);
    // Converting k first makes the product with n a double, so it can not overflow int.
    const double mixed = k * t.JMS + (double(k) * n - k - n) * t.EMS;
    t.icc2[0].lower = n * (t.BMS - Fstar * t.EMS) / (Fstar * mixed + n * t.BMS);
    t.icc2[0].upper = n * (Fstar2 * t.BMS - t.EMS) / (mixed + n * Fstar2 * t.BMS);
    // For k = 3 a single-rating limit of 0.5 becomes 1.5 / 2 = 0.75.
    const auto stepup = [k](double L) { return k * L / ((k - 1) * L + 1); };
    t.icc2[1].lower = stepup(t.icc2[0].lower);
    t.icc2[1].upper = stepup(t.icc2[0].upper);
}

// Ends without a line break, so that the caller can append an F ratio to the line.
QString anovaline(const char *label, double ss, int df, double ms)
{
    return QStringLiteral("<b>%1</b>").arg(QLatin1String(label)) + ind(100) + num(ss, 6) + ind(200) +
           QString::number(df) + ind(250) + num(ms, 6);
}

QString iccline(const QString &head, const IccValue &icc)
{
    // Closes the bold tag that the heading lambda in iccmarkup leaves open; the two must change
    // together.
    return head + QStringLiteral("</b>") + ind(250) + num(icc.value, 4) + ind(330) + QStringLiteral("[") +
           num(icc.lower, 4) + QStringLiteral(", ") + num(icc.upper, 4) + QStringLiteral("]");
}

QString iccmarkup(const Intraclass &t, int n, int k)
{
    const QString br = QStringLiteral("<br>");
    const auto heading = [](const char *model, const char *kind, const char *name) {
        return QStringLiteral("<b>%1").arg(QLatin1String(model)) + ind(80) + QLatin1String(kind) + ind(160) +
               QLatin1String(name);
    };
    return QStringLiteral("<b>ANOVA table</b><br><b>") + ind(100) + QStringLiteral("Sum of sqrs") + ind(200) +
           QStringLiteral("df") + ind(250) + QStringLiteral("Mean square") + ind(350) + QStringLiteral("<i>F</i></b><br>") +
           anovaline("Between raters:", t.ssraters, k - 1, t.JMS) + ind(350) + num(t.Fraters, 4) + br +
           anovaline("Between cases:", t.sscases, n - 1, t.BMS) + ind(350) + num(t.Fcases, 4) + br +
           anovaline("Within cases:", t.sswithin, n * (k - 1), t.WMS) + br +
           anovaline("Residual:", t.ssresidual, (n - 1) * (k - 1), t.EMS) + br + QStringLiteral("<b>Total:</b>") +
           ind(100) + num(t.sstotal, 6) + ind(200) + QString::number(n * k - 1) + QStringLiteral("<br><br>") +
           ind(330) + QStringLiteral("<b>95% confidence</b><br>") +
           iccline(heading("Model 1", "Individual", "ICC(1,1)"), t.icc1[0]) + br +
           iccline(heading("", "Mean", "ICC(1,k)"), t.icc1[1]) + br + QStringLiteral("<font color=\"claBrown\">") +
           iccline(heading("Model 2", "Individual", "ICC(2,1)"), t.icc2[0]) + QStringLiteral("</font>") + br +
           iccline(heading("", "Mean", "ICC(2,k)"), t.icc2[1]) + br +
           iccline(heading("Model 3", "Individual", "ICC(3,1)"), t.icc3[0]) + br +
           iccline(heading("", "Mean", "ICC(3,k)"), t.icc3[1]) + br;
}

} // namespace intraclassunit

using namespace intraclassunit;

double iccfquantile(double df1, double df2, double p)
{
    // Written as a negated test so that a NaN is refused too, since each comparison with NaN is
    // false.
    if (!(df1 > 0 && df2 > 0 && std::isfinite(df1) && std::isfinite(df2)))
        return iccnan;
    if (df1 >= 1 && df2 >= 1)
        return fquantile(df1, df2, p);
    // fquantile keeps its cut-off at 1 df; below it the same inverse.
    const double w = incbetainv(0.5 * df2, 0.5 * df1, p);
    // If F has (df1, df2) degrees of freedom, df2 / (df2 + df1 F) is beta distributed with
    // parameters df2/2 and df1/2. It falls as F rises, so the upper tail p of F is the lower tail
    // of the beta; solving for F gives this line. Equal degrees of freedom and w = 0.5 give F = 1.
    return (df2 - df2 * w) / (df1 * w);
}

Intraclass intraclass(const TarrayDD &x, int n, int k)
{
    Intraclass t;
    t.error = norepdataerror(x, n, k);
    if (!t.error.isEmpty())
        return t;
    t.part = rowscolumnspartition(x, n, k);
    const RowsColumnsPartition &p = t.part;
    // EMS is the divisor of both F ratios below, so a table without residual variation has to stop
    // here.
    if (p.sserror <= 0) {
        t.error = QStringLiteral("Zero error sum-of-squares, can not continue");
        return t;
    }
    t.ok = true;
    t.ssraters = p.sscols;
    t.sscases = p.ssrows;
    t.ssresidual = p.sserror;
    t.sstotal = p.sstotal();
    // Raters and residual together. The degrees of freedom add up likewise: for n = 6 and k = 4, 3
    // + 15 = 18 = n(k - 1).
    t.sswithin = t.sstotal - t.sscases;
    t.JMS = p.mscols();
    t.BMS = p.msrows();
    t.EMS = p.mserror();
    t.WMS = t.sswithin / (n * (k - 1));
    t.Fraters = t.JMS / t.EMS;
    t.Fcases = t.BMS / t.EMS;
    const double B = t.BMS, W = t.WMS, E = t.EMS, J = t.JMS;
    fillfrommodel(t.icc1, B / W, n - 1, n * (k - 1), (B - W) / (B + (k - 1) * W), (B - W) / B, k);
    // Must precede fillmodel2, which takes this value as rho. Unlike model 3, the J - E term
    // counts differences between raters against agreement.
    t.icc2[0].value = (B - E) / (B + (k - 1) * E + k * (J - E) / n);
    t.icc2[1].value = (B - E) / (B + (J - E) / n);
    fillmodel2(t, n, k);
    fillfrommodel(t.icc3, B / E, n - 1, (n - 1) * (k - 1), (B - E) / (B + (k - 1) * E), (B - E) / B, k);
    t.markup = iccmarkup(t, n, k);
    return t;
}
