#include "ClipFactory.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewCardView.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewMediaArea.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewVideoView.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Desktop/ApplicationActivation.h"
#include "Platform/Foundation/FileIO.h"
#include "Support/TemporaryDirectory.h"
#include "UI/KitApplication.h"
#include "UI/KitClock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace tw {
namespace {

using namespace std::chrono_literals;

class WhatsNewVideoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::kitApplication(); }

    // A clip of `seconds` at 10 frames a second.
    std::filesystem::path clip(const char* name, int seconds) {
        const auto path = folder / name;
        test::ClipSpec recipe;
        recipe.frameDuration = MediaTime::make(1, 10);
        recipe.frameCount = 10 * seconds;
        EXPECT_TRUE(test::writeClip(path, recipe));
        return path;
    }
    WhatsNewVideoServices services() const { return {time.clock, time.scheduler}; }
    // The player answers from its own threads; its replies are posted to the GUI thread.
    static bool settles(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            QCoreApplication::processEvents();
        }
        return true;
    }
    static bool playing(const WhatsNewVideoPlayerView& view) { return view.player()->rate() == 1; }
    // Moves the players' time on without the display ticks of the kit's clock.
    void play(Clock::Duration by) {
        time.clock->advance(by);
        test::KitClock::flush();
    }

    test::TemporaryDirectory folder;
    test::KitClock time;
    std::shared_ptr<WhatsNewPlaybackClock> clock = std::make_shared<WhatsNewPlaybackClock>();
};

TEST_F(WhatsNewVideoTest, PositionReportsAreClampedAndWrittenIntoTheClock) {
    const WhatsNewVideoView adapter{clip("four.mp4", 4), clock, false};
    std::unique_ptr<WhatsNewVideoPlayerView> view(adapter.make(nullptr, services()));
    struct Case {
        double at, progress;
    };
    for (const Case c : {Case{1, 0.25}, Case{5, 1}, Case{-1, 0}, Case{2, 0.5}}) {
        view->report(c.at);
        EXPECT_DOUBLE_EQ(clock->progress(), c.progress) << "at " << c.at;
        EXPECT_DOUBLE_EQ(clock->duration(), 4);
    }
}

TEST_F(WhatsNewVideoTest, AnUnplayableFileStaysInvisibleAndReportsNothing) {
    const auto junk = folder / "junk.mp4";
    ASSERT_TRUE(writeFileAtomically(junk, std::string_view("not a movie")));
    const WhatsNewVideoView adapter{junk, clock, true};
    std::unique_ptr<WhatsNewVideoPlayerView> view(adapter.make(nullptr, services()));
    view->report(1);
    for (int i = 0; i < 5; ++i) view->displayTick();
    time.advance(400ms);
    EXPECT_EQ(clock->progress(), 0.0);
    EXPECT_EQ(clock->duration(), 0.0);
    EXPECT_FALSE(view->hasFadedIn());
    EXPECT_EQ(view->layerOpacity(), 0.0);
    EXPECT_FALSE(view->isLooping());
}

TEST_F(WhatsNewVideoTest, FadesInOnceTheFirstFrameIsReadyEvenWhileInactive) {
    const WhatsNewVideoView adapter{clip("one.mp4", 1), clock, false};
    std::unique_ptr<WhatsNewVideoPlayerView> view(adapter.make(nullptr, services()));
    EXPECT_EQ(view->layerOpacity(), 0.0);
    EXPECT_FALSE(playing(*view)) << "made inactive, nothing plays";
    ASSERT_TRUE(settles([&] {
        view->displayTick();
        return view->hasFadedIn();
    }));
    time.advance(150ms);
    EXPECT_GT(view->layerOpacity(), 0.3);
    EXPECT_LT(view->layerOpacity(), 0.7);
    time.advance(160ms);
    EXPECT_EQ(view->layerOpacity(), 1.0);
    EXPECT_FALSE(view->currentFrame().isNull());
}

TEST_F(WhatsNewVideoTest, ActivationRestartsFromTheStartAndTheSameValueChangesNothing) {
    WhatsNewVideoView adapter{clip("two.mp4", 2), clock, true};
    std::unique_ptr<WhatsNewVideoPlayerView> view(adapter.make(nullptr, services()));
    ASSERT_TRUE(settles([&] { return playing(*view); }));
    play(700ms);
    ASSERT_TRUE(settles([&] { return clock->progress() > 0.3; }));
    EXPECT_DOUBLE_EQ(clock->duration(), 2);

    adapter.update(*view); // still active: no seek
    EXPECT_NEAR(view->player()->currentTime().seconds(), 0.7, 0.05);
    adapter.isActive = false;
    adapter.update(*view);
    EXPECT_FALSE(playing(*view));
    play(500ms);
    EXPECT_NEAR(view->player()->currentTime().seconds(), 0.7, 0.05) << "paused while not the visible one";

    adapter.isActive = true;
    adapter.update(*view);
    EXPECT_TRUE(playing(*view));
    ASSERT_TRUE(settles([&] { return view->player()->currentTime().seconds() < 0.05; }));
}

