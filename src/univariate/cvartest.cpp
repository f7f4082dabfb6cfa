// The coefficient of variation tab of the two-sample dialog.
#include "univariate/twosampletests.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"
#include "univariate/testmarkup.h"

#include <algorithm>
#include <cmath>
#include <vector>

using testmarkup::ind;
using testmarkup::num;

namespace {

// In percent: a standard deviation of 2 about a mean of 8 gives 25. The mean cannot be zero here,
// since cvartests() turns away samples with values that are not positive, and resamples draw from
// the same values.
double cv(const TarrayD &v) { return 100 * stdevvec(v) / meanvec(v); }

// The bootstrap interval (2 CV - r_hi, 2 CV - r_lo) of the coefficient of
// variation of v from bootN replicates.
QString cvinterval(const TarrayD &v, int bootN)
{
    if (bootN < 1)
        return QStringLiteral("(NA NA)");
    const int n = int(v.size()) - 1;
    TarrayD draw(size_t(n + 1));
    double low = 0, high = 0;
    if (!bootstrappercentiles(bootN, [&] {
            // Draws with replacement. The product is cut to a whole number from 0 and shifted to
            // the 1-based positions: with n = 5, a draw of 0.39 gives 1.95, then 1, then element
            // 2.
            for (int i = 1; i <= n; ++i)
                draw[i] = v[size_t(randomuniform() * n) + 1];
            return cv(draw);
        }, low, high))
        return QStringLiteral("(NA NA)");
    const double c = cv(v);
    // The percentiles are reflected about the observed value, so the upper one sets the lower
    // limit: CV 20 with percentiles 15 and 27 gives 13 to 25.
    return QStringLiteral("(") + num(2 * c - high) + QStringLiteral(" ") + num(2 * c - low) +
           QStringLiteral(")");
}

// The absolute deviations of ln x from their median, in column order, after
// leaving out one value: the first of those with the smallest logarithm at or
// above the median.
std::vector<double> logdeviations(const TarrayD &x)
{
    const int n = int(x.size()) - 1;
    TarrayD y(size_t(n + 1));
    for (int i = 1; i <= n; ++i)
        y[i] = std::log(x[i]);
    const double m = medianvec(y);
    int left = 0;
    // The strict comparison keeps the first of equal candidates. For logarithms 1, 2, 4 and 7 the
    // median is 3, so 4 is left out and the deviations are 2, 1 and 4.
    for (int i = 1; i <= n; ++i)
        if (y[i] >= m && (left == 0 || y[i] < y[left]))
            left = i;
    std::vector<double> e;
    for (int i = 1; i <= n; ++i)
        if (i != left)
            e.push_back(std::fabs(y[i] - m));
    return e;
}

} // namespace

