/*
 * Imports picked photos and videos in the background and reports each step as an action. The first
 * pass takes the items in order and sets aside videos whose original is still in the cloud; the
 * user's answer then ends the import or starts a second pass over those. The passes work from
 * captured values, while the handlers at the end keep the import record and the open question in
 * the state. Both passes share one cancel id, and the import ends in ProjectsBatchGrouping. A
 * copied file belongs to the pass until its project is stored, so an early exit before that
 * discards it.
 */
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchImport.h"

#include "Common/Utils/MediaImport/ImportFailureCause.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFailureReason.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFlowClient.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotoLibraryImport.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchGrouping.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsErrorReport.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsStoreNotice.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/UUIDGenerator.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <algorithm>

namespace tw {

namespace fs = std::filesystem;
namespace pa = ProjectsActions;
using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;
using Effect_ = Effect<Action>;
using CancelID = ProjectsReducer::CancelID;

namespace {

constexpr std::string_view kOriginalDownloadFailedReason = "batch_original_download_failed";

// What one pass works with, resolved once when it starts; it never reads the state.
struct ImportRun {
    // The clients are filled in when the struct is built inside the running effect, which is why
    // both passes name just `send` and `stop`.
    PhotoLibraryImportClient library = dependency<PhotoLibraryImportClient>();
    ImportFlowClient flow = dependency<ImportFlowClient>();
    std::shared_ptr<CrashReporter> reporter = dependency<ProjectsCrashReporterKey>();
    std::shared_ptr<ProjectsRepositoryProtocol> repository = dependency<ProjectsRepositoryKey>();
    Send<Action> send;
    std::stop_token stop;

    // Asked again after slow steps, because a stop does not undo a copy that has just been made.
    bool cancelled() const { return stop.stop_requested(); }

    // False, after reporting the items left, when a known free space is below `floor`.
    bool hasRoom(std::int64_t floor, std::size_t left) const {
        // An unknown amount of free space counts as enough, so the import goes on and a full disk
        // can still show up as a failed save.
        const auto free = flow.freeDiskSpace();
        if (!free || *free >= floor) return true;
        send(Action{pa::batchImportOutOfSpace{static_cast<std::int64_t>(left)}});
        return false;
    }

    // The callbacks capture copies of `send` and the item number, not this struct, so they do not
    // depend on its lifetime.
    PickerImportCallbacks reporters(std::int64_t item) const {
        return {[send = send, item](bool isInCloud, std::optional<std::int64_t>) {
                    send(Action{pa::batchImportTransferStarted{isInCloud, item}});
                },
                [send = send, item](double fraction) { send(Action{pa::batchImportTransferProgress{fraction, item}}); }};
    }

    ProjectData newProject(ProjectType type) const {
        return ProjectData::make(std::move(type), dependency<UUIDKey>()(), dependency<DateKey>()());
    }

    // Reports the project as imported only after the repository has accepted it, so the action
    // never names a project that was not stored.
    void save(const ProjectData& project, bool hasGradedThumbnail, const std::string& name) const {
        auto saved = repository->saveProject(project);
        if (saved) return send(Action{pa::batchImportItemImported{project, hasGradedThumbnail}});
        const ReportedError error = ReportedError::from(saved.error());
        reporter->recordError(error.domain, error.code, error.description, {{"operation", "batch_import_save"}});
        // The store never took it: its copy goes too, and the cause (a full disk) is told.
        discardImportedFile(project.type.url());
        send(Action{pa::batchImportItemFailed{name, importFailureKind(saved.error())}});
    }

    void importBatchPhoto(const ImageImportResult& result, const std::string& name) const {
        const auto* success = std::get_if<ImageImportResult::success>(&result.value);
        if (!success) {
            const auto& failure = std::get<ImageImportResult::failure>(result.value);
            return send(Action{pa::batchImportItemFailed{name, importFailureKind(failure.error)}});
        }
        ProjectData project = newProject(ProjectType::image(success->url));
        // Set before saving, so the stored project already carries its preview.
        project.previewImage = flow.importThumbnail(success->url);
        // The file is there but no project owns it yet, so a stop during the thumbnail has to
        // remove it here.
        if (cancelled()) return discardImportedFile(success->url);
        save(project, /*hasGradedThumbnail*/ true, name);
    }

