#pragma once
// Spreads independent pieces of work over the processor's cores. Meant for
// loops whose result does not depend on the order in which the pieces run
// (each piece writes its own part of the result).

#include <functional>

// Calls work(piece) once for every piece 0..pieces-1, on up to as many
// threads as the machine has cores; pieces are handed out in ascending order
// as threads become free. Runs on the calling thread alone when the whole
// job is small (cost = the caller's estimate of elementary operations), so
// short calls inside permutation loops pay no thread start-up. The helper
// threads join the caller's background task, so work polls its cancel flag
// (platform::BackgroundTask::cancelled) on every thread.
void parallelpieces(int pieces, double cost, const std::function<void(int piece)> &work);
