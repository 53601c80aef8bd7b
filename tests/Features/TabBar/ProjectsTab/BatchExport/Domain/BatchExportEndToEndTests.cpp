#include "ClipFactory.h"
#include "Fixtures.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportIntent.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportRendering.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Media/MediaReader.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace act = batch_export_action;
using Action = BatchExportAction;
using State = BatchExportState;

std::size_t fileCount(const std::filesystem::path& folder) {
    std::error_code ignored;
    if (!std::filesystem::exists(folder, ignored)) return 0;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

std::size_t movieCount(const std::filesystem::path& folder) {
    std::error_code ignored;
    if (!std::filesystem::exists(folder, ignored)) return 0;
    return static_cast<std::size_t>(std::ranges::count_if(std::filesystem::directory_iterator(folder), [](const auto& entry) {
        return entry.path().filename().string().starts_with("filtered_video_");
    }));
}

// The real renders, savers and (sandboxed) photo library, driven by the reducer.
TEST(BatchExportEndToEnd, AClipAndAPhotoLandInTheLibraryAndNoMovieIsLeftBehind) {
    test::TestHome home;
    test::FakeMachine m;
    const auto clip = m.folder / "clip.mov";
    ASSERT_TRUE(test::writeClip(clip, {}));
    const auto photo = m.folder / "photo.jpg";
    PixelBuffer pixels(16, 12);
    std::ranges::fill(pixels.rgba, 0.5f);
    ASSERT_TRUE(writeJPEG(photo, pixels));

    TestStoreOptions<State> options{.dependencies = [&](DependencyValues& d) {
        d.set<BatchExportClientKey>(BatchExportClient::live());
        d.set<HapticsClientKey>(m.haptics());
        d.set<ClockKey>(m.clock);
        d.set<DateKey>(DateGenerator::live());
    }};
    // The render reports as much progress as it likes; this test follows the outcome.
    options.exhaustive = false;
    options.timeout = std::chrono::seconds(120);
    TestStore<State, Action> store(m.makeState({test::videoProject(clip), test::photoProject(photo)}),
                                   BatchExportReducer{}, options);
    store.send(Action{act::onAppear{}});
    store.receive<act::sourceProbed>();
    store.send(Action{act::exportTapped{}});
    store.receive<act::clipFinished>();
    store.receive<act::clipFinished>();
    store.receive<act::startNext>([](const act::startNext&) { return true; });
    store.send(Action{act::closeTapped{}});
    store.finish();

    const State& done = store.state();
    EXPECT_EQ(done.phase(), State::Phase::finished);
    EXPECT_EQ(done.doneCount(), 2);
    EXPECT_EQ(fileCount(home.paths().videos()), 1u);
    EXPECT_EQ(fileCount(home.paths().pictures()), 1u);
    EXPECT_EQ(movieCount(home.paths().documents()), 0u);
    EXPECT_EQ(m.log->notifications, std::vector{NotificationFeedbackType::success});
}

// A portrait phone clip full of grain, through both tabs of the batch: the
// movie stands upright with no matrix left to turn it again, and it takes no
// more than the estimate the batch showed for it.
TEST(BatchExportEndToEnd, APortraitClipIsWrittenUprightAndWithinItsEstimate) {
    test::TestHome home;
    test::FakeMachine m;
    const auto clip = m.folder / "portrait.mov";
    test::ClipSpec recipe = test::grainClip(320, 180, 60);
    recipe.transform = AffineTransform{0, 1, -1, 0, 180, 0};
    recipe.frames = [](int index) { return test::cornerMarkedFrame(test::noiseFrame(320, 180, index)); };
    ASSERT_TRUE(test::writeClip(clip, recipe));

    const ProjectData project = test::videoProject(clip);
    const BatchExportClient client = BatchExportClient::live();
    const auto source = client.probe(project);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->naturalSize, (VideoSize{180, 320}));
    const auto loader = std::make_shared<LutLoader>();
    for (const bool pro : {false, true}) {
        SCOPED_TRACE(pro ? "pro" : "standard");
        const BatchExportPlan plan = BatchExportIntent{.isPro = pro}.plan(*source, BatchExportEncoders::machine());
        const auto rendered = withDependencies([](DependencyValues& d) { d.set<DateKey>(DateGenerator::live()); }, [&] {
            return batch_export::renderClip(project, plan, loader, client, {}, [](double) {});
        });
        ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(rendered));
        const auto movie = std::get<std::filesystem::path>(rendered);
        EXPECT_LE(static_cast<std::int64_t>(std::filesystem::file_size(movie)), plan.estimatedBytes);

        const Asset written = Asset::open(movie).value();
        const AssetTrack video = written.tracks(MediaType::video).front();
        EXPECT_EQ(video.naturalSize.width, 180);
        EXPECT_EQ(video.naturalSize.height, 320);
        EXPECT_TRUE(video.preferredTransform.isIdentity());
        auto reader = *MediaReader::make(written);
        auto output = *reader->addVideoOutput(video.trackID, {});
        ASSERT_TRUE(reader->startReading());
        const auto frame = output->copyNextFrame();
        ASSERT_TRUE(frame);
        const test::RedCorners red = test::redCorners(frame->pixels);
        EXPECT_TRUE(red.topRight);
        EXPECT_FALSE(red.topLeft);
        EXPECT_NEAR(written.duration().seconds(), 2.0, 1.0 / 30);
        std::filesystem::remove(movie);
    }
}

} // namespace
} // namespace tw
