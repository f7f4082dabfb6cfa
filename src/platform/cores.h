#pragma once
// The processor cores this process may use: those of its affinity mask
// (taskset, a container's cpuset), fewer where its control group's CPU
// quota (a container's CPU limit) grants less time than that. Every pool of
// helper threads is sized by it, never by the machine's core count, so that
// a process held to two cores does not start eight threads.

namespace platform {

// Asked once, at the first call: the count is read from the system.
int usablecores();
// Read now, for the calling thread's affinity.
int countusablecores();
// The whole cores a quota of `quota` microseconds in every `period` grants:
// rounded up, at least 1; 0 where there is no limit (quota 0 or below, or
// not a number).
int quotacores(double quota, double period);

} // namespace platform
