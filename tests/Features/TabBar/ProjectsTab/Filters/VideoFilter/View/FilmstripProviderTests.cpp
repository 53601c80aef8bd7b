#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FilmstripCache.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FilmstripProvider.h"

#include "ClipFactory.h"
#include "Support/TemporaryDirectory.h"
#include "Platform/Media/VideoCompositing.h"
#include "Platform/Media/VideoComposition.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace tw::test {
namespace {

struct SourceCall {
    double seconds;
    bool composed;
};

// Answers at once with a 1 x 1 picture; composed frames fail from `failFrom` on.
class FakeFrameSource final : public FilmstripFrameSource {
public:
    std::optional<double> failFrom;

    std::expected<SharedImage, MediaError> frame(const MediaTime& time, const MediaTime&, const MediaSize&,
                                                 const VideoComposition* composition) const override {
        std::lock_guard lock(mutex_);
        calls_.push_back({time.seconds(), composition != nullptr});
        if (composition && failFrom && time.seconds() >= *failFrom) return std::unexpected(MediaError{});
        return std::make_shared<const PixelBuffer>(1, 1);
    }
    std::vector<SourceCall> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::vector<SourceCall> calls_;
};

struct Delivery {
    int index;
    bool store;
    friend bool operator==(const Delivery&, const Delivery&) = default;
};

// Deliveries wait in a queue until the test plays the main thread.
struct ProviderFixture {
    std::shared_ptr<FakeFrameSource> source = std::make_shared<FakeFrameSource>();
    std::vector<std::function<void()>> mainQueue;
    std::mutex mutex;
    FilmstripProvider provider{source, [this](std::function<void()> task) {
                                   std::lock_guard lock(mutex);
                                   mainQueue.push_back(std::move(task));
                               }};
    std::vector<Delivery> delivered;
    int failures = 0;

    FilmstripProvider::Request request(std::vector<int> indices, int count = 6) {
        return {.count = count,
                .indices = std::move(indices),
                .onCompositionFailed = [this] { ++failures; },
                .onTile = [this](int index, SharedImage, bool store) { delivered.push_back({index, store}); },
                .lower = 0,
                .upper = 12,
                .maxPixelSize = {100, 100}};
    }
    void runMain() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex);
            tasks.swap(mainQueue);
        }
        for (auto& task : tasks) task();
    }
};

TEST(FilmstripPlan, TilesSitMidSliceWithHalfASliceOfTolerance) {
    const FilmstripPlan plan = FilmstripPlan::make(5, 0, 10, true, false);
    std::vector<double> seconds;
    for (const auto& t : plan.times) seconds.push_back(t.seconds());
    EXPECT_EQ(seconds, (std::vector<double>{1, 3, 5, 7, 9}));
    EXPECT_EQ(plan.times[0].timescale, 600);
    EXPECT_EQ(plan.tolerance.seconds(), 1);
    EXPECT_FALSE(plan.fastPass) << "a precise pass this loose is fast already";
    EXPECT_TRUE(FilmstripPlan::make(5, 0, 10, true, true).fastPass) << "composed tiles are slow";
    // A zoomed 3-second window: half a slice is 0.1875 s.
    EXPECT_TRUE(FilmstripPlan::make(8, 2, 5, true, false).fastPass);
    EXPECT_FALSE(FilmstripPlan::make(8, 2, 5, false, false).fastPass);
}

TEST(FilmstripProvider, NothingToDoOnlyCancels) {
    ProviderFixture f;
    f.provider.generate(f.request({0, 1}));
    f.provider.generate(f.request({}));
    f.provider.generate(f.request({0}, 0));
    auto reversed = f.request({0});
    reversed.lower = 12;
    f.provider.generate(reversed);
    EXPECT_FALSE(f.provider.isRunning());
    f.runMain();
    EXPECT_TRUE(f.delivered.empty()) << "the first generation was cancelled";
}

TEST(FilmstripProvider, PlainTilesAreFinal) {
    ProviderFixture f;
    f.provider.generate(f.request({1, 4}));
    f.provider.wait();
    f.runMain();
    EXPECT_EQ(f.delivered, (std::vector<Delivery>{{1, true}, {4, true}}));
    ASSERT_EQ(f.source->calls().size(), 2u);
    EXPECT_EQ(f.source->calls()[1].seconds, 9);
}

