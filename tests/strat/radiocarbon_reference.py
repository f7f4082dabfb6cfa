#!/usr/bin/python3
# Reference figures of tests/strat/radiocarbon_test.cpp, worked out apart from
# the program: the probability density of a measured 14C age over every
# calendar year of the whole curve (1 to 54950 cal BP, or to the old end of a
# shorter curve), the curve's 14C age and sigma read by np.interp, the
# sample's and the curve's sigma combined in quadrature. The mode is the first
# year of the largest density; the median and the 2.5 % and 97.5 % points are
# the first years, from the young end, whose cumulative probability reaches
# those shares; the 95 % highest-density level is the density at which the
# densities sorted from the largest first hold 95 %, and an interval is a run
# of years at or above it, ending at the year after the run (or at the curve's
# end), with the run's share of the probability. The densities at the curve's
# young and old ends are given as shares of the peak.
#   /usr/bin/python3 radiocarbon_reference.py AGE SIGMA [DELTAR SIGMAR] [marine | synthetic]
import os
import sys

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))


def shipped(name):
    rows = [l.split(",")[:3] for l in open(os.path.join(here, "../../src/strat/calcurves", name), encoding="utf-8")
            if l[0] != "#"]
    return np.array(rows, dtype=float)


def synthetic():
    # the small curve of the test: 14C = cal + 100 but for a reversal and a
    # flat young end; sigma 100 from 2500 cal BP up, 5 below
    rows = []
    for c in range(3000, -1, -10):
        c14 = c + 100 if c >= 1600 else 1700 + (1600 - c) if c >= 1550 else 1750 - 3 * (1550 - c) if c >= 1500 \
            else c + 100 if c > 10 else 110
        rows.append((c, c14, 100 if c >= 2500 else 5))
    return np.array(rows, dtype=float)


def calibrate(rows, age, sigma, deltar=0.0, sigmar=0.0):
    cal, c14, sig = rows[::-1, 0], rows[::-1, 1], rows[::-1, 2]  # ascending calendar age
    years = np.arange(1, min(54950, cal[-1]) + 1, dtype=float)
    mu = age - deltar
    var = sigma * sigma + sigmar * sigmar + np.interp(years, cal, sig) ** 2
    p = np.exp(-0.5 * (np.interp(years, cal, c14) - mu) ** 2 / var) / np.sqrt(2 * np.pi * var)
    total = p.sum()
    c = np.cumsum(p)
    first = lambda share: int(years[np.argmax(c >= share * total)])
    level = np.sort(p)[::-1][np.argmax(np.cumsum(np.sort(p)[::-1]) >= 0.95 * total)]
    intervals, k = [], 0
    while k < len(p):
        if p[k] < level:
            k += 1
            continue
        start = k
        while k < len(p) and p[k] >= level:
            k += 1
        intervals.append((int(years[start]), int(years[min(k, len(p) - 1)]), 100 * p[start:k].sum() / total))
    ends = (p[0] / p.max(), p[-1] / p.max())  # the density at the curve's young and old ends, shares of its peak
    return int(years[np.argmax(p)]), first(0.5), first(0.025), first(0.975), intervals, ends


if __name__ == "__main__":
    words = [a for a in sys.argv[1:] if a in ("marine", "synthetic")]
    curve = synthetic() if "synthetic" in words else shipped("marine20.14c" if "marine" in words else "intcal20.14c")
    mode, median, low, high, intervals, ends = calibrate(curve, *[float(a) for a in sys.argv[1:] if a not in words])
    print("mode %d median %d 95%% range %d-%d" % (mode, median, low, high))
    print("density at the young end %.10f, at the old end %.10f of its peak" % ends)
    for start, end, prob in sorted(intervals, key=lambda i: -i[2]):
        print("  interval %d-%d %.10f %%" % (start, end, prob))
