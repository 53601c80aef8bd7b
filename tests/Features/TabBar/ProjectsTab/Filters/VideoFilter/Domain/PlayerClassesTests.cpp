#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/ChaseSeeker.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/PlayerFrameObserver.h"
#include "VideoTestSupport.h"

#include "ClipFactory.h"
#include "Platform/Dependencies/TestClock.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::FakeVideoPlayer;
using test::MadeObjects;

MediaTime at(std::int64_t value, std::int32_t scale) { return MediaTime::make(value, scale); }

TEST(ChaseSeekerTest, KeepsOneSeekInFlightAndOnlyTheLatestRequestWaiting) {
    auto made = std::make_shared<MadeObjects>();
    auto player = std::make_shared<FakeVideoPlayer>(nullptr);
    player->holdSeeks(true);
    auto seeker = ChaseSeeker::make(player, test::fakeEnvironment(made).postToMain);

    seeker->seek(at(1, 1));
    seeker->seek(at(2, 1));
    seeker->seek(at(3, 1));
    seeker->seek(MediaTime::invalid);
    seeker->seek(MediaTime::indefinite);
    EXPECT_TRUE(seeker->isSeeking());
    EXPECT_EQ(seeker->pending(), at(3, 1));
    EXPECT_EQ(player->seeks(), (std::vector{at(1, 1)}));

    player->completeSeek(false);  // an interruption counts as done
    EXPECT_TRUE(seeker->isSeeking()) << "the hop to the main thread has not run yet";
    made->runMainTasks();
    EXPECT_EQ(player->seeks(), (std::vector{at(1, 1), at(3, 1)}));
    EXPECT_FALSE(seeker->pending());

    player->completeSeek();
    made->runMainTasks();
    EXPECT_FALSE(seeker->isSeeking());
}

TEST(ChaseSeekerTest, DoesNothingOnceThePlayerIsGone) {
    auto made = std::make_shared<MadeObjects>();
    auto player = std::make_shared<FakeVideoPlayer>(nullptr);
    player->holdSeeks(true);
    auto seeker = ChaseSeeker::make(player, test::fakeEnvironment(made).postToMain);
    seeker->seek(at(1, 1));
    seeker->seek(at(2, 1));
    player->completeSeek();
    player.reset();
    made->runMainTasks();  // the pending target finds no player
    EXPECT_FALSE(seeker->isSeeking());
    seeker->seek(at(4, 1));
    EXPECT_FALSE(seeker->isSeeking());
}

TEST(PlayerFrameObserverTest, StartsWithOnePausedLinkAndStopsIt) {
    auto made = std::make_shared<MadeObjects>();
    auto player = std::make_shared<FakeVideoPlayer>(nullptr);
    PlayerFrameObserver observer(player, std::make_shared<PlayerItemVideoOutput>(),
                                 test::fakeEnvironment(made).makeDisplayLink);
    ASSERT_EQ(made->links.size(), 1u);
    EXPECT_TRUE(made->links[0]->isPaused());
    observer.startDisplayLink();
    EXPECT_EQ(made->links.size(), 1u) << "no second link while one exists";

    int published = 0;
    observer.publisher().subscribe([&](const PublishedFrame&) { ++published; });
    observer.resume();
    made->links[0]->tick();  // no current item
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(observer.lastPublishedTime());

    observer.stopDisplayLink();
    EXPECT_FALSE(made->links[0]->isValid());
    EXPECT_FALSE(observer.displayLink());
    observer.startDisplayLink();
    ASSERT_EQ(made->links.size(), 2u);
    EXPECT_FALSE(made->links[1]->isPaused()) << "a link made after construction runs at once";
}

// The throttle against the real player: a 60 fps clip played on a hand-moved
// clock publishes every second frame, and a jump back publishes at once.
TEST(PlayerFrameObserverTest, ThrottlesOnItemTimeAgainstTheRealPlayer) {
    const auto file = test::sampleClip(60);
    auto item = PlayerItem::make(file);
    ASSERT_TRUE(item) << item.error().description();
    auto output = std::make_shared<PlayerItemVideoOutput>();
    (*item)->add(output);
    auto clock = std::make_shared<TestClock>();
    auto player = makeMediaVideoPlayer(*item, clock);
    auto made = std::make_shared<MadeObjects>();
    PlayerFrameObserver observer(player, output, test::fakeEnvironment(made).makeDisplayLink);
    std::vector<MediaTime> published;
    observer.publisher().subscribe([&](const PublishedFrame& f) { published.push_back(f.time); });

    auto tickAt = [&](const MediaTime& time) {
        ASSERT_TRUE(output->waitForPixelBuffer(time, std::chrono::seconds(5)));
        made->links.back()->tick();
    };
    made->links.back()->tick();
    EXPECT_TRUE(published.empty()) << "paused link";
    observer.resume();
    player->play();
    tickAt(MediaTime::zero);
    clock->advance(std::chrono::microseconds(16'667));
    tickAt(at(1, 60));
    clock->advance(std::chrono::microseconds(16'667));
    tickAt(at(2, 60));
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0], MediaTime::zero);
    EXPECT_GE(MediaTime::compare(published[1] - published[0], PlayerFrameObserver::minimumFrameInterval), 0);

    player->seekExactly(at(1, 120));
    clock->advance(std::chrono::microseconds(1));
    tickAt(player->currentTime());
    ASSERT_EQ(published.size(), 3u) << "the first frame after a jump back is not throttled";
    EXPECT_LT(MediaTime::compare(published[2], published[1]), 0);
    player->pause();
}

} // namespace
} // namespace tw
