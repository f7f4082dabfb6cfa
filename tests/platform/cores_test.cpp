#include "platform/cores.h"

#include <gtest/gtest.h>
#include <cmath>
#include <sched.h>

namespace cores_test {

// cgroup quotas as a container's CPU limit sets them: --cpus=1.5 is 150000
// microseconds in every 100000, which two cores serve.
TEST(UsableCores, QuotaInWholeCores)
{
    const struct {
        double quota, period;
        int cores;
    } cases[] = {
        {150000, 100000, 2}, {100000, 100000, 1}, {20000, 100000, 1}, {800000, 100000, 8},
        {-1, 100000, 0},     {0, 100000, 0},      {100000, 0, 0},     {std::nan(""), 100000, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::quotacores(c.quota, c.period), c.cores) << c.quota << " in " << c.period;
}

// Held to one processor, as `taskset -c N` holds a process, the count is
// one whatever the machine has.
TEST(UsableCores, FollowTheAffinityMask)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int held = platform::countusablecores();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(held, 1);
    EXPECT_LE(platform::countusablecores(), CPU_COUNT(&all));
}

} // namespace cores_test
