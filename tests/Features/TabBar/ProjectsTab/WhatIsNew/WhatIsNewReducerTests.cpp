#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatIsNewReducer.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewCaptionTiming.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewPlaybackClock.h"
#include "Platform/Architecture/TestFailureReporter.h"
#include "Platform/Architecture/TestStore.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>

namespace {

using Feature = tw::WhatIsNewReducer;
using State = Feature::State;
using Action = Feature::Action;
using tw::WhatsNewFeature;

const bool reporterInstalled = [] {
    tw::setDefaultTestFailureReporter([](const std::string& message, const std::source_location& at) {
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << message;
    });
    return true;
}();

struct RecordingOpener final : tw::URLOpener {
    std::mutex mutex;
    std::vector<std::string> opened;
    bool succeeds = true;
    std::expected<void, tw::URLOpenError> open(std::string_view url) override {
        std::lock_guard lock(mutex);
        opened.emplace_back(url);
        if (!succeeds) return std::unexpected(tw::URLOpenError::failed);
        return {};
    }
};

tw::TestStore<State, Action> storeWith(std::optional<std::string> page, std::shared_ptr<RecordingOpener> opener) {
    return {State{}, Feature{},
            {.dependencies = [=](tw::DependencyValues& d) {
                d.set<tw::AppSettingsPageKey>(page);
                d.set<tw::URLOpenerKey>(opener);
            }}};
}

TEST(WhatIsNewReducer, TheDefaultStateShowsStabilizationWithoutAnAnnouncement) {
    const State state;
    EXPECT_EQ(state.feature().id, "stabilization");
    EXPECT_EQ(state.feature(), WhatsNewFeature::stabilization());
    EXPECT_EQ(state.languageAnnouncement(), std::nullopt);
    const auto& sections = state.feature().sections;
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].capabilities.at(0).assetName, "SwirlBlur");
    EXPECT_EQ(sections[1].capabilities.at(0).symbol, "slider.horizontal.3");
    EXPECT_EQ(state.feature().videoName, "WhatsNew_Stabilize");
    EXPECT_DOUBLE_EQ(state.feature().videoAspectRatio, 16.0 / 9.0);
}

TEST(WhatIsNewReducer, AppearingAndDismissingChangeNothingAndDoNothing) {
    auto store = storeWith(std::nullopt, nullptr);
    store.send(Action{Feature::onAppear{}});
    store.send(Action{Feature::dismiss{}});
}

TEST(WhatIsNewReducer, OpeningLanguageSettingsOpensThePageThenDismissesOnce) {
    for (const bool opens : {true, false}) {
        auto opener = std::make_shared<RecordingOpener>();
        opener->succeeds = opens;
        auto store = storeWith("https://settings.example/tintwell", opener);
        store.send(Action{Feature::openLanguageSettings{}});
        store.receive<Feature::dismiss>();
        store.finish();
        EXPECT_EQ(opener->opened, std::vector<std::string>{"https://settings.example/tintwell"});
    }
}

TEST(WhatIsNewReducer, WithoutASettingsPageTheSheetIsStillDismissed) {
    auto opener = std::make_shared<RecordingOpener>();
    auto store = storeWith(std::nullopt, opener);
    store.send(Action{Feature::openLanguageSettings{}});
    store.receive<Feature::dismiss>();
    EXPECT_TRUE(opener->opened.empty());
}

TEST(WhatsNewFeature, EveryFieldTakesPartInEquality) {
    WhatsNewFeature a = WhatsNewFeature::batch();
    a.chapters = {{0, "One"}, {2.5, "Two"}};
    WhatsNewFeature b = a;
    EXPECT_EQ(a, b);
    b.chapters[1].start = 2.6;
    EXPECT_NE(a, b);
    const WhatsNewFeature::Capability absent{"link", "Sync", std::nullopt};
    const WhatsNewFeature::Capability empty{"link", "Sync", ""};
    EXPECT_NE(absent, empty);
    EXPECT_NE(WhatsNewFeature::batch(), WhatsNewFeature::stabilization());
}

TEST(WhatsNewFeature, TheBatchFeatureListsItsThreeCapabilitiesWithoutImages) {
    const auto& batch = WhatsNewFeature::batch();
    EXPECT_EQ(batch.id, "batch");
    EXPECT_DOUBLE_EQ(batch.videoAspectRatio, 0.75);
    ASSERT_EQ(batch.capabilities.size(), 3u);
    EXPECT_EQ(batch.capabilities[0].symbol, "square.stack");
    EXPECT_EQ(batch.capabilities[2].symbol, "square.and.arrow.up");
    for (const auto& c : batch.capabilities) EXPECT_EQ(c.assetName, std::nullopt);
    EXPECT_EQ(batch.subtitle, std::nullopt);
}

