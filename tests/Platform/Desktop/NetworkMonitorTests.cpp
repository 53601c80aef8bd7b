#include "Platform/Desktop/NetworkMonitor.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tw {
namespace {

// Paths delivered by hand.
class ScriptedPathSource final : public NetworkPathSource {
public:
    explicit ScriptedPathSource(NetworkPath initial, Handler* handler) : initial_(initial), handler_(handler) {}
    NetworkPath currentPath() override { return initial_; }
    void start(Handler handler) override { *handler_ = std::move(handler); }

private:
    NetworkPath initial_;
    Handler* handler_;
};

struct MonitorFixture {
    NotificationCenter center;
    std::vector<std::function<void()>> mainQueue;
    NetworkPathSource::Handler deliver;
    int restored = 0;
    NotificationCenter::Observation observation =
        center.addObserver(std::string(internetConnectionRestoredNotification), [this] { ++restored; });

    std::unique_ptr<NetworkMonitor> make(NetworkPath initial) {
        return std::make_unique<NetworkMonitor>(std::make_unique<ScriptedPathSource>(initial, &deliver),
                                                [this](std::function<void()> task) { mainQueue.push_back(std::move(task)); },
                                                center);
    }
    void drainMainQueue() {
        auto tasks = std::move(mainQueue);
        mainQueue.clear();
        for (auto& task : tasks) task();
    }
};

constexpr NetworkPath online{true, false};
constexpr NetworkPath cellular{true, true};
constexpr NetworkPath offline{false, false};

TEST(NetworkMonitor, PostsOnceForEachReturnOfTheConnectionAndOnlyThroughTheMainQueue) {
    struct Case {
        const char* label;
        NetworkPath initial;
        std::vector<NetworkPath> updates;
        int posts;
    };
    const std::vector<Case> cases{
        {"lost and regained twice", online, {offline, online, offline, cellular}, 2},
        {"satisfied paths in a row", online, {online, cellular, online}, 0},
        {"offline at creation, first update online", offline, {online}, 1},
        {"offline updates only", offline, {offline, offline}, 0},
        {"connection lost", online, {offline}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MonitorFixture f;
        auto monitor = f.make(c.initial);
        for (const auto& path : c.updates) f.deliver(path);
        EXPECT_EQ(f.restored, 0) << "posted outside the main queue";
        EXPECT_EQ(static_cast<int>(f.mainQueue.size()), c.posts);
        f.drainMainQueue();
        EXPECT_EQ(f.restored, c.posts);
        EXPECT_EQ(monitor->isConnected(), c.updates.back().isSatisfied);
    }
}

TEST(NetworkMonitor, KeepsTheExpensiveFlagWithoutPosting) {
    MonitorFixture f;
    auto monitor = f.make(offline);
    EXPECT_FALSE(monitor->isConnected());
    EXPECT_FALSE(monitor->isExpensive());
    f.deliver(cellular);
    EXPECT_TRUE(monitor->isExpensive());
    f.deliver(online);
    EXPECT_FALSE(monitor->isExpensive());
    EXPECT_EQ(f.mainQueue.size(), 1u);
}

TEST(NetworkMonitor, UpdatesAfterTheMonitorIsGoneDoNothing) {
    MonitorFixture f;
    auto monitor = f.make(offline);
    auto handler = f.deliver;
    monitor.reset();
    handler(online);
    EXPECT_TRUE(f.mainQueue.empty());
}

TEST(NetworkMonitor, WithoutAnApplicationTheDesktopSourceReadsAsConnected) {
    auto source = makeDesktopNetworkPathSource();
    EXPECT_EQ(source->currentPath(), (NetworkPath{true, false}));
}

} // namespace
} // namespace tw
