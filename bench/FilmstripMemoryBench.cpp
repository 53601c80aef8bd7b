// The process's resident size while the trim band's filmstrip of a 4K clip is
// made, through the band's own provider, frame source and cache: the plain
// strip (the prefetch) and the composed one (a log clip with a crop, graded
// through the editor's wide-colour composition as its original view), at the
// bar's tile size, into a cache that keeps every tile. Counters, in MB: the
// idle size before, the peak during the two strips (at most 200 is the
// target), and the bytes the cache holds afterwards; in ms, the time each
// strip took to fill. Then the composed strip once more, asked for while the
// plain one is still being made (trim mode entered during the prefetch), and
// the peak of that.
#include "ClipFactory.h"
#include "ResidentMemory.h"

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FilmstripCache.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FilmstripProvider.h"
#include "Platform/Media/ColorTags.h"
#include "Rendering/LutLoader.h"
#include "Video/GradedFrameRenderer.h"
#include "Video/GradedVideoComposition.h"
#include "Video/NominalFrameRate.h"
#include "Video/VideoExportColorMetadataLoading.h"
#include "Video/WideColorVideoComposition.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>


namespace {

using namespace tw;

// Six seconds of 4K: 8-bit H.264, as most cameras and phones write it, and
// 10-bit HEVC, as log footage comes (its decoder keeps more and larger frames).
constexpr int kWidth = 3840, kHeight = 2160, kFrames = 180;
// The bar across a 1440-point window at 2x: tiles 44 points high, 16:9.
constexpr int kTiles = 17;
const MediaSize kTilePixels{157, 88};

// Written once and kept between runs, by a child process, so the writer's heap does not count.
std::filesystem::path sourceClip(bool tenBitHEVC) {
    const auto file =
        std::filesystem::temp_directory_path() / (tenBitHEVC ? "tw-filmstrip-bench-4k.mov" : "tw-filmstrip-bench-4k-h264.mov");
    test::ClipSpec recipe = test::shakyClip(kWidth, kHeight, kFrames);
    if (tenBitHEVC) {
        recipe.codec = VideoCodec::hevc;
        recipe.bitDepth = 10;
    }
    return test::clipWrittenOnceInChild(file, recipe);
}

// The editor's original view of a log clip with a crop: its composed tiles' look.
std::shared_ptr<const VideoComposition> composedLook(const Asset& asset, const std::shared_ptr<LutLoader>& loader) {
    VideoGrade grade;
    grade.baseLog = CurrentBaseLog::appleLog;
    grade.crop.rect = {0.1, 0.1, 0.8, 0.8};
    const VideoExportColorMetadata colorMetadata = loadVideoExportColorMetadata(asset);
    auto renderer = std::make_shared<const GradedFrameRenderer>(
        GradedFrameRenderer::Input{loader, grade, nullptr, nominalFrameRate(asset), colorMetadata.isHDR(), true},
        GradedFrameRenderer::Budget::preview);
    WideColorVideoComposition composition(
        asset, loader->sharedContext(), nullptr, true,
        [renderer](const WideColorVideoComposition::FrameRequest& frame) -> std::expected<Image, MediaError> {
            return renderGradedFrame(frame, *renderer, nullptr);
        });
    setCompositionColorTags(composition, colorMetadata, grade);
    const Size2D output = grade.crop.outputSize(
        {static_cast<double>(composition.renderWidth()), static_cast<double>(composition.renderHeight())});
    composition.setRenderSize(static_cast<int>(output.width), static_cast<int>(output.height));
    return std::make_shared<const VideoComposition>(composition.immutableCopy());
}

// Every tile of the clip, as the band asks for them.
FilmstripProvider::Request stripRequest(std::shared_ptr<const VideoComposition> composition, double duration,
                                        FilmstripProvider::OnTile onTile) {
    std::vector<int> indices(kTiles);
    for (int i = 0; i < kTiles; ++i) indices[std::size_t(i)] = i;
    return {.count = kTiles,
            .indices = std::move(indices),
            .composition = std::move(composition),
            .quickFirst = false,
            .priority = FilmstripPriority::userInitiated,
            .onCompositionFailed = {},
            .onTile = std::move(onTile),
            .lower = 0,
            .upper = duration,
            .maxPixelSize = kTilePixels};
}

// One strip, delivered into the cache; a tile that is not the requested look
// (a composition that failed) is not counted.
int makeStrip(FilmstripProvider& provider, FilmstripCache& cache, const std::string& key,
              std::shared_ptr<const VideoComposition> composition, double duration) {
    auto strip = cache.stripOrNew(key);
    int delivered = 0;
    provider.generate(stripRequest(std::move(composition), duration, [&](int index, SharedImage image, bool store) {
        if (!store) return;
        cache.store(strip, index, std::move(image));
        ++delivered;
    }));
    provider.wait();
    return delivered;
}

// Trim mode entered while the prefetch is still making the plain strip: the
// composed one is asked for once a few plain tiles are in, as the band does.
int makeStripInterruptingThePlainOne(FilmstripProvider& provider, FilmstripCache& cache,
                                     std::shared_ptr<const VideoComposition> composition, double duration) {
    auto plainTiles = std::make_shared<std::atomic<int>>(0);
    provider.generate(stripRequest(nullptr, duration, [plainTiles](int, SharedImage, bool) { ++*plainTiles; }));
    while (*plainTiles < 3 && provider.isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return makeStrip(provider, cache, "composed, after a prefetch", std::move(composition), duration);
}

void filmstripOf4KClip(benchmark::State& state, bool tenBitHEVC) {
    const auto file = sourceClip(tenBitHEVC);
    if (file.empty()) return state.SkipWithError("cannot write the 4K clip");
    auto opened = Asset::open(file);
    if (!opened) return state.SkipWithError("cannot open the 4K clip");
    const auto asset = std::make_shared<const Asset>(std::move(*opened));
    const double duration = asset->duration().seconds();
    using Clock = std::chrono::steady_clock;
    double idle = 0, peak = 0, plainPeak = 0, cached = 0, plainMs = 0, composedMs = 0, interruptedPeak = 0;
    int tiles = 0;
    for (auto _ : state) {
        auto loader = std::make_shared<LutLoader>();
        const auto look = composedLook(*asset, loader);
        FilmstripCache cache;
        // Deliveries are run where they come from: the bench has no main thread to hop to.
        std::mutex deliveries;
        FilmstripProvider provider(FilmstripFrameSource::live(asset), [&](std::function<void()> task) {
            const std::lock_guard lock(deliveries);
            task();
        });
        idle = bench::residentMegabytes();
        bench::resetPeakResident();
        const auto start = Clock::now();
        tiles = makeStrip(provider, cache, "plain", nullptr, duration);
        const auto plainFilled = Clock::now();
        plainPeak = bench::peakResidentMegabytes();
        tiles += makeStrip(provider, cache, "composed", look, duration);
        composedMs = std::chrono::duration<double, std::milli>(Clock::now() - plainFilled).count();
        plainMs = std::chrono::duration<double, std::milli>(plainFilled - start).count();
        peak = bench::peakResidentMegabytes();
        cached = static_cast<double>(cache.bytes()) / (1 << 20);
        bench::resetPeakResident();
        tiles += makeStripInterruptingThePlainOne(provider, cache, look, duration);
        interruptedPeak = bench::peakResidentMegabytes();
        loader->purgeContext();
    }
    if (tiles != 3 * kTiles) state.SkipWithError("a tile was not made, or not with its look");
    state.counters["idle_MB"] = idle;
    state.counters["peak_MB"] = peak;
    state.counters["plain_peak_MB"] = plainPeak;
    state.counters["peak_over_idle_MB"] = peak - idle;
    state.counters["cache_MB"] = cached;
    state.counters["interrupted_peak_MB"] = interruptedPeak;
    state.counters["target_peak_MB"] = 200;
    state.counters["plain_fill_ms"] = plainMs;
    state.counters["composed_fill_ms"] = composedMs;
}

void BM_FilmstripOf4KClipH264(benchmark::State& state) { filmstripOf4KClip(state, false); }
void BM_FilmstripOf4KClipHEVC10(benchmark::State& state) { filmstripOf4KClip(state, true); }

// Run one per process (--benchmark_filter=H264 or =HEVC10), so neither inherits the other's heap.
BENCHMARK(BM_FilmstripOf4KClipH264)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_FilmstripOf4KClipHEVC10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) { return tw::bench::runWithTheProgramsHeap(argc, argv); }
