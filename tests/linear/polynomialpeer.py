#!/usr/bin/python3
# Writes polynomialpeer.h: x-y sets with points far out, as a user's table
# holds them (decimals as written), and numpy's least-squares polynomials of
# orders 1 to 5 fitted to them, worked out here apart from the program:
#   far      x = 1 .. 20 and 300, y a quadratic with noise;
#   halflog  half-log doses 0.1 .. 1000, three at each, y a dose response;
#   offset   the far x moved by 10^6;
#   random   a few uniform x with one or two points 15 to 60 spreads out,
#            y rising to a plateau.
# The figures are those of the exact least squares of the same doubles, in
# rational arithmetic (the normal equations solved exactly), rounded to
# doubles; numpy.polynomial.Polynomial.fit (least squares on x mapped to
# [-1, 1]) is checked here to agree with them to its rounding (residual sum
# to 1e-8 of itself, fitted values to 1e-8 of the spread of y). Raw
# coefficients are compared where x lies near 0; far from 0 the fitted
# values say it all. The bootstrap of the far set at order 4 draws its
# resamples as the program's run-time generator does (s -> 134775813 s + 1
# mod 2^32, a draw v giving the row v n div 2^32 + 1) and fits each with
# numpy's Polynomial.fit.
#   /usr/bin/python3 polynomialpeer.py > polynomialpeer.h
import sys
from fractions import Fraction

import numpy as np
from numpy.polynomial import Polynomial
from scipy import stats

rng = np.random.default_rng(152)


def decimals(values, places):
    return ["%.*f" % (places, v) for v in values]


def draw_sets():
    sets = []
    far = list(range(1, 21)) + [300]
    y = [2 + 0.5 * v + 0.01 * v * v + rng.normal(0, 0.4) for v in far]
    sets.append(("far", [str(v) for v in far], decimals(y, 2), True))

    doses = ["0.1", "0.3162", "1", "3.162", "10", "31.62", "100", "316.2", "1000"]
    x = [d for d in doses for _ in range(3)]
    y = [10 + 25 / (1 + np.exp(-2 * (np.log10(float(d)) - 1.5))) + rng.normal(0, 0.8) for d in x]
    sets.append(("halflog", x, decimals(y, 2), True))

    x = [str(1000000 + v) for v in far]
    y = [5 - 0.2 * v + 0.004 * v * v + rng.normal(0, 0.3) for v in far]
    sets.append(("offset", x, decimals(y, 2), False))

    for k in range(5):
        n = int(rng.integers(10, 26))
        x = list(rng.uniform(0, 10, n))
        for _ in range(int(rng.integers(1, 3))):
            x.append(10 * rng.uniform(15, 60))
        y = [10 * v / (5 + v) + rng.normal(0, 0.5) for v in x]
        sets.append(("random%d" % (k + 1), decimals(x, 2), decimals(y, 3), True))
    return sets


def exact_fit(x, y, order):
    # Least squares of the doubles in rational arithmetic: the normal
    # equations solved exactly, the fitted values and their residual sum.
    fx = [Fraction(v) for v in x]
    fy = [Fraction(v) for v in y]
    k = order + 1
    a = [[sum(v ** (i + j) for v in fx) for j in range(k)] + [sum(v ** i * w for v, w in zip(fx, fy))] for i in range(k)]
    for c in range(k):
        p = next(r for r in range(c, k) if a[r][c] != 0)
        a[c], a[p] = a[p], a[c]
        for r in range(k):
            if r != c and a[r][c] != 0:
                f = a[r][c] / a[c][c]
                a[r] = [u - f * w for u, w in zip(a[r], a[c])]
    coef = [a[i][k] / a[i][i] for i in range(k)]
    fitted = [sum(c * v ** i for i, c in enumerate(coef)) for v in fx]
    rss = sum((w - f) ** 2 for w, f in zip(fy, fitted))
    return coef, fitted, rss


def figures(x, y, order):
    # The exact figures, rounded to doubles; numpy's fit must agree with
    # them to its rounding.
    coef, fitted, rss = exact_fit(x, y, order)
    numpy_fit = Polynomial.fit(x, y, order)
    spread = float(np.std(y, ddof=1))
    numpy_rss = float(np.sum((y - numpy_fit(x)) ** 2))
    assert abs(numpy_rss - float(rss)) <= 1e-8 * float(rss), (numpy_rss, float(rss))
    assert max(abs(f - float(e)) for f, e in zip(numpy_fit(x), fitted)) <= 1e-8 * spread
    n = len(x)
    fy = [Fraction(v) for v in y]
    mean = sum(fy) / n
    sst = sum((v - mean) ** 2 for v in fy)
    df2 = n - 1 - order
    F = ((sst - rss) / order) / (rss / df2)
    k = order + 1
    return {
        "rss": float(rss),
        "r2": float(1 - rss / sst),
        "F": float(F),
        "p": float(stats.f.sf(float(F), order, df2)),
        "aic": float(rss + 2 * k),
        "aicc": float(rss + 2 * k + Fraction(2 * k * (k + 1), n - k - 1)),
        "coef": [float(c) for c in coef],
        "numpycoef": list(numpy_fit.convert().coef),
        "fitted": [float(f) for f in fitted],
    }


