// Preview composition throughput: a clip decoded, brought into the working
// space, graded within the preview's pixel budget and drawn into the
// compositor's buffer, frame after frame, as the editor's player pulls it.
// 1080p is an 8-bit H.264 clip through the standard compositor; 4K a 10-bit
// HLG HEVC clip through the wide-colour one (4K decode, budgeted grade).
// Reported as frames per second; the player needs 30.
#include "ClipFactory.h"

#include "Platform/Media/ColorTags.h"
#include "Platform/Media/MediaReaderVideoCompositionOutput.h"
#include "Video/GradedFrameRenderer.h"
#include "Video/WideColorVideoComposition.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

using namespace tw;

constexpr int kFrames = 12;

std::filesystem::path writeBenchClip(int width, int height, bool wide) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tw-composition-bench-" + std::to_string(std::random_device{}()) + ".mov");
    test::ClipSpec recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.frameCount = kFrames;
    if (wide) {
        recipe.codec = VideoCodec::hevc;
        recipe.bitDepth = 10;
        recipe.colorTags = {std::string(ColorPrimaries::ITU_R_2020), std::string(TransferFunction::ITU_R_2100_HLG),
                          std::string(YCbCrMatrix::ITU_R_2020), false};
    }
    if (!test::writeClip(path, recipe)) return {};
    return path;
}

VideoGrade benchGrade() {
    VideoGrade grade;
    grade.edits = {{.option = EditOption::exposure, .intensity = 30},
                   {.option = EditOption::contrast, .intensity = 25},
                   {.option = EditOption::saturation, .intensity = 20},
                   {.option = EditOption::vignette, .intensity = 30},
                   {.option = EditOption::grain, .intensity = 40, .size = 0.5f}};
    return grade;
}

void previewComposition(benchmark::State& state, int width, int height, bool wide) {
    const auto path = writeBenchClip(width, height, wide);
    if (path.empty()) return state.SkipWithError("cannot write the clip");
    const Asset asset = *Asset::open(path);
    auto loader = std::make_shared<LutLoader>();
    const GradedFrameRenderer renderer({loader, benchGrade(), nullptr, 30, wide, false},
                                       GradedFrameRenderer::Budget::preview);
    WideColorVideoComposition composition(
        asset, loader->sharedContext(), nullptr, wide,
        [&renderer](const WideColorVideoComposition::FrameRequest& r) -> std::expected<Image, MediaError> {
            return renderer.render(r.sourceImage, r.compositionTime, {r.renderWidth, r.renderHeight});
        });
    // What the player draws into: the budgeted size.
    const ImageSize size = renderer.gradedSize({width, height});
    composition.setRenderSize(size.width, size.height);
    const VideoComposition installed = composition.immutableCopy();
    std::int64_t frames = 0;
    for (auto _ : state) {
        auto reader = *MediaReader::make(asset);
        auto output = *reader->addVideoCompositionOutput(installed);
        reader->startReading();
        while (auto frame = output->copyNextFrame()) {
            benchmark::DoNotOptimize(frame->pixels.planes[0].data());
            ++frames;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}

void BM_PreviewComposition1080p(benchmark::State& state) { previewComposition(state, 1920, 1080, false); }
void BM_PreviewComposition4KWide(benchmark::State& state) { previewComposition(state, 3840, 2160, true); }

BENCHMARK(BM_PreviewComposition1080p)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PreviewComposition4KWide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
