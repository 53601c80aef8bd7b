/*
 * Runs the effects behind the photo picker against a fake library, and checks both the actions
 * they send and the files they leave in a temporary directory. An import normally reports its
 * start, then its progress, and then a result holding either the copied file or an error. The
 * fixture decides whether a finished copy can be read, and its clock drives the waits. Tests set
 * up the fake library before they build the store, which hands it to the effect.
 */
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPickerImportEffects.h"

#include "EffectHarness.h"
#include "FakePhotoLibrary.h"
#include "Common/Utils/MediaImport/MediaImportClient.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFailureReason.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedMediaErrors.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Localizer.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsErrorReport.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using namespace std::chrono_literals;
using CancelID = ProjectsReducer::CancelID;

// Captures its arguments by value, because the returned check is used after this call has ended.
// An empty size matches only an action that has no size either.
std::function<bool(const pa::pickerImportStarted&)> startedWith(bool cloud, std::optional<std::int64_t> size, bool photo) {
    return [=](const pa::pickerImportStarted& a) { return a.isICloud == cloud && a.fileSize == size && a.isPhoto == photo; };
}

struct PickerFixture : ProjectsFixture {
    // Must stay above the library, whose initial value is made from this directory's path; members
    // are initialized in the order they are declared.
    TemporaryDirectory documents{"tintwell-picked"};
    PhotoLibraryImportClient library = fakeLibrary(documents.path(), {videoAsset("clip")});
    std::shared_ptr<CrashReporter> reporter = std::make_shared<CrashReporter>();
    // Copies that play through; any other copy is a clip that cannot be read.
    bool copiesPlay = true;

    TestStore<PState, PAction> store(EffectHarness harness) {
        auto opts = options();
        // As the closure points back to this fixture, the fixture has to outlive the store. The
        // earlier setup runs first and the values below replace parts of it.
        opts.dependencies = [base = opts.dependencies, this](DependencyValues& d) {
            base(d);
            d.set<PhotoLibraryImportClient>(library);
            d.set<ProjectsCrashReporterKey>(reporter);
            auto media = MediaImportClient::testValue();
            // The flag and the file are looked at when the effect asks, not when the store is
            // built. A copy that is missing from the disk counts as unreadable even when copies
            // are meant to play.
            media.loadVideoPreview = [this](const std::filesystem::path& url) {
                return copiesPlay && std::filesystem::exists(url) ? std::optional(VideoPreview{nullptr, 1.0})
                                                                  : std::nullopt;
            };
            d.set<MediaImportClient>(media);
        };
        return TestStore<PState, PAction>(state(), std::move(harness), std::move(opts));
    }
    bool documentsEmpty() const { return std::filesystem::is_empty(documents.path()); }
};

TEST(ProjectsPickerImportEffects, CancellingDuringThePickerTransferSendsNothingAndLeavesNoFile) {
    PickerFixture f;
    // The fake writes its file first and then waits on a clock that nobody advances, so cancelling
    // is what ends it. It then still returns success with that file, which leaves the effect to
    // notice the cancellation and remove the copy.
    f.library.transferVideo = [&f](const PhotoAsset&, const auto&, std::stop_token stop) {
        const auto file = f.documents / "picked.mov";
        (void)writeFileAtomically(file, std::string_view("partial clip"));
        (void)f.clock->sleep(10s, stop); // the transfer runs until it is cancelled
        return std::expected<std::optional<PickerVideoModel>, std::error_code>(PickerVideoModel{file});
    };
    const PhotoAsset item = videoAsset("clip").asset;
    // Two actions are needed here, one to start the import and one to cancel it. The cancel works
    // by id, so the import effect has to run under that same id.
    auto store = f.store({[&](const PAction& action) {
        if (tw::holds_alternative<pa::handleVideoSelection>(action)) return videoImportEffect(item, false);
        if (tw::holds_alternative<pa::cancelPickerImportTapped>(action)) return Effect<PAction>::cancel(CancelID::pickerImport);
        return Effect<PAction>::none();
    }});
    store.send(PAction{pa::handleVideoSelection{item}});
    store.receive<pa::pickerImportStarted>(startedWith(false, 3000, false));
    // Sent after the start was received, so the import is under way. The finish then shows that no
    // progress or result follows.
    store.send(PAction{pa::cancelPickerImportTapped{}});
    store.finish();
    EXPECT_TRUE(f.documentsEmpty());
}

TEST(ProjectsPickerImportEffects, AFailedLocalCopyFallsBackToThePickerAndRecordsWhy) {
    PickerFixture f;
    auto asset = videoAsset("fast");
    // At 120 frames a second the original is copied first, where a plain clip goes straight to the
    // picker's transfer. The data error makes that first copy fail.
    asset.frameRate = 120;
    asset.dataError = std::make_error_code(std::errc::io_error);
    f.library = fakeLibrary(f.documents.path(), {asset});
    auto store = f.store(on<pa::handleVideoSelection>([&] { return videoImportEffect(asset.asset, false); }));
    store.send(PAction{pa::handleVideoSelection{asset.asset}});
    store.receive<pa::pickerImportStarted>(startedWith(false, 3000, false));
    store.receive<pa::pickerImportProgress>([](const pa::pickerImportProgress& a) { return a.value == 0.5; });
    // The second start marks the fallback. Progress goes 0.5 for the failed copy, then begins
    // again with 0.5 and 1.0 for the picker's transfer, so it can step back to an earlier value.
    store.receive<pa::pickerImportStarted>(startedWith(false, 3000, false));
    store.receive<pa::pickerImportProgress>([](const pa::pickerImportProgress& a) { return a.value == 0.5; });
    store.receive<pa::pickerImportProgress>([](const pa::pickerImportProgress& a) { return a.value == 1.0; });
    store.receive<pa::handleVideoImportResult>([&](const pa::handleVideoImportResult& result) {
        // The file is the picker's copy, so the result must not claim that it came from the
        // original.
        return result.value == VideoState::success(f.documents / "picker-fast.mov") && !result.appleLogFromOriginal;
    });
    const auto last = f.reporter->recentEntries().back();
    EXPECT_EQ(last["userInfo"]["reason"], "original_copy_failed");
    EXPECT_EQ(last["userInfo"]["file_size_bytes"], "3000");
}

