#include "ProjectsTestSupport.h"

#include "Platform/Architecture/TestFailureReporter.h"

#include <gtest/gtest.h>

namespace tw::test {

namespace {

const bool reporterInstalled = [] {
    setDefaultTestFailureReporter([](const std::string& message, const std::source_location& at) {
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << message;
    });
    return true;
}();

template <class Slot>
bool sameSlot(const Slot& a, const Slot& b) {
    if (a.isPresented() != b.isPresented()) return false;
    return !a.isPresented() || a->stateIdentity() == b->stateIdentity();
}

// A player and display link that do nothing.
class IdlePlayer final : public VideoPlayer {
public:
    explicit IdlePlayer(std::shared_ptr<PlayerItem> item) : item_(std::move(item)) {}
    std::shared_ptr<PlayerItem> currentItem() const override { return item_; }
    void replaceCurrentItem(std::shared_ptr<PlayerItem> item) override { item_ = std::move(item); }
    void play() override {}
    void pause() override {}
    float rate() const override { return 0; }
    MediaTime currentTime() const override { return MediaTime::zero; }
    void seek(const MediaTime&, const MediaTime&, const MediaTime&, SeekCompletion) override {}
    ObserverID addEndObserver(EndObserver) override { return 0; }
    ObserverID addFailureObserver(FailureObserver) override { return 0; }
    void removeObserver(ObserverID) override {}

private:
    std::shared_ptr<PlayerItem> item_;
};

class IdleLink final : public DisplayLink {
public:
    void setPaused(bool paused) override { paused_ = paused; }
    bool isPaused() const override { return paused_; }
    void invalidate() override {}

private:
    bool paused_ = false;
};

} // namespace

bool sameProjectsState(const PState& a, const PState& b) {
    const bool sameExport = a.exportState().has_value() == b.exportState().has_value() &&
                            (!a.exportState() || a.exportState()->id() == b.exportState()->id());
    return a.path().ids() == b.path().ids() && sameSlot(a.galleryAccess(), b.galleryAccess()) && sameExport &&
           sameSlot(a.whatIsNew(), b.whatIsNew()) && a.exportShown() == b.exportShown() &&
           a.projectSort() == b.projectSort() && a.isPresentedPhotosPicker() == b.isPresentedPhotosPicker() &&
           a.isPresentedFilesPicker() == b.isPresentedFilesPicker() && a.filesImport() == b.filesImport() &&
           a.pickerSelection() == b.pickerSelection() && a.projects() == b.projects() &&
           a.isLoading() == b.isLoading() && a.isOpeningProject() == b.isOpeningProject() &&
           a.pendingOriginalVideoImport().has_value() == b.pendingOriginalVideoImport().has_value() &&
           a.originalVideoDownload() == b.originalVideoDownload() &&
           a.pickerImportStatus() == b.pickerImportStatus() &&
           a.importFailureMessage() == b.importFailureMessage() &&
           a.projectToMediaChange() == b.projectToMediaChange() && a.isSelecting() == b.isSelecting() &&
           a.selectedProjectIDs() == b.selectedProjectIDs() && a.batches() == b.batches() &&
           a.hasLoadedBatches() == b.hasLoadedBatches() && a.hasLoadedProjects() == b.hasLoadedProjects() &&
           a.renamingBatchID() == b.renamingBatchID() && a.batchNameDraft() == b.batchNameDraft() &&
           a.pendingBatchDeletionID() == b.pendingBatchDeletionID() &&
           a.pendingBatchDeletionCount() == b.pendingBatchDeletionCount() &&
           a.pendingBatchDeletionIsVideo() == b.pendingBatchDeletionIsVideo() &&
           a.pendingUngroupBatchID() == b.pendingUngroupBatchID() &&
           a.removedBatchClipIDs() == b.removedBatchClipIDs() && a.batchNotice() == b.batchNotice() &&
           a.batchSyncConfirmation() == b.batchSyncConfirmation() &&
           a.renderedBatchThumbnailIDs() == b.renderedBatchThumbnailIDs() &&
           a.staleBatchThumbnailIDs() == b.staleBatchThumbnailIDs() && a.batchFrames() == b.batchFrames() &&
           a.batchImport() == b.batchImport() &&
           a.pendingICloudBatchImport().has_value() == b.pendingICloudBatchImport().has_value() &&
           a.isPresentedAddClipsPicker() == b.isPresentedAddClipsPicker() &&
           a.addClipsSelection() == b.addClipsSelection() && a.addClipsGroupID() == b.addClipsGroupID() &&
           a.copiedGrade() == b.copiedGrade() && sameSlot(a.batchExport(), b.batchExport()) &&
           a.isImportingMedia() == b.isImportingMedia() && a.importBanner() == b.importBanner() &&
           a.hasOpenedImportedProject() == b.hasOpenedImportedProject() &&
           a.pendingImportFailures() == b.pendingImportFailures() &&
           a.importFailureAlert() == b.importFailureAlert() && a.heldImportFailures() == b.heldImportFailures() &&
           a.deferredImportPreviews() == b.deferredImportPreviews() &&
           a.deferredSharedClipIDs() == b.deferredSharedClipIDs() &&
           a.isChoosingBatchSource() == b.isChoosingBatchSource() && a.isPickingBatch() == b.isPickingBatch();
}

ProjectData photoProject(const std::string& name) {
    return ProjectData::make(ProjectType::image("/nonexistent/" + name), UUID::random(),
                             Date::fromSecondsSince1970(1'700'000'000));
}

ProjectData clipProject(const std::string& name) {
    return ProjectData::make(ProjectType::video("/nonexistent/" + name), UUID::random(),
                             Date::fromSecondsSince1970(1'700'000'000));
}

BatchGroup batchOf(std::vector<UUID> members, std::string name) {
    BatchGroup group;
    group.id = UUID::random();
    group.name = std::move(name);
    group.memberIDs = std::move(members);
    return group;
}

VideoPlayerEnvironment idleEnvironment() {
    return {.makePlayer = [](std::shared_ptr<PlayerItem> item) -> std::shared_ptr<VideoPlayer> {
                return std::make_shared<IdlePlayer>(std::move(item));
            },
            .makeDisplayLink = [](std::function<void()>, int) -> std::shared_ptr<DisplayLink> {
                return std::make_shared<IdleLink>();
            },
            .postToMain = [](std::function<void()>) {}};
}

TestStoreOptions<PState> ProjectsFixture::options(bool exhaustive) {
    return {.dependencies =
                [this](DependencyValues& d) {
                    d.set<ClockKey>(clock);
                    d.set<DateKey>(DateGenerator([] { return Date::fromSecondsSince1970(1'735'600'000); }));
                },
            .equal = sameProjectsState,
            .exhaustive = exhaustive};
}

} // namespace tw::test
