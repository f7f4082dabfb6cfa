#!/usr/bin/python3
# Writes glmpeers.h: generalized linear models of one x, as a user's table
# holds them (texts), with the figures of an IRLS in 60-digit decimals of
# the values as the program holds them (the doubles of the texts, exactly),
# worked out apart from the program and checked against the peers:
#   gagurine  MASS's GAGurine (every 4th row, Age and GAG) as it is, with
#             GAG + 1e7, + 1e10 and + 1e12 and with Age + 5.5e10;
#   random    every family and link the window offers on seeded random
#             data, some responses and x shifted far from 0 (models that
#             R's glm does not settle under its default control left out).
# R 4's glm (run to the limit of 60 steps at epsilon 1e-30; the logit link
# and the Poisson family's reciprocal as R's make.link on the family; fitted
# on x less its offset and brought back in decimals) gives the decimal IRLS
# of the values as written to 1e-6 where its doubles hold that (not its
# deviance far from 0, nor anything at GAG + 1e12); its logLik, or
# statsmodels' family log likelihood at the decimal fit, the likelihood
# near 0.
#   /usr/bin/python3 glmpeers.py > glmpeers.h   (needs Rscript with MASS)
import io
import math
import random
import subprocess
from decimal import Decimal, getcontext

getcontext().prec = 60
rng = random.Random(152)

RLINK = {"Identity": "identity", "Reciprocal": "inverse", "Log": "log", "Logit": "logit"}


def rscript(code, stdin=""):
    return subprocess.run(["Rscript", "-e", code], input=stdin, capture_output=True, text=True, check=True).stdout


def gagurine():
    rows = rscript('library(MASS); d <- GAGurine[seq(1, nrow(GAGurine), 4), ]; '
                   'write.table(d, stdout(), row.names = FALSE, col.names = FALSE)').split("\n")
    return [tuple(r.split()) for r in rows if r.strip()]


def shifted(text, offset):
    if offset == 0:
        return text
    v = Decimal(text) + Decimal(offset)
    s = format(v, "f")
    return s.rstrip("0").rstrip(".") if "." in s else s


# R: fits of every case, to the limit of its iterations and by default.
RCODE = r"""
relink <- function(fam, lk) {
  l <- make.link(lk)
  fam$linkfun <- l$linkfun; fam$linkinv <- l$linkinv; fam$mu.eta <- l$mu.eta
  fam$valideta <- l$valideta; fam$link <- lk
  fam
}
lines <- readLines(file("stdin"))
for (line in lines) {
  f <- strsplit(line, ";")[[1]]
  base <- switch(f[1], Normal = gaussian(), Gamma = Gamma(), Binomial = binomial(), Poisson = poisson())
  fam <- relink(base, f[2])
  x <- as.numeric(strsplit(f[3], ",")[[1]]); y <- as.numeric(strsplit(f[4], ",")[[1]])
  ms <- if (f[2] == "logit") (y + 0.5) / 2 else NULL
  fit <- function(ctl) suppressWarnings(glm(y ~ x, family = fam, mustart = ms, control = ctl))
  g <- fit(glm.control(epsilon = 1e-30, maxit = 60))
  d <- fit(glm.control())
  s <- summary(g)
  cf <- coef(s)
  v <- vcov(g)
  cat(sprintf("%.17g", c(cf[1, 1], cf[2, 1], v[1, 1], v[2, 2], s$dispersion, g$deviance, g$null.deviance, v[1, 2],
                         logLik(g))),
      d$converged, "\n")
}
"""


def rfits(cases):
    stdin = "".join("%s;%s;%s;%s\n" % (c["family"], RLINK[c["link"]], ",".join(c["x0"]), ",".join(c["y"]))
                    for c in cases)
    out = rscript(RCODE, stdin).split("\n")
    fits = []
    for c, line in zip(cases, [l for l in out if l.strip()]):
        f = line.split()
        b, a, vb, va, phi, dev, null, cov, ll = [Decimal(v) for v in f[:9]]
        # Back to the x as shifted, in decimals: b - a offset, and its
        # variance var b + offset^2 var a - 2 offset cov(a, b).
        off = Decimal(c["xoff"])
        figures = [b - a * off, a, (vb + off * off * va - 2 * off * cov).sqrt(), va.sqrt(), phi, dev, null, ll]
        fits.append(([float(v) for v in figures], f[9] == "TRUE"))
    return fits


