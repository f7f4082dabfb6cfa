#!/usr/bin/python3
# Writes repmeasdesigns.h: random repeated-measures tables as a user types
# them (texts, a few decimals), whose subjects lie from 1 to 1e6 times the
# noise apart, with the figures of peers worked out here apart from the
# program:
#   one-way      statsmodels AnovaRM (F, p); the Greenhouse-Geisser epsilon
#                from the double-centred covariance matrix of the levels,
#                over exact fractions of the texts; Huynh-Feldt's from it,
#                (N (k - 1) GG - 2) / ((k - 1) (N - 1 - (k - 1) GG)), N the
#                subjects, at most 1 (R's anova.mlm; car prints it uncapped
#                but corrects with the same min(1, HF)); the corrected p from
#                scipy's F with both degrees of freedom scaled; the same
#                table as a two-way ANOVA without replication (statsmodels
#                ols('y ~ C(row) + C(col)') and anova_lm);
#   two-way      statsmodels AnovaRM with within=['A', 'B'].
# Every F is checked here against the sums of squares over exact fractions.
# A table whose error is 0 over exact fractions (each value a subject's
# level plus a treatment's, as written) has no F, p or epsilon (NaN).
#   /usr/bin/python3 repmeasdesigns.py > repmeasdesigns.h
import math
import random
import warnings
from fractions import Fraction

import numpy as np
import pandas as pd
from scipy import stats
from statsmodels.formula.api import ols
from statsmodels.stats.anova import AnovaRM, anova_lm

warnings.simplefilter("ignore")
random.seed(152)
NaN = float("nan")
SCALES = (1, 1e2, 1e4, 1e6)


def written(v, decimals):
    return "%.*f" % (decimals, v)


def noiseunit():
    # The noise's size and the decimals that write it to about three digits.
    unit = random.choice((0.002, 0.05, 1.0, 30.0))
    return unit, max(0, 2 - math.floor(math.log10(unit)))


def agree(kind, peerF, F, peerp, p):
    # statsmodels works in doubles on the values themselves: beside subjects
    # 1e6 times the noise apart it keeps about seven digits of F.
    assert abs(peerF - F) <= 1e-6 * F and abs(peerp - p) <= 1e-5 * p, (kind, peerF, F, peerp, p)


# ---- one-way: N subjects (rows) by k treatments (columns) ----

def oneway_exact(x):
    N, k = len(x), len(x[0])
    grand = sum(map(sum, x)) / (N * k)
    rowm = [sum(r) / k for r in x]
    colm = [sum(x[i][j] for i in range(N)) / N for j in range(k)]
    e = [[x[i][j] - rowm[i] - colm[j] + grand for j in range(k)] for i in range(N)]
    sse = sum(v * v for r in e for v in r)
    sscols = N * sum((m - grand) ** 2 for m in colm)
    ssrows = k * sum((m - grand) ** 2 for m in rowm)
    return sscols, ssrows, sse


def greenhousegeisser(x):
    # The textbook way, over exact fractions: the covariance matrix of the
    # levels, double-centred.
    N, k = len(x), len(x[0])
    colm = [sum(x[i][j] for i in range(N)) / N for j in range(k)]
    S = [[sum((x[r][i] - colm[i]) * (x[r][j] - colm[j]) for r in range(N)) / (N - 1) for j in range(k)]
         for i in range(k)]
    sbar = sum(map(sum, S)) / (k * k)
    c = [sum(S[i][j] for i in range(k)) / k for j in range(k)]
    D = [[S[i][j] - c[i] - c[j] + sbar for j in range(k)] for i in range(k)]
    squares = sum(v * v for r in D for v in r)
    if squares == 0:
        return NaN
    return (sum(D[i][i] for i in range(k)) ** 2) / ((k - 1) * squares)


def greenhousegeisser_numpy(x):
    S = np.cov(np.array(x, dtype=float), rowvar=False)
    k = S.shape[0]
    H = np.eye(k) - np.ones((k, k)) / k
    D = H @ S @ H
    return np.trace(D) ** 2 / ((k - 1) * np.sum(D * D))


def huynhfeldt(gg, N, k):
    den = (k - 1) * (N - 1 - (k - 1) * gg)
    if math.isnan(gg) or not den > 0:
        return NaN
    return min(1.0, (N * (k - 1) * gg - 2) / den)


