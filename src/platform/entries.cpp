#include "platform/entries.h"

#include "platform/modal.h"

#include <QLineEdit>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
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

std::mutex readerlock;
MemoryReader &memoryreader()
{
    static MemoryReader reader;
    return reader;
}

double physicalmemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES), pagesize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pagesize > 0 ? double(pages) * double(pagesize) : 0.0;
}

// The whole text of a small file, empty when it cannot be read.
std::string filetext(const std::string &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A number of bytes as a limit file holds it: 0 for "max", "unlimited",
// text that is no number, and v1's "no limit" (a value near 2^63).
double limitbytes(const std::string &text)
{
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(v) && v > 0 && v < 0x1p62 ? v : 0.0;
}

// MemAvailable of /proc/meminfo in bytes, 0 when it is not there.
double meminfoavailable(const std::string &root)
{
    std::istringstream meminfo(filetext(root + "/proc/meminfo"));
    std::string key, unit;
    double kilobytes = 0;
    while (meminfo >> key >> kilobytes) {
        std::getline(meminfo, unit);
        if (key == "MemAvailable:")
            return kilobytes * 1024;
    }
    return 0;
}

// The soft limit of a line of /proc/self/limits ("Max address space"), 0
// for none.
double softlimit(const std::string &limits, const std::string &name)
{
    const size_t at = limits.find(name);
    if (at == std::string::npos)
        return 0;
    std::istringstream line(limits.substr(at + name.size(), limits.find('\n', at) - at - name.size()));
    std::string soft;
    line >> soft;
    return limitbytes(soft);
}

// The process's virtual size and its data and stack (/proc/self/statm,
// fields 1 and 6, in pages).
void statmuse(const std::string &root, MemoryFigures &f)
{
    std::istringstream statm(filetext(root + "/proc/self/statm"));
    double size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
    if (!(statm >> size >> resident >> shared >> text >> lib >> data))
        return;
    const long pagesize = sysconf(_SC_PAGESIZE);
    f.addressused = size * double(pagesize);
    f.dataused = data * double(pagesize);
}

// The cgroup path of /proc/self/cgroup on v2's line ("0::") or on v1's
// line that names the memory controller; false when there is none.
bool cgrouppath(const std::string &root, bool v2, std::string &path)
{
    std::istringstream lines(filetext(root + "/proc/self/cgroup"));
    for (std::string line; std::getline(lines, line);) {
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        bool memory = false;
        std::istringstream names(controllers);
        for (std::string name; std::getline(names, name, ',');)
            memory = memory || name == "memory";
        if (v2 ? line.compare(0, first, "0") == 0 && controllers.empty() : memory) {
            path = line.substr(second + 1);
            return true;
        }
    }
    return false;
}

// The least room a cgroup and its ancestors leave, under the hierarchy
// mounted at mount: each level's limit file less its use file. A path that
// is not under the mount (a cgroup namespace shows the process its own
// cgroup as the root) is read at the mount's top.
void cgrouproom(const std::string &mount, std::string path, const char *limitfile, const char *usefile,
                MemoryFigures &f)
{
    if (!std::ifstream(mount + path + "/" + usefile))
        path = "/";
    double least = f.grouplimit > 0 ? f.grouplimit - f.groupused : std::numeric_limits<double>::infinity();
    for (;;) {
        const std::string dir = mount + (path == "/" ? std::string() : path) + "/";
        const double limit = limitbytes(filetext(dir + limitfile));
        if (limit > 0) {
            const double used = limitbytes(filetext(dir + usefile));
            if (limit - used < least) {
                least = limit - used;
                f.grouplimit = limit;
                f.groupused = used;
            }
        }
        if (path == "/" || path.empty())
            return;
        const size_t slash = path.rfind('/');
        path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    }
}

// The share of the available memory one store may take: the rest is left
// to the program's other work and to the other programs running.
constexpr double StoreShare = 0.5;

} // namespace

double memoryroom(const MemoryFigures &f)
{
    double room = f.machine > 0 ? f.machine : std::numeric_limits<double>::infinity();
    const std::pair<double, double> limits[] = {
        {f.addresslimit, f.addressused}, {f.datalimit, f.dataused}, {f.grouplimit, f.groupused}};
    for (const auto &[limit, used] : limits)
        if (limit > 0)
            room = std::min(room, std::max(limit - used, 0.0));
    return room;
}

MemoryFigures readmemoryfigures(const std::string &root)
{
    MemoryFigures f;
    f.machine = meminfoavailable(root);
    if (f.machine <= 0 && root.empty())
        f.machine = physicalmemory();
    const std::string limits = filetext(root + "/proc/self/limits");
    f.addresslimit = softlimit(limits, "Max address space");
    f.datalimit = softlimit(limits, "Max data size");
    statmuse(root, f);
    const std::string cgroups = root + "/sys/fs/cgroup";
    std::string path;
    if (cgrouppath(root, true, path)) {
        for (const char *mount : {"", "/unified"})
            cgrouproom(cgroups + mount, path, "memory.max", "memory.current", f);
    }
    if (f.grouplimit <= 0 && cgrouppath(root, false, path))
        cgrouproom(cgroups + "/memory", path, "memory.limit_in_bytes", "memory.usage_in_bytes", f);
    return f;
}

double availablememory()
{
    const double set = setmemory.load();
    if (set > 0)
        return set;
    MemoryReader reader;
    {
        const std::lock_guard<std::mutex> hold(readerlock);
        reader = memoryreader();
    }
    return memoryroom(reader ? reader() : readmemoryfigures());
}

double setavailablememory(double bytes) { return setmemory.exchange(bytes); }

MemoryReader setmemoryreader(MemoryReader reader)
{
    const std::lock_guard<std::mutex> hold(readerlock);
    return std::exchange(memoryreader(), std::move(reader));
}

bool storefits(double bytes)
{
    // A machine that tells nothing of its memory refuses nothing here; its
    // allocation fails as before, and the command that made it says so.
    return bytes <= StoreShare * availablememory();
}

bool largestorefits(double bytes)
{
    constexpr double Measured = 1 << 24;
    return bytes < Measured || storefits(bytes);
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