TEST_F(WhatsNewVideoTest, TheClipLoopsAndItsProgressFallsBackAtEachPass) {
    const WhatsNewVideoView adapter{clip("loop.mp4", 1), clock, true};
    std::unique_ptr<WhatsNewVideoPlayerView> view(adapter.make(nullptr, services()));
    ASSERT_TRUE(settles([&] { return playing(*view); }));
    play(800ms);
    ASSERT_TRUE(settles([&] { return clock->progress() > 0.7; }));
    play(400ms);
    ASSERT_TRUE(settles([&] { return clock->progress() < 0.5; }));
    EXPECT_TRUE(playing(*view)) << "the end is no stop";
    EXPECT_TRUE(view->isLooping());
}

TEST_F(WhatsNewVideoTest, ComingBackToTheFrontPlaysTheActiveClipOnly) {
    const auto url = clip("front.mp4", 1);
    std::unique_ptr<WhatsNewVideoPlayerView> active(WhatsNewVideoView{url, clock, true}.make(nullptr, services()));
    std::unique_ptr<WhatsNewVideoPlayerView> hidden(WhatsNewVideoView{url, clock, false}.make(nullptr, services()));
    active->player()->pause(); // as the system does to an app in the background
    NotificationCenter::defaultCenter().post(applicationDidBecomeActiveNotification);
    EXPECT_TRUE(playing(*active));
    EXPECT_FALSE(playing(*hidden));

    WhatsNewVideoView::dismantle(*active);
    EXPECT_TRUE(active->isTornDown());
    EXPECT_FALSE(playing(*active));
    EXPECT_TRUE(active->player()->items().empty());
    EXPECT_FALSE(active->isLooping());
    active->setActive(false);
    active->setActive(true);
    NotificationCenter::defaultCenter().post(applicationDidBecomeActiveNotification);
    EXPECT_FALSE(playing(*active)) << "a torn-down clip never plays again";
    active->report(0.5);
    EXPECT_EQ(clock->duration(), 0.0);
}

class WhatsNewMediaAreaTest : public WhatsNewVideoTest {
protected:
    static WhatsNewFeature withSlides(std::vector<std::string> clips) {
        auto feature = WhatsNewFeature::batch();
        for (auto& name : clips) feature.slides.push_back({std::move(name), "Slide", 1.0});
        return feature;
    }
};

TEST_F(WhatsNewMediaAreaTest, OnlyTheCurrentSlidesClipShowsAndPlaysAndAMissingOneLeavesAGap) {
    WhatsNewMediaArea area(withSlides({"BatchDemo", "NoSuchClip", "BatchDemo"}), nullptr, clock, services());
    area.resize(300, 400);
    area.show();
    const auto& videos = area.videos();
    ASSERT_EQ(videos.size(), 3u);
    ASSERT_NE(videos[0], nullptr) << "the bundled clip resolves";
    EXPECT_EQ(videos[1], nullptr);
    ASSERT_NE(videos[2], nullptr);
    EXPECT_NE(area.adapters()[0].clock, clock) << "each page keeps a clock of its own";
    EXPECT_NE(area.adapters()[0].clock, area.adapters()[2].clock);
    EXPECT_TRUE(videos[0]->isActive());
    EXPECT_FALSE(videos[2]->isActive());
    EXPECT_EQ(videos[0]->geometry(), area.rect());

    area.setSlide(2);
    EXPECT_FALSE(videos[0]->isActive());
    EXPECT_FALSE(videos[0]->isVisible());
    EXPECT_TRUE(videos[2]->isActive());
    EXPECT_TRUE(videos[2]->isVisible());
    EXPECT_EQ(videos[2]->player()->rate(), 1.0f);
    EXPECT_EQ(videos[0]->player()->rate(), 0.0f);
}

TEST_F(WhatsNewMediaAreaTest, TheFeaturesOneClipReportsIntoTheCardsClock) {
    const auto feature = WhatsNewFeature::batch();
    ASSERT_TRUE(feature.videoURL());
    WhatsNewMediaArea area(feature, nullptr, clock, services());
    ASSERT_EQ(area.videos().size(), 1u);
    EXPECT_EQ(area.adapters()[0].clock, clock);
    EXPECT_TRUE(area.videos()[0]->isActive());
    area.videos()[0]->report(1);
    EXPECT_DOUBLE_EQ(clock->duration(), 2) << "the bundled clip lasts two seconds";
    EXPECT_DOUBLE_EQ(clock->progress(), 0.5);

    auto missing = feature;
    missing.videoName = "NoSuchClip";
    EXPECT_TRUE(WhatsNewMediaArea(missing, nullptr, clock, services()).videos().empty());
}

} // namespace
} // namespace tw