    // Takes a transfer that has ended, whatever its outcome. Without a file the item has failed: a
    // Failure state gives its own cause, and any other state counts as `other`.
    void importBatchVideo(const VideoState& state, std::optional<CurrentBaseLog> appleLog,
                          const std::string& name) const {
        const auto url = importedFile(state);
        if (!url) {
            const auto* failed = std::get_if<VideoState::Failure>(&state.value());
            return send(Action{pa::batchImportItemFailed{
                name, failed ? importFailureKind(failed->error) : ImportFailureKind::other}});
        }
        auto prepared = flow.prepareVideo(newProject(ProjectType::video(*url)), appleLog);
        // Both cases drop the copied file, but only a video that could not be prepared is reported
        // as failed. A cancelled one that was prepared ends in silence.
        if (!prepared || cancelled()) {
            discardImportedFile(url);
            if (!prepared) send(Action{pa::batchImportItemFailed{name, ImportFailureKind::damaged}});
            return;
        }
        save(prepared->project, prepared->hasGradedThumbnail, name);
    }

    // Sets the clip aside when its original must first come from the cloud.
    void importVideo(const PhotosPickerItem& item, bool isExpensive, std::int64_t index, const std::string& name,
                     std::vector<PendingOriginalVideoImport>& setAside) const {
        auto result = importPickedVideo(library, *reporter, item, isExpensive, reporters(index), stop);
        if (cancelled()) return discardImportedFile(importedFile(result));
        if (auto* ready = std::get_if<VideoImportResult::videoState>(&result.value))
            return importBatchVideo(ready->state, ready->appleLogFromOriginal, name);
        // Not a failure: the clip leaves this pass and is kept for the question asked at its end.
        if (auto* prompt = std::get_if<VideoImportResult::promptOriginalDownload>(&result.value)) {
            setAside.push_back(prompt->pending);
            return send(Action{pa::batchImportItemDeferred{}});
        }
        // The one result left. No log value from an original comes with it, so preparation gets
        // none.
        const auto& picker = std::get<VideoImportResult::pickerFallback>(result.value);
        logVideoImportFallback(*reporter, picker.reason, picker.fileSize);
        importBatchVideo(picker.state, std::nullopt, name);
    }

    // Unless cancelled, it has to end with one batchImportPickedFinished, as that action moves the
    // import on to the question or to grouping.
    void firstPass(const std::vector<PhotosPickerItem>& items, bool isExpensive) const {
        std::vector<PendingOriginalVideoImport> setAside;
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (cancelled()) return;
            const PhotosPickerItem& item = items[index];
            const bool isVideo = isPickedVideo(library, item);
            // Checked for each item against the floor of its kind, as earlier copies use up space.
            // With 10 items and too little room at index 7, 3 are reported as left. It breaks
            // instead of returning, so the import still finishes with what it has.
            if (!hasRoom(isVideo ? ProjectsBatchImport::kVideoFreeSpaceFloor : ProjectsBatchImport::kPhotoFreeSpaceFloor,
                         items.size() - index))
                break;
            // Names count from 1 and progress from 0: the third item is named with 3 and reported
            // as 2.
            const std::string name = ProjectsBatchImport::itemName(isVideo, index + 1);
            const auto number = static_cast<std::int64_t>(index);
            send(Action{pa::batchImportItemStarted{number}});
            if (isVideo) {
                importVideo(item, isExpensive, number, name, setAside);
                continue;
            }
            auto result = importPickedImage(library, *reporter, item, reporters(number), stop);
            if (cancelled()) return discardImportedFile(importedFile(result));
            importBatchPhoto(result, name);
        }
        // The cancel tap closes the import itself, so a cancelled pass must not announce an end as
        // well.
        if (cancelled()) return;
        std::optional<PendingICloudBatchImport> pending;
        // With nothing set aside `pending` stays empty, and the handler groups at once without
        // asking.
        if (!setAside.empty()) pending = PendingICloudBatchImport{std::move(setAside), isExpensive};
        send(Action{pa::batchImportPickedFinished{std::move(pending)}});
    }

