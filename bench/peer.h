#pragma once
// A peer measured in the same run as the benchmark beside it: R's call is
// timed inside R (the median of several runs of system.time's elapsed
// seconds, after an untimed setup), so that both figures come from the same
// minutes and the same load. Without Rscript, or when the R code fails,
// there is no figure and the benchmark prints none.
#include <QString>
#include <benchmark/benchmark.h>
#include <optional>

namespace peer {

// The median seconds of runs evaluations of timed after setup, in
// `Rscript --vanilla`; what timed prints goes nowhere. Packages the code
// needs are loaded by setup (library(data.table)).
std::optional<double> rseconds(const QString &setup, const QString &timed, int runs = 5);

// A file of cols x rows numbers from value(column, row) (both from 0), each
// in its shortest exact text, with a header line of names c1, c2, ... and
// TAB between fields, for R to read in its setup: the peer works on the
// very numbers Vurn works on.
void writetable(const QString &path, int cols, int rows, double (*value)(int, int));

// The counter name set to the peer's seconds when there is a figure.
void report(benchmark::State &state, const char *name, const std::optional<double> &seconds);

} // namespace peer
