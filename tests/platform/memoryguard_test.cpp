// The memory a store may take is the least of what the machine has free and
// what the process's limits and its cgroup leave, all read from files a
// test can point elsewhere or pretended outright; an allocation that fails
// in a command, a background task or an event is said in words.
#include "platform/backgroundtask.h"
#include "platform/entries.h"
#include "platform/memoryfailure.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace memoryguard_test {

using testsupport::waitfor;

namespace {

// A file of the fake system tree under root, its folders made.
void writefile(const QString &root, const QString &path, const std::string &text)
{
    const QString full = root + path;
    QDir().mkpath(full.left(full.lastIndexOf(QLatin1Char('/'))));
    std::ofstream(full.toStdString()) << text;
}

std::string limitsfile(const char *address, const char *data)
{
    return std::string("Limit                     Soft Limit           Hard Limit           Units     \n"
                       "Max cpu time              unlimited            unlimited            seconds   \n"
                       "Max data size             ") +
           data + "            unlimited            bytes     \nMax stack size            8388608              "
                  "unlimited            bytes     \nMax address space         " +
           address + "            unlimited            bytes     \n";
}

// A size no vector can hold: reserve throws std::length_error before it
// allocates anything.
void impossiblereserve()
{
    std::vector<double> v;
    v.reserve(v.max_size() + 1);
}

} // namespace

// Each limit less its use, the least of them and the machine's free memory
// (the figures by hand).
TEST(MemoryGuard, TheRoomIsTheLeastOfTheMachineAndEachLimitLessItsUse)
{
    using platform::MemoryFigures;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        MemoryFigures f;
        double room;
    };
    const Case cases[] = {
        {{}, inf},                                   // nothing known: nothing refused here
        {{.machine = 8e9}, 8e9},                     // the machine alone
        {{.machine = 8e9, .addresslimit = 1.5e9, .addressused = 1.0e9}, 0.5e9},  // ulimit -v
        {{.machine = 8e9, .datalimit = 2e9, .dataused = 1.9e9}, 1e8},            // ulimit -d
        {{.machine = 8e9, .grouplimit = 4e9, .groupused = 3.5e9}, 5e8},          // memory.max
        {{.machine = 3e8, .addresslimit = 1.5e9, .addressused = 1.0e9}, 3e8},   // the machine below the limit
        {{.machine = 8e9, .addresslimit = 1e9, .addressused = 1.2e9}, 0},        // a limit passed
        {{.addresslimit = 6e9, .addressused = 1e9, .grouplimit = 3e9, .groupused = 1e9}, 2e9},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::memoryroom(c.f), c.room) << c.f.machine << " " << c.f.addresslimit;
}

// The figures as a process sees them in its files: /proc/meminfo, its
// limits and sizes, and the memory controller of its cgroup, v2 with an
// ancestor's limit, v1 beside it, v1's "no limit" and a cgroup namespace
// (the own path not under the mount: the mount's top is read).
TEST(MemoryGuard, TheFiguresAreReadFromTheProcessAndItsCgroup)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    const double page = double(sysconf(_SC_PAGESIZE));
    writefile(root, "/proc/meminfo", "MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n");
    writefile(root, "/proc/self/limits", limitsfile("1500000000", "unlimited "));
    writefile(root, "/proc/self/statm", "250000 4000 300 5 0 100000 0\n");
    writefile(root, "/proc/self/cgroup", "4:memory:/job\n0::/user/session\n");
    writefile(root, "/sys/fs/cgroup/user/session/memory.max", "max\n");
    writefile(root, "/sys/fs/cgroup/user/session/memory.current", "100\n");
    writefile(root, "/sys/fs/cgroup/user/memory.max", "3000000000\n");
    writefile(root, "/sys/fs/cgroup/user/memory.current", "2000000000\n");
    writefile(root, "/sys/fs/cgroup/memory/memory.limit_in_bytes", "1073741824\n");
    writefile(root, "/sys/fs/cgroup/memory/memory.usage_in_bytes", "73741824\n");
    platform::MemoryFigures f = platform::readmemoryfigures(root.toStdString());
    EXPECT_EQ(f.machine, 8000000.0 * 1024);
    EXPECT_EQ(f.addresslimit, 1.5e9);
    EXPECT_EQ(f.addressused, 250000 * page);
    EXPECT_EQ(f.datalimit, 0);
    EXPECT_EQ(f.dataused, 100000 * page);
    // v2's limit is the ancestor's; v1 is read only where v2 has none
    EXPECT_EQ(f.grouplimit, 3e9);
    EXPECT_EQ(f.groupused, 2e9);

    // Without v2's memory controller, v1's: the own path is not under the
    // mount, so its top is read.
    QDir(root + "/sys/fs/cgroup/user").removeRecursively();
    writefile(root, "/proc/self/limits", limitsfile("unlimited ", "2000000000"));
    f = platform::readmemoryfigures(root.toStdString());
    EXPECT_EQ(f.addresslimit, 0);
    EXPECT_EQ(f.datalimit, 2e9);
    EXPECT_EQ(f.grouplimit, 1073741824.0);
    EXPECT_EQ(f.groupused, 73741824.0);
    // v1's "no limit" is none
    writefile(root, "/sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n");
    EXPECT_EQ(platform::readmemoryfigures(root.toStdString()).grouplimit, 0);
}

