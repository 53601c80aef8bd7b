#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Dependencies/TestClock.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/PlayerLooper.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

namespace tw::test {
namespace {

using namespace std::chrono_literals;

// 25 fps keeps every frame time a whole number of nanoseconds, so the player's
// clock lands on frame starts exactly.
const MediaTime kFrame = MediaTime::make(1, 25);

class PlayerTest : public MediaTest {
protected:
    std::shared_ptr<PlayerItem> item(ClipSpec recipe) {
        const auto path = file("clip" + std::to_string(clips_++) + ".mov");
        EXPECT_TRUE(writeClip(path, recipe));
        auto made = PlayerItem::make(path);
        EXPECT_TRUE(made);
        output_ = std::make_shared<PlayerItemVideoOutput>();
        (*made)->add(output_);
        return *made;
    }
    static ClipSpec clip(int frames) {
        ClipSpec recipe;
        recipe.frameDuration = kFrame;
        recipe.frameCount = frames;
        return recipe;
    }
    static bool seek(MediaPlayer& player, MediaTime time, MediaTime before, MediaTime after) {
        std::promise<bool> done;
        player.seek(time, before, after, [&](bool finished) { done.set_value(finished); });
        return done.get_future().get();
    }
    // The index the output shows at the player's time, once it is decoded.
    int shownFrame(const MediaPlayer& player) {
        const MediaTime now = player.currentTime();
        if (!output_->waitForPixelBuffer(now, 10s)) return -2;
        auto frame = output_->copyPixelBuffer(now);
        return frame ? readFrameIndex(*frame->pixels) : -2;
    }

    std::shared_ptr<TestClock> clock_ = std::make_shared<TestClock>();
    std::shared_ptr<PlayerItemVideoOutput> output_;
    int clips_ = 0;
};

struct SeekCase {
    const char* name;
    MediaTime target;
    MediaTime before;
    MediaTime after;
    int expectedFrame;
    MediaTime expectedTime;
};

class PlayerSeek : public PlayerTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(PlayerSeek, LandsOnTheRequestedFrame) {
    const SeekCase& c = GetParam();
    ClipSpec recipe = clip(30);
    recipe.keyframeInterval = 10;
    MediaPlayer player(clock_);
    player.replaceCurrentItem(item(recipe));