// A copy with no index, or one cut short, is refused with the import's own
// error and leaves no file, rather than opening an editor that never shows a frame.
TEST(ProjectsPickerImportEffects, AClipThatCannotBeReadIsRefusedAndItsCopyRemoved) {
    PickerFixture f;
    f.copiesPlay = false;
    const PhotoAsset item = videoAsset("clip").asset;
    auto store = f.store(on<pa::handleVideoSelection>([&] { return videoImportEffect(item, false); }));
    store.send(PAction{pa::handleVideoSelection{item}});
    store.receive<pa::pickerImportStarted>(startedWith(false, 3000, false));
    store.receive<pa::pickerImportProgress>([](const pa::pickerImportProgress& a) { return a.value == 0.5; });
    // Progress reaches the end before the refusal, because the clip is checked once its copy is
    // complete.
    store.receive<pa::pickerImportProgress>([](const pa::pickerImportProgress& a) { return a.value == 1.0; });
    store.receive<pa::handleVideoImportResult>([](const pa::handleVideoImportResult& result) {
        return result.value == VideoState::failure(make_error_code(VideoImportError::unreadableVideo));
    });
    EXPECT_TRUE(f.documentsEmpty());
    // The error has a message of its own, so the person is told that the video could not be read.
    EXPECT_EQ(importFailureMessageKey(false, make_error_code(VideoImportError::unreadableVideo)),
              localized("projects.import_failed.unreadable_video", "Localizable"));
}

TEST(ProjectsPickerImportEffects, ACloudOriginalIsAskedAbout) {
    PickerFixture f;
    auto asset = videoAsset("cloud");
    asset.subtypes = kHighFrameRateVideoSubtype;
    // The original is not on the device but can be downloaded, so the effect asks instead of
    // starting: no start or progress comes before the prompt.
    asset.originalLocal = false;
    asset.originalInCloud = true;
    f.library = fakeLibrary(f.documents.path(), {asset});
    auto store = f.store(on<pa::handleVideoSelection>([&] { return videoImportEffect(asset.asset, true); }));
    store.send(PAction{pa::handleVideoSelection{asset.asset}});
    store.receive<pa::promptOriginalVideoDownload>([](const pa::promptOriginalVideoDownload& prompt) {
        // The cellular mark is the effect's second argument passed through, here true.
        return prompt.value.assetIdentifier == "cloud" && prompt.value.isCellular;
    });
}

TEST(ProjectsPickerImportEffects, AFailedDownloadIsRecordedWithThePendingSize) {
    PickerFixture f;
    // No size fits, so the download is refused before it begins and the result carries the error
    // about free space.
    f.library.hasRoomForCopy = [](std::int64_t) { return false; };
    PendingOriginalVideoImport pending{videoAsset("clip").asset, "clip", 3000, false};
    auto store = f.store(on<pa::downloadOriginalVideoTapped>([&] { return originalVideoDownloadEffect(pending); }));
    store.send(PAction{pa::downloadOriginalVideoTapped{}});
    store.receive<pa::originalVideoDownloadFinished>([](const pa::originalVideoDownloadFinished& finished) {
        return finished.value == VideoState::failure(make_error_code(VideoImportError::insufficientFreeSpace));
    });
    std::vector<std::string> reasons;
    for (const auto& entry : f.reporter->recentEntries()) reasons.push_back(entry["userInfo"]["reason"]);
    // One failure leaves two reports in a fixed order: first the exact cause, then the failed
    // download as a whole.
    EXPECT_EQ(reasons, (std::vector<std::string>{"insufficient_free_space_before_download", "original_download_failed"}));
}

TEST(ProjectsPickerImportEffects, TheSlowNoticeWaitsLessForACloudItem) {
    // Both delays are written in milliseconds because the two pairs in the list must have the same
    // type; 3s in the second would not compile.
    for (const auto& [cloud, delay] : {std::pair{true, 700ms}, std::pair{false, 3000ms}}) {
        PickerFixture f;
        auto store = f.store(on<pa::pickerImportStarted>([cloud] { return pickerImportSlowEffect(cloud); }));
        store.send(PAction{pa::pickerImportStarted{cloud, std::nullopt, false}});
        // The two steps add up to the exact delay, 699 and 1 for a cloud item and 2999 and 1 for a
        // local one. A longer wait in the effect would leave nothing to receive.
        f.clock->advance(delay - 1ms);
        f.clock->advance(1ms);
        store.receive<pa::pickerImportSlow>();
    }
}

TEST(ProjectsPickerImportEffects, ThePickerClosesAfterAShortPause) {
    PickerFixture f;
    auto store = f.store(on<pa::showGalleryPicker>([] { return photosPickerClosedEffect(); }));
    store.send(PAction{pa::showGalleryPicker{}});
    // The closing is held back by 300 milliseconds on the test clock, so the action arrives after
    // this advance.
    f.clock->advance(300ms);
    store.receive<pa::photosPickerClosed>();
}

} // namespace
} // namespace tw::test
