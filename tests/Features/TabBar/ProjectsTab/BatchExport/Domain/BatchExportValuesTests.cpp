#include "Fixtures.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BackgroundTask.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportError.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportOpening.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportRendering.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchRenderGate.h"
#include "Platform/Foundation/Localizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tw {
namespace {

using Level = BatchExportIntent::BitrateLevel;
using State = BatchExportState;

TEST(BatchExportState, ANewStateNumbersItsItemsAndStartsAtTheFixedOptions) {
    const auto a = test::photoProject();
    const auto b = test::videoProject();
    const State state("Trip", {a, b}, test::testEncoders());
    EXPECT_EQ(state.batchName, "Trip");
    EXPECT_EQ(state.phase(), State::Phase::options);
    EXPECT_EQ(state.intent(), (BatchExportIntent{false, VideoQuality::original, ProExportCodec::hevc, Level::mid}));
    EXPECT_FALSE(state.freeDiskSpace() || state.currentID() || state.afterCurrentClip() || state.showsLibraryAccessAlert());
    ASSERT_EQ(state.clips().size(), 2u);
    EXPECT_EQ(state.clips().atIndex(0).id(), a.id);
    EXPECT_EQ(state.clips().atIndex(1).number, 2);
    EXPECT_TRUE(state.clips().atIndex(1).isIncluded);
    EXPECT_EQ(state.clips().atIndex(1).status, BatchExportClip::Status::waiting());
    EXPECT_FALSE(state.isVideoBatch());
    EXPECT_TRUE(State("Empty", {}, test::testEncoders()).isVideoBatch());
}

// A clip of `seconds` whose standard plan at 1080p is almost exactly `bytes`.
State spaceState(std::optional<std::int64_t> free, const std::vector<double>& seconds) {
    std::vector<ProjectData> projects;
    for (std::size_t i = 0; i < seconds.size(); ++i) projects.push_back(test::videoProject());
    State state("Space", projects, test::testEncoders());
    state.modify(State::clipsKey, [&](State::Clips& clips) {
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            clips.atIndex(i).source = test::hdSource(seconds[i]);
            clips.atIndex(i).isProbed = true;
        }
    });
    state.set(State::freeDiskSpaceKey, free);
    return state;
}

TEST(BatchExportState, OnlyTheLargestItemMustFitAndTightSpaceCountsThemAll) {
    const State probe = spaceState(std::nullopt, {100, 200});
    const auto small = probe.plan(probe.clips().atIndex(0))->estimatedBytes;
    const auto large = probe.plan(probe.clips().atIndex(1))->estimatedBytes;
    const auto need = [](std::int64_t bytes) { return static_cast<std::int64_t>(static_cast<double>(bytes) * 1.15) + 200'000'000; };
    EXPECT_TRUE(probe.hasEnoughSpace());
    EXPECT_FALSE(probe.isSpaceTight());
    struct Case { std::int64_t free; bool enough; bool tight; };
    for (const Case c : {Case{need(large), true, true}, Case{need(large) - 1, false, false},
                         Case{need(small + large), true, false}, Case{need(small + large) - 1, true, true}}) {
        const State state = spaceState(c.free, {100, 200});
        EXPECT_EQ(state.hasEnoughSpace(), c.enough) << c.free;
        EXPECT_EQ(state.isSpaceTight(), c.tight) << c.free;
    }
    EXPECT_EQ(probe.estimatedTotalBytes(), small + large);
    // Without a probed clip only the margin counts.
    EXPECT_TRUE(spaceState(200'000'000, {}).hasEnoughSpace());
    EXPECT_FALSE(spaceState(199'999'999, {}).hasEnoughSpace());
}

TEST(BatchExportState, ExcludedAndUnansweredItemsCountForNothing) {
    State state = spaceState(std::nullopt, {10, 20});
    state.modify(State::clipsKey, [](State::Clips& c) {
        c.atIndex(0).isIncluded = false;
        c.atIndex(1).source = std::nullopt;
    });
    EXPECT_EQ(state.includedDuration(), 0);
    EXPECT_EQ(state.estimatedTotalBytes(), 0);
    EXPECT_FALSE(state.isProbingSources());
    state.modify(State::clipsKey, [](State::Clips& c) { c.atIndex(1).isProbed = false; });
    EXPECT_TRUE(state.isProbingSources());
    state.modify(State::clipsKey, [](State::Clips& c) { c.atIndex(1).project.filterDataName = "Gone"; });
    EXPECT_EQ(state.missingLookClipNumbers(), std::vector<std::int64_t>{2});
}