    ASSERT_TRUE(seek(player, c.target, c.before, c.after));
    EXPECT_EQ(player.currentTime(), c.expectedTime);
    EXPECT_EQ(shownFrame(player), c.expectedFrame);
    EXPECT_FALSE(output_->hasNewPixelBuffer(player.currentTime()));
}

const MediaTime kZero = MediaTime::zero;
const MediaTime kSecond = MediaTime::make(1, 1);

INSTANTIATE_TEST_SUITE_P(
    Tolerances, PlayerSeek,
    ::testing::Values(
        SeekCase{"exact", kFrame * 7, kZero, kZero, 7, kFrame * 7},
        // Inside a frame: the frame that shows then, and the time asked for.
        SeekCase{"exactMidFrame", kFrame * 13 + MediaTime::make(1, 100), kZero, kZero, 13,
                 kFrame * 13 + MediaTime::make(1, 100)},
        // A tolerance lets it take the keyframe decoding starts from.
        SeekCase{"toleranceBefore", kFrame * 17, kSecond, kZero, 10, kFrame * 10},
        SeekCase{"toleranceTooSmall", kFrame * 17, kFrame * 2, kZero, 15, kFrame * 15},
        SeekCase{"pastTheEnd", kFrame * 40, kZero, kZero, 29, kFrame * 30}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PlayerTest, ALaterSeekInterruptsAnEarlierOne) {
    MediaPlayer player(clock_);
    player.replaceCurrentItem(item(clip(20)));
    std::promise<bool> first;
    player.seek(kFrame * 5, kZero, kZero, [&](bool finished) { first.set_value(finished); });
    ASSERT_TRUE(seek(player, kFrame * 12, kZero, kZero));
    auto firstResult = first.get_future();
    // Either it finished before the second seek started, or it was told it did not.
    (void)firstResult.get();
    EXPECT_EQ(shownFrame(player), 12);
}

TEST_F(PlayerTest, TimeObserverFiresAtItsPeriodWhilePlaying) {
    MediaPlayer player(clock_);
    player.replaceCurrentItem(item(clip(50)));
    std::vector<MediaTime> times;
    player.addPeriodicTimeObserver(MediaTime::make(1, 4), [&](const MediaTime& t) { times.push_back(t); });

    player.play();
    clock_->advance(1s);
    EXPECT_EQ(times, (std::vector<MediaTime>{MediaTime::make(1, 4), MediaTime::make(2, 4), MediaTime::make(3, 4),
                                             MediaTime::make(4, 4)}));
    player.pause();
    clock_->advance(1s);
    EXPECT_EQ(times.size(), 4u);
    EXPECT_EQ(player.currentTime(), kSecond);
    EXPECT_EQ(shownFrame(player), 25);
}

TEST_F(PlayerTest, EndEventFiresOnceAndPlaybackHoldsTheLastFrame) {
    MediaPlayer player(clock_);
    auto clipItem = item(clip(10));
    player.replaceCurrentItem(clipItem);
    int ends = 0;
    player.addEndObserver([&](const std::shared_ptr<PlayerItem>& ended) {
        EXPECT_EQ(ended, clipItem);
        ++ends;
    });

    player.play();
    clock_->advance(2s);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.rate(), 0.0f);
    EXPECT_EQ(player.currentTime(), kFrame * 10);
    EXPECT_EQ(shownFrame(player), 9);

    player.play();  // at the end already: nothing more to play
    clock_->advance(2s);
    EXPECT_EQ(ends, 1);

    ASSERT_TRUE(seek(player, kZero, kZero, kZero));
    player.play();
    clock_->advance(2s);
    EXPECT_EQ(ends, 2);
}

TEST_F(PlayerTest, LoopsRestartAtTheStartOfTheRange) {
    auto player = std::make_shared<MediaPlayer>(clock_);
    const MediaTimeRange range = MediaTimeRange::make(kFrame * 2, kFrame * 6);
    PlayerLooper looper(player, item(clip(10)), range);
    int ends = 0;
    player->addEndObserver([&](const auto&) { ++ends; });
    EXPECT_EQ(player->currentTime(), kFrame * 2);
    EXPECT_EQ(shownFrame(*player), 2);

    player->play();
    clock_->advance(std::chrono::milliseconds(240));  // the whole range: back at its start
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(looper.loopCount(), 1);
    EXPECT_EQ(player->currentTime(), kFrame * 2);
    EXPECT_EQ(shownFrame(*player), 2);

    clock_->advance(std::chrono::milliseconds(120));
    EXPECT_EQ(shownFrame(*player), 5);
    clock_->advance(std::chrono::milliseconds(120));
    EXPECT_EQ(ends, 2);

    looper.disableLooping();
    clock_->advance(std::chrono::milliseconds(480));
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_EQ(player->currentTime(), kFrame * 8);
}

// Playing on converts frames on several lanes at once: they still show one by
// one in order, and a seek mid-play drops what the lanes were holding, so the
// frames after it come from the seek's place, then the loop's start.
TEST_F(PlayerTest, PlayingShowsEveryFrameInOrderAcrossSeeksAndLoops) {
    auto player = std::make_shared<MediaPlayer>(clock_);
    PlayerLooper looper(player, item(clip(40)), MediaTimeRange::make(kZero, kFrame * 40));
    const auto play = [&](int from, int count) {
        for (int i = 0; i < count; ++i) {
            const int expected = (from + i) % 40;
            ASSERT_EQ(shownFrame(*player), expected) << "frame " << i << " from " << from;
            clock_->advance(std::chrono::milliseconds(40));
        }
    };
    player->play();
    play(0, 30);
    ASSERT_TRUE(seek(*player, kFrame * 8, kZero, kZero));
    play(8, 20);
    ASSERT_TRUE(seek(*player, kFrame * 35, kZero, kZero));
    play(35, 15);  // through the loop
    EXPECT_EQ(looper.loopCount(), 1);
}

// Hands each source frame back as it came and notes the times it drew.
class PassThroughCompositor final : public VideoCompositing {
public:
    std::vector<MediaPixelFormat> sourcePixelFormats() const override { return {MediaPixelFormat::bgra8}; }
    MediaPixelFormat renderContextPixelFormat() const override { return MediaPixelFormat::bgra8; }
    void startVideoCompositionRequest(std::shared_ptr<AsynchronousVideoCompositionRequest> request) override {
        {
            std::lock_guard lock(mutex_);
            drawn_.push_back(request->compositionTime());
        }
        request->finish(*request->sourceFrame(request->sourceTrackIDs().front()));
    }
    std::vector<MediaTime> drawn() const {
        std::lock_guard lock(mutex_);
        return drawn_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<MediaTime> drawn_;
};

// A paused picture that takes a new grade seeks to where it is. Grading every
// frame decoded on the way from the keyframe made that wait seconds on real
// footage, and the same frame drawn twice would show twice while playing on.
TEST_F(PlayerTest, APausedSeekDrawsOnlyFramesThatShowAndANewCompositionRedrawsTheFrameInPlace) {
    const auto clipItem = item(clip(40));  // one keyframe: every seek decodes from the first frame
    const auto composeWith = [&](std::shared_ptr<PassThroughCompositor> compositor) {
        VideoComposition composition = VideoComposition::make(clipItem->asset());
        composition.customVideoCompositor = std::move(compositor);
        ASSERT_TRUE(clipItem->setVideoComposition(composition));
    };
    auto first = std::make_shared<PassThroughCompositor>();
    composeWith(first);
    MediaPlayer player(clock_);
    player.replaceCurrentItem(clipItem);
    ASSERT_TRUE(seek(player, kFrame * 30, kZero, kZero));
    EXPECT_EQ(shownFrame(player), 30);
    for (const MediaTime& time : first->drawn()) EXPECT_TRUE(time < kFrame * 12 || time >= kFrame * 30) << time.seconds();

    auto second = std::make_shared<PassThroughCompositor>();
    composeWith(second);
    ASSERT_TRUE(seek(player, kFrame * 30, kZero, kZero));
    EXPECT_EQ(shownFrame(player), 30);
    // The frames after it come in order, each drawn once.
    for (int frame = 31; frame < 36; ++frame) {
        ASSERT_TRUE(output_->waitForPixelBuffer(kFrame * frame, 10s));
        EXPECT_EQ(readFrameIndex(*output_->copyPixelBuffer(kFrame * frame)->pixels), frame);
    }
    // (What the first seek still had in hand when the composition changed
    // went through the new one before the seek: those frames are not shown.)
    // The frames after the landing are drawn a few at once, so in any order,
    // and those past the last one waited for may still be drawing (36 can be
    // in hand while 37 is done): each shown one was drawn once, none twice.
    auto drawn = second->drawn();
    const auto landing = std::ranges::find(drawn, kFrame * 30);
    ASSERT_NE(landing, drawn.end());
    std::vector<MediaTime> after(landing + 1, drawn.end());
    for (int frame = 31; frame < 36; ++frame) EXPECT_EQ(std::ranges::count(after, kFrame * frame), 1) << frame;
    std::ranges::sort(after);
    EXPECT_EQ(std::ranges::adjacent_find(after), after.end());
    for (const MediaTime& time : after) EXPECT_TRUE(time > kFrame * 30) << time.seconds();
}

// Time on a test clock that passes both as a display ticks and as frames are
// drawn: each frame takes 1.5 frames of it, a picture slower to draw than the
// clip plays. Frames come back as they went in, stamp and all.
class SlowCompositor final : public VideoCompositing {
public:
    explicit SlowCompositor(std::shared_ptr<TestClock> clock) : clock_(std::move(clock)) {}
    std::vector<MediaPixelFormat> sourcePixelFormats() const override { return {MediaPixelFormat::bgra8}; }
    MediaPixelFormat renderContextPixelFormat() const override { return MediaPixelFormat::bgra8; }
    void startVideoCompositionRequest(std::shared_ptr<AsynchronousVideoCompositionRequest> request) override {
        elapse(std::chrono::milliseconds(60));
        request->finish(*request->sourceFrame(request->sourceTrackIDs().front()));
    }
    // One at a time: two advances at once could count the same stretch of time twice.
    void elapse(Clock::Duration by) {
        std::lock_guard lock(mutex_);
        clock_->advance(by);
    }

private:
    std::shared_ptr<TestClock> clock_;
    std::mutex mutex_;
};

// The clock runs on while frames are drawn: the picture a display takes at
// the player's time is the frame of that time, give or take the few frames
// being drawn at once, all the way through, not ever further behind. Drawing
// every frame would leave the end of this clip two seconds late. Frames are
// skipped only while playing: a pause shows the very frame of its time.
TEST_F(PlayerTest, APictureSlowerToDrawThanTheClockSkipsFramesToKeepUpWithIt) {
    auto slow = item(clip(150));
    auto compositor = std::make_shared<SlowCompositor>(clock_);
    VideoComposition composition = VideoComposition::make(slow->asset());
    composition.customVideoCompositor = compositor;
    ASSERT_TRUE(slow->setVideoComposition(composition));
    MediaPlayer player(clock_);
    player.replaceCurrentItem(slow);
    ASSERT_EQ(shownFrame(player), 0);

    player.play();
    double worstLag = 0;
    int worstFrame = -1;
    bool pausedOnce = false;
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (player.rate() != 0 && std::chrono::steady_clock::now() < giveUp) {
        // A display tick: the frame that shows at the time now.
        const MediaTime now = output_->currentItemTime();
        if (auto frame = output_->copyPixelBuffer(now)) {
            const int index = readFrameIndex(*frame->pixels);
            ASSERT_GE(index, 0);
            const double lag = now.seconds() - index * kFrame.seconds();
            if (lag > worstLag) worstLag = lag, worstFrame = index;
        }
        if (!pausedOnce && now > kSecond * 2) {
            pausedOnce = true;
            player.pause();
            const MediaTime at = player.currentTime();
            const auto frameAt = at.convertScale(25, MediaTime::RoundingMethod::roundTowardZero).value;  // 25 fps
            EXPECT_EQ(shownFrame(player), static_cast<int>(frameAt)) << "paused at " << at.seconds() << " s";
            player.play();
        }
        std::this_thread::sleep_for(1ms);
        compositor->elapse(1ms);
    }
    ASSERT_EQ(player.rate(), 0.0f) << "playback never reached the end";
    EXPECT_LT(worstLag, 0.6) << "frame " << worstFrame << " showed " << worstLag << " s after its time";
    EXPECT_EQ(shownFrame(player), 149);  // the last frame is never skipped: playback stops on it
}

// ---------------------------------------------------------------- sound

class FakeSink : public AudioSink {
public:
    explicit FakeSink(bool opens) : opens_(opens) {}
    bool open(const AudioFormat& format) override {
        std::lock_guard lock(mutex_);
        opened.push_back(format);
        return opens_;
    }
    void write(const AudioSampleBuffer& samples) override {
        std::lock_guard lock(mutex_);
        if (!firstTime.isValid()) firstTime = samples.presentationTime;
        frames += samples.frameCount();
        changed_.notify_all();
    }
    void pause() override { paused = true; }
    void resume() override { paused = false; }
    void flush() override {
        std::lock_guard lock(mutex_);
        firstTime = MediaTime::invalid;
        frames = 0;
    }
    // Sound written since the last flush that starts after `time`.
    bool waitForSamplesAfter(double time) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return frames > 0 && firstTime.seconds() > time; });
    }
    std::size_t framesWritten() {
        std::lock_guard lock(mutex_);
        return frames;
    }

