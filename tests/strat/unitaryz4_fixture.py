#!/usr/bin/python3
# Writes unitaryz4_fixture.h: random small co-occurrence graphs with their
# chordless four-cycles found by brute force over every four-taxon subset
# (a subset whose induced graph is a 4-cycle holds exactly one), the count
# per taxon, and the cycles in listing order (a the smallest taxon, b the
# smaller of its two neighbours on the cycle, c opposite a, d the other).
import itertools
import random

random.seed(78)
graphs = []
for n, p in [(6, 0.5), (8, 0.45), (9, 0.55), (11, 0.4), (12, 0.6)]:
    edges = sorted((x, y) for x, y in itertools.combinations(range(1, n + 1), 2) if random.random() < p)
    adj = {(x, y) for x, y in edges} | {(y, x) for x, y in edges}
    cycles = []
    per = [0] * (n + 1)
    for quad in itertools.combinations(range(1, n + 1), 4):
        inside = [(x, y) for x, y in itertools.combinations(quad, 2) if (x, y) in adj]
        deg = {v: sum(v in e for e in inside) for v in quad}
        if len(inside) == 4 and all(d == 2 for d in deg.values()):
            a = quad[0]
            nb = sorted(v for v in quad if (a, v) in adj)
            c = next(v for v in quad if v != a and (a, v) not in adj)
            cycles.append((a, nb[0], c, nb[1]))
            for v in quad:
                per[v] += 1
    cycles.sort()
    graphs.append((n, edges, cycles, per))

def ints(values):
    return "{" + ", ".join(str(v) for v in values) + "}"

with open("unitaryz4_fixture.h", "w") as f:
    f.write("#pragma once\n// Written by unitaryz4_fixture.py (brute force over four-taxon subsets).\n\n")
    f.write("#include <array>\n#include <cstdint>\n#include <utility>\n#include <vector>\n\n")
    f.write("namespace unitaryz4_fixture {\n\nstruct Graph {\n    int N;\n    std::vector<std::pair<int, int>> edges;\n"
            "    std::vector<std::array<int, 4>> cycles;\n    std::vector<std::int64_t> pertaxon; // [0] unused\n};\n\n")
    f.write("inline const std::vector<Graph> graphs = {\n")
    for n, edges, cycles, per in graphs:
        f.write("    {%d,\n     {%s},\n     {%s},\n     %s},\n" % (
            n, ", ".join("{%d, %d}" % e for e in edges), ", ".join(ints(c) for c in cycles), ints(per)))
    f.write("};\n\n} // namespace unitaryz4_fixture\n")
for n, edges, cycles, per in graphs:
    print(n, len(edges), len(cycles))
