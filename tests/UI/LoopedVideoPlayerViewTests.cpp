/*
 * Checks a view that plays a video clip in a loop, with fades, clip changes and failure reports.
 * Two kinds of time are involved: fades follow the hand-advanced clock, while the player answers
 * from its own thread in real time. The tests therefore wait for the player first and then advance
 * the clock to a known point of the fade. Clips are written to a temporary folder, and failures
 * are read back from the fixture's crash reporter.
 */
#include "ClipFactory.h"
#include "KitApplication.h"
#include "KitClock.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Json.h"
#include "Support/TemporaryDirectory.h"
#include "UI/LoopedVideoPlayerView.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace tw {
namespace {

using namespace std::chrono_literals;

class LoopedVideoPlayerViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::kitApplication(); }

    std::filesystem::path clip(const char* name) {
        const auto path = folder / name;
        test::ClipSpec recipe;
        recipe.frameDuration = MediaTime::make(1, 25);
        // 25 frames of 1/25 s make a clip of one second.
        recipe.frameCount = 25;
        EXPECT_TRUE(test::writeClip(path, recipe));
        return path;
    }
    LoopedVideoPlayerView::Services services() {
        // The view gets the clock and scheduler that the tests advance, and a bare pointer to the
        // fixture's reporter, so a view must not outlive the fixture.
        return {time.clock, nullptr, time.scheduler, &reporter};
    }
    // The player answers from its decoding thread; its reply is posted to the GUI thread.
    static bool settles(const std::function<bool()>& done) {
        // The limit uses the real clock because the hand-advanced one stands still here; a player
        // that never answers gives false after 10 seconds instead of hanging the test.
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            QCoreApplication::processEvents();
        }
        return true;
    }
    static bool playing(const LoopedVideoPlayerView& view) { return view.player() && view.player()->rate() == 1; }

    test::TemporaryDirectory folder;
    test::KitClock time;
    CrashReporter reporter;
};

TEST_F(LoopedVideoPlayerViewTest, FirstLoadLoopsFadesInAndReportsStartOnce) {
    LoopedVideoPlayerView view(nullptr, services());
    EXPECT_FALSE(view.hasPlayer());
    int started = 0;
    view.setOnPlaybackStarted([&] { ++started; });
    const auto a = clip("a.mov");
    view.play(a, true, 0.5, true);
    EXPECT_TRUE(view.isLooping());
    EXPECT_EQ(view.layerOpacity(), 0.0);
    ASSERT_TRUE(settles([&] { return playing(view); }));

    time.advance(500ms);
    EXPECT_EQ(view.layerOpacity(), 1.0);
    ASSERT_TRUE(settles([&] { return started > 0; }));
    // Leaves time for a second report, which would raise the count to 2.
    time.advance(300ms);
    time.flush();
    EXPECT_EQ(started, 1);

    view.updateVideo(a);
    EXPECT_FALSE(view.isUpdating()) << "the clip already shown changes nothing";
}

TEST_F(LoopedVideoPlayerViewTest, AClipChangeDuringASwitchIsKeptAndRunAfterIt) {
    LoopedVideoPlayerView view(nullptr, services());
    const auto a = clip("a.mov"), b = clip("b.mov"), c = clip("c.mov");
    view.play(a, false, 0, true);
    ASSERT_TRUE(settles([&] { return playing(view); }));

    view.updateVideo(b);
    EXPECT_TRUE(view.isUpdating());
    view.updateVideo(c); // within the 0.8 s cross-fade
    time.flush();
    EXPECT_EQ(view.currentURL(), b);
    // Ends the first fade exactly. The change to the third clip starts then and needs a further
    // 0.8 s of its own, so the view is still updating until the next advance.
    time.advance(800ms);
    time.flush(); // the queued change starts as the first switch's fade ends
    EXPECT_EQ(view.currentURL(), c) << "the second change is not dropped";
    time.advance(800ms);
    EXPECT_FALSE(view.isUpdating());
    EXPECT_TRUE(view.isLooping());
    EXPECT_TRUE(settles([&] { return playing(view); }));
}

TEST_F(LoopedVideoPlayerViewTest, AnUnplayableClipIsRecordedOnceAndKeepsThePlayer) {
    const auto junk = folder / "junk.mov";
    // The file exists and can be read, so the failure comes from its content and not from a
    // missing path.
    ASSERT_TRUE(writeFileAtomically(junk, std::string_view("not a movie")));
    LoopedVideoPlayerView view(nullptr, services());
    view.play(junk, true, 0.5, true);
    time.flush();
    const auto entries = reporter.recentEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["domain"], "LoopedVideoPlayerView");
    EXPECT_EQ(entries[0]["code"], 5000);
    EXPECT_TRUE(entries[0]["message"].get<std::string>().starts_with("Player item failed: "));
    EXPECT_TRUE(view.hasPlayer());
    EXPECT_FALSE(view.isLooping());
    // Full opacity is reached with no time advanced: after a failure there is no fade to wait for.
    EXPECT_EQ(view.layerOpacity(), 1.0);

    view.cleanup();
    EXPECT_FALSE(view.hasPlayer());
}

TEST_F(LoopedVideoPlayerViewTest, TheShadeCoversTheBottom100Points) {
    LoopedVideoPlayerView view(nullptr, services());
    view.resize(300, 500);
    EXPECT_EQ(view.gradientRect(), QRect(0, 400, 300, 100));
    view.resize(640, 80);
    // The height stays 100 even in a view of 80, so the top lies at 80 - 100 = -20, above the
    // view.
    EXPECT_EQ(view.gradientRect(), QRect(0, -20, 640, 100));
}

} // namespace
} // namespace tw
