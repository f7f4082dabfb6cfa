/*
 * Tests an observed proportion against a hypothetical one and formats the result as markup.
 * proportiontest gets its exact limits from proportionlimits, adds the normal interval and Z with
 * its p, and hands back a struct that proportionmarkup prints beside the inputs.
 */
#include "univariate/proportiontests.h"

#include "graph/graphhistogram.h"
#include "numlib/distributions.h"
#include "univariate/testmarkup.h"

#include <cmath>

using testmarkup::ind;
using testmarkup::num;

int proportionsuccesses(double proportion, int n) { return int(std::nearbyint(proportion * n)); }

void proportionlimits(int k, int n, double &lower, double &upper)
{
    // The histogram's limits of a count, in counts; as proportions the ends
    // are exactly 0 and 1.
    countlimits(k, n, lower, upper);
    lower = k == 0 ? 0 : lower / n;
    upper = k == n ? 1 : upper / n;
}

ProportionTest proportiontest(double phat, int k, int N, double p0)
{
    ProportionTest r;
    proportionlimits(k, N, r.lower, r.upper);
    // The standard error comes from the observed proportion: 0.5 of N = 100 gives h = 0.098 and
    // limits 0.402 and 0.598. At phat 0 or 1 the interval shrinks to a point.
    const double h = 1.96 * std::sqrt(phat * (1 - phat) / N);
    r.normallower = phat - h;
    r.normalupper = phat + h;
    // Here the standard error is that under p0, which is why p0 may be neither 0 nor 1. For phat
    // 0.5, p0 0.4 and N = 100, z is 0.1 / 0.049, about 2.04.
    r.z = (phat - p0) / std::sqrt(p0 * (1 - p0) / N);
    r.p = erfcc(std::fabs(r.z) / std::sqrt(2.0));
    return r;
}

QString proportionmarkup(double phat, int N, double p0, const ProportionTest &r, const ProportionLabels &labels)
{
    const QString at = ind(labels.x);
    const auto interval = [](double lower, double upper) {
        return QStringLiteral("(") + num(lower, 4) + QStringLiteral(" ") + num(upper, 4) + QStringLiteral(")<br>");
    };
    return QStringLiteral("<b>") + labels.proportion + QStringLiteral("</b>") + at + num(phat) +
           QStringLiteral("<br><b><i>N</i> </b>:") + at + QString::number(N) + QStringLiteral("<br><b>") +
           labels.exact + QStringLiteral("</b>") + at + interval(r.lower, r.upper) + QStringLiteral("<b>") +
           labels.normal + QStringLiteral("</b>") + at + interval(r.normallower, r.normalupper) +
           QStringLiteral("<br><b>Hypothetical proportion:</b>") + at + num(p0) +
           QStringLiteral("<br><br><b><i>Z</i> </b>:") + at + num(r.z) + QStringLiteral("<br><b><i>p</i> (same)</b>:") +
           at + num(r.p) + QStringLiteral("<br><br>");
}
