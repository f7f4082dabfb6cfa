/*
 * Estimates a ratio of counts and its intervals by simulation, from typed text to result markup.
 * The text function checks the counts before the computing function, which relies on b + c > 0,
 * sees them. Both simulations fill the same array in turn, so the parametric limits must be read
 * before the bootstrap overwrites it. They also share one random generator, so changing the order
 * of the draws changes the numbers.
 */
#include "association/countratio.h"

#include "numlib/arrays.h"
#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "platform/entries.h"
#include "univariate/testmarkup.h"

#include <cmath>
#include <limits>

using testmarkup::ind;
using testmarkup::num;

namespace countratioimpl {

constexpr int B = countratiodraws;
// Entries of the sorted draws at the 2.5% and 97.5% points.
constexpr int lowentry = (B + 1) / 40, highentry = (B + 1) * 39 / 40;
// The bootstrap gives up after this many redraws with b* + c* = 0.
constexpr int64_t maxredraws = 100LL * B;

void parametricdraws(double a, double c, double N, TarrayD &draws)
{
    // On this scale the standard error depends on N alone: N = 150 gives sqrt(1 / 600), about
    // 0.041, for both proportions.
    const double thetaa = std::asin(std::sqrt(a / N)), thetac = std::asin(std::sqrt(c / N));
    const double sigma = std::sqrt(1 / (4 * N));
    for (int k = 1; k <= B; ++k) {
        const double za = randomnormal();
        const double zc = randomnormal();
        const double pa = std::pow(std::sin(thetaa + sigma * za), 2);
        const double pc = std::pow(std::sin(thetac + sigma * zc), 2);
        // The ratio in proportions: (b + c) / N equals 1 - a / N, so b needs no draw of its own.
        draws[k] = (pa + pc) / (1 - pa);
    }
}

// false when the redraws ran out.
bool bootstrapdraws(int64_t a, int64_t b, int64_t c, TarrayD &draws)
{
    const int64_t N = a + b + c;
    // Splits a multinomial draw into two binomials: first a out of N, then b out of what is left,
    // with its share of b + c; c takes the rest. Counts 50, 50, 50 give 1/3 and 1/2.
    const double pa = double(a) / N, pb = double(b) / (b + c);
    int64_t redraws = 0;
    for (int k = 1; k <= B; ++k) {
        for (;;) {
            const int64_t as = randombinomial(N, pa);
            const int64_t bs = randombinomial(N - as, pb);
            const int64_t cs = N - as - bs;
            if (bs + cs > 0) {
                draws[k] = double(as + cs) / double(bs + cs);
                break;
            }
            // The count runs over all draws together, not per draw. On false the array is only
            // partly refilled and must not be used.
            if (++redraws > maxredraws)
                return false;
        }
    }
    return true;
}

QString limits(const QString &label, double lower, double upper)
{
    return QStringLiteral("<b>") + label + QStringLiteral("</b>") + ind(200) + num(lower) + QStringLiteral("; ") +
           num(upper) + QStringLiteral("<br>");
}

} // namespace countratioimpl

CountRatio countratio(int64_t a, int64_t b, int64_t c)
{
    using namespace countratioimpl;
    CountRatio r;
    r.r = double(a + c) / double(b + c);
    r.N = a + b + c;
    TarrayD draws(size_t(B + 1));
    parametricdraws(double(a), double(c), double(r.N), draws);
    sortvec(B, draws);
    // With 99999 draws the entries are 100000 / 40 = 2500 and 97500, leaving 2499 draws outside on
    // either side.
    r.parametriclower = draws[lowentry];
    r.parametricupper = draws[highentry];
    if (!bootstrapdraws(a, b, c, draws)) {
        r.bootstrapabandoned = true;
        // The ratio, N and the parametric limits set above stay valid.
        r.simplelower = r.simpleupper = r.percentilelower = r.percentileupper = std::numeric_limits<double>::quiet_NaN();
        return r;
    }
    sortvec(B, draws);
    const double q1 = draws[lowentry], q2 = draws[highentry];
    // Mirrors the percentile limits about the ratio, so the upper one gives the lower limit: r = 1
    // with 0.75 and 1.35 gives 0.65 and 1.25.
    r.simplelower = 2 * r.r - q2;
    r.simpleupper = 2 * r.r - q1;
    r.percentilelower = q1;
    r.percentileupper = q2;
    return r;
}

QString countratiotext(const QString &aText, const QString &bText, const QString &cText)
{
    int a, b, c;
    if (!platform::toInteger(aText, a) || a < 0)
        return QStringLiteral("Invalid value for a<br>");
    if (!platform::toInteger(bText, b) || b < 0)
        return QStringLiteral("Invalid value for b<br>");
    if (!platform::toInteger(cText, c) || c < 0)
        return QStringLiteral("Invalid value for c<br>");
    // Widened first, since two large int counts could overflow their sum.
    if (int64_t(b) + c <= 0)
        return QStringLiteral("b+c must be > 0<br>");
    const CountRatio r = countratio(a, b, c);
    using countratioimpl::limits;
    QString text = QStringLiteral("<b><i>r</i> :</b>") + ind(40) + num(r.r) + ind(150) + QStringLiteral("<b><i>N</i> :</b>") +
                   ind(190) + QString::number(r.N) + QStringLiteral("<br><br>") +
                   limits(QStringLiteral("95% CI, parametric:"), r.parametriclower, r.parametricupper) +
                   limits(QStringLiteral("95% CI, bootstrap (simple):"), r.simplelower, r.simpleupper) +
                   limits(QStringLiteral("95% CI, bootstrap (percentile):"), r.percentilelower, r.percentileupper);
    if (r.bootstrapabandoned)
        text += QStringLiteral("Bootstrap abandoned: too many redraws with b+c = 0<br>");
    return text;
}