// A store is measured against half the room the limits leave: 1.5 GB of
// address space of which 1 GB is taken leave 500 MB, of which a store may
// take 250 MB, whatever the machine has free.
TEST(MemoryGuard, AStoreIsMeasuredAgainstTheLimitsOfTheProcess)
{
    const double pretended = platform::setavailablememory(0);
    const platform::MemoryReader before = platform::setmemoryreader([] {
        return platform::MemoryFigures{.machine = 64e9, .addresslimit = 1.5e9, .addressused = 1e9};
    });
    EXPECT_EQ(platform::availablememory(), 5e8);
    EXPECT_TRUE(platform::storefits(2.5e8));
    EXPECT_FALSE(platform::storefits(2.6e8));
    EXPECT_TRUE(platform::largestorefits(1e7)) << "a store under 16 MB is not measured";
    EXPECT_FALSE(platform::largestorefits(2.6e8));
    EXPECT_FALSE(platform::storeallowed(3e8, QStringLiteral("a copy of 36012001 cells")));
    EXPECT_EQ(testsupport::modal().messages(), QStringList({"Not enough memory for a copy of 36012001 cells"}));
    platform::setmemoryreader(
        [] { return platform::MemoryFigures{.machine = 64e9, .grouplimit = 2e9, .groupused = 2e9}; });
    EXPECT_FALSE(platform::storefits(1)) << "a cgroup at its limit takes nothing more";
    platform::setmemoryreader(before);
    platform::setavailablememory(pretended);
}

// An allocation that fails in a command runs its recovery first and then
// says so; one that fails in the handling of an event is said the same
// way, and the program goes on.
TEST(MemoryFailure, AFailedAllocationIsSaidInWords)
{
    int recovered = 0;
    EXPECT_FALSE(platform::withinmemory([] { throw std::bad_alloc(); }, QStringLiteral("the table of big.dat"),
                                        [&] { recovered = testsupport::modal().messages().size() + 1; }));
    EXPECT_EQ(recovered, 1) << "the recovery comes before the message";
    EXPECT_FALSE(platform::withinmemory(impossiblereserve));
    EXPECT_TRUE(platform::withinmemory([] {}));
    EXPECT_THROW(platform::withinmemory([] { throw std::runtime_error("other"); }), std::runtime_error);
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList({"Not enough memory for the table of big.dat", "Not enough memory for this command"}));

    // An event whose handler runs out of memory, sent as the event loop
    // sends it.
    struct Hungry : QWidget {
        bool event(QEvent *e) override
        {
            if (e->type() == QEvent::User)
                impossiblereserve();
            return QWidget::event(e);
        }
    } widget;
    testsupport::modal().clear();
    QEvent user(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&widget, &user));
    EXPECT_EQ(testsupport::modal().messages(), QStringList({"Not enough memory for this command"}));
}

// A background work that runs out of memory, and a hand-back that does,
// end with their words; the window is idle again either way.
TEST(MemoryFailure, ABackgroundTaskThatRunsOutOfMemorySaysSo)
{
    QWidget window;
    platform::BackgroundTask task(&window);
    bool done = false;
    ASSERT_TRUE(task.start([] { throw std::bad_alloc(); }, [&] { done = true; }));
    ASSERT_TRUE(waitfor([&] { return !task.busy(); }));
    EXPECT_FALSE(done);
    ASSERT_TRUE(task.start([] { return 1; }, [](int) { impossiblereserve(); }));
    ASSERT_TRUE(waitfor([&] { return !task.busy(); }));
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList({"Not enough memory for this computation", "Not enough memory for this result"}));
}

} // namespace memoryguard_test
