#include "ClipFactory.h"
#include "Fixtures.h"
#include "Platform/Image/IO/ImageEncoder.h"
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

} // namespace
} // namespace tw