# The IRLS in decimals, on x about its mean, from R's start: the figures
# and the fitted means.
def decimalfit(family, link, xs, ys):
    x = [Decimal(v) for v in xs]
    y = [Decimal(v) for v in ys]
    n = len(x)
    xbar = sum(x) / n
    xc = [v - xbar for v in x]
    one = Decimal(1)
    linkf = {"Identity": lambda m: m, "Reciprocal": lambda m: 1 / m, "Log": lambda m: m.ln(),
             "Logit": lambda m: (m / (1 - m)).ln()}[link]
    linkinv = {"Identity": lambda e: e, "Reciprocal": lambda e: 1 / e, "Log": lambda e: e.exp(),
               "Logit": lambda e: 1 / (1 + (-e).exp())}[link]
    slope = {"Identity": lambda m: one, "Reciprocal": lambda m: -1 / (m * m), "Log": lambda m: 1 / m,
             "Logit": lambda m: 1 / (m * (1 - m))}[link]  # g'(mu)
    var = {"Normal": lambda m: one, "Gamma": lambda m: m * m, "Binomial": lambda m: m * (1 - m),
           "Poisson": lambda m: m}[family]

    def xlog(a, b):
        return Decimal(0) if a == 0 else a * (a / b).ln()

    def dev(m, v):
        if family == "Normal":
            return (v - m) ** 2
        if family == "Gamma":
            return 2 * ((v - m) / m - (v / m).ln())
        if family == "Binomial":
            return 2 * (xlog(v, m) + xlog(1 - v, 1 - m))
        return 2 * (xlog(v, m) - (v - m))

    if family == "Binomial" or link == "Logit":
        mu = [(v + Decimal("0.5")) / 2 for v in y]
    elif family == "Poisson":
        mu = [v + Decimal("0.1") for v in y]
    else:
        mu = list(y)
    eta = [linkf(m) for m in mu]
    beta = None
    for _ in range(500):
        w = [1 / (slope(m) ** 2 * var(m)) for m in mu]
        z = [(v - m) * slope(m) + e for v, m, e in zip(y, mu, eta)]
        s0 = sum(w); s1 = sum(wi * xi for wi, xi in zip(w, xc)); s2 = sum(wi * xi * xi for wi, xi in zip(w, xc))
        t0 = sum(wi * zi for wi, zi in zip(w, z)); t1 = sum(wi * zi * xi for wi, zi, xi in zip(w, z, xc))
        det = s0 * s2 - s1 * s1
        new = ((s2 * t0 - s1 * t1) / det, (s0 * t1 - s1 * t0) / det)
        eta = [new[0] + new[1] * xi for xi in xc]
        mu = [linkinv(e) for e in eta]
        if beta is not None and all(abs(a - b) <= abs(a) * Decimal("1e-40") for a, b in zip(new, beta)):
            break
        beta = new
    else:
        raise RuntimeError("decimal IRLS did not settle")
    w = [1 / (slope(m) ** 2 * var(m)) for m in mu]
    s0 = sum(w); s1 = sum(wi * xi for wi, xi in zip(w, xc)); s2 = sum(wi * xi * xi for wi, xi in zip(w, xc))
    det = s0 * s2 - s1 * s1
    pearson = sum((v - m) ** 2 / var(m) for v, m in zip(y, mu))
    phi = pearson / (n - 2) if family in ("Normal", "Gamma") else one
    # Back from x about its mean: b = g - a xbar, var b = var g + xbar^2 var a - 2 xbar cov(g, a).
    vg, va, cov = s2 / det * phi, s0 / det * phi, -s1 / det * phi
    intercept = new[0] - new[1] * xbar
    seintercept = (vg + xbar * xbar * va - 2 * xbar * cov).sqrt()
    deviance = sum(dev(m, v) for v, m in zip(y, mu))
    ybar = sum(y) / n
    null = sum(dev(ybar, v) for v in y)
    return [float(intercept), float(new[1]), float(seintercept), float(va.sqrt()), float(phi), float(deviance),
            float(null), float(loglikelihood(family, y, mu, phi))], [float(m) for m in mu]


PI = Decimal("3.14159265358979323846264338327950288419716939937510582097494459")


def lgamma(z):
    # Stirling's series beyond 40, brought back by ln Gamma(z) = ln Gamma(z + 1) - ln z.
    shift = sum((z + k).ln() for k in range(40))
    w = z + 40
    series = sum(Decimal(b) / (Decimal(d) * w ** (2 * k - 1))
                 for k, (b, d) in enumerate([(1, 12), (-1, 360), (1, 1260), (-1, 1680), (1, 1188)], 1))
    return (w - Decimal("0.5")) * w.ln() - w + (2 * PI).ln() / 2 + series - shift


