/*
 * Each text routine parses the typed entry, runs its test on the values and writes the filled
 * record as markup, or returns a message when the entry or the values cannot be used. Three of
 * them share testofentry for this path; the binomial one has its own, since its entry must also
 * lie between 0 and 1. The tests themselves know nothing of markup: they fill a record and answer
 * false when they cannot run.
 */
#include "univariate/onesampletests.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/rounding.h"
#include "numlib/specfunc.h"
#include "platform/numberformat.h"
#include "univariate/pairedtests.h"
#include "univariate/proportiontests.h"
#include "univariate/testmarkup.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

using testmarkup::ind;
using testmarkup::num;
using testmarkup::locations;

namespace onesample {

// x[0] is a filler, so three values make an array of size 4.
int count(const TarrayD &x) { return int(x.size()) - 1; }

// The mean and the standard deviation (divisor N - 1); false without spread.
bool meanandspread(const TarrayD &x, double &mean, double &s)
{
    mean = meanvec(x);
    s = stdevvec(x);
    // The comparison is also false for a NaN spread, so callers may divide by s after a true
    // answer.
    return count(x) >= 2 && s > 0;
}

// The two-sided p is the incomplete beta function at df / (df + t^2), so the sign of t does not
// matter. t = 0 gives 1 and p = 1; t = 2 with df = 4 gives 4 / 8 = 0.5 and p of about 0.116.
double twosidedt(double t, int df) { return betai(df / 2.0, 0.5, df / (df + t * t)); }

// The two tails beyond |z| of the normal curve: z = 1.96 or -1.96 gives about 0.05.
double twosidedz(double z) { return erfcc(std::fabs(z) / std::sqrt(2.0)); }

const QString novariance = QStringLiteral("Zero variance in data, can not compute<br>");

// The markup of a test of the number typed in `entry`: `invalid` when it is
// no number, `refused` when the test cannot run on the values.
template <class Record, class Test, class Markup>
QString testofentry(const QString &entry, const QString &invalid, const QString &refused, Test test, Markup markup)
{
    double value;
    if (!numfmt::parse(entry, value))
        return invalid;
    // markup runs only after test has answered true, so it can read the fields without checking
    // them again.
    Record r;
    if (!test(value, r))
        return refused;
    return markup(r);
}

} // namespace onesample

bool onesamplettest(const TarrayD &x, double mu0, MeanTest &r)
{
    const int N = onesample::count(x);
    // The spread of the values as recorded and their mean difference from
    // the given mean as recorded: far from zero the doubles miss the
    // decimals written by more than a share of their spread.
    const double s = stdevvec(recordedvalues(x));
    // Written as !(s > 0) so that a NaN spread is refused too; a zero one would make the standard
    // error below 0.
    if (N < 2 || !(s > 0))
        return false;
    r.mean = recordedlocation(x, meanvec);
    const double difference = meanvec(recordeddifferences(x, mu0));
    const int df = N - 1;
    double tq = 0;
    // The 0.975 quantile leaves 2.5% in each tail, which makes a 95% interval.
    tinv(0.975, df, tq);
    const double se = s / std::sqrt(double(N));
    // With s = 10 and N = 25, se is 2, the quantile for df = 24 is about 2.064 and the half-width
    // about 4.13.
    r.halfwidth = tq * se;
    r.t = difference / se;
    r.p = onesample::twosidedt(r.t, df);
    // Only the size of the difference is kept, while t keeps its sign: a mean of 8 against 10
    // gives difference 2 and a negative t.
    r.difference = std::fabs(difference);
    return true;
}