QString cvartests(const TwoSamples &s, int bootN)
{
    const int n1 = s.n1(), n2 = s.n2(), n = n1 + n2;
    QString text = testmarkup::headingblock(QStringLiteral("Fligner-Kileen test for equal coefficients of variation"),
                                            s.name1, s.name2, n1, n2, {220, 330});
    auto positive = [](const TarrayD &v) { return std::all_of(v.begin() + 1, v.end(), [](double x) { return x > 0; }); };
    // Must come before the logarithms and the division by the mean, both of which rely on positive
    // values.
    if (!positive(s.x1))
        return text + QStringLiteral("<b>Zero or negative value in column 1</b><br>");
    if (!positive(s.x2))
        return text + QStringLiteral("<b>Zero or negative value in column 2</b><br>");
    text += QStringLiteral("<b>CV:</b>") + ind(100) + num(cv(s.x1)) + ind(220) + QStringLiteral("<b>CV:</b>") + ind(330) +
            num(cv(s.x2)) + QStringLiteral("<br>");
    // Separate statements fix the order of the random draws, sample 1 first; within one expression
    // that order would be unspecified.
    const QString interval1 = cvinterval(s.x1, bootN);
    const QString interval2 = cvinterval(s.x2, bootN);
    text += QStringLiteral("<b>95% conf.:</b>") + ind(100) + interval1 + ind(220) + QStringLiteral("<b>95% conf.:</b>") +
            ind(330) + interval2 + QStringLiteral("<br><br>");

    // The pooled deviations ranked 1..M (ties in consecutive places), scored
    // by squared normal quantiles, the scores of equal deviations averaged.
    const std::vector<double> e1 = logdeviations(s.x1), e2 = logdeviations(s.x2);
    // One value is left out of each sample, hence two fewer than n.
    const int m = n - 2;
    TarrayD dev{0}, origin{0};
    for (size_t i = 0; i < e1.size(); ++i) {
        dev.push_back(e1[i]);
        origin.push_back(double(i + 1));
    }
    for (size_t i = 0; i < e2.size(); ++i) {
        dev.push_back(e2[i]);
        // Numbering continues from n1, so an origin below n1 marks sample 1. With sizes 4 and 5,
        // sample 1 has 1 to 3 and sample 2 has 4 to 7.
        origin.push_back(double(n1 + i));
    }
    sortvec2(m, dev, origin);
    TarrayD score(size_t(m + 1));
    for (int r = 1; r <= m; ++r) {
        double q = 0;
        // The probability lies strictly between one half and 1, so the quantile stays finite: for
        // m = 7 it runs from 9/16 to 15/16.
        normalinv2((m + 1.0 + r) / (2.0 * (m + 1)), q);
        score[r] = q * q;
    }
    for (int j = 1; j <= m;) {
        int end = j;
        double sum = 0;
        while (end <= m && dev[end] == dev[j])
            sum += score[end++];
        // Here end is one past the run of ties. Sharing the average, such as 0.3 each for 0.2 and
        // 0.4, leaves the total unchanged.
        std::fill(score.begin() + j, score.begin() + end, sum / (end - j));
        j = end;
    }
    const bool firstsmaller = n1 < n2;
    const int size = firstsmaller ? n1 : n2;
    double T = 0, mean = 0;
    for (int r = 1; r <= m; ++r) {
        mean += score[r];
        // Sums the scores of the smaller sample; with equal sizes firstsmaller is false and sample
        // 2 is taken.
        if ((origin[r] < n1) == firstsmaller)
            T += score[r];
    }
    mean /= m;
    const double expected = mean * (size - 1);
    double spread = 0;
    for (int r = 1; r <= m; ++r)
        spread += (score[r] - mean) * (score[r] - mean);
    // Decided on the scores themselves, because rounding in the mean could leave a tiny positive
    // spread where there is none.
    const bool equalscores = allequal(score);
    // The variance of a sum drawn without replacement from the m scores; as m = n - 2, the divisor
    // is m(m - 1). Sizes 4 and 5 give spread times 12/42.
    const double V = equalscores ? 0 : spread * (n1 - 1) * (n2 - 1) / ((n - 3.0) * (n - 2.0));
    text += QStringLiteral("<b><i>T </i>:</b>") + ind(100) + num(T) + QStringLiteral("<br>");
    text += QStringLiteral("<b>Expected <i>T </i>:</b>") + ind(100) + num(expected) + QStringLiteral("<br>");
    // Written as a negation so that a V that is not a number also ends here.
    if (!(V > 0))
        return text + QStringLiteral("<br>Zero standard error on <i>T</i>, <i>z</i> test failed<br>");
    const double z = (T - expected) / std::sqrt(V);
    // The two-sided normal tail: z = 1.96 gives about 0.05, and the one-tailed value is half of
    // it.
    const double p2 = erfcc(std::fabs(z) / std::sqrt(2.0));
    text += QStringLiteral("<b><i>z </i>:</b>") + ind(100) + num(z) + QStringLiteral("<br>");
    text += QStringLiteral("<b><i>p</i> (one-tailed):</b>") + ind(100) + num(p2 / 2) + QStringLiteral("<br>");
    return text + QStringLiteral("<b><i>p</i> (two-tailed):</b>") + ind(100) + num(p2) + QStringLiteral("<br>");
}
