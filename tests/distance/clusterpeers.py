#!/usr/bin/python3
# Writes data/clusterpeers.txt: random tables of 3 to 30 rows by 1 to 4
# columns, as a user's table holds them (decimals), with the trees of
# scipy 1.10's linkage on their Euclidean distances, worked out here apart
# from the program:
#   ward     linkage(x, "ward") (R's hclust(dist(x), "ward.D2")); each level
#            minus the square root of the joined cluster's own sum of squares
#            about its mean (numpy), the program's level, not scipy's height
#            sqrt(2 x increase); the cophenetic correlation of those levels
#            with the distances (scipy's cophenet on the linkage with its
#            heights replaced);
#   average  linkage(x, "average") (UPGMA), levels minus the heights;
#   single   linkage(x, "single"), levels minus the heights;
# for average and single the cophenetic correlation is scipy's cophenet.
# Tables in which any cluster's nearest and second nearest cluster lie
# within 1e-6 of each other (relative), at any step of any method, are
# drawn again: ties leave the tree to the order of the rows, for scipy as
# for any program. The first tables are the 4 rows of one column
# 0, 0.1, 0.3, 0.75 and R's USArrests (data/usarrests.txt).
#   /usr/bin/python3 clusterpeers.py > data/clusterpeers.txt
# File: for each table "table NAME n m", n lines of values as written, then
# for each method "tree METHOD r" followed by its n - 1 joins in order, one a
# line as "LEVEL A B", as R's merge: -i is row i, k the cluster of join k.
import os
import random

import numpy as np
from scipy.cluster.hierarchy import cophenet, linkage
from scipy.spatial.distance import pdist

random.seed(152)
here = os.path.dirname(os.path.abspath(__file__))


def clades(z, n):
    members = [[i] for i in range(n)]
    out = []
    for a, b, _, _ in z:
        rows = members[int(a)] + members[int(b)]
        members.append(rows)
        out.append(sorted(rows))
    return out


def merges(z, n):
    return [tuple(-(int(c) + 1) if c < n else int(c) - n + 1 for c in (a, b)) for a, b, _, _ in z]


def sumofsquares(x, rows):
    part = x[rows]
    return float(((part - part.mean(axis=0)) ** 2).sum())


# The greedy joins on the linkage matrix updated after Lance and Williams;
# False when a cluster's nearest and second nearest are within 1e-6 of each
# other (relative) at some step, or the joins differ from scipy's.
def untied(x, method, expected):
    n = len(x)
    d = np.sqrt(((x[:, None, :] - x[None, :, :]) ** 2).sum(axis=2))
    link = d * d / 2 if method == "ward" else d.copy()
    size = np.ones(n)
    members = {i: [i] for i in range(n)}
    joins = []
    while len(members) > 1:
        keys = sorted(members)
        sub = link[np.ix_(keys, keys)].copy()
        np.fill_diagonal(sub, np.inf)
        if len(keys) > 2:
            two = np.sort(sub, axis=1)[:, :2]
            if np.any(two[:, 1] - two[:, 0] <= 1e-6 * two[:, 1]):
                return False
        a, b = np.unravel_index(np.argmin(sub), sub.shape)
        i, j = keys[a], keys[b]
        others = [k for k in keys if k not in (i, j)]
        for k in others:
            if method == "single":
                v = min(link[i, k], link[j, k])
            elif method == "average":
                v = (size[i] * link[i, k] + size[j] * link[j, k]) / (size[i] + size[j])
            else:
                v = ((size[k] + size[i]) * link[i, k] + (size[k] + size[j]) * link[j, k] - size[k] * link[i, j]) / (
                    size[i] + size[j] + size[k])
            link[i, k] = link[k, i] = v
        size[i] += size[j]
        members[i] = members[i] + members.pop(j)
        joins.append(sorted(members[i]))
    return sorted(map(tuple, joins)) == sorted(map(tuple, expected))


def trees(x):
    n = len(x)
    dist = pdist(x)
    out = {}
    for method in ("ward", "average", "single"):
        z = linkage(x, method)
        c = clades(z, n)
        if not untied(x, method, c):
            return None
        if method == "ward":
            heights = [np.sqrt(sumofsquares(x, rows)) for rows in c]
            zw = z.copy()
            zw[:, 2] = heights
            r = cophenet(zw, dist)[0]
        else:
            heights = list(z[:, 2])
            r = cophenet(z, dist)[0]
        out[method] = (r, [(-h, pair) for h, pair in zip(heights, merges(z, n))])
    return out


def draw():
    n = random.randint(3, 30)
    m = random.randint(1, 4)
    decimals = random.choice([1, 2, 3, 4])
    scale = 10.0 ** random.randint(-2, 3)
    offset = random.choice([0, 0, 0, 50, -7, 1000])
    if random.random() < 0.5:
        values = [[random.gauss(0, 1) for _ in range(m)] for _ in range(n)]
    else:  # rows around a few centres
        centres = [[random.gauss(0, 3) for _ in range(m)] for _ in range(random.randint(2, 5))]
        values = []
        for _ in range(n):
            c = random.choice(centres)
            values.append([v + random.gauss(0, 1) for v in c])
    return [["%.*f" % (decimals, offset + scale * v) for v in row] for row in values]


def table(name, text):
    x = np.array([[float(v) for v in row] for row in text])
    t = trees(x)
    if t is None:
        return None
    lines = ["table %s %d %d" % (name, len(text), len(text[0]))]
    lines += [" ".join(row) for row in text]
    for method in ("ward", "average", "single"):
        r, nodes = t[method]
        lines.append("tree %s %.12g" % (method, r))
        lines += ["%.12g %d %d" % (level, a, b) for level, (a, b) in nodes]
    return lines


def main():
    out = table("issue", [["0"], ["0.1"], ["0.3"], ["0.75"]])
    with open(os.path.join(here, "data", "usarrests.txt")) as f:
        arrests = [line.split()[1:] for line in f if line.strip()]
    out += table("USArrests", arrests)
    made = 0
    while made < 250:
        lines = table("random%d" % (made + 1), draw())
        if lines is not None:
            out += lines
            made += 1
    print("\n".join(out))


main()
