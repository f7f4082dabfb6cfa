#pragma once
// Whole numbers typed into an entry of a dialog. A count is refused unless
// it is decimal digits with an optional sign ("5.0" and "5e3" are refused).
//
// A store sized by such a count (bootstrap replicates, permutations,
// simulations, bins, grid nodes) is refused before it is allocated when it
// would take more than a share of the memory free to this program now (the
// least of what the machine has free and what the process's limits and its
// cgroup's leave): the system promises such an allocation without having
// the memory, and filling it then takes the machine's memory page by page,
// swapping, where a close cannot stop it; under a limit the allocation
// fails instead. A store that is accepted is written as its
// loop goes (reserved, never cleared first), so that a close stops it.

#include "platform/plainarray.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;

namespace platform {

// A whole number as typed: optional blanks and sign, then decimal digits.
bool toInteger(const QString &text, int &n);
// toInteger, showing "'5.0' is not a valid integer value" when refused.
bool readinteger(const QString &text, int &n);
bool readinteger(const QLineEdit *edit, int &n);

// What bounds the memory this program may still take, each a limit and what
// of it is used now; a limit of 0 is none (or unknown).
struct MemoryFigures {
    double machine = 0;                       // the machine's available memory (MemAvailable)
    double addresslimit = 0, addressused = 0; // RLIMIT_AS, the process's virtual size
    double datalimit = 0, dataused = 0;       // RLIMIT_DATA, its data and stack
    double grouplimit = 0, groupused = 0;     // its cgroup's memory.max (v1: limit_in_bytes), current use
};
// The room the figures leave: the least of the machine's available memory
// and each limit less its use (0 when a limit is reached); infinity when
// none is known.
double memoryroom(const MemoryFigures &f);
// The figures of this process as the system tells them under root ("" for
// the system's own /proc and /sys; a test points it at files of its own):
// /proc/meminfo (the physical memory where MemAvailable is not told),
// /proc/self/limits, /proc/self/statm, and the memory controller of the
// cgroup of /proc/self/cgroup (v2, or v1 where v2 has none), its ancestors'
// limits included.
MemoryFigures readmemoryfigures(const std::string &root = {});

// The bytes of memory this program may still take now: memoryroom of the
// figures, or the figure a test has set.
double availablememory();
// Sets the figure availablememory() gives (0: the system's own) and
// returns the previous setting. For tests, which pretend a known figure.
double setavailablememory(double bytes);
// Sets where the figures are read (empty: readmemoryfigures()) and returns
// the previous reader. For tests, which pretend known limits.
using MemoryReader = std::function<MemoryFigures()>;
MemoryReader setmemoryreader(MemoryReader reader);

// Whether a store of `bytes` fits in half the memory available. Sizes are
// doubles, so that a typed count times the bytes of an item cannot overflow.
bool storefits(double bytes);
// storefits for a store of 16 MB or more; a smaller one always fits. For a
// store made inside loops (a distance matrix per replicate), where reading
// the system's figures each time would cost more than the store.
bool largestorefits(double bytes);
// storefits, or false after showing "Not enough memory for " + what.
bool storeallowed(double bytes, const QString &what);

// A store of values sized by a typed count: from megabytes on its memory is
// mapped for it, and nothing walks it to make or free it, so that a
// gigabyte takes no time a close would wait for.
using Store = PlainArray<double>;

// v made n values long, the new ones 0, a piece of a few megabytes at a
// time with stopped() asked before each piece: false, v shorter, once it
// answers true. For a store that must be whole before its loop starts.
bool fillstore(Store &v, size_t n, const std::function<bool()> &stopped);
// The n values from p made 0, a piece of a few megabytes at a time with
// stopped() asked before each piece: false once it answers true, the rest
// left as they were. For a store allocated uninitialised (a matrix) that
// must be cleared before its loop starts.
bool clearstore(double *p, size_t n, const std::function<bool()> &stopped);

} // namespace platform
