#pragma once

namespace platform {

// Qt runs its worker threads detached, so a pool thread that has been joined
// may still be unwinding when main returns. The leak checker's exit pass stops
// every thread of the process and can crash on one that vanishes under it.
// Called at the very end of main: waits, at most two seconds, until the caller
// is the process's only thread.
void awaitLoneThread();

} // namespace platform
