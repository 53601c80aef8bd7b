#include "ExportFixture.h"

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportEffects.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Architecture/Store.h"
#include "Platform/Foundation/Localizer.h"
#include "Video/ExportOptions/ExportSizeText.h"
#include "Video/ExportOptions/LocalizedArgument.h"

#include <gtest/gtest.h>

#include <future>
#include <set>

using namespace std::chrono_literals;

namespace tw {
namespace {

namespace act = export_action;
using Action = ExportAction;
using State = ExportState;
using FlowStore = TestStore<State, Action>;

void receiveProgress(FlowStore& store, float progress) {
    store.receive<act::updateProgress>([progress](const act::updateProgress& p) { return p.progress == progress; },
                                       [progress](State& s) { s.set(State::exportProgressKey, progress); });
}

// A render stopped by the disk tells the user what to free or fix, never that the clip may be damaged.
TEST(ExportEffects, ARenderStoppedByTheDiskSaysSoInsteadOfBlamingTheClip) {
    const auto failure = [](ExportStorageFault fault, std::int64_t shortfall) {
        return ExportError{"Tintwell.ProExport", 5, "no space left to write 'out.mov'", false, {fault, shortfall}};
    };
    const std::string damaged = localized("export.error.render_failed");
    const std::vector<std::pair<ExportError, std::string>> cases{
        {failure(ExportStorageFault::noSpace, 0), localized("export.error.no_space")},
        {failure(ExportStorageFault::noSpace, 3'000'000'000),
         withLocalizedArgument(localized("error.pro_export.no_space"), exportSizeText(3'000'000'000))},
        {failure(ExportStorageFault::notWritable, 0), localized("export.error.not_writable")},
        {failure(ExportStorageFault::none, 0), damaged},
    };
    for (const auto& [error, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(ExportEffects::userMessage(error), message);
    }
    EXPECT_NE(localized("export.error.no_space"), damaged);
}

// The Pictures or Videos folder refused the finished file: the alert names the
// folder and the cause; any other refusal of the library keeps its general words.
TEST(ExportEffects, ASaveTheLibraryFolderRefusedNamesTheFolderAndWhy) {
    const auto refused = [](std::string domain, ExportStorageFault fault) {
        return ExportError{std::move(domain), 2, "Could not add to the photo library", false, {fault, 0}};
    };
    const std::vector<std::pair<ExportError, std::string>> cases{
        {refused("VideoSaver", ExportStorageFault::notWritable), localized("export.error.videos_not_writable")},
        {refused("ImageSaver", ExportStorageFault::notWritable), localized("export.error.pictures_not_writable")},
        {refused("VideoSaver", ExportStorageFault::noSpace), localized("export.error.videos_no_space")},
        {refused("ImageSaver", ExportStorageFault::noSpace), localized("export.error.pictures_no_space")},
        {refused("ImageSaver", ExportStorageFault::none), localized("export.error.library_failed")},
    };
    for (const auto& [error, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(ExportEffects::userMessage(error), message);
    }
}

TEST(ExportEffects, PhotoTicksToEightyPercentSavesThenOffersRateUsHalfASecondLater) {
    test::ExportFixture f;
    FlowStore store(f.photoState(), ExportReducer::body(), f.options());
    store.send(Action{act::startSaveSession{}});
    store.receive<act::savePhoto>();
    receiveProgress(store, 0.0f);
    for (int k = 1; k <= 8; ++k) {
        f.clock->advance(50ms);
        receiveProgress(store, static_cast<float>(k) * 0.1f);
    }
    EXPECT_TRUE(f.calls->taken().empty()) << "saved before the last tick";
    f.clock->advance(50ms);
    receiveProgress(store, 1.0f);
    store.receive<act::exportComplete>([](State& s) { s.set(State::isExportedKey, true); });
    f.clock->advance(499ms);
    f.clock->advance(1ms);
    store.receive<act::showRateUs>([](State& s) { s.set(State::showRateUsKey, true); });
    store.finish();
    EXPECT_EQ(f.calls->taken(), std::vector<std::string>{"savePhoto source.jpg"});
}

TEST(ExportEffects, FailedPhotoSaveEndsOnThePermissionAlertWhenTheLibraryRefuses) {
    test::ExportFixture f;
    f.client.savePhoto = [](const BitmapImage&, const std::optional<std::filesystem::path>&) {
        return std::optional(ExportError{"ImageSaver", 0, "Photo library access denied", false});
    };
    f.client.requestAddAuthorization = [] { return false; };
    FlowStore store(f.photoState(), ExportReducer::body(), f.options());
    store.send(Action{act::startSaveSession{}});
    store.receive<act::savePhoto>();
    f.clock->advance(1s);
    for (int k = 0; k <= 8; ++k) receiveProgress(store, static_cast<float>(k) * 0.1f);
    receiveProgress(store, 1.0f);
    store.receive<act::parseSavingError>();
    store.receive<act::showError>([](State& s) {
        s.set(State::alertKey, State::Alert(ExportAlert{"No access", "Allow access in Settings",
                                                        {{"OK", ExportAlert::Role::cancel, ExportAlertAction::settings}}}));
    });
    // Nothing was saved: no success screen, and once the alert is answered the flow leaves.
    EXPECT_FALSE(store.state().isExported());
    store.send(Action{act::alert{Presented<ExportAlertAction>{ExportAlertAction::settings}}},
               [](State& s) { s.set(State::alertKey, State::Alert()); });
    store.receive<act::navigateBack>();
    store.finish();
}

TEST(ExportEffects, StandardVideoRendersSavesAndKeepsTheMovieForSharing) {
    test::ExportFixture f;
    State state = f.videoState();
    const auto loader = state.lutLoader;
    std::optional<VideoRenderJob> rendered;
    f.client.renderStandard = [&](const VideoRenderJob& job, std::stop_token, const ExportClient::Progress& progress) {
        rendered = job;
        return test::writeFakeMovie(job, progress);
    };
    FlowStore store(std::move(state), ExportReducer::body(), f.options());
    store.send(Action{act::startSaveSession{}});
    store.receive<act::saveVideo>([](State& s) { s.set(State::showLoadingKey, true); });
    receiveProgress(store, 0.5f);
    receiveProgress(store, 1.0f);
    store.receive<act::stopLoading>([](State& s) { s.set(State::showLoadingKey, false); });
    store.receive<act::setExporterVideoURL>([&](State& s) { s.set(State::exporterVideoURLKey, f.movie()); });
    store.receive<act::exportComplete>([](State& s) { s.set(State::isExportedKey, true); });
    store.receive<act::showRateUs>([](State& s) { s.set(State::showRateUsKey, true); });
    EXPECT_TRUE(std::filesystem::exists(f.movie()));

    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->sourceURL, f.folder / "clip.mov");
    EXPECT_EQ(rendered->quality, VideoQuality::p720);
    EXPECT_EQ(rendered->grade.filterIntensity, 80.0);
    EXPECT_EQ(rendered->loader.lock(), loader);
    EXPECT_FALSE(loader->isCancelRequested);

    store.send(Action{act::navigateBack{}}, [](State& s) { s.set(State::exporterVideoURLKey, std::nullopt); });
    EXPECT_FALSE(std::filesystem::exists(f.movie()));
    store.finish();
    EXPECT_EQ(f.calls->taken(), (std::vector<std::string>{"idle off", "saveVideo " + f.movie().filename().string(),
                                                           "idle on"}));
}

TEST(ExportEffects, CancellingTheProRenderReachesItsHandleAndLeavesNoFile) {
    test::ExportFixture f;
    const ProExportSettings pro{ProExportCodec::proRes, VideoQuality::original, 30, 1, true, false};
    State state = f.videoState(pro);
    const auto loader = state.lutLoader;
    f.client.renderPro = [clock = f.clock](const VideoRenderJob& job, const ProExportSettings&,
                                           const std::shared_ptr<ProExportHandle>& handle,
                                           const ExportClient::Progress& progress) -> std::optional<ExportError> {
        std::stop_source cancelled;
        handle->setOnCancel([cancelled]() mutable { cancelled.request_stop(); });
        std::ofstream(job.outputURL) << "partial";
        progress(0.25f);
        if (!clock->sleep(1h, cancelled.get_token())) return ExportError::cancelled();
        return std::nullopt;
    };
    FlowStore store(std::move(state), ExportReducer::body(), f.options());
    store.send(Action{act::saveVideo{}}, [](State& s) { s.set(State::showLoadingKey, true); });
    receiveProgress(store, 0.25f);
    ASSERT_TRUE(loader->currentProHandle);
    const auto handle = loader->currentProHandle.load();
    store.send(Action{act::cancelExport{}}, [](State& s) {
        s.set(State::showLoadingKey, false);
        s.set(State::exportProgressKey, 0.0f);
    });
    EXPECT_TRUE(handle->cancelled());
    EXPECT_FALSE(loader->currentProHandle);
    store.receive<act::stopLoading>();
    store.receive<act::exportInterrupted>();
    store.finish();
    EXPECT_FALSE(std::filesystem::exists(f.movie()));
    EXPECT_EQ(f.calls->taken(), (std::vector<std::string>{"idle off", "idle on"}));
}

TEST(ExportEffects, CancelFlagSetAfterAFinishedRenderInterruptsWithoutSaving) {
    test::ExportFixture f;
    State state = f.videoState();
    const auto loader = state.lutLoader;
    f.client.renderStandard = [loader](const VideoRenderJob& job, std::stop_token, const ExportClient::Progress&) {
        std::ofstream(job.outputURL) << "movie";
        loader->isCancelRequested = true; // the cancel came as the render finished
        return std::optional<ExportError>();
    };
    FlowStore store(std::move(state), ExportReducer::body(), f.options());
    store.send(Action{act::saveVideo{}}, [](State& s) { s.set(State::showLoadingKey, true); });
    store.receive<act::exportInterrupted>([](State& s) { s.set(State::showLoadingKey, false); });
    store.finish();
    EXPECT_FALSE(std::filesystem::exists(f.movie()));
    EXPECT_EQ(f.calls->taken(), (std::vector<std::string>{"idle off", "idle on"}));
}

TEST(ExportEffects, RenderThatWritesNoFileOrFailsIsReportedAndCleanedUp) {
    using Render = std::function<std::optional<ExportError>(const VideoRenderJob&)>;
    using Save = std::function<std::optional<ExportError>(const std::filesystem::path&)>;
    const auto writes = [](std::optional<ExportError> result) -> Render {
        return [result](const VideoRenderJob& job) {
            std::ofstream(job.outputURL) << "movie";
            return result;
        };
    };
    const Save saves = [](const std::filesystem::path&) { return std::optional<ExportError>(); };
    struct Case {
        const char* name;
        Render render;
        Save save;
        std::optional<std::string> cause; // none: the missing-file text
        std::string shown;                // what the alert says, in the user's words
        bool savedFirst;
    };
    const Case cases[] = {
        {"no file", [](const VideoRenderJob&) { return std::optional<ExportError>(); }, saves, std::nullopt,
         "No file was written", false},
        {"render failed",
         writes(ExportError{"Tintwell.ProExport", 5, "avformat: moov atom not found in /home/x/Documents/clip.mov", false}),
         saves, "avformat: moov atom not found in /home/x/Documents/clip.mov", "The clip could not be converted", false},
        {"library refused", writes(std::nullopt),
         [](const std::filesystem::path&) { return std::optional(ExportError{"VideoSaver", 2, "Library is full", false}); },
         "Library is full", "The library refused the file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ExportFixture f;
        f.client.renderStandard = [render = c.render](const VideoRenderJob& job, std::stop_token,
                                                      const ExportClient::Progress&) { return render(job); };
        f.client.saveVideo = c.save;
        const std::string cause = c.cause.value_or("Exported file doesn't exist at path: " + f.movie().string());
        FlowStore store(f.videoState(), ExportReducer::body(), f.options());
        store.send(Action{act::saveVideo{}}, [](State& s) { s.set(State::showLoadingKey, true); });
        store.receive<act::stopLoading>([](State& s) { s.set(State::showLoadingKey, false); });
        if (c.savedFirst) store.receive<act::stopLoading>();
        store.receive<act::parseSavingError>(
            [&](const act::parseSavingError& p) { return p.error && p.error->description == cause; });
        // No path and no library's text reaches the user, and no success follows the failure.
        store.receive<act::showError>([&](State& s) {
            s.set(State::alertKey, State::Alert(ExportAlert{"Video not saved", c.shown,
                                                            {{"OK", ExportAlert::Role::cancel, ExportAlertAction::cancel}}}));
        });
        store.finish();
        EXPECT_FALSE(store.state().isExported());
        EXPECT_FALSE(std::filesystem::exists(f.movie()));
        // The idle timer goes back on and the permission is asked from effects that run
        // side by side, so only the first call's place is fixed.
        const std::vector<std::string> calls = f.calls->taken();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls.front(), "idle off");
        EXPECT_EQ(std::multiset<std::string>(calls.begin() + 1, calls.end()),
                  (std::multiset<std::string>{"idle on", "authorization"}));
    }
}

TEST(ExportEffects, ASecondVideoSaveStopsTheFirstRenderAndTakesOverTheFlow) {
    test::ExportFixture f;
    State state = f.videoState();
    // With a picture as well, the clip still decides the path.
    state.set(State::filteredImageKey, BitmapImage::make(PixelBuffer(2, 2)));
    f.client.renderStandard = [clock = f.clock](const VideoRenderJob& job, std::stop_token stop,
                                                const ExportClient::Progress&) -> std::optional<ExportError> {
        std::ofstream(job.outputURL) << "partial";
        if (!clock->sleep(1h, stop)) return ExportError::cancelled();
        std::ofstream(job.outputURL) << "movie";
        return std::nullopt;
    };
    FlowStore store(std::move(state), ExportReducer::body(), f.options());
    store.send(Action{act::startSaveSession{}});
    store.receive<act::saveVideo>([](State& s) { s.set(State::showLoadingKey, true); });
    store.send(Action{act::saveVideo{}});
    const auto loader = store.state().lutLoader;
    f.clock->advance(1h);
    // Only the second effect still speaks for the flow.
    store.receive<act::stopLoading>([](State& s) { s.set(State::showLoadingKey, false); });
    store.receive<act::setExporterVideoURL>([&](State& s) { s.set(State::exporterVideoURLKey, f.movie(1)); });
    store.receive<act::exportComplete>([](State& s) { s.set(State::isExportedKey, true); });
    store.receive<act::showRateUs>([](State& s) { s.set(State::showRateUsKey, true); });
    store.finish();
    EXPECT_FALSE(std::filesystem::exists(f.movie(0))) << "the stopped render leaves nothing behind";
    EXPECT_FALSE(loader->isCancelRequested) << "stopping the first render is no cancel of the second";
    // The first effect ends while the second starts, so only the counts and the saves' order are fixed.
    const std::vector<std::string> calls = f.calls->taken();
    EXPECT_EQ(std::multiset<std::string>(calls.begin(), calls.end()),
              (std::multiset<std::string>{"idle off", "idle off", "idle on", "idle on",
                                          "saveVideo " + f.movie(1).filename().string()}));
}

// Quitting tears the store down while the render runs. The effect's stop has to
// end the render, or the store waits for the whole movie and then saves it with
// no window left.
TEST(ExportEffects, TearingTheStoreDownMidRenderEndsTheRenderWithoutSaving) {
    for (const bool pro : {false, true}) {
        SCOPED_TRACE(pro ? "pro" : "standard");
        test::ExportFixture f;
        auto started = std::make_shared<std::promise<void>>();
        auto running = started->get_future();
        const auto blockingRender = [started, clock = f.clock](const VideoRenderJob& job,
                                                               std::stop_token stop) -> std::optional<ExportError> {
            std::ofstream(job.outputURL) << "partial";
            started->set_value();
            if (!clock->sleep(1h, stop)) return ExportError::cancelled();
            return std::nullopt;
        };
        f.client.renderStandard = [blockingRender](const VideoRenderJob& job, std::stop_token stop,
                                                   const ExportClient::Progress&) { return blockingRender(job, stop); };
        f.client.renderPro = [blockingRender](const VideoRenderJob& job, const ProExportSettings&,
                                              const std::shared_ptr<ProExportHandle>& handle,
                                              const ExportClient::Progress&) {
            std::stop_source cancelled;
            handle->setOnCancel([cancelled]() mutable { cancelled.request_stop(); });
            if (handle->cancelled()) cancelled.request_stop();
            return blockingRender(job, cancelled.get_token());
        };
        const std::optional<ProExportSettings> settings =
            pro ? std::optional(ProExportSettings{ProExportCodec::proRes, VideoQuality::original, 30, 1, true, false})
                : std::nullopt;
        auto main = std::make_shared<ManualExecutor>();
        auto store = std::make_unique<Store<State, Action>>(
            f.videoState(settings), ExportReducer::body(),
            StoreOptions{.executor = main, .dependencies = f.options().dependencies});
        store->send(Action{act::saveVideo{}});
        main->runUntilIdle();
        ASSERT_EQ(running.wait_for(5s), std::future_status::ready);

        auto gone = std::async(std::launch::async, [&store] { store.reset(); });
        const bool ended = gone.wait_for(5s) == std::future_status::ready;
        EXPECT_TRUE(ended) << "the render outlived its store";
        if (!ended) f.clock->advance(1h); // let the render finish, so the test itself ends
        gone.wait();
        EXPECT_FALSE(std::filesystem::exists(f.movie()));
        EXPECT_EQ(f.calls->taken(), (std::vector<std::string>{"idle off", "idle on"}));
    }
}

} // namespace
} // namespace tw