# The log likelihood as the window gives it: the normal at its variance
# RSS / n (R's logLik), the gamma at the Pearson dispersion phi, the
# binomial with one trial per case and the Poisson with its log factorials
# (statsmodels' llf).
def loglikelihood(family, y, mu, phi):
    n = len(y)
    if family == "Normal":
        rss = sum((v - m) ** 2 for v, m in zip(y, mu))
        return -Decimal(n) / 2 * ((2 * PI * rss / n).ln() + 1)

    def ylog(a, b):
        return Decimal(0) if a == 0 else a * b.ln()

    if family == "Gamma":
        k = 1 / phi
        return sum(k * (k * v / m).ln() - k * v / m - lgamma(k) - v.ln() for v, m in zip(y, mu))
    if family == "Binomial":
        return sum(-lgamma(v + 1) - lgamma(2 - v) + ylog(v, m) + ylog(1 - v, 1 - m) for v, m in zip(y, mu))
    return sum(ylog(v, m) - m - lgamma(v + 1) for v, m in zip(y, mu))


def statsmodelsllf(c, mu, phi):
    import numpy as np
    import statsmodels.api as sm
    family = {"Gamma": sm.families.Gamma, "Binomial": sm.families.Binomial, "Poisson": sm.families.Poisson}[c["family"]]
    return family().loglike(np.array([float(v) for v in c["y"]]), np.array(mu), scale=phi)


def held(texts):
    # The values as the program holds them: the doubles of the texts, exactly.
    return [str(Decimal(float(t))) for t in texts]


def checkloglikelihood(c, r, d, mu):
    # The peers' doubles hold the likelihood near the data alone: a gamma
    # shape of 2e12 (GAG + 1e7) leaves R's and statsmodels' sums of terms of
    # 1e13 a unit off. statsmodels' family at the decimal fit's means.
    if c["yoff"] != 0:
        return
    peer = r[7] if c["family"] == "Normal" else statsmodelsllf(c, mu, d[4])
    assert abs(peer - d[7]) <= 1e-6 * abs(d[7]), (c["what"], peer, d[7])


def gagurinecases():
    rows = gagurine()
    plans = [("Gamma", "Log", 0, 0), ("Gamma", "Reciprocal", 0, 0), ("Poisson", "Log", 0, 0),
             ("Gamma", "Log", 0, 1e7), ("Gamma", "Reciprocal", 0, 1e7),
             ("Gamma", "Log", 0, 1e12), ("Gamma", "Reciprocal", 0, 1e12),
             ("Normal", "Reciprocal", 0, 1e10), ("Poisson", "Reciprocal", 0, 1e10),
             ("Poisson", "Log", 5.5e10, 0)]
    cases = []
    for family, link, xoff, yoff in plans:
        what = "GAGurine %s %s" % (family, link.lower())
        if yoff:
            what += ", GAG + %.0e" % yoff
        if xoff:
            what += ", Age + %.1e" % xoff
        cases.append({"what": what, "family": family, "link": link,
                      "x": [shifted(a, int(xoff)) for a, _ in rows], "x0": [a for a, _ in rows], "xoff": int(xoff), "y": [shifted(g, int(yoff)) for _, g in rows],
                      "yoff": yoff})
    fits = rfits(cases)
    for c, (r, _) in zip(cases, fits):
        c["figures"] = decimalfit(c["family"], c["link"], held(c["x"]), held(c["y"]))[0]
        d, mu = decimalfit(c["family"], c["link"], c["x"], c["y"])
        # R's doubles hold its figures to 6 digits but at GAG + 1e12, where the
        # means' own rounding (1e12 ulps of eta 28) is 1e-4 of the residuals.
        if c["yoff"] < 1e12:
            for k in range(5):
                assert abs(r[k] - d[k]) <= 1e-6 * abs(d[k]), (c["what"], k, r[k], d[k])
            checkloglikelihood(c, r, d, mu)
    return cases