TEST(BatchExportIntent, PlansFollowTheCapAndTheStandardRules) {
    const auto encoders = test::testEncoders();
    const ProExportSource uhd{.naturalSize = {3840, 2160}, .fps = 30, .duration = 10};
    const auto plan = BatchExportIntent{false, VideoQuality::p1080}.plan(uhd, encoders);
    EXPECT_EQ(plan.quality, VideoQuality::p1080);
    EXPECT_FALSE(plan.proSettings);
    EXPECT_EQ(plan.outputSize, (VideoSize{1920, 1080}));
    EXPECT_EQ(plan.resolutionText(), "1920x1080");
    EXPECT_GT(plan.estimatedBytes, 0);
    // A clip smaller than every box keeps its own size.
    const ProExportSource tiny{.naturalSize = {320, 180}, .fps = 30, .duration = 10};
    const auto own = BatchExportIntent{false, VideoQuality::p1080}.plan(tiny, encoders);
    EXPECT_EQ(own.quality, VideoQuality::original);
    EXPECT_EQ(own.outputSize, (VideoSize{320, 180}));
}

TEST(BatchExportIntent, TheLevelMovesTheProBitrateWithinItsBoundsExceptForProRes) {
    const auto encoders = test::testEncoders();
    const auto source = test::hdSource();
    const auto pro = [&](ProExportCodec codec, Level level) {
        return BatchExportIntent{true, VideoQuality::original, codec, level}.plan(source, encoders);
    };
    const auto mid = pro(ProExportCodec::hevc, Level::mid);
    ASSERT_TRUE(mid.proSettings);
    const auto suggested = mid.proSettings->bitrate;
    EXPECT_TRUE(mid.proSettings->followsSuggested);
    EXPECT_EQ(mid.resolutionText(), "1920x1080 \u00B7 HEVC");
    EXPECT_EQ(pro(ProExportCodec::hevc, Level::high).proSettings->bitrate, 2 * suggested);
    EXPECT_EQ(pro(ProExportCodec::hevc, Level::low).proSettings->bitrate, suggested / 2);
    EXPECT_FALSE(pro(ProExportCodec::hevc, Level::low).proSettings->followsSuggested);
    EXPECT_EQ(pro(ProExportCodec::proRes, Level::high), pro(ProExportCodec::proRes, Level::mid));
    // A tiny clip's floor is the half-megabit minimum.
    const ProExportSource tiny{.naturalSize = {64, 36}, .fps = 1, .duration = 1};
    const auto low = BatchExportIntent{true, VideoQuality::original, ProExportCodec::hevc, Level::low}.plan(tiny, encoders);
    EXPECT_GE(low.proSettings->bitrate, 500'000);
    EXPECT_NE((BatchExportIntent{true}), (BatchExportIntent{true, VideoQuality::original, ProExportCodec::hevc, Level::high}));
}

TEST(BatchExportError, SaveErrorsMapToTheirMessagesAndOnlySomeAreRetried) {
    const PhotoLibraryError denied{PhotoLibraryErrorCode::accessDenied, {}, "denied"};
    const PhotoLibraryError write{PhotoLibraryErrorCode::writeFailed, {}, "disk"};
    struct Case { BatchSaveError error; const char* key; bool permanent; };
    const std::vector<Case> cases{
        {VideoSaverError{VideoSaverError::Code::fileNotFound, "/x.mov", {}}, "batch.export.error_failed", true},
        {VideoSaverError{VideoSaverError::Code::photoLibraryAccessDenied, {}, {}}, "batch.export.error_no_access", true},
        {VideoSaverError{VideoSaverError::Code::libraryChangeFailed, {}, denied}, "batch.export.error_no_access", true},
        {VideoSaverError{VideoSaverError::Code::libraryChangeFailed, {}, write}, "batch.export.error_save_failed", false},
        {ImageSaverError{ImageSaverError::Code::photoLibraryAccessDenied, {}}, "batch.export.error_no_access", true},
        {ImageSaverError{ImageSaverError::Code::libraryChangeFailed, write}, "batch.export.error_save_failed", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(batch_export::errorMessage(c.error), localized(c.key)) << c.key;
        EXPECT_EQ(batch_export::isPermanentSaveError(c.error), c.permanent) << c.key;
    }
    EXPECT_EQ(BatchExportError::saveFailed("Sauvegarde échouée").localizedDescription(), "Sauvegarde échouée");
    EXPECT_EQ(BatchExportError::notEnoughSpace().localizedDescription(), localized("batch.export.error_no_space"));
}

TEST(BatchExportRendering, ATransientSaveFailureIsTriedOnceMoreAfterASecond) {
    test::FakeMachine m;
    const PhotoLibraryError write{PhotoLibraryErrorCode::writeFailed, {}, "disk"};
    const BatchSaveError transient = ImageSaverError{ImageSaverError::Code::libraryChangeFailed, write};
    const BatchSaveError permanent = ImageSaverError{ImageSaverError::Code::photoLibraryAccessDenied, {}};
    const auto client = m.client();
    const auto image = BitmapImage::make(PixelBuffer(1, 1));
    struct Case { std::vector<std::optional<BatchSaveError>> answers; bool fails; std::size_t attempts; };
    for (const Case& c : {Case{{transient, std::nullopt}, false, 2}, Case{{transient, transient}, true, 2},
                          Case{{permanent}, true, 1}}) {
        m.log->calls.clear();
        m.log->saveAnswers = {c.answers.begin(), c.answers.end()};
        std::optional<std::optional<BatchRunFailure>> result;
        std::thread saver([&] { result = batch_export::savePhoto(image, test::photoProject(), client, *m.clock, {}); });
        if (c.attempts == 2) {
            while (m.clock->sleeperCount() == 0) std::this_thread::yield();
            m.clock->advance(std::chrono::seconds(1));
        }
        saver.join();
        EXPECT_EQ(result->has_value(), c.fails);
        EXPECT_EQ(m.log->taken().size(), c.attempts);
    }
}

TEST(BatchRenderGate, WaitersAreServedInOrderAndTheLastReleaseFreesTheGate) {
    BatchRenderGate gate;
    gate.acquire();
    std::vector<int> order;
    std::mutex mutex;
    auto waiter = [&](int n) {
        gate.acquire();
        std::lock_guard lock(mutex);
        order.push_back(n);
    };
    std::thread second(waiter, 2);
    while (gate.waiterCount() < 1) std::this_thread::yield();
    std::thread third(waiter, 3);
    while (gate.waiterCount() < 2) std::this_thread::yield();
    gate.release();
    second.join();
    EXPECT_TRUE(gate.isBusy());
    EXPECT_EQ(gate.waiterCount(), 1u);
    gate.release();
    third.join();
    gate.release();
    EXPECT_FALSE(gate.isBusy());
    EXPECT_EQ(order, (std::vector{2, 3}));
    gate.acquire();
    EXPECT_TRUE(gate.isBusy());
    gate.release();
}

TEST(BatchRenderGate, AWaiterThatIsStoppedLeavesWithoutTheGate) {
    BatchRenderGate gate;
    gate.acquire();
    std::stop_source stop;
    std::atomic<int> got{-1};
    std::thread waiter([&] { got = gate.acquire(stop.get_token()) ? 1 : 0; });
    while (gate.waiterCount() < 1) std::this_thread::yield();
    stop.request_stop();
    waiter.join();
    EXPECT_EQ(got, 0);
    gate.release();
    EXPECT_FALSE(gate.isBusy());
}

TEST(BackgroundTask, EndsOnceWhetherItExpiresOrIsEnded) {
    test::FakeMachine m;
    auto client = m.client();
    std::function<void()> expire;
    client.beginBackgroundTask = [&](std::string_view, std::function<void()> handler) {
        expire = std::move(handler);
        return BatchExportClient::BackgroundTaskID{3};
    };
    {
        BackgroundTask task("BatchExportSave", client);
        EXPECT_TRUE(task.isValid());
        expire();
        EXPECT_FALSE(task.isValid());
        task.end();
    }
    expire(); // after the task is gone
    EXPECT_EQ(m.log->taken(), std::vector<std::string>{"end task"});
}

TEST(BatchExportOpening, OpensTheRemainingMembersInBatchOrderUnlessOneIsStillImporting) {
    const auto a = test::photoProject();
    const auto b = test::photoProject();
    const auto c = test::photoProject();
    const BatchGroup group{.id = UUID::random(), .name = "Trip", .memberIDs = {c.id, UUID::random(), a.id, b.id}};
    const std::vector<ProjectData> projects{a, b, c};
    const auto encoders = test::testEncoders();

    EXPECT_TRUE(std::holds_alternative<std::monostate>(batch_export::opening(nullptr, projects, {}, {}, encoders)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(batch_export::opening(&group, {}, {}, {}, encoders)));
    const auto preparing = batch_export::opening(&group, projects, {b.id}, {}, encoders);
    ASSERT_TRUE(std::holds_alternative<BatchExportPreparing>(preparing));
    EXPECT_EQ(std::get<BatchExportPreparing>(preparing).title, localized("batch.export.preparing_title"));

    const auto opened = batch_export::opening(&group, projects, {}, std::set<UUID>{a.id, c.id}, encoders);
    ASSERT_TRUE(std::holds_alternative<State>(opened));
    const State& state = std::get<State>(opened);
    EXPECT_EQ(state.batchName, "Trip");
    EXPECT_EQ(state.clips().ids(), (std::vector{c.id, a.id}));
    EXPECT_EQ(state.clips().atIndex(1).number, 2);
    batch_export::waitForRenderGate();
    EXPECT_FALSE(BatchRenderGate::shared().isBusy());
}

} // namespace
} // namespace tw
