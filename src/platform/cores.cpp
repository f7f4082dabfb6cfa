#include "platform/cores.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace platform {

namespace {

// The processors of the calling thread's affinity mask, 0 when not told.
int affinitycores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

std::string firstline(const std::string &path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The cores a control group at `dir` grants: cgroup v2's cpu.max ("max
// 100000" or "150000 100000"), else v1's quota and period; 0 for none.
int groupcores(const std::string &dir, bool v2)
{
    double quota = 0, period = 0;
    if (v2) {
        std::istringstream max(firstline(dir + "/cpu.max"));
        std::string q;
        if (!(max >> q >> period) || q == "max")
            return 0;
        quota = std::atof(q.c_str());
    } else {
        quota = std::atof(firstline(dir + "/cpu.cfs_quota_us").c_str());
        period = std::atof(firstline(dir + "/cpu.cfs_period_us").c_str());
    }
    return quotacores(quota, period);
}

// The least quota of the process's control group and the groups above it
// (each limits the ones below), as whole cores; 0 where none is set.
int quotalimit()
{
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    int least = 0;
    while (std::getline(groups, line)) {
        // "id:controllers:path"; v2 lists no controllers.
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::vector<std::string> names;
        std::istringstream list(controllers);
        for (std::string name; std::getline(list, name, ',');)
            names.push_back(name);
        const bool v2 = controllers.empty();
        if (!v2 && std::find(names.begin(), names.end(), "cpu") == names.end())
            continue;
        const std::string root = v2 ? "/sys/fs/cgroup" : "/sys/fs/cgroup/cpu";
        // "/a/b", then "/a", then the root.
        for (std::string path = line.substr(second + 1);;) {
            if (const int cores = groupcores(root + path, v2); cores > 0)
                least = least > 0 ? std::min(least, cores) : cores;
            const size_t cut = path.rfind('/');
            if (cut == std::string::npos)
                break;
            path.erase(cut);
        }
    }
    return least;
}

} // namespace

int quotacores(double quota, double period)
{
    if (!(quota > 0 && period > 0))
        return 0;
    return std::max(1, int(std::ceil(quota / period)));
}

int countusablecores()
{
    int cores = affinitycores();
    if (cores <= 0)
        cores = int(std::thread::hardware_concurrency());
    if (const int quota = quotalimit(); quota > 0)
        cores = cores > 0 ? std::min(cores, quota) : quota;
    return std::max(1, cores);
}

int usablecores()
{
    static const int cores = countusablecores();
    return cores;
}

} // namespace platform