TEST(FilmstripProvider, AFailingLookFallsBackToPlainTilesThatAreNotCached) {
    ProviderFixture f;
    f.source->failFrom = 5; // the third of six tiles, at 5 s
    auto request = f.request({0, 1, 2, 3, 4, 5});
    request.composition = std::make_shared<const VideoComposition>();
    f.provider.generate(std::move(request));
    f.provider.wait();
    f.runMain();
    EXPECT_EQ(f.failures, 1);
    EXPECT_EQ(f.delivered,
              (std::vector<Delivery>{{0, true}, {1, true}, {2, false}, {3, false}, {4, false}, {5, false}}));
    const auto calls = f.source->calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_TRUE(calls[2].composed);
    EXPECT_FALSE(calls[3].composed);
    EXPECT_EQ(calls[3].seconds, 5);
}

TEST(FilmstripProvider, QuickFirstShowsPlaceholdersBeforeThePrecisePass) {
    ProviderFixture f;
    auto request = f.request({0, 1}, 8);
    request.quickFirst = true;
    request.upper = 3;
    f.provider.generate(std::move(request));
    f.provider.wait();
    f.runMain();
    EXPECT_EQ(f.delivered, (std::vector<Delivery>{{0, false}, {1, false}, {0, true}, {1, true}}));
}

TEST(FilmstripProvider, ACancelledGenerationDeliversNothingMore) {
    ProviderFixture f;
    f.provider.generate(f.request({0, 1, 2}));
    f.provider.wait();
    f.provider.cancel();
    f.runMain();
    EXPECT_TRUE(f.delivered.empty());
}

// Holds its first frame until the test lets it go, saying when it has started it.
class HeldFrameSource final : public FilmstripFrameSource {
public:
    std::shared_ptr<std::promise<void>> started = std::make_shared<std::promise<void>>();
    std::shared_future<void> release;
    std::shared_ptr<std::atomic<int>> frames = std::make_shared<std::atomic<int>>(0);

    std::expected<SharedImage, MediaError> frame(const MediaTime&, const MediaTime&, const MediaSize&,
                                                 const VideoComposition*) const override {
        if ((*frames)++ == 0) {
            started->set_value();
            release.wait();
        }
        return std::make_shared<const PixelBuffer>(1, 1);
    }
};

TEST(FilmstripProvider, CancellingAndEndingNeverWaitForATileBeingMade) {
    std::promise<void> release;
    auto source = std::make_shared<HeldFrameSource>();
    source->release = release.get_future().share();
    std::vector<std::function<void()>> queue;
    std::mutex mutex;
    auto provider = std::make_unique<FilmstripProvider>(source, [&](std::function<void()> task) {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(task));
    });
    int delivered = 0;
    provider->generate({.count = 4,
                        .indices = {0, 1, 2, 3},
                        .onTile = [&](int, SharedImage, bool) { ++delivered; },
                        .lower = 0,
                        .upper = 4,
                        .maxPixelSize = {8, 8}});
    source->started->get_future().wait();
    // The main thread starts another generation, cancels and lets the provider
    // go while the first tile is still being decoded.
    auto mainThread = std::async(std::launch::async, [&] {
        provider->generate({.count = 2, .indices = {1}, .lower = 0, .upper = 4, .maxPixelSize = {8, 8}});
        provider->cancel();
        EXPECT_FALSE(provider->isRunning());
        provider.reset();
    });
    EXPECT_EQ(mainThread.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the main thread waited";
    release.set_value();
    mainThread.wait();
    // The worker ends on its own; the cancelled work delivers nothing.
    std::lock_guard lock(mutex);
    for (auto& task : queue) task();
    EXPECT_EQ(delivered, 0);
}