TEST(WhatsNewFeature, TheBuiltInClipsShipWithTheProgram) {
    EXPECT_NE(WhatsNewFeature::stabilization().videoURL(), std::nullopt);
    EXPECT_NE(WhatsNewFeature::batch().videoURL(), std::nullopt);
}

TEST(WhatsNewFeature, AClipMissingFromTheBundleHasNoURL) {
    const WhatsNewFeature::Slide slide{"NoSuchClip", "caption", 3};
    EXPECT_EQ(slide.videoURL(), std::nullopt);
    WhatsNewFeature feature = WhatsNewFeature::batch();
    feature.videoName = "../escape";
    EXPECT_EQ(feature.videoURL(), std::nullopt);
}

TEST(TargetLanguage, RawValuesAreTheStringsFolderCodes) {
    EXPECT_EQ(tw::rawValue(tw::TargetLanguage::spanish), "es");
    EXPECT_EQ(tw::rawValue(tw::TargetLanguage::french), "fr");
    EXPECT_EQ(tw::targetLanguage("fr"), tw::TargetLanguage::french);
    EXPECT_EQ(tw::targetLanguage("de"), std::nullopt);
    EXPECT_EQ(tw::targetLanguage("FR"), std::nullopt);
}

TEST(TargetLanguage, LooksTheKeyUpInTheAnnouncedLanguageWithTheBaseTableAsFallback) {
    tw::test::TemporaryDirectory strings;
    auto write = [&](const char* code, const char* json) {
        std::filesystem::create_directories(strings / code);
        std::ofstream(strings / code / "Localizable.json") << json;
    };
    write("Base", R"({"whats_new.language.eyebrow": "NEW LANGUAGE"})");
    write("es", R"({"whats_new.language.eyebrow": "NUEVO IDIOMA"})");
    EXPECT_EQ(tw::localized(tw::TargetLanguage::spanish, "whats_new.language.eyebrow", strings.path()), "NUEVO IDIOMA");
    // No French table: the main table answers.
    EXPECT_EQ(tw::localized(tw::TargetLanguage::french, "whats_new.language.eyebrow", strings.path()), "NEW LANGUAGE");
    EXPECT_EQ(tw::localized(tw::TargetLanguage::spanish, "whats_new.language.missing", strings.path()),
              "whats_new.language.missing");
}

TEST(WhatsNewPlaybackClock, ReportsClampTheProgressAndWakeReadersOnlyForChanges) {
    EXPECT_EQ(tw::playbackProgress(1, 4), 0.25);
    EXPECT_EQ(tw::playbackProgress(5, 4), 1.0);
    EXPECT_EQ(tw::playbackProgress(-1, 4), 0.0);
    EXPECT_EQ(tw::playbackProgress(1, 0), std::nullopt);
    EXPECT_EQ(tw::playbackProgress(1, std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(tw::playbackProgress(1, std::nan("")), std::nullopt);

    tw::WhatsNewPlaybackClock clock;
    std::vector<std::string> woken;
    auto token = clock.observationRegistrar().observe(
        {&tw::WhatsNewPlaybackClock::progressKey.key, &tw::WhatsNewPlaybackClock::durationKey.key}, {},
        [&](const tw::ObservationKey& key) { woken.emplace_back(key.name()); });
    clock.report(0.25, 4);
    clock.report(0.25, 4);
    clock.report(0.5, 4);
    EXPECT_EQ(woken, (std::vector<std::string>{"progress", "duration", "progress"}));
    EXPECT_EQ(clock.progress(), 0.5);
    EXPECT_EQ(clock.duration(), 4);
}

TEST(WhatsNewCaptionTiming, TheLastChapterThatHasBegunShows) {
    const std::vector<WhatsNewFeature::Chapter> chapters{{0, "Analyse"}, {2.5, "Smooth"}, {2.5, "Lock"}, {6, "Export"}};
    struct Case {
        double progress, duration;
        const char* title; // null: no caption
    };
    for (const Case c : {Case{0, 0, "Analyse"}, Case{0.249, 10, "Analyse"}, Case{0.25, 10, "Lock"},
                         Case{0.7, 10, "Export"}, Case{1, 10, "Export"}}) {
        const auto* chapter = tw::currentChapter(chapters, c.progress, c.duration);
        ASSERT_NE(chapter, nullptr);
        EXPECT_EQ(chapter->title, c.title) << c.progress;
    }
    EXPECT_EQ(tw::currentChapter({}, 0.5, 10), nullptr);
    EXPECT_EQ(tw::currentChapter({{1, "Late"}}, 0, 10), nullptr);
}

TEST(WhatsNewCaptionTiming, TheCarouselWrapsAndASingleSlideStays) {
    EXPECT_EQ(tw::nextSlidePage(0, 3), 1);
    EXPECT_EQ(tw::nextSlidePage(2, 3), 0);
    EXPECT_EQ(tw::nextSlidePage(0, 1), std::nullopt);
    EXPECT_EQ(tw::nextSlidePage(0, 0), std::nullopt);
}

} // namespace