    std::vector<AudioFormat> opened;
    std::atomic<bool> paused = true;
    MediaTime firstTime = MediaTime::invalid;

private:
    bool opens_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t frames = 0;
};

TEST_F(PlayerTest, WithoutASoundDeviceItPlaysSilently) {
    for (std::shared_ptr<FakeSink> sink : {std::shared_ptr<FakeSink>{}, std::make_shared<FakeSink>(false)}) {
        SCOPED_TRACE(sink ? "sink refuses" : "no sink");
        ClipSpec recipe = clip(10);
        recipe.audio = true;
        MediaPlayer player(clock_, sink);
        player.replaceCurrentItem(item(recipe));
        int ends = 0;
        player.addEndObserver([&](const auto&) { ++ends; });
        EXPECT_FALSE(player.isPlayingAudio());

        player.play();
        clock_->advance(std::chrono::milliseconds(200));
        EXPECT_EQ(player.currentTime(), kFrame * 5);
        EXPECT_EQ(shownFrame(player), 5);
        clock_->advance(2s);
        EXPECT_EQ(ends, 1);
        if (sink) {
            EXPECT_EQ(sink->opened.size(), 1u);
            EXPECT_EQ(sink->framesWritten(), 0u);
        }
    }
}

TEST_F(PlayerTest, SoundGoesToAnOpenSinkFromTheSeekTime) {
    auto sink = std::make_shared<FakeSink>(true);
    ClipSpec recipe = clip(25);
    recipe.audio = true;
    MediaPlayer player(clock_, sink);
    player.replaceCurrentItem(item(recipe));
    ASSERT_EQ(sink->opened.size(), 1u);
    EXPECT_EQ(sink->opened[0], (AudioFormat{48000, 2, AudioSampleFormat::float32}));
    EXPECT_TRUE(player.isPlayingAudio());

    ASSERT_TRUE(seek(player, MediaTime::make(1, 2), kZero, kZero));
    player.play();
    EXPECT_FALSE(sink->paused);
    // What was written before the seek is flushed; writing starts again at the seek time.
    ASSERT_TRUE(sink->waitForSamplesAfter(0.25));
    EXPECT_NEAR(sink->firstTime.seconds(), 0.5, 0.03);
    player.pause();
    EXPECT_TRUE(sink->paused);
}