// A strip's decoder is several full pictures: the next generation starts
// reading only once the cancelled one, held in its first frame, has stopped,
// and the cancelled one reads nothing after that frame.
TEST(FilmstripProvider, ANewGenerationReadsOnlyOnceTheCancelledOneHasStopped) {
    std::promise<void> release;
    auto source = std::make_shared<HeldFrameSource>();
    source->release = release.get_future().share();
    std::vector<std::function<void()>> queue;
    std::mutex mutex;
    FilmstripProvider provider(source, [&](std::function<void()> task) {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(task));
    });
    std::vector<int> delivered;
    const auto request = [&](std::vector<int> indices) {
        return FilmstripProvider::Request{.count = 4,
                                          .indices = std::move(indices),
                                          .onTile = [&](int index, SharedImage, bool) { delivered.push_back(index); },
                                          .lower = 0,
                                          .upper = 4,
                                          .maxPixelSize = {8, 8}};
    };
    provider.generate(request({0, 1, 2, 3}));
    source->started->get_future().wait();
    provider.generate(request({2, 3}));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(*source->frames, 1) << "the new generation read while the cancelled one was still reading";
    release.set_value();
    provider.wait();
    EXPECT_EQ(*source->frames, 3);
    std::lock_guard lock(mutex);
    for (auto& task : queue) task();
    EXPECT_EQ(delivered, (std::vector<int>{2, 3}));
}

TEST(FilmstripProvider, LiveFramesComeAtTheTileSize) {
    TemporaryDirectory folder{"tintwell-filmstrip"};
    const auto file = folder.path() / "clip.mp4";
    ASSERT_TRUE(writeClip(file, ClipSpec{.frameCount = 30}));
    auto asset = Asset::open(file);
    ASSERT_TRUE(asset);
    std::vector<std::function<void()>> queue;
    std::mutex mutex;
    FilmstripProvider provider(FilmstripFrameSource::live(std::make_shared<const Asset>(std::move(*asset))),
                               [&](std::function<void()> task) {
                                   std::lock_guard lock(mutex);
                                   queue.push_back(std::move(task));
                               });
    std::vector<SharedImage> tiles(3);
    provider.generate({.count = 3,
                       .indices = {0, 1, 2},
                       .onTile = [&](int index, SharedImage image, bool) { tiles[static_cast<std::size_t>(index)] = image; },
                       .lower = 0,
                       .upper = 1,
                       .maxPixelSize = {32, 24}});
    provider.wait();
    for (auto& task : queue) task();
    for (const auto& tile : tiles) {
        ASSERT_TRUE(tile);
        EXPECT_LE(tile->width, 32);
        EXPECT_LE(tile->height, 24);
    }
}