    // True when the original was downloaded and imported (or the run was cancelled).
    bool importOriginal(const PendingOriginalVideoImport& pending, const std::string& name) const {
        const auto progress = [send = send](double value) { send(Action{pa::batchImportDownloadProgress{value}}); };
        VideoState state = downloadOriginalVideo(library, *reporter, pending.assetIdentifier, progress, stop);
        // Returning true on a stop keeps cloudPass from falling back to the picker's copy.
        if (cancelled()) {
            discardImportedFile(importedFile(state));
            return true;
        }
        // Only a download without success gives false. Once the file is here, a failure to prepare
        // or save it is reported by importBatchVideo and the result is still true, so the clip is
        // not imported a second time.
        if (!std::holds_alternative<VideoState::Success>(state.value())) return false;
        importBatchVideo(state, std::nullopt, name);
        return true;
    }

    // The second choice after a failed download, and the only route when the answer was not to
    // download originals.
    void importPickerCopy(const PendingOriginalVideoImport& pending, std::int64_t item, const std::string& name) const {
        const auto asset = fetchVideoAsset(library, pending.assetIdentifier);
        VideoState state = importPickerVersion(library, *reporter, pending.item, asset, reporters(item), stop);
        if (cancelled()) return discardImportedFile(importedFile(state));
        importBatchVideo(state, std::nullopt, name);
    }

    void cloudPass(const std::vector<PendingOriginalVideoImport>& imports, bool downloadsOriginals) const {
        int fallbacks = 0;
        for (std::size_t k = 0; k < imports.size(); ++k) {
            if (cancelled()) return;
            if (!hasRoom(ProjectsBatchImport::kVideoFreeSpaceFloor, imports.size() - k)) break;
            // Numbered within this pass: a video picked fifth but set aside first is named with 1
            // here.
            const std::string name = ProjectsBatchImport::itemName(/*isVideo*/ true, k + 1);
            // Counts up from kCloudItemOffset where the first pass counts from 0. The start action
            // and the picker copy's progress callbacks have to carry the same number.
            const std::int64_t item = static_cast<std::int64_t>(k) + ProjectsBatchImport::kCloudItemOffset;
            send(Action{pa::batchImportItemStarted{item}});
            if (downloadsOriginals) {
                if (importOriginal(imports[k], name)) continue;
                // Counts failed downloads, whether or not the picker's copy then succeeds.
                ++fallbacks;
            }
            importPickerCopy(imports[k], item, name);
        }
        if (cancelled()) return;
        // One log entry and one notice for the whole pass: two failed downloads out of four give a
        // single notice with the count 2. When no download was asked for, the count stays 0 and
        // nothing is shown.
        if (fallbacks > 0) {
            logVideoImportFallback(*reporter, kOriginalDownloadFailedReason, std::nullopt);
            send(Action{pa::batchNoticeShown{fallbackNotice(fallbacks)}});
        }
        send(Action{pa::batchImportFinished{}});
    }

    static BatchNotice fallbackNotice(int fallbacks) {
        const std::string title = localized("projects.batch_import.fallback_title", "Localizable");
        if (fallbacks == 1) return {title, localized("projects.batch_import.fallback_message_one", "Localizable")};
        const std::string count = std::to_string(fallbacks);
        return {title, formatLocalized(localized("projects.batch_import.fallback_message_many", "Localizable"), {count})};
    }
};

bool anyVideo(const std::vector<PhotosPickerItem>& items) {
    const auto library = dependency<PhotoLibraryImportClient>();
    return std::ranges::any_of(items, [&](const PhotosPickerItem& item) { return isPickedVideo(library, item); });
}

} // namespace

std::string ProjectsBatchImport::itemName(bool isVideo, std::size_t position) {
    const std::string format = localized(isVideo ? "projects.batch_import.video_name" : "projects.batch_import.photo_name",
                                         "Localizable");
    const std::string number = std::to_string(position);
    return formatLocalized(format, {number});
}

