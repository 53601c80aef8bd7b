#include "Common/Utils/Network/NetworkMonitorClient.h"
#include "Platform/Dependencies/DependencyValues.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(NetworkMonitorClient, TestValueIsAlwaysConnectedAndNeverExpensive) {
    DependencyValues values(DependencyContext::test);
    DependencyScope scope(values);
    const auto client = dependency<NetworkMonitorClientKey>();
    EXPECT_TRUE(client.isConnected());
    EXPECT_FALSE(client.isExpensive());
}

} // namespace
} // namespace tw
