#pragma once
// The ratio (a + c) / (b + c) of three counts out of N = a + b + c, with
// three 95% intervals by simulation: parametric (both proportions varied
// with normal errors on the arcsine-square-root scale) and the simple and
// percentile bootstrap intervals of multinomial redraws. Every draw comes
// from the shared generator, so the first computation after start-up
// repeats from run to run.

#include <QString>
#include <cstdint>

struct CountRatio {
    double r = 0;
    int64_t N = 0;
    double parametriclower = 0, parametricupper = 0;
    double simplelower = 0, simpleupper = 0;
    double percentilelower = 0, percentileupper = 0;
    // The bootstrap redrew too often for b* + c* = 0 and gave up; its
    // limits are NaN.
    bool bootstrapabandoned = false;
};

constexpr int countratiodraws = 99999;

// a, b, c >= 0 and b + c > 0.
CountRatio countratio(int64_t a, int64_t b, int64_t c);

// The result markup of the three counts as typed, or the message of the
// first count that cannot be used.
QString countratiotext(const QString &a, const QString &b, const QString &c);