def draw(family, link):
    n = rng.randint(6, 40)
    xs = sorted(round(rng.uniform(0, 10), 2) for _ in range(n))
    if link == "Identity":
        a, b = rng.uniform(5, 20), rng.uniform(-0.4, 1.5)
        mus = [a + b * x for x in xs]
    elif link == "Log":
        a, b = rng.uniform(0.5, 2.5), rng.uniform(-0.15, 0.15)
        mus = [math.exp(a + b * x) for x in xs]
    elif link == "Reciprocal":
        a, b = rng.uniform(0.05, 0.2), rng.uniform(-0.003, 0.02)
        mus = [1 / (a + b * x) for x in xs]
    else:
        a, b = rng.uniform(-2, 0), rng.uniform(0.1, 0.5)
        mus = [1 / (1 + math.exp(-(a + b * x))) for x in xs]
    ys = []
    for mu in mus:
        if family == "Normal":
            v = rng.gauss(mu, 0.05 if link == "Logit" else 0.15 * mu)
        elif family == "Gamma":
            k = rng.uniform(3, 20)
            v = rng.gammavariate(k, mu / k)
        elif family == "Poisson":
            v = rng.random() < mu if link == "Logit" else poisson(mu)
        else:
            m = rng.randint(1, 20)
            v = sum(rng.random() < mu for _ in range(m)) / m
        if link == "Logit":
            v = min(max(v, 0.001 if family != "Poisson" else 0), 1)
        elif family == "Gamma":
            v = max(v, 0.01)
        ys.append(float(v))
    decimals = rng.choice([1, 2, 3])
    y = ["%.*f" % (decimals if family != "Poisson" or link == "Logit" else 0, v) for v in ys]
    if family == "Gamma":
        y = [t if float(t) > 0 else "0.01" for t in y]
    x = ["%.2f" % v for v in xs]
    yoff = rng.choice([0, 0, 1e4, 1e7]) if link != "Logit" and family != "Binomial" else 0
    xoff = rng.choice([0, 0, 0, 10**6, 55 * 10**9])
    return {"x": [shifted(t, int(xoff)) for t in x], "x0": x, "xoff": int(xoff), "y": [shifted(t, int(yoff)) for t in y], "yoff": yoff}


def poisson(mu):
    limit, k, p = math.exp(-mu), 0, rng.random()
    while p > limit:
        k += 1
        p *= rng.random()
    return k


def randomcases():
    combos = [(f, l) for f in ("Normal", "Gamma", "Poisson") for l in ("Identity", "Reciprocal", "Log", "Logit")]
    combos.append(("Binomial", "Logit"))
    cases = []
    for round_ in range(3):
        for family, link in combos:
            c = draw(family, link)
            c.update(family=family, link=link, what="random %d %s %s, y + %g, x + %g" %
                     (len(cases) + 1, family, link.lower(), c["yoff"], c["xoff"]))
            cases.append(c)
    fits = rfits(cases)
    kept = []
    for c, (r, converged) in zip(cases, fits):
        # A model whose fit R's own control does not settle (its y
        # separated by x) is left out.
        if not converged:
            continue
        c["figures"] = decimalfit(c["family"], c["link"], held(c["x"]), held(c["y"]))[0]
        # R agrees on the values as written, to its doubles: its deviance
        # terms (y - mu) / mu - log(y / mu) lose their digits far from 0.
        d, mu = decimalfit(c["family"], c["link"], c["x"], c["y"])
        for k in range(7 if c["yoff"] == 0 else 5):
            assert abs(r[k] - d[k]) <= 1e-6 * abs(d[k]), (c["what"], k, r[k], d[k])
        checkloglikelihood(c, r, d, mu)
        kept.append(c)
    return kept


def cpp(cases):
    out = io.StringIO()
    for c in cases:
        f = c["figures"]
        out.write('    {"%s", GlmFamily::%s, GlmLink::%s,\n     {%s},\n     {%s},\n     %s},\n' % (
            c["what"], c["family"], c["link"], ", ".join(c["x"]), ", ".join(c["y"]),
            ", ".join(repr(v) for v in f)))
    return out.getvalue()


def main():
    print("""#pragma once
// Generated by glmpeers.py (/usr/bin/python3: an IRLS in 60-digit decimals,
// checked against R 4.2.2 glm and statsmodels 0.13).

#include "linear/glim.h"

#include <vector>

namespace glmpeers {

struct Case {
    const char *what;
    GlmFamily family;
    GlmLink link;
    std::vector<double> x, y; // as written
    double intercept, slope, seIntercept, seSlope, phi, deviance, nullDeviance, logLikelihood;
};

// MASS's GAGurine, every 4th row, as it is and shifted.
inline const std::vector<Case> gagurine = {""")
    print(cpp(gagurinecases()) + "};\n")
    print("// Seeded random models of every family and link.\ninline const std::vector<Case> random = {")
    print(cpp(randomcases()) + "};\n\n} // namespace glmpeers")


if __name__ == "__main__":
    main()