def oneway(kind, texts, numpycheck=False):
    x = [[Fraction(t) for t in row] for row in texts]
    N, k = len(x), len(x[0])
    sscols, ssrows, sse = oneway_exact(x)
    s = dict(kind=kind, N=N, k=k, texts=texts)
    if sse == 0:
        s.update(F=NaN, p=NaN, gg=NaN, hf=NaN, ggp=NaN, hfp=NaN, Frows=NaN, prows=NaN, Fcols=NaN, pcols=NaN)
        return s
    dfe = (N - 1) * (k - 1)
    exactF = float(sscols / (k - 1) / (sse / dfe))
    exactFrows = float(ssrows / (N - 1) / (sse / dfe))
    d = pd.DataFrame([dict(subject=i, level=j, y=float(x[i][j])) for i in range(N) for j in range(k)])
    t = AnovaRM(d, "y", "subject", within=["level"]).fit().anova_table
    F, p = exactF, stats.f.sf(exactF, k - 1, dfe)
    agree(kind, t["F Value"]["level"], F, t["Pr > F"]["level"], p)
    gg = float(greenhousegeisser(x))
    # numpy's doubles hold the covariance's double-centred part only while
    # the subjects are not far apart.
    if numpycheck:
        assert abs(gg - greenhousegeisser_numpy(x)) < 1e-9, (gg, greenhousegeisser_numpy(x))
    hf = huynhfeldt(gg, N, k)
    ggp = stats.f.sf(F, gg * (k - 1), gg * dfe)
    hfp = stats.f.sf(F, hf * (k - 1), hf * dfe)
    d = d.rename(columns={"subject": "row", "level": "col"})
    a = anova_lm(ols("y ~ C(row) + C(col)", data=d).fit())
    Frows, prows = exactFrows, stats.f.sf(exactFrows, N - 1, dfe)
    agree(kind, a["F"]["C(row)"], Frows, a["PR(>F)"]["C(row)"], prows)
    agree(kind, a["F"]["C(col)"], F, a["PR(>F)"]["C(col)"], p)
    Fcols, pcols = F, p
    s.update(F=F, p=p, gg=gg, hf=hf, ggp=ggp, hfp=hfp, Frows=Frows, prows=prows, Fcols=Fcols, pcols=pcols)
    return s


def randomoneway(scale, N, k):
    unit, decimals = noiseunit()
    effects = [random.gauss(0, 2 * unit) for _ in range(k)]
    spreads = [unit * random.uniform(0.5, 2) for _ in range(k)]
    texts = []
    for _ in range(N):
        level = random.uniform(0, scale * unit)
        texts.append([written(level + effects[j] + random.gauss(0, spreads[j]), decimals) for j in range(k)])
    return oneway("subjects %g times the noise" % scale, texts, scale <= 100)


def sites(top, N):
    # Sites from 0 to top metres, each measured by three instruments to the
    # millimetre: 0, 5 and 10 mm off, with a noise of 2 mm.
    texts = []
    for _ in range(N):
        site = random.uniform(0, top)
        texts.append([written(site + off + random.gauss(0, 0.002), 3) for off in (0, 0.005, 0.010)])
    return oneway("sites to %g m" % top, texts)


def additive():
    # Each value a site's height plus an instrument's offset, as written:
    # nothing is left for error; then one value a millimetre off.
    texts = []
    for _ in range(8):
        site = round(random.uniform(0, 8000), 3)
        texts.append([written(site + off, 3) for off in (0, 0.005, 0.012)])
    off = [row[:] for row in texts]
    off[3][1] = written(float(Fraction(off[3][1]) + Fraction(1, 1000)), 3)
    return [oneway("additive sites", texts), oneway("additive sites, one a millimetre off", off)]


# ---- two-way: a levels of A by b of B, n subjects ----

def twoway_exact(x, a, b, n):
    # x[s][i][j] as fractions: SS of A, B, A x B and of their error terms.
    m = lambda vals: sum(vals) / len(vals)
    g = m([x[s][i][j] for s in range(n) for i in range(a) for j in range(b)])
    A = [m([x[s][i][j] for s in range(n) for j in range(b)]) for i in range(a)]
    B = [m([x[s][i][j] for s in range(n) for i in range(a)]) for j in range(b)]
    S = [m([x[s][i][j] for i in range(a) for j in range(b)]) for s in range(n)]
    AB = [[m([x[s][i][j] for s in range(n)]) for j in range(b)] for i in range(a)]
    AS = [[m([x[s][i][j] for j in range(b)]) for s in range(n)] for i in range(a)]
    BS = [[m([x[s][i][j] for i in range(a)]) for s in range(n)] for j in range(b)]
    ssA = b * n * sum((v - g) ** 2 for v in A)
    ssB = a * n * sum((v - g) ** 2 for v in B)
    ssAB = n * sum((AB[i][j] - A[i] - B[j] + g) ** 2 for i in range(a) for j in range(b))
    ssAS = b * sum((AS[i][s] - A[i] - S[s] + g) ** 2 for i in range(a) for s in range(n))
    ssBS = a * sum((BS[j][s] - B[j] - S[s] + g) ** 2 for j in range(b) for s in range(n))
    ssABS = sum((x[s][i][j] - AB[i][j] - AS[i][s] - BS[j][s] + A[i] + B[j] + S[s] - g) ** 2
                for s in range(n) for i in range(a) for j in range(b))
    dA, dB, dn = a - 1, b - 1, n - 1
    return [(ssA / dA) / (ssAS / (dA * dn)), (ssB / dB) / (ssBS / (dB * dn)),
            (ssAB / (dA * dB)) / (ssABS / (dA * dB * dn))]


