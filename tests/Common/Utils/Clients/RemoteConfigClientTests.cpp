#include "Common/Utils/Clients/NotificationConfigFixture.h"

#include "Common/Utils/Clients/RemoteConfigClient.h"
#include "Platform/Dependencies/ActivityTracker.h"
#include "Platform/Dependencies/TestClock.h"
#include "Platform/Services/LocalRemoteConfig.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <map>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using tw::Json;

namespace {

// The remote-configuration store with fetches the test controls.
class FakeRemoteConfig final : public tw::RemoteConfig {
public:
    tw::RemoteConfigFetchStatus status = tw::RemoteConfigFetchStatus::noFetchYet;
    std::map<std::string, std::string, std::less<>> defaults, fetchedOnNextFetch;
    std::latch* holdFetch = nullptr; // the fetch waits for it when set
    std::atomic<int> fetches = 0, activations = 0;

    void applySettings(tw::RemoteConfigSettings) override {}
    tw::RemoteConfigFetchStatus lastFetchStatus() const override { return status; }
    bool fetch() override {
        ++fetches;
        if (holdFetch) holdFetch->wait();
        std::lock_guard lock(mutex_);
        fetched_ = fetchedOnNextFetch;
        return true;
    }
    bool activate() override {
        ++activations;
        std::lock_guard lock(mutex_);
        active_ = fetched_;
        return true;
    }
    std::string activeValue(std::string_view key) const override {
        std::lock_guard lock(mutex_);
        if (auto it = active_.find(key); it != active_.end()) return it->second;
        auto it = defaults.find(key);
        return it == defaults.end() ? std::string() : it->second;
    }
    std::optional<std::string> defaultValue(std::string_view key) const override {
        auto it = defaults.find(key);
        return it == defaults.end() ? std::nullopt : std::optional(it->second);
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> fetched_, active_;
};

struct Stopped {
    std::string message;
};

struct RemoteConfigFixture {
    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
    std::shared_ptr<tw::TestClock> clock = std::make_shared<tw::TestClock>();
    tw::CrashReporter reporter;
    std::vector<std::jthread> background;
    tw::RemoteConfigClient client = tw::RemoteConfigClient::live(
        {.remoteConfig = remote,
         .clock = clock,
         .crashReporter = &reporter,
         .startBackground = [this](std::function<void()> work) { background.emplace_back(std::move(work)); },
         .fatal = [](std::string_view message) { throw Stopped{std::string(message)}; }});

    RemoteConfigFixture() { remote->defaults["push_notifications"] = document("default").dump(); }
    ~RemoteConfigFixture() { background.clear(); }

