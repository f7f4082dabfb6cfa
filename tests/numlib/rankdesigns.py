#!/usr/bin/python3
# Writes rankdesigns.h: random pairs of columns, as a user's table holds them
# (texts), with the figures of the rank and paired tests worked out here
# apart from the program, by scipy 1.10 and by enumeration over exact
# fractions of the values as written:
#   spanning  p values from 1e-20 to 1: a few below 1e-16 (three
#             significant digits) beside many to two decimals;
#   ordinary  normals written in full (17 digits) or to 1 to 3 decimals;
#   jitter    whole numbers moved by a few 1e-9, written to 9 decimals.
# Differences are those of the decimals as written (Fraction), so that those
# equal in the data tie; ranks of the values themselves are exact.
#   /usr/bin/python3 rankdesigns.py > rankdesigns.h
import itertools
import math
import random
from fractions import Fraction

import numpy as np
from scipy import stats

random.seed(147)


def text(v, kind, decimals):
    if kind == "spanning":
        return "%.2e" % v
    if kind == "ordinary":
        return repr(float(v)) if decimals == 0 else "%.*f" % (decimals, v)
    return v  # jitter: written already


def jittered(whole):
    k = random.randint(-4, 4)
    value = Fraction(whole) + Fraction(k, 10**9)
    sign = "-" if value < 0 else ""
    value = abs(value)
    units = value.numerator * 10**9 // value.denominator
    return "%s%d.%09d" % (sign, units // 10**9, units % 10**9)


def draw(kind, decimals):
    n = random.randint(10, 12)
    if kind == "spanning":
        # A few p values below 1e-14 beside many to two decimals.
        tiny = [random.random() < 0.4 for _ in range(n)]
        x = [10 ** random.uniform(-20, -16) if t else random.uniform(0.01, 1) for t in tiny]
        y = [v * 10 ** random.gauss(0, 0.5) if t else min(0.99, max(0.01, v + random.gauss(0, 0.2))) for v, t in zip(x, tiny)]
        x = [text(v, kind, 0) if t else "%.2f" % v for v, t in zip(x, tiny)]
        y = [text(v, kind, 0) if t else "%.2f" % v for v, t in zip(y, tiny)]
        small = sorted(Fraction(t) for t in x)[n // 3 : n // 3 + 2]
        m0 = "%.1e" % math.sqrt(float(small[0]) * float(small[1]))
    elif kind == "ordinary":
        x = [random.gauss(10, 2) for _ in range(n)]
        y = [v + random.gauss(0.3, 1.5) for v in x]
        x, y = [text(v, kind, decimals) for v in x], [text(v, kind, decimals) for v in y]
        m0 = "%.1f" % (sum(float(v) for v in x) / n + random.uniform(-1, 1))
    else:
        whole = [random.randint(1, 6) for _ in range(n)]
        x = [jittered(w) for w in whole]
        y = [jittered(w + random.choice([-2, -1, -1, 0, 1, 1, 2, 3])) for w in whole]
        m0 = str(random.randint(3, 4))
    return n, x, y, m0


def floats(exact):
    # The doubles of exact figures; equal figures give equal doubles, and
    # figures that differ must stay apart (else the set is drawn again).
    out = [float(v) for v in exact]
    for a, b in itertools.combinations(range(len(exact)), 2):
        if (exact[a] == exact[b]) != (out[a] == out[b]):
            return None
    return out


def signedranks(d):
    # Mid-ranks of |d| over exact fractions, with the signs.
    order = sorted(range(len(d)), key=lambda i: abs(d[i]))
    ranks = [Fraction(0)] * len(d)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and abs(d[order[j + 1]]) == abs(d[order[i]]):
            j += 1
        for k in range(i, j + 1):
            ranks[order[k]] = Fraction(i + j + 2, 2)
        i = j + 1
    return ranks


def signpatterns(ranks, W):
    # Sign patterns whose larger signed rank sum reaches W.
    total = sum(ranks)
    count = 0
    for signs in itertools.product((0, 1), repeat=len(ranks)):
        s = sum(r for r, keep in zip(ranks, signs) if keep)
        count += max(s, total - s) >= W
    return count


def wilcoxon(d):
    # W (the larger signed rank sum), the normal p without continuity
    # correction (scipy) and the exact p over the 2^n sign patterns.
    d = [v for v in d if v != 0]
    ranks = signedranks(d)
    plus = sum(r for r, v in zip(ranks, d) if v > 0)
    W = max(plus, sum(ranks) - plus)
    df = floats(d)
    approx = stats.wilcoxon(df, method="approx", correction=False)
    count = signpatterns(ranks, W)
    if len(set(abs(v) for v in d)) == len(d):  # no ties: scipy's exact p too
        exact = stats.wilcoxon(df, method="exact").pvalue
        assert abs(exact - min(1, count / 2 ** len(d))) < 1e-14, (exact, count)
    return len(d), W, approx.pvalue, Fraction(count, 2 ** len(d))


def signflips(d):
    # The share of the 2^n sign patterns whose |mean| reaches the observed.
    observed = abs(sum(d))
    count = sum(abs(sum(s * v for s, v in zip(signs, d))) >= observed for signs in itertools.product((1, -1), repeat=len(d)))
    return Fraction(count, 2 ** len(d))


def twosamplep(a, b):
    # The share of the splits of the pooled values into two parts of the
    # sizes of a and b whose |difference of means| reaches the observed.
    pool, k = a + b, len(a)
    total, n = sum(pool), len(pool)
    observed = abs(sum(a) / k - sum(b) / (n - k))
    count = splits = 0
    for part in itertools.combinations(pool, k):
        s = sum(part)
        splits += 1
        count += abs(s / k - (total - s) / (n - k)) >= observed
    return Fraction(count, splits)


def design(kind, decimals=0):
    while True:
        n, x, y, m0 = draw(kind, decimals)
        X, Y = [Fraction(v) for v in x], [Fraction(v) for v in y]
        d = [a - b for a, b in zip(X, Y)]
        d1 = [a - Fraction(m0) for a in X]
        if floats(d) is None or floats(d1) is None or len([v for v in d if v != 0]) < 8:
            continue
        xf, yf = [float(v) for v in x], [float(v) for v in y]
        rs, prs = stats.spearmanr(xf, yf)
        tau, ptau = stats.kendalltau(xf, yf, method="asymptotic")
        nonzero = [v for v in d if v != 0]
        negative = sum(v < 0 for v in nonzero)
        r = max(negative, len(nonzero) - negative)
        signp = stats.binomtest(r, len(nonzero)).pvalue
        _, W, wp, wexact = wilcoxon(d)
        n1, W1, p1, exact1 = wilcoxon(d1)
        if n1 > 12:
            continue
        flips = signflips(d) if kind != "spanning" else None
        two = twosamplep(X[:8], Y[:8]) if kind != "spanning" else None
        return dict(kind=kind, x=x, y=y, m0=m0, rs=rs, prs=prs, tau=tau, ptau=ptau, signr=r, signp=signp, W=W, wp=wp,
                    wexact=wexact, flips=flips, W1=W1, p1=p1, exact1=exact1, two=two)


def number(v):
    if v is None:
        return "NaN"
    return repr(float(v))


def main():
    # Ordinary sets in full, then to 1, 2 and 3 decimals (ties in the data).
    sets = [design("spanning") for _ in range(6)] + [design("ordinary", d) for d in (0, 1, 1, 2, 2, 3)]
    sets += [design("jitter") for _ in range(6)]
    print("#pragma once")
    print("// Generated by rankdesigns.py (/usr/bin/python3, scipy 1.10, exact fractions).")
    print()
    print('#include "numlib/arrays.h"')
    print('#include "numlibtesthelpers.h"')
    print()
    print("#include <limits>")
    print("#include <vector>")
    print()
    print("namespace rankdesigns {")
    print()
    print("inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();")
    print()
    print("struct Design {")
    print("    const char *kind;                // spanning, ordinary or jitter")
    print("    std::vector<const char *> x, y;  // the columns as written")
    print("    const char *m0;                  // the given median of the one-sample test of x")
    print("    double rs, prs, tau, ptau;       // scipy spearmanr, kendalltau (asymptotic)")
    print("    int signr;                       // the sign test of x - y: the larger count")
    print("    double signp;                    // scipy binomtest")
    print("    double W, wp, wexact;            // W, scipy wilcoxon (approx, no correction), exact")
    print("    double flips;                    // the exact sign-flip p of the mean difference (NaN: not checked)")
    print("    double W1, p1, exact1;           // the one-sample Wilcoxon test of x against m0")
    print("    double two;                      // the exact permutation p of x[1..8] against y[1..8] (NaN: not checked)")
    print("};")
    print()
    print("inline const std::vector<Design> designs = {")
    for s in sets:
        cols = ", ".join('{%s}' % ", ".join('"%s"' % v for v in s[c]) for c in ("x", "y"))
        figures = [s["rs"], s["prs"], s["tau"], s["ptau"]]
        print('    {"%s", %s, "%s",' % (s["kind"], cols, s["m0"]))
        print("     %s, %d, %s," % (", ".join(number(v) for v in figures), s["signr"], number(s["signp"])))
        print("     %s}," % ", ".join(number(s[k]) for k in ("W", "wp", "wexact", "flips", "W1", "p1", "exact1", "two")))
    print("};")
    print()
    print("// The doubles nearest the texts, from index 1.")
    print("inline TarrayD column(const std::vector<const char *> &texts) { return numtest::written(texts); }")
    print()
    print("} // namespace rankdesigns")


if __name__ == "__main__":
    main()
