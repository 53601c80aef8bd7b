#include "Platform/Foundation/AllowedCpus.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <thread>

namespace tw {
namespace {

TEST(AllowedCpus, CountsOnlyTheCpusTheThreadMayRunOn) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    EXPECT_EQ(allowedCpuCount(), static_cast<unsigned>(CPU_COUNT(&allowed)));
    EXPECT_LE(allowedCpuCount(), std::max(1u, std::thread::hardware_concurrency()));

    // A thread kept on one CPU of them counts one, however many the machine has.
    int first = 0;
    while (!CPU_ISSET(first, &allowed)) ++first;
    unsigned counted = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof(one), &one) == 0) counted = allowedCpuCount();
    }).join();
    EXPECT_EQ(counted, 1u);
}

} // namespace
} // namespace tw