class Runtime:
    def __init__(self, seed):
        self.state = seed

    def integer(self, n):
        self.state = (self.state * 134775813 + 1) % 2 ** 32
        return (self.state * n) >> 32


def bootstrap(x, y, order, seed):
    g = Runtime(seed)
    n = len(x)
    lo, hi = min(x), max(x)
    at = np.array([lo + (k - 1) / 199.0 * (hi - lo) for k in range(1, 201)])
    coef, curve = [], []
    while len(coef) < 1999:
        rows = [g.integer(n) for _ in range(n)]
        rx, ry = x[rows], y[rows]
        if np.all(rx == rx[0]):
            continue
        assert len(set(rx)) > order
        p = Polynomial.fit(rx, ry, order)
        coef.append(p.convert().coef)
        curve.append(p(at))
    coef, curve = np.sort(np.array(coef), axis=0), np.sort(np.array(curve), axis=0)
    return list(coef[49]), list(coef[1949]), list(curve[49]), list(curve[1949])


def cpp(values):
    return "{" + ", ".join(repr(float(v)) for v in values) + "}"


def main():
    sets = draw_sets()
    out = [
        "#pragma once",
        "// Generated by polynomialpeer.py (/usr/bin/python3, numpy %s, scipy %s): the exact" % (np.__version__, __import__("scipy").__version__),
        "// least squares of each set at orders 1 to 5 (rational arithmetic), which",
        "// numpy's Polynomial.fit gives to its rounding; p from scipy.stats.f.sf.",
        "",
        "#include <vector>",
        "",
        "namespace polynomialpeer {",
        "",
        "struct Set {",
        "    const char *name;",
        "    std::vector<double> x, y; // as written",
        "    bool rawcoef;             // the raw coefficients are compared (x near 0)",
        "};",
        "",
        "struct Fit {",
        "    int set, order;",
        "    double rss, r2, F, p, aic, aicc; // p: scipy.stats.f.sf",
        "    std::vector<double> coef;        // a[k] of x^k",
        "    std::vector<double> fitted;      // at each x",
        "};",
        "",
        "inline const std::vector<Set> sets = {",
    ]
    for name, x, y, raw in sets:
        out.append('    {"%s", {%s},' % (name, ", ".join(x)))
        out.append("     {%s}, %s}," % (", ".join(y), "true" if raw else "false"))
    out += ["};", "", "inline const std::vector<Fit> fits = {"]
    for s, (name, x, y, raw) in enumerate(sets):
        fx, fy = np.array([float(v) for v in x]), np.array([float(v) for v in y])
        for order in range(1, 6):
            f = figures(fx, fy, order)
            if raw:
                worst = max(abs(a - b) / abs(b) for a, b in zip(f["numpycoef"], f["coef"]))
                print("%s order %d: numpy's coefficients within %.1e of the exact ones" % (name, order, worst), file=sys.stderr)
            out.append("    {%d, %d, %r, %r, %r, %r, %r, %r," % (s, order, f["rss"], f["r2"], f["F"], f["p"], f["aic"], f["aicc"]))
            out.append("     %s," % cpp(f["coef"]))
            out.append("     %s}," % cpp(f["fitted"]))
    out += ["};", ""]
    far = sets[0]
    fx, fy = np.array([float(v) for v in far[1]]), np.array([float(v) for v in far[2]])
    lo, hi, conflo, confhi = bootstrap(fx, fy, 4, 2024)
    out += [
        "// The bootstrap of the far set at order 4 from the run-time generator seeded",
        "// with 2024: the 50th and 1950th of the 1999 sorted coefficients and curve",
        "// values at the 200 abscissae from min x to max x.",
        "inline constexpr int bootorder = 4;",
        "inline constexpr unsigned bootseed = 2024;",
        "inline const std::vector<double> bootlo = %s;" % cpp(lo),
        "inline const std::vector<double> boothi = %s;" % cpp(hi),
        "inline const std::vector<double> bootconflo = %s;" % cpp(conflo),
        "inline const std::vector<double> bootconfhi = %s;" % cpp(confhi),
        "",
        "} // namespace polynomialpeer",
    ]
    print("\n".join(out))


main()
