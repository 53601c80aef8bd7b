#include "ProjectsTestSupport.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFailureReason.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedMediaErrors.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPickerCases.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using namespace std::chrono_literals;

PhotosPickerItem item(std::string id, PhotoMediaType type = PhotoMediaType::video) {
    return PhotosPickerItem{std::move(id), type, "/nonexistent/" + id};
}

PAction bindSelection(std::vector<PhotosPickerItem> items) {
    return PAction{BindingAction<PState>::set(PState::pickerSelectionKey, std::move(items))};
}

TEST(ProjectsPicker, TwoOrMorePicksGoToTheBatchImportAndAnEmptyOneDoesNothing) {
    ProjectsFixture f;
    auto store = TestStore<PState, PAction>(f.state(), Projects{}, f.options(/*exhaustive*/ false));
    store.send(bindSelection({}));
    const std::vector<PhotosPickerItem> two{item("a"), item("b")};
    store.send(bindSelection(two), [](PState& s) { s.set(PState::pickerSelectionKey, {}); });
    store.receive<pa::importPickedItems>([&](const pa::importPickedItems& picked) {
        return picked.value == two && !picked.into;
    });
    store.finish();
}

TEST(ProjectsPicker, StartedStoresOnlyARealSizeAndArmsTheSlowTimerOnce) {
    ProjectsFixture f;
    auto store = f.store();
    store.send(PAction{pa::pickerImportStarted{false, 0, false}},
               [](PState& s) { s.set(PState::pickerImportStatusKey, PickerImportStatus{}); });
    f.clock->advance(3s);
    store.receive<pa::pickerImportSlow>([](PState& s) {
        s.set(PState::pickerImportStatusKey, PickerImportStatus{.showsDetail = true});
    });
    // The detail line is up: the next start keeps it and starts no timer.
    store.send(PAction{pa::pickerImportStarted{true, 2048, false}}, [](PState& s) {
        s.set(PState::pickerImportStatusKey, PickerImportStatus{.isICloud = true, .fileSize = 2048, .showsDetail = true});
    });
}

TEST(ProjectsPicker, ProgressNeverGoesBackNorPastOne) {
    ProjectsFixture f;
    auto store = f.store();
    store.send(PAction{pa::pickerImportProgress{0.4}});
    store.send(PAction{pa::pickerImportStarted{true, -5, true}},
               [](PState& s) { s.set(PState::pickerImportStatusKey, PickerImportStatus{.isICloud = true, .isPhoto = true}); });
    const auto progressed = [](double p) {
        return [p](PState& s) {
            s.set(PState::pickerImportStatusKey, PickerImportStatus{.isICloud = true, .progress = p, .isPhoto = true});
        };
    };
    store.send(PAction{pa::pickerImportProgress{0.5}}, progressed(0.5));
    store.send(PAction{pa::pickerImportProgress{0.3}}, progressed(0.5));
    store.send(PAction{pa::pickerImportProgress{1.7}}, progressed(1.0));
    store.send(PAction{pa::cancelPickerImportTapped{}}, [](PState& s) { s.set(PState::pickerImportStatusKey, std::nullopt); });
}

TEST(ProjectsPicker, ALogProfileFromTheOriginalGradesTheNewClip) {
    ProjectsFixture f;
    withDependencies([&](DependencyValues& d) { f.options().dependencies(d); }, [] {
        const auto plain = projects_cases::importedVideoProject("/docs/clip.mov", std::nullopt);
        EXPECT_EQ(plain.baseLog, CurrentBaseLog::regular);
        const auto graded = projects_cases::importedVideoProject("/docs/clip.mov", CurrentBaseLog::appleLog);
        EXPECT_EQ(graded.baseLog, CurrentBaseLog::appleLog);
        const auto source = std::ranges::find(graded.editCollection, EditOption::source, &EditCollection::option);
        ASSERT_NE(source, graded.editCollection.end());
        EXPECT_EQ(source->intensity, 100.0);
        EXPECT_EQ(graded.type, ProjectType::video("/docs/clip.mov"));
    });
}

TEST(ProjectsPicker, FailuresShowTheTextForTheirCause) {
    struct Case {
        VideoState result;
        std::string expected;
    };
    const std::vector<Case> cases{
        {VideoState::failure(make_error_code(VideoImportError::insufficientFreeSpace)),
         importFailureMessageKey(false, make_error_code(VideoImportError::insufficientFreeSpace))},
        {VideoState::failure(std::make_error_code(std::errc::io_error)), importFailureMessageKey(false, std::nullopt)},
        {VideoState::empty(), importFailureMessageKey(false, std::nullopt)},
    };
    for (const auto& c : cases) {
        ProjectsFixture f;
        PState initial = f.state();
        initial.set(PState::projectToMediaChangeKey, photoProject());
        initial.set(PState::originalVideoDownloadKey, OriginalVideoDownloadState{0.5, 10});
        auto store = f.store(std::move(initial));
        store.send(PAction{pa::handleVideoImportResult{c.result, std::nullopt}}, [&](PState& s) {
            s.set(PState::originalVideoDownloadKey, std::nullopt);
            s.set(PState::projectToMediaChangeKey, std::nullopt);
            s.set(PState::importFailureMessageKey, c.expected);
        });
        store.receive<pa::loadingFinished>();
    }
}

TEST(ProjectsPicker, TheOriginalQuestionNeedsAPendingVideo) {
    ProjectsFixture f;
    auto store = f.store();
    store.send(PAction{pa::downloadOriginalVideoTapped{}});
    store.send(PAction{pa::usePickerVideoTapped{}});
    store.send(PAction{pa::dismissOriginalVideoPrompt{}});
    store.send(PAction{pa::promptOriginalVideoDownload{PendingOriginalVideoImport{item("v"), "v", 99, false}}},
               [](PState& s) { s.set(PState::pendingOriginalVideoImportKey, PendingOriginalVideoImport{}); });
    store.send(PAction{pa::dismissOriginalVideoPrompt{}},
               [](PState& s) { s.set(PState::pendingOriginalVideoImportKey, std::nullopt); });
}

TEST(ProjectsPicker, ClosingThePickerWithNothingPickedDropsAMediaChangeLater) {
    ProjectsFixture f;
    PState initial = f.state();
    initial.set(PState::projectToMediaChangeKey, photoProject());
    initial.set(PState::isPresentedPhotosPickerKey, true);
    auto store = f.store(std::move(initial));
    store.send(PAction{BindingAction<PState>::set(PState::isPresentedPhotosPickerKey, false)},
               [](PState& s) { s.set(PState::isPresentedPhotosPickerKey, false); });
    f.clock->advance(300ms);
    store.receive<pa::photosPickerClosed>([](PState& s) { s.set(PState::projectToMediaChangeKey, std::nullopt); });
}

} // namespace
} // namespace tw::test
