#!/usr/bin/python3
# Writes normalitypeers.h: seeded skewed samples as a user's table holds them
# (decimals, some beside 1e6), with the figures of the four normality tests
# worked out apart from the program, on the decimals less their offset
# (exact fractions):
#   Shapiro-Wilk   W and p of R 4's shapiro.test (double precision; scipy's
#                  shapiro works in single precision);
#   Anderson-Darling  A2 from scipy's norm.logcdf and norm.logsf of the
#                  standardised values (statsmodels' normal_ad gives the same
#                  A2 where 1 - cdf keeps its digits, |z| < 5, and its p on
#                  it), p from D'Agostino and Stephens' approximation on
#                  A* = A2 (1 + 0.75/n + 2.25/n^2), the normal_ad formula up
#                  to A* = 13 and its own value up to 100, beyond which the
#                  value at 100 bounds the p;
#   Lilliefors     D of statsmodels' lilliefors (by hand for 3 values); p from Abdi and Molin's
#                  polynomial (statsmodels' p is its own table), below 0 taken
#                  as 0.0001, above 1 as 1;
#   Jarque-Bera    scipy's jarque_bera.
#   /usr/bin/python3 normalitypeers.py > normalitypeers.h   (needs Rscript)
import math
import subprocess
import warnings
from fractions import Fraction

import numpy as np
from scipy import stats
from statsmodels.stats.diagnostic import lilliefors, normal_ad

warnings.simplefilter("ignore")
rng = np.random.default_rng(152)


def draw(kind, n):
    if kind == "lognormal":
        return np.exp(rng.normal(1, rng.uniform(0.5, 1.5), n))
    if kind == "exponential":
        return rng.exponential(rng.uniform(0.5, 20), n)
    if kind == "gamma":
        return rng.gamma(2, rng.uniform(1, 5), n)
    # normal with a few far outliers
    x = rng.normal(50, 5, n)
    k = max(1, n // 50)
    x[rng.choice(n, k, replace=False)] += rng.uniform(30, 75, k)
    return x


def written(values, decimals, offset):
    return ["%.*f" % (decimals, v + offset) for v in values]


def sets():
    out = []
    sizes = [3, 4, 5, 6, 8, 11, 15, 20, 30, 45, 70, 100, 160, 250, 400, 700, 1200, 2500]
    kinds = ["lognormal", "exponential", "outliers", "gamma"]
    for i, n in enumerate(sizes):
        for j in range(2 if n < 500 else 1):
            kind = kinds[(i + j) % 4]
            decimals = int(rng.integers(1, 5))
            offset = 10**6 if rng.random() < 0.3 else 0
            out.append(("%s %d" % (kind, n), written(draw(kind, n), decimals, offset), offset))
    # A lognormal sample whose largest value lies 9 standard deviations out,
    # and the same reflected (100 - x): one A2 for both.
    x = np.exp(rng.normal(0, 1.3, 600))
    texts = written(x, 3, 0)
    out.append(("lognormal 600, sdlog 1.3", texts, 0))
    out.append(("the same, 100 - x", ["%.3f" % (100 - Fraction(t)) for t in texts], 0))
    return out


def exact(texts, offset):
    # The values less their offset, from the decimals as written.
    return np.array([float(Fraction(t) - offset) for t in texts])


def shapiro(samples):
    stdin = "".join(",".join(repr(v) for v in x) + "\n" for x in samples)
    code = ('for (l in readLines(file("stdin"))) { x <- as.numeric(strsplit(l, ",")[[1]]); '
            's <- shapiro.test(x); cat(sprintf("%.17g %.17g", s$statistic, s$p.value), "\\n") }')
    out = subprocess.run(["Rscript", "-e", code], input=stdin, capture_output=True, text=True, check=True).stdout
    return [tuple(float(v) for v in line.split()) for line in out.split("\n") if line.strip()]


def andersondarling(x):
    n = len(x)
    fractions = [Fraction(v) for v in x]
    mean = sum(fractions) / n
    sd = math.sqrt(sum((v - mean) ** 2 for v in fractions) / (n - 1))
    z = np.sort(np.array([float(v - mean) for v in fractions]) / sd)
    i = np.arange(1, n + 1)
    a2 = -n - np.sum((2 * i - 1) * (stats.norm.logcdf(z) + stats.norm.logsf(z[::-1]))) / n
    a = a2 * (1 + 0.75 / n + 2.25 / n**2)
    bound = a > 100
    a = min(a, 100)
    if a >= 0.6:
        p = math.exp(1.2937 - 5.709 * a + 0.0186 * a * a)
    elif a > 0.34:
        p = math.exp(0.9177 - 4.279 * a - 1.38 * a * a)
    elif a > 0.2:
        p = 1 - math.exp(-8.318 + 42.796 * a - 59.938 * a * a)
    else:
        p = 1 - math.exp(-13.436 + 101.14 * a - 223.73 * a * a)
    if np.max(np.abs(z)) < 5:
        sm = normal_ad(x)
        assert abs(sm[0] - a2) <= 1e-9 * a2, (sm[0], a2)
        if a <= 13:
            assert abs(sm[1] - p) <= 1e-9 * p, (sm[1], p)
    return a2, p, bound


def lillieforsd(x):
    # statsmodels' lilliefors from 4 values on; its distance by hand for 3.
    n = len(x)
    z = np.sort((x - x.mean()) / x.std(ddof=1))
    f = stats.norm.cdf(z)
    i = np.arange(1, n + 1)
    d = max(np.max(i / n - f), np.max(f - (i - 1) / n))
    if n >= 4:
        sm = lilliefors(x, dist="norm", pvalmethod="table")[0]
        assert abs(sm - d) <= 1e-12, (sm, d)
    return d


def lillieforsp(d, n):
    b0, b1, b2 = 0.37872256037043, 1.3074818507879, 0.08861783849346
    a = (math.sqrt((b1 + n) ** 2 - 4 * b2 * (b0 - d**-2)) - (b1 + n)) / (2 * b2)
    c = [-0.37782822932809, 1.67819837908004, -3.02959249450445, 2.80015798142101, -1.39874347510845,
         0.40466213484419, -0.06353440854207, 0.00287462087623, 0.0006965001311, -0.00011872227037, 5.75586834e-6]
    p = sum(ck * a**k for k, ck in enumerate(c))
    return 0.0001 if p < 0 else min(p, 1.0)


def main():
    data = sets()
    ws = shapiro([exact(t, o) for _, t, o in data])
    rows = []
    for (what, texts, offset), (w, pw) in zip(data, ws):
        x = exact(texts, offset)
        n = len(x)
        a2, pa, bound = andersondarling(x)
        d = lillieforsd(x)
        jb = stats.jarque_bera(x)
        figures = [w, pw, a2, pa, d, lillieforsp(d, n), jb.statistic, jb.pvalue]
        rows.append('    {"%s%s", {%s},\n     %s, %s},' % (
            what, ", + 1e6" if offset else "", ", ".join(texts), ", ".join(repr(float(v)) for v in figures),
            "true" if bound else "false"))
    print("""#pragma once
// Generated by normalitypeers.py (/usr/bin/python3, scipy 1.10, statsmodels
// 0.13, R 4.2.2 shapiro.test).

#include <vector>

namespace normalitypeers {

struct Sample {
    const char *what;
    std::vector<double> values; // as written
    double w, pw, a2, pa, l, pl, jb, pjb;
    bool pabound; // A* beyond 100: pa bounds the p
};

inline const std::vector<Sample> samples = {""")
    print("\n".join(rows))
    print("};\n\n} // namespace normalitypeers")


if __name__ == "__main__":
    main()
