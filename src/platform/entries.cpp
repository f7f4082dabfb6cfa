#include "platform/entries.h"

#include "platform/modal.h"

#include <QLineEdit>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <unistd.h>

namespace platform {

bool toInteger(const QString &text, int &n)
{
    bool ok = false;
    n = text.trimmed().toInt(&ok, 10);
    return ok;
}

bool readinteger(const QString &text, int &n)
{
    if (toInteger(text, n))
        return true;
    showError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return false;
}

bool readinteger(const QLineEdit *edit, int &n) { return readinteger(edit->text(), n); }

namespace {

std::atomic<double> setmemory{0};

double physicalmemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES), pagesize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pagesize > 0 ? double(pages) * double(pagesize) : 0.0;
}

// MemAvailable of /proc/meminfo in bytes, 0 when it is not there.
double meminfoavailable()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key, unit;
    double kilobytes = 0;
    while (meminfo >> key >> kilobytes) {
        std::getline(meminfo, unit);
        if (key == "MemAvailable:")
            return kilobytes * 1024;
    }
    return 0;
}

// The share of the available memory one store may take: the rest is left
// to the program's other work and to the other programs running.
constexpr double StoreShare = 0.5;

} // namespace

double availablememory()
{
    const double set = setmemory.load();
    if (set > 0)
        return set;
    const double available = meminfoavailable();
    return available > 0 ? available : physicalmemory();
}

double setavailablememory(double bytes) { return setmemory.exchange(bytes); }

bool storefits(double bytes)
{
    // A machine that tells nothing of its memory refuses nothing here; its
    // allocation fails as before.
    const double available = availablememory();
    return available <= 0 || bytes <= StoreShare * available;
}

bool storeallowed(double bytes, const QString &what)
{
    if (storefits(bytes))
        return true;
    showError(QStringLiteral("Not enough memory for ") + what);
    return false;
}

namespace {
// The values a store is filled with between looks at stopped: 8 MB.
constexpr size_t StorePiece = size_t(1) << 20;
} // namespace

bool fillstore(Store &v, size_t n, const std::function<bool()> &stopped)
{
    v.reserve(n);
    while (v.size() < n) {
        if (stopped && stopped())
            return false;
        v.resize(std::min(n, v.size() + StorePiece));
    }
    return true;
}

bool clearstore(double *p, size_t n, const std::function<bool()> &stopped)
{
    for (size_t done = 0; done < n; done += StorePiece) {
        if (stopped && stopped())
            return false;
        std::fill_n(p + done, std::min(StorePiece, n - done), 0.0);
    }
    return true;
}

} // namespace platform