// Reads its sources in a Y'CbCr format, as the graded compositors do, notes
// their widths and draws every frame red.
class RedCompositor final : public VideoCompositing {
public:
    std::vector<MediaPixelFormat> sourcePixelFormats() const override { return {MediaPixelFormat::nv12}; }
    MediaPixelFormat renderContextPixelFormat() const override { return MediaPixelFormat::bgra8; }
    void startVideoCompositionRequest(std::shared_ptr<AsynchronousVideoCompositionRequest> request) override {
        {
            std::lock_guard lock(mutex_);
            sourceWidths_.push_back(request->sourceFrame(request->sourceTrackIDs().front())->width);
        }
        MediaPixelBuffer red = request->renderContext().newPixelBuffer();
        for (int y = 0; y < red.height; ++y)
            for (int x = 0; x < red.width; ++x) {
                std::uint8_t* pixel = red.row(0, y) + x * 4;
                pixel[0] = pixel[1] = 0;
                pixel[2] = pixel[3] = 255;
            }
        request->finish(std::move(red));
    }
    std::vector<int> sourceWidths() const {
        std::lock_guard lock(mutex_);
        return sourceWidths_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> sourceWidths_;
};

// A composed strip through the live source: each tile is the look, final, at
// the tile's size, and the compositor is handed frames near that size, not the
// clip's full one.
TEST(FilmstripProvider, ComposedTilesAreTheLookAtTheTileSizeFromSmallSources) {
    TemporaryDirectory folder{"tintwell-filmstrip"};
    const auto file = folder.path() / "clip.mp4";
    ASSERT_TRUE(writeClip(file, ClipSpec{.width = 320, .height = 180, .frameCount = 30}));
    auto opened = Asset::open(file);
    ASSERT_TRUE(opened);
    const auto asset = std::make_shared<const Asset>(std::move(*opened));
    auto compositor = std::make_shared<RedCompositor>();
    VideoComposition composition = VideoComposition::make(*asset);
    composition.customVideoCompositor = compositor;
    std::vector<std::function<void()>> queue;
    std::mutex mutex;
    FilmstripProvider provider(FilmstripFrameSource::live(asset), [&](std::function<void()> task) {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(task));
    });
    bool failed = false;
    std::vector<std::pair<SharedImage, bool>> tiles(3);
    provider.generate({.count = 3,
                       .indices = {0, 1, 2},
                       .composition = std::make_shared<const VideoComposition>(composition),
                       .onCompositionFailed = [&] { failed = true; },
                       .onTile = [&](int index, SharedImage image, bool store) {
                           tiles[static_cast<std::size_t>(index)] = {image, store};
                       },
                       .lower = 0,
                       .upper = 1,
                       .maxPixelSize = {32, 18}});
    provider.wait();
    for (auto& task : queue) task();
    EXPECT_FALSE(failed);
    for (const auto& [tile, store] : tiles) {
        ASSERT_TRUE(tile);
        EXPECT_TRUE(store) << "a tile of the look is final";
        EXPECT_LE(tile->width, 32);
        EXPECT_LE(tile->height, 18);
        const float* centre = tile->rgba.data() + 4 * (tile->width * (tile->height / 2) + tile->width / 2);
        EXPECT_GT(centre[0], 0.5f);
        EXPECT_LT(centre[1], 0.1f);
    }
    ASSERT_EQ(compositor->sourceWidths().size(), 3u);
    for (const int width : compositor->sourceWidths()) EXPECT_LE(width, 64) << "a source frame at the clip's size";
}

TEST(FilmstripCache, KeepsTheFortyLatestStripsAndTheFailedLooks) {
    FilmstripCache cache;
    auto first = cache.stripOrNew("a");
    first->tiles[0] = std::make_shared<const PixelBuffer>(1, 1);
    EXPECT_EQ(cache.stripOrNew("a"), first);
    for (int i = 0; i < 39; ++i) cache.stripOrNew("s" + std::to_string(i));
    EXPECT_TRUE(cache.strip("a")) << "touched last, so kept";
    cache.stripOrNew("one more");
    EXPECT_EQ(cache.count(), FilmstripCache::countLimit);
    EXPECT_FALSE(cache.strip("s0"));
    EXPECT_EQ(cache.strip("a")->tiles.size(), 1u);
    EXPECT_FALSE(cache.hasFailed("clip.mp4look"));
    cache.markFailed("clip.mp4look");
    EXPECT_TRUE(cache.hasFailed("clip.mp4look"));
}

// The byte limit stands in for eviction under memory pressure.
TEST(FilmstripCache, StripsGoOldestFirstPastTheByteLimitButNotTheOneBeingFilled) {
    const auto tile = [] { return std::make_shared<const PixelBuffer>(10, 10); }; // 1600 bytes
    FilmstripCache cache(3 * 1600);
    auto a = cache.stripOrNew("a");
    cache.store(a, 0, tile());
    auto b = cache.stripOrNew("b");
    cache.store(b, 0, tile());
    cache.store(b, 1, tile());
    EXPECT_EQ(cache.bytes(), 4800u);
    auto c = cache.stripOrNew("c");
    cache.store(c, 0, tile());
    EXPECT_FALSE(cache.strip("a"));
    ASSERT_TRUE(cache.strip("b"));
    EXPECT_EQ(cache.bytes(), 4800u);
    cache.store(c, 0, tile());
    EXPECT_EQ(cache.bytes(), 4800u) << "a replaced tile counts once";
    for (int i = 1; i < 5; ++i) cache.store(c, i, tile());
    EXPECT_FALSE(cache.strip("b"));
    EXPECT_EQ(cache.strip("c"), c) << "the strip on screen stays, even alone over the limit";
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(c->tiles.size(), 5u);
}

} // namespace
} // namespace tw::test
