#pragma once

class QThreadPool;

namespace platform {

// Qt runs its worker threads detached, so a pool thread that has been joined
// may still be unwinding when main returns. The leak checker's exit pass stops
// every thread of the process and can crash on one that vanishes under it.
// Called at the very end of main: ends the helper threads, then waits, at most
// two seconds, until the caller is the process's only thread. Under the
// address sanitizer it also aborts, naming the library, where a library opened
// after start keeps the caller's thread-local data in the heap: the exit pass
// misreads the bounds of such a block and crashes in about one run of a hundred.
void awaitLoneThread();

// The threads that help with parallel pieces of work, kept from call to call
// apart from the pool of the background tasks. Idle helpers would live on for
// half a minute; awaitLoneThread ends them at once.
QThreadPool &helperpool();

// The threads of the windows' background tasks: one for each task that runs,
// however few the cores, so that no window's work waits for another's to end.
// Qt's own pool is sized by the cores, and its painting waits for that pool's
// threads: a task held there would freeze the painting of every window until
// its work ended, on a machine of one core at once. awaitLoneThread ends the
// idle ones.
QThreadPool &taskpool();

} // namespace platform