bool onesamplewilcoxon(const TarrayD &x, double m0, SignedRankTest &r)
{
    // The differences from m0 as recorded, with the rounding they carry,
    // so that those equal in the data tie far from zero.
    TarrayD carried, rounding;
    const TarrayD all = recordeddifferences(x, m0, &carried);
    // Values equal to m0 say nothing about direction and are dropped before ranking, so 3, 5, 5, 7
    // against 5 leave n = 2.
    const TarrayD d = nonzerodifferences(all, carried, &rounding);
    r.n = onesample::count(d);
    if (r.n == 0)
        return false;
    const SignedRanks sr = signedranks(d, rounding);
    r.W = sr.W;
    r.z = sr.z;
    r.p = sr.p;
    // The exact p is taken for 12 differences but not for 13. NaN marks it as not computed, and
    // the markup tests n again before showing it.
    r.pexact = r.n <= onesampleexactlimit ? wilcoxonexactp(sr.ranks, sr.W) : std::numeric_limits<double>::quiet_NaN();
    return true;
}

bool singlecasetest(const TarrayD &x, double x0, SingleCaseTest &r)
{
    const int N = onesample::count(x);
    double s;
    if (!onesample::meanandspread(x, r.mean, s))
        return false;
    // z treats the sample's mean and deviation as those of the population.
    r.z = (x0 - r.mean) / s;
    r.pz = onesample::twosidedz(r.z);
    // The factor allows for the mean being estimated from N values as well, so |t| is below |z|
    // unless both are 0. With N = 9, s = 2 and a case 6 above the mean, z is 3 and t is 3 / 1.054,
    // about 2.85.
    r.t = (x0 - r.mean) / (s * std::sqrt((N + 1.0) / N));
    r.pt = onesample::twosidedt(r.t, N - 1);
    return true;
}

QString onesamplettext(const TarrayD &x, const QString &meanEntry)
{
    const auto test = [&](double mu0, MeanTest &r) { return onesamplettest(x, mu0, r); };
    return onesample::testofentry<MeanTest>(
        meanEntry, QStringLiteral("Invalid value for mean<br>"), onesample::novariance, test, [&](const MeanTest &r) {
            const QString at = ind(130);
            // A centre and its interval, with the digits that tell them apart;
            // the mean's also to a thousandth of the sample's spread.
            const auto interval = [](double centre, double h, double spread) {
                return locations({centre, centre - h, centre + h}, spread);
            };
            // The difference from a typed mean moves with the data as the mean does.
            const double spread = stdevvec(x);
            // Element 0 is the centre, 1 the lower end and 2 the upper. The interval of the
            // difference is laid around its absolute value, so its lower end can be negative: 1
            // with half-width 3 gives (-2 4).
            const QStringList mean = interval(r.mean, r.halfwidth, spread),
                              difference = interval(r.difference, r.halfwidth, spread);
            // The given mean is shown as typed, not as parsed, and is escaped because it goes into
            // markup.
            return QStringLiteral("<b>Given mean:</b>") + at + meanEntry.toHtmlEscaped() +
                   QStringLiteral("<br><b>Sample mean:</b>") + at + mean[0] +
                   QStringLiteral("<br><b>95% conf. interval:</b>") + at +
                   QStringLiteral("(%1 %2)<br>").arg(mean[1], mean[2]) +
                   QStringLiteral("<b>Difference:</b>") + at + difference[0] +
                   QStringLiteral("<br><b>95% conf. interval:</b>") + at +
                   QStringLiteral("(%1 %2)<br>").arg(difference[1], difference[2]) +
                   QStringLiteral("<br><b><i>t</i> :</b>") + at + num(r.t) +
                   QStringLiteral("<br><b><i>p</i> (same mean)</b>:") + at + num(r.p) + QStringLiteral("<br><br>") +
                   (r.p < 0.05 ? QStringLiteral("Means are significantly different<br>")
                               : QStringLiteral("Means are not significantly different</br>"));
        });
}

