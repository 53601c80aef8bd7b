#include "Platform/Services/LocalRemoteConfig.h"

#include "Platform/Foundation/FileIO.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace {

using Status = tw::RemoteConfigFetchStatus;

struct Fixture {
    tw::test::TemporaryDirectory folder;
    tw::LocalRemoteConfig::Files files{.overrides = folder / "Config" / "remote_config.json",
                                       .state = folder / "Support" / "RemoteConfig" / "remote-config-state.json"};
    double now = 1'000'000;

    std::unique_ptr<tw::LocalRemoteConfig> launch(std::chrono::seconds interval = std::chrono::seconds(0)) {
        auto config = std::make_unique<tw::LocalRemoteConfig>(files, [this] { return tw::Date::fromSecondsSince1970(now); });
        config->applySettings({.minimumFetchInterval = interval});
        config->registerDefaults({{"push_notifications", "default"}, {"other", "x"}});
        return config;
    }
    void writeOverrides(std::string_view text) {
        ASSERT_TRUE(tw::createDirectories(files.overrides.parent_path()));
        ASSERT_TRUE(tw::writeFileAtomically(files.overrides, text));
    }
};

TEST(LocalRemoteConfig, FetchedValuesApplyOnlyOnceActivatedAndSurviveARelaunch) {
    Fixture f;
    f.writeOverrides(R"({"push_notifications": {"pushNotifications": {"enabled": true}}, "flag": "on"})");
    auto first = f.launch();
    EXPECT_EQ(first->lastFetchStatus(), Status::noFetchYet);
    ASSERT_TRUE(first->fetch());
    EXPECT_EQ(first->activeValue("push_notifications"), "default");
    EXPECT_TRUE(first->activate());
    EXPECT_EQ(first->activeValue("push_notifications"), R"({"pushNotifications":{"enabled":true}})");
    EXPECT_EQ(first->activeValue("flag"), "on");
    EXPECT_EQ(first->activeValue("other"), "x");
    EXPECT_EQ(first->activeValue("absent"), "");
    EXPECT_EQ(first->defaultValue("absent"), std::nullopt);
    EXPECT_FALSE(first->activate()) << "nothing new to activate";

    f.writeOverrides(R"({"flag": "off"})");
    auto second = f.launch();
    EXPECT_EQ(second->lastFetchStatus(), Status::success);
    EXPECT_EQ(second->activeValue("flag"), "on");
    ASSERT_TRUE(second->fetch());
    EXPECT_EQ(second->activeValue("flag"), "on") << "fetched, not yet active";
    EXPECT_EQ(f.launch()->activeValue("flag"), "on");
    EXPECT_TRUE(f.launch()->activate());
    EXPECT_EQ(f.launch()->activeValue("flag"), "off");
}

TEST(LocalRemoteConfig, AMissingOverrideFileIsASuccessfulFetchOfNothing) {
    Fixture f;
    auto config = f.launch();
    ASSERT_TRUE(config->fetch());
    config->activate();
    EXPECT_EQ(config->lastFetchStatus(), Status::success);
    EXPECT_EQ(config->activeValue("push_notifications"), "default");
}

TEST(LocalRemoteConfig, AMalformedOverrideFileFailsTheFetchAndKeepsEarlierValues) {
    for (const std::string_view bad : {std::string_view("{\"flag\": "), std::string_view("[1, 2]")}) {
        Fixture f;
        f.writeOverrides(R"({"flag": "on"})");
        auto config = f.launch();
        ASSERT_TRUE(config->fetch());
        config->activate();
        f.writeOverrides(bad);
        EXPECT_FALSE(config->fetch()) << bad;
        EXPECT_EQ(config->lastFetchStatus(), Status::failure);
        config->activate();
        EXPECT_EQ(config->activeValue("flag"), "on") << bad;
        EXPECT_EQ(f.launch()->lastFetchStatus(), Status::failure) << "a relaunch waits for a fetch again";
    }
}

TEST(LocalRemoteConfig, FetchesAtMostOncePerMinimumInterval) {
    Fixture f;
    f.writeOverrides(R"({"flag": "1"})");
    auto config = f.launch(std::chrono::hours(12));
    ASSERT_TRUE(config->fetch());
    f.writeOverrides(R"({"flag": "2"})");
    f.now += 12 * 3600 - 1;
    ASSERT_TRUE(config->fetch());
    config->activate();
    EXPECT_EQ(config->activeValue("flag"), "1");
    f.now += 1;
    ASSERT_TRUE(config->fetch());
    config->activate();
    EXPECT_EQ(config->activeValue("flag"), "2");
}

TEST(LocalRemoteConfig, DefaultsComeFromAFileOrAreEmptyWithTheReason) {
    Fixture f;
    const auto file = f.folder / "defaults.json";
    ASSERT_TRUE(tw::writeFileAtomically(file, std::string_view(R"({"push_notifications": "{\"a\":1}", "n": 3})")));
    tw::LocalRemoteConfig config(tw::LocalRemoteConfig::Files{});
    ASSERT_TRUE(config.registerDefaults(file));
    EXPECT_EQ(config.defaultValue("push_notifications"), R"({"a":1})");
    EXPECT_EQ(config.defaultValue("n"), "3");

    const auto missing = config.registerDefaults(f.folder / "absent.json");
    ASSERT_FALSE(missing.has_value());
    EXPECT_NE(missing.error().find("absent.json"), std::string::npos) << missing.error();
    EXPECT_EQ(config.defaultValue("push_notifications"), std::nullopt);
}

TEST(LocalRemoteConfig, AnUnreadableStateFileStartsFresh) {
    Fixture f;
    ASSERT_TRUE(tw::createDirectories(f.files.state.parent_path()));
    ASSERT_TRUE(tw::writeFileAtomically(f.files.state, std::string_view("garbage")));
    auto config = f.launch();
    EXPECT_EQ(config->lastFetchStatus(), Status::noFetchYet);
    EXPECT_EQ(config->activeValue("push_notifications"), "default");
    ASSERT_TRUE(config->fetch());
    EXPECT_EQ(f.launch()->lastFetchStatus(), Status::success);
}

} // namespace