// A paused device drains nothing, so its sink holds a write until a flush. A
// clip changed or closed then must not wait on that write for ever: the
// program hung on quitting a paused clip with sound.
class PausedDeviceSink final : public AudioSink {
public:
    bool open(const AudioFormat&) override { return true; }
    void write(const AudioSampleBuffer&) override {
        std::unique_lock lock(mutex_);
        const int flushes = flushes_;
        writing_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return flushes_ != flushes; });
        writing_ = false;
    }
    void pause() override {}
    void resume() override {}
    void flush() override {
        std::lock_guard lock(mutex_);
        ++flushes_;
        changed_.notify_all();
    }
    bool waitUntilWriting() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return writing_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int flushes_ = 0;
    bool writing_ = false;
};

TEST_F(PlayerTest, AWriteHeldByAPausedDeviceDoesNotHoldUpChangingOrClosingTheClip) {
    ClipSpec recipe = clip(25);
    recipe.audio = true;
    for (bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing the player" : "changing the clip");
        auto sink = std::make_shared<PausedDeviceSink>();
        auto player = std::make_unique<MediaPlayer>(clock_, sink);
        player->replaceCurrentItem(item(recipe));
        ASSERT_TRUE(sink->waitUntilWriting());
        auto done = std::async(std::launch::async, [&] {
            closing ? player.reset() : player->replaceCurrentItem(item(clip(5)));
        });
        ASSERT_EQ(done.wait_for(10s), std::future_status::ready) << "held by the write";
    }
}

