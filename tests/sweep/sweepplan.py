#!/usr/bin/python3
# Writes sweepplan.h from the records of a whole sweep: run the sweep's
# shards with VURN_SWEEP_RECORD=FILE (each adds a line per command it swept:
# its path, its milliseconds on the small tables with the checks of its
# figures and twins, and the first family of
# measurements on whose base it computed), then
#   /usr/bin/python3 sweepplan.py FILE... > sweepplan.h
# A command recorded in several files (runs of the whole sweep) takes the
# mean of its seconds, which vary with the machine's load, and its last
# family.
import sys

seconds = {}
family = {}
for name in sys.argv[1:]:
    with open(name, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line:
                command, ms, first = line.split("\t")
                seconds.setdefault(command, []).append(int(ms) / 1000)
                family[command] = first


def literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


print("""#pragma once
// Written by sweepplan.py from the records of a whole sweep under the
// sanitizers (VURN_SWEEP_RECORD): each command's seconds on the small
// tables, by which the sweep's shards share the commands out, and the
// family of measurements whose tables it also runs on with the options its
// windows offer (the first on whose base it computed; empty for none).

namespace sweepplan {

struct Planned {
    const char *command;
    double seconds;
    const char *optionFamily;
};

inline constexpr Planned planned[] = {""")
for command in sorted(seconds):
    mean = sum(seconds[command]) / len(seconds[command])
    print("    {%s, %.1f, %s}," % (literal(command), mean, literal(family[command])))
print("""};

} // namespace sweepplan""")