// An import on record, even one waiting for the cloud answer, refuses another. The record is set
// before the effect is returned, so a second call already finds it.
Effect_ ProjectsBatchImport::start(std::vector<PhotosPickerItem> items, std::optional<UUID> targetGroupID, State& state) {
    if (items.empty() || state.batchImport()) return Effect_::none();
    BatchImportState progress;
    progress.total = static_cast<std::int64_t>(items.size());
    progress.isPhotosOnly = !anyVideo(items);
    progress.targetGroupID = targetGroupID;
    state.set(State::batchImportKey, std::move(progress));
    // Read once, so the whole pass follows the same network state; clips set aside take it along
    // in PendingICloudBatchImport.
    const bool isExpensive = dependency<NetworkMonitorClientKey>().isExpensive();
    return Effect_::run([items = std::move(items), isExpensive](Send<Action> send, std::stop_token stop) {
               const ImportRun run{.send = std::move(send), .stop = stop};
               run.firstPass(items, isExpensive);
           })
        .cancellable(CancelID::batchImport, /*cancelInFlight*/ true);
}

// Uses the cancel id of the first pass, so one cancel action stops whichever is running. It leaves
// the state alone; the caller sets the phase.
Effect_ ProjectsBatchImport::importICloudOriginals(std::vector<PendingOriginalVideoImport> imports,
                                                   bool downloadsOriginals) {
    return Effect_::run([imports = std::move(imports), downloadsOriginals](Send<Action> send, std::stop_token stop) {
               const ImportRun run{.send = std::move(send), .stop = stop};
               run.cloudPass(imports, downloadsOriginals);
           })
        .cancellable(CancelID::batchImport, /*cancelInFlight*/ true);
}

namespace projects_cases {

Effect_ handle(State& state, const pa::importPickedItems& picked) {
    if (refusesImport(state)) return Effect_::none();
    return ProjectsBatchImport::start(picked.value, picked.into, state);
}

Effect_ handle(State& state, const pa::batchImportPickedFinished& finished) {
    if (!finished.value) return ProjectsBatchGrouping::groupImportedProjects(state, /*opensEditor*/ true);
    // A question without the import it belongs to could never be answered into anything.
    if (!state.batchImport()) return Effect_::none();
    // The import record stays in place while the question is open, holding what was imported so
    // far.
    state.set(State::pendingICloudBatchImportKey, finished.value);
    return Effect_::none();
}

// The answer has three values: none keeps just what the first pass imported, true downloads the
// originals, and false takes the picker's copies.
Effect_ handle(State& state, const pa::batchImportICloudAnswered& answered) {
    auto pending = state.pendingICloudBatchImport();
    if (!pending) return Effect_::none();
    // Cleared before acting, so a second answer finds no question. `pending` is a copy and still
    // holds the videos.
    state.set(State::pendingICloudBatchImportKey, std::nullopt);
    if (!answered.downloadsOriginals) return ProjectsBatchGrouping::groupImportedProjects(state, /*opensEditor*/ true);
    // The record has to be checked here because the lambda dereferences it without asking.
    if (*answered.downloadsOriginals && state.batchImport())
        state.modify(State::batchImportKey, [](std::optional<BatchImportState>& progress) {
            progress->phase = BatchImportState::downloading{0};
        });
    return ProjectsBatchImport::importICloudOriginals(std::move(pending->imports), *answered.downloadsOriginals);
}

Effect_ handle(State& state, const pa::batchImportCancelTapped&) {
    auto cancel = Effect_::cancel(CancelID::batchImport);
    // What was imported before the cancel is kept and grouped, but no editor opens. This also
    // clears the record, so a finishing action that still arrives does nothing.
    auto grouping = ProjectsBatchGrouping::groupImportedProjects(state, /*opensEditor*/ false);
    // The preparation of shared clips may have run under the cancelled id. Those still listed as
    // deferred start again under an id of their own.
    return Effect_::merge(std::move(cancel), std::move(grouping),
                          ProjectsBatchGrouping::resumeDeferredSharedClips(state));
}

// Sent by cloudPass after the cloud videos and by prepareClips after shared clips, so both kinds
// of import end here.
Effect_ handle(State& state, const pa::batchImportFinished&) {
    return ProjectsBatchGrouping::groupImportedProjects(state, /*opensEditor*/ true);
}

} // namespace projects_cases

} // namespace tw