// Whole clips played to their last frame end there: the end is told, never a
// failure, however the file spaces its frames' times from the track's end.
struct WholeClipCase {
    const char* name;
    const char* extension;
    MediaTime frameDuration;
    const char* preset;  // x264's "medium" reorders frames (B-frames), "ultrafast" does not
    bool audio;          // the sound track ends apart from the picture, so the movie's length differs from it
    int frames = 30;
};

class PlayerWholeClip : public PlayerTest, public ::testing::WithParamInterface<WholeClipCase> {};

TEST_P(PlayerWholeClip, PlaysToItsEndAndReportsTheEndNotAFailure) {
    const WholeClipCase& c = GetParam();
    ClipSpec recipe;
    recipe.width = 160;
    recipe.height = 120;
    recipe.frameCount = c.frames;
    recipe.frameDuration = c.frameDuration;
    recipe.preset = c.preset;
    recipe.audio = c.audio;
    const auto path = file(std::string("whole.") + c.extension);
    ASSERT_TRUE(writeClip(path, recipe));
    auto made = PlayerItem::make(path);
    ASSERT_TRUE(made);
    const auto clipItem = *made;
    output_ = std::make_shared<PlayerItemVideoOutput>();
    clipItem->add(output_);

    MediaPlayer player(clock_);
    player.replaceCurrentItem(clipItem);
    std::mutex mutex;
    int failures = 0, ends = 0;
    player.addFailureObserver([&](const auto&, const MediaError&) {
        std::lock_guard lock(mutex);
        ++failures;
    });
    player.addEndObserver([&](const auto&) {
        std::lock_guard lock(mutex);
        ++ends;
    });
    const auto counts = [&] {
        std::lock_guard lock(mutex);
        return std::pair{ends, failures};
    };
    // A frame at a time, each once it is decoded, so the decoding reaches the
    // end of the stream before the clock reaches the end of the clip.
    player.play();
    for (int step = 0; step < 200 && player.rate() != 0; ++step) {
        (void)output_->waitForPixelBuffer(player.currentTime(), 2s);
        clock_->advance(std::chrono::milliseconds(20));
    }
    // A failure told late would come from the decoding thread after the end.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(counts(), std::pair(1, 0)) << "(ends, failures)";
    EXPECT_EQ(player.rate(), 0.0f);
    EXPECT_NE(clipItem->status(), PlayerItemStatus::failed);
    EXPECT_EQ(player.currentTime(), clipItem->playableRange().end());
    EXPECT_EQ(shownFrame(player), c.frames - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Whole, PlayerWholeClip,
    ::testing::Values(WholeClipCase{"movNoReordering", "mov", MediaTime::make(1, 25), "ultrafast", false},
                      WholeClipCase{"mp4WithBFrames", "mp4", MediaTime::make(1, 30), "medium", false},
                      WholeClipCase{"mp4WithBFramesAndSound", "mp4", MediaTime::make(1, 30), "medium", true},
                      WholeClipCase{"movWithBFramesAndSound", "mov", MediaTime::make(1, 24), "medium", true},
                      WholeClipCase{"mp4OfOneFrame", "mp4", MediaTime::make(1, 30), "medium", false, 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A clip that was whole when it was indexed, then lost its data: cut short, or
// written over in the middle. Playback shows the frames before the damage, then
// stops after the last of them with the item failed and the failure told once;
// playing on from there stops again at once, and a seek back still lands.
struct DamageCase {
    const char* name;
    bool cut;  // cut short at `at`, else written over from `at` for a tenth of the file
    double at;
};

class PlayerDamage : public PlayerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PlayerDamage, PlaysUpToTheDamageThenStopsAndSaysSo) {
    const DamageCase& c = GetParam();
    ClipSpec recipe = clip(50);
    recipe.width = 320;
    recipe.height = 180;
    recipe.keyframeInterval = 10;
    recipe.fastStart = true;  // the index comes first and survives the damage
    const auto clipItem = item(recipe);
    const auto path = clipItem->asset().url();
    const auto size = std::filesystem::file_size(path);
    if (c.cut) {
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(static_cast<double>(size) * c.at));
    } else {
        std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(static_cast<std::streamoff>(static_cast<double>(size) * c.at));
        std::minstd_rand noise(7);
        for (std::uintmax_t i = 0; i < size / 10; ++i) out.put(static_cast<char>(noise()));
    }

    MediaPlayer player(clock_);
    player.replaceCurrentItem(clipItem);
    std::mutex mutex;
    int failures = 0, ends = 0;
    player.addFailureObserver([&](const std::shared_ptr<PlayerItem>& failed, const MediaError&) {
        EXPECT_EQ(failed, clipItem);
        std::lock_guard lock(mutex);
        ++failures;
    });
    player.addEndObserver([&](const auto&) { ++ends; });
    const auto failed = [&] {
        std::lock_guard lock(mutex);
        return failures;
    };
    // The clock moves a frame at a time once the frame it reaches is decoded;
    // past the damage none comes, and it moves on after a while.
    const auto playOn = [&] {
        for (int step = 0; step < 100 && player.rate() != 0; ++step) {
            (void)output_->waitForPixelBuffer(player.currentTime(), 300ms);
            clock_->advance(std::chrono::milliseconds(40));
        }
    };
    player.play();
    playOn();
    EXPECT_EQ(failed(), 1);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(player.rate(), 0.0f);
    EXPECT_EQ(clipItem->status(), PlayerItemStatus::failed);
    const MediaTime stoppedAt = player.currentTime();
    EXPECT_GT(stoppedAt, kFrame * 5) << "it stopped long before the damage";
    EXPECT_LT(stoppedAt, kFrame * 50);
    const auto shown = output_->copyPixelBuffer(stoppedAt - MediaTime::make(1, 50));
    ASSERT_TRUE(shown) << "nothing shows where it stopped";
    EXPECT_EQ(readFrameIndex(*shown->pixels), static_cast<int>(stoppedAt.seconds() * 25) - 1)
        << "the picture is not the last frame before the stop";

    player.play();
    clock_->advance(1s);
    for (int wait = 0; wait < 400 && failed() < 2; ++wait) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(failed(), 2);
    EXPECT_EQ(player.rate(), 0.0f);
    EXPECT_EQ(player.currentTime(), stoppedAt);

    ASSERT_TRUE(seek(player, kFrame * 2, kZero, kZero));
    EXPECT_EQ(shownFrame(player), 2);
    EXPECT_EQ(clipItem->status(), PlayerItemStatus::readyToPlay);
}

INSTANTIATE_TEST_SUITE_P(Damage, PlayerDamage,
                         ::testing::Values(DamageCase{"cutShort", true, 0.6}, DamageCase{"writtenOver", false, 0.55}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace tw::test