QString onesamplewilcoxontext(const TarrayD &x, const QString &medianEntry)
{
    const auto test = [&](double m0, SignedRankTest &r) { return onesamplewilcoxon(x, m0, r); };
    return onesample::testofentry<SignedRankTest>(
        medianEntry, QStringLiteral("Invalid value for median<br>"),
        QStringLiteral("All values equal the given median, can not compute<br>"), test, [&](const SignedRankTest &r) {
            const QString at = ind(120);
            // r.n counts the differences left, not the values: ten values of which five equal the
            // median get this warning.
            QString text = r.n < 6 ? QStringLiteral("Normal approximation inaccurate (N<6)</br><br>") : QString();
            const QString median = locations({recordedlocation(x, medianvec)}, stdevvec(x))[0];
            text += QStringLiteral("<b>Given median:</b>") + at + medianEntry.toHtmlEscaped() +
                    QStringLiteral("<br><b>Sample median:</b>") + at + median +
                    QStringLiteral("<br><b><i>W</i> :</b>") + at + num(r.W) +
                    QStringLiteral("<br><b>Normal appr. <i>z :</i></b>") + at + num(r.z) +
                    QStringLiteral("<br><b><i>p</i> (same median)</b>:") + at + num(r.p) + QStringLiteral("<br>");
            // The verdict rests on the exact p where there is one and on the normal approximation
            // otherwise.
            double decisive = r.p;
            if (r.n > onesampleexactlimit) {
                text += QStringLiteral("Exact test not executed (N>12)<br><br>");
            } else {
                text += QStringLiteral("<b><i>p</i> (exact)</b>:") + at + num(r.pexact) + QStringLiteral("<br><br>");
                decisive = r.pexact;
            }
            return text + (decisive < 0.05 ? QStringLiteral("Medians are significantly different<br>")
                                           : QStringLiteral("Medians are not significantly different</br>"));
        });
}

QString singlecasetext(const TarrayD &x, const QString &caseEntry)
{
    const auto test = [&](double x0, SingleCaseTest &r) { return singlecasetest(x, x0, r); };
    return onesample::testofentry<SingleCaseTest>(
        caseEntry, QStringLiteral("Invalid value for mean<br>"), onesample::novariance, test, [&x](const SingleCaseTest &r) {
            const QString at = ind(120);
            // The verdict follows the t's p, not the z's. They can disagree in small samples: N =
            // 5 and z = 2.2 give pz of about 0.03 but pt above 0.1.
            return QStringLiteral("<b>Sample mean:</b>") + at + locations({r.mean}, stdevvec(x))[0] +
                   QStringLiteral("<br><br><b>Z:</b>") + at + num(r.z) + QStringLiteral("<br><b>p(two tailed):</b>") + at + num(r.pz) +
                   QStringLiteral("<br><br><b>t:</b>") + at + num(r.t) + QStringLiteral("<br><b>p(two tailed):</b>") + at +
                   num(r.pt) + QStringLiteral("<br><br>") +
                   (r.pt < 0.05 ? QStringLiteral("Single case is significantly different from sample")
                                : QStringLiteral("Single case is not significantly different from sample"));
        });
}

QString onesamplebinomialtext(const TarrayD &x, const QString &proportionEntry)
{
    double p0;
    // The negated range test refuses NaN as well. The ends are excluded because a proportion of 0
    // or 1 leaves no variation to test against.
    if (!numfmt::parse(proportionEntry, p0) || !(p0 > 0 && p0 < 1))
        return QStringLiteral("Invalid value for proportion<br>");
    const int N = onesample::count(x);
    // Counting starts at x[1], past the filler. The values 3, 0, -1, 2 give k = 3 and a proportion
    // of 0.75.
    const int k = int(std::count_if(x.begin() + 1, x.end(), [](double v) { return v != 0; }));
    const double phat = double(k) / N;
    return proportionmarkup(phat, N, p0, proportiontest(phat, k, N, p0),
                            {QStringLiteral("Sample proportion:"), QStringLiteral("95% conf. (exact):"),
                             QStringLiteral("95% conf. (normal):"), 160});
}