    static Json document(const char* mondayTitle) {
        Json d = tw::test::notificationDocument();
        tw::test::dayOf(d, "monday")["title"] = mondayTitle;
        return d;
    }
    std::string mondayTitle() {
        const tw::Config config = client.config(tw::ConfigKey::push_notifications);
        return std::get<tw::NotificationConfig>(config).pushNotifications.weeklySchedule.monday.title;
    }
    std::vector<tw::Json> errors() const {
        std::vector<tw::Json> out;
        for (const auto& entry : reporter.recentEntries())
            if (entry["type"] == "error") out.push_back(entry);
        return out;
    }
};

// Runs fetchConfig on a thread the test clock knows, so advancing waits for it to sleep.
class TrackedFetch {
public:
    TrackedFetch(const tw::RemoteConfigClient& client, std::stop_token stop = {}) {
        tracker_.begin();
        thread_ = std::jthread([this, &client, stop] {
            tw::ActivityTracker::Scope scope(&tracker_);
            result_ = client.fetchConfig(stop);
            done_.count_down();
            tracker_.end();
        });
    }
    std::expected<std::set<std::string>, tw::RemoteConfigClientError> result() {
        done_.wait();
        return result_;
    }
    bool finished() const { return done_.try_wait(); }

private:
    tw::ActivityTracker tracker_;
    std::latch done_{1};
    std::expected<std::set<std::string>, tw::RemoteConfigClientError> result_;
    std::jthread thread_;
};

const std::set<std::string> allKeys{"push_notifications"};

TEST(RemoteConfigClientFetch, AfterASuccessfulFetchActivatesAndFetchesOnceInTheBackgroundWithoutWaiting) {
    RemoteConfigFixture f;
    f.remote->status = tw::RemoteConfigFetchStatus::success;
    EXPECT_EQ(f.client.fetchConfig({}), allKeys);
    EXPECT_EQ(f.clock->sleeperCount(), 0u);
    EXPECT_EQ(f.remote->activations, 1);
    f.background.clear(); // joins
    EXPECT_EQ(f.remote->fetches, 1);
    EXPECT_EQ(f.remote->activations, 1) << "what the background fetch got waits for the next launch";
}

TEST(RemoteConfigClientFetch, WithoutAnEarlierSuccessAQuickFetchEndsTheWait) {
    for (const auto status : {tw::RemoteConfigFetchStatus::noFetchYet, tw::RemoteConfigFetchStatus::failure,
                              tw::RemoteConfigFetchStatus::throttled}) {
        RemoteConfigFixture f;
        f.remote->status = status;
        f.remote->fetchedOnNextFetch["push_notifications"] = RemoteConfigFixture::document("fetched").dump();
        TrackedFetch fetch(f.client);
        EXPECT_EQ(fetch.result(), allKeys) << name(status);
        EXPECT_EQ(f.remote->activations, 1);
        EXPECT_EQ(f.mondayTitle(), "fetched");
    }
}

TEST(RemoteConfigClientFetch, ASlowFirstFetchIsWaitedForThreeSecondsAndActivatesLater) {
    RemoteConfigFixture f;
    std::latch release(1);
    f.remote->holdFetch = &release;
    f.remote->fetchedOnNextFetch["push_notifications"] = RemoteConfigFixture::document("late").dump();
    TrackedFetch fetch(f.client);
    f.clock->advance(2999ms);
    EXPECT_FALSE(fetch.finished());
    f.clock->advance(1ms);
    EXPECT_EQ(fetch.result(), allKeys);
    EXPECT_EQ(f.mondayTitle(), "default");
    release.count_down();
    f.background.clear();
    EXPECT_EQ(f.remote->activations, 1);
    EXPECT_EQ(f.mondayTitle(), "late");
}

TEST(RemoteConfigClientFetch, FailsOnlyWhenTheWaitIsCancelled) {
    RemoteConfigFixture f;
    std::latch release(1);
    f.remote->holdFetch = &release;
    std::stop_source stop;
    TrackedFetch fetch(f.client, stop.get_token());
    f.clock->advance(1s);
    stop.request_stop();
    EXPECT_EQ(fetch.result(), std::unexpected(tw::RemoteConfigClientError::cancelled));
    release.count_down();
    f.background.clear();
    EXPECT_EQ(f.remote->activations, 1) << "a started fetch still runs to its activation";
}

TEST(RemoteConfigClientRead, AValueThatDoesNotDecodeIsRecordedAndReplacedByTheDefault) {
    RemoteConfigFixture f;
    Json broken = RemoteConfigFixture::document("broken");
    tw::test::dayOf(broken, "monday").erase("subtitle");
    f.remote->fetchedOnNextFetch["push_notifications"] = broken.dump();
    f.remote->fetch();
    f.remote->activate();
    EXPECT_EQ(f.mondayTitle(), "default");
    const auto errors = f.errors();
    ASSERT_EQ(errors.size(), 1u);
    const std::string message = errors[0]["message"];
    EXPECT_TRUE(message.starts_with("Failed to decode NotificationConfig: ")) << message;
    EXPECT_NE(message.find("missing key \"subtitle\""), std::string::npos) << message;
    EXPECT_EQ(errors[0]["domain"], "NSCocoaErrorDomain");
    EXPECT_EQ(errors[0]["code"], -1);
    EXPECT_EQ(errors[0]["userInfo"]["NSLocalizedDescription"], message);
    EXPECT_NE(errors[0]["userInfo"]["NSLocalizedFailureReason"].get<std::string>().find("subtitle"), std::string::npos);
}

TEST(RemoteConfigClientRead, AMissingOrBrokenDefaultStopsTheProgram) {
    RemoteConfigFixture missing;
    missing.remote->defaults.clear();
    try {
        missing.client.config(tw::ConfigKey::push_notifications);
        ADD_FAILURE() << "did not stop";
    } catch (const Stopped& stopped) {
        EXPECT_EQ(stopped.message, "No default config found");
    }
    EXPECT_EQ(missing.errors().size(), 1u) << "the empty active value was recorded first";

    RemoteConfigFixture broken;
    broken.remote->defaults["push_notifications"] = "{}";
    try {
        broken.client.config(tw::ConfigKey::push_notifications);
        ADD_FAILURE() << "did not stop";
    } catch (const Stopped& stopped) {
        EXPECT_EQ(stopped.message, "Failed to decode default config");
    }
    const auto errors = broken.errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[1]["message"].get<std::string>().starts_with("Failed to decode Default NotificationConfig: "));
}

TEST(RemoteConfigClientRead, TheBundledDefaultsHoldAValidDocument) {
    auto remote = std::make_shared<tw::LocalRemoteConfig>(tw::LocalRemoteConfig::Files{});
    ASSERT_TRUE(remote->registerDefaults(tw::test::builtResourceRoot() / "remote_config_defaults.json"));
    tw::CrashReporter reporter;
    const auto config = tw::remote_config::decodeDefaultNotificationConfig(
        {.remoteConfig = remote, .clock = {}, .crashReporter = &reporter, .startBackground = {}, .fatal = {}});
    EXPECT_FALSE(config.pushNotifications.settings.categories.reminder.identifier.empty());
}

} // namespace
