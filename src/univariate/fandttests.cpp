/*
 * Turns six typed entries into the markup of an F test on the variances and two t tests on the
 * means, pooled and Welch. The first check that fails ends the call with its message alone, so the
 * tests see only parsed numbers, with positive variances and sizes of at least 2.
 */
#include "univariate/fandttests.h"

#include "numlib/classictests.h"
#include "platform/numberformat.h"
#include "univariate/testmarkup.h"

using testmarkup::ind;
using testmarkup::num;

namespace {

// Spaces around the number are dropped, but 12.5 or an empty entry fails: toInt then sets ok to
// false and value becomes 0.
bool readwhole(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok, 10);
    return ok;
}

} // namespace

QString fandttext(const FandtEntries &e)
{
    double mean1, var1, mean2, var2;
    int n1, n2;
    if (!numfmt::parse(e.mean1, mean1))
        return QStringLiteral("Invalid value for mean 1<br>");
    if (!numfmt::parse(e.var1, var1))
        return QStringLiteral("Invalid value for variance 1<br>");
    if (!readwhole(e.n1, n1))
        return QStringLiteral("Invalid value for sample 1 size N<br>");
    if (!numfmt::parse(e.mean2, mean2))
        return QStringLiteral("Invalid value for mean 2<br>");
    if (!numfmt::parse(e.var2, var2))
        return QStringLiteral("Invalid value for variance 2<br>");
    if (!readwhole(e.n2, n2))
        return QStringLiteral("Invalid value for sample 2 size<br>");
    if (var1 <= 0 || var2 <= 0)
        return QStringLiteral("Invalid value (negative or zero) for variance<br>");
    // A sample has n - 1 degrees of freedom, so a size of 1 would leave none.
    if (n1 < 2 || n2 < 2)
        return QStringLiteral("Invalid value for sample size N<br>");

    double F, pF, df1, df2, t, pt, tw, pw;
    ftestvar(var1, var2, n1, n2, F, pF, df1, df2);
    ttestpooled(var1, var2, mean1, mean2, n1, n2, t, pt);
    ttestwelch(var1, var2, mean1, mean2, n1, n2, tw, pw);
    const QString samemean = QStringLiteral("<b><i>p</i> (same mean)</b>:");
    return QStringLiteral("<b><i>F</i> :</b>") + ind(100) + num(F) + ind(200) + QStringLiteral("<b><i>p</i> (same var.)</b>:") +
           ind(310) + num(pF) + QStringLiteral("<br><b><i>t</i> :</b>") + ind(100) + num(t) + ind(200) + samemean + ind(310) +
           num(pt) + QStringLiteral("<br><b>Uneq. var. <i>t</i> :</b>") + ind(100) + num(tw) + ind(200) + samemean + ind(310) +
           num(pw) + QStringLiteral("<br>");
}