def twoway(kind, a, b, n, texts):
    # texts[s][i][j]
    x = [[[Fraction(t) for t in row] for row in sub] for sub in texts]
    exact = twoway_exact(x, a, b, n)
    d = pd.DataFrame([dict(subject=s, A=i, B=j, y=float(x[s][i][j]))
                      for s in range(n) for i in range(a) for j in range(b)])
    t = AnovaRM(d, "y", "subject", within=["A", "B"]).fit().anova_table
    df = [(a - 1, (a - 1) * (n - 1)), (b - 1, (b - 1) * (n - 1)), ((a - 1) * (b - 1), (a - 1) * (b - 1) * (n - 1))]
    F = [float(e) for e in exact]
    p = [stats.f.sf(f, d1, d2) for f, (d1, d2) in zip(F, df)]
    for e, f, q in zip(("A", "B", "A:B"), F, p):
        agree(kind, t["F Value"][e], f, t["Pr > F"][e], q)
    return dict(kind=kind, a=a, b=b, n=n, texts=texts, F=F, p=p)


def randomtwoway(scale, a, b, n, top=None):
    unit, decimals = noiseunit() if top is None else (0.002, 3)
    A = [random.gauss(0, 2 * unit) for _ in range(a)]
    B = [random.gauss(0, 2 * unit) for _ in range(b)]
    AB = [[random.gauss(0, unit) for _ in range(b)] for _ in range(a)]
    texts = []
    for _ in range(n):
        level = random.uniform(0, top if top is not None else scale * unit)
        sA = [random.gauss(0, unit) for _ in range(a)]
        sB = [random.gauss(0, unit) for _ in range(b)]
        texts.append([[written(level + A[i] + B[j] + AB[i][j] + sA[i] + sB[j] + random.gauss(0, unit), decimals)
                       for j in range(b)] for i in range(a)])
    kind = "subjects %g times the noise" % scale if top is None else "subjects to %g m" % top
    return twoway(kind, a, b, n, texts)


def number(v):
    return "NaN" if math.isnan(v) else repr(float(v))


def main():
    ones = [sites(8000, 10), sites(3000, 10)] + additive()
    for scale in SCALES:
        for N, k in ((10, 3), (8, 4), (6, 2)):
            ones.append(randomoneway(scale, N, k))
    twos = [randomtwoway(None, 2, 3, 8, top=8000)]
    for scale in SCALES:
        for a, b, n in ((2, 3, 8), (3, 2, 6)):
            twos.append(randomtwoway(scale, a, b, n))

    print("// Written by repmeasdesigns.py; do not edit.")
    print("#pragma once")
    print("#include \"../numlib/numlibtesthelpers.h\"")
    print("#include \"numlib/arrays.h\"")
    print()
    print("#include <cmath>")
    print("#include <vector>")
    print()
    print("namespace repmeasdesigns {")
    print()
    print("constexpr double NaN = NAN;")
    print()
    print("struct OneWay {")
    print("    const char *kind;")
    print("    int N, k;                              // subjects (rows), treatments (columns)")
    print("    std::vector<const char *> x;           // row by row, as written")
    print("    double F, p;                           // AnovaRM")
    print("    double gg, hf, ggp, hfp;               // epsilons over exact fractions, scipy's corrected p")
    print("    double Frows, prows, Fcols, pcols;     // ols('y ~ C(row) + C(col)'), anova_lm")
    print("};")
    print()
    print("inline const std::vector<OneWay> oneway = {")
    for s in ones:
        cells = ", ".join('"%s"' % t for row in s["texts"] for t in row)
        print('    {"%s", %d, %d,' % (s["kind"], s["N"], s["k"]))
        print("     {%s}," % cells)
        print("     %s}," % ", ".join(number(s[c]) for c in ("F", "p", "gg", "hf", "ggp", "hfp", "Frows", "prows",
                                                          "Fcols", "pcols")))
    print("};")
    print()
    print("struct TwoWay {")
    print("    const char *kind;")
    print("    int a, b, n;                           // levels of A and B, subjects")
    print("    std::vector<const char *> x;           // subject by subject, A outer, B inner")
    print("    double F[3], p[3];                     // A, B, A x B: AnovaRM")
    print("};")
    print()
    print("inline const std::vector<TwoWay> twoway = {")
    for s in twos:
        cells = ", ".join('"%s"' % t for sub in s["texts"] for row in sub for t in row)
        print('    {"%s", %d, %d, %d,' % (s["kind"], s["a"], s["b"], s["n"]))
        print("     {%s}," % cells)
        print("     {%s}, {%s}}," % (", ".join(map(number, s["F"])), ", ".join(map(number, s["p"]))))
    print("};")
    print()
    print("// A one-way table as x[1..N][1..k].")
    print("inline TarrayDD table(const OneWay &c)")
    print("{")
    print("    const TarrayD v = numtest::written(c.x);")
    print("    TarrayDD x(c.N + 1, c.k + 1, 0.0);")
    print("    for (int r = 1; r <= c.N; ++r)")
    print("        for (int j = 1; j <= c.k; ++j)")
    print("            x[r][j] = v[size_t((r - 1) * c.k + j)];")
    print("    return x;")
    print("}")
    print()
    print("} // namespace repmeasdesigns")


main()
