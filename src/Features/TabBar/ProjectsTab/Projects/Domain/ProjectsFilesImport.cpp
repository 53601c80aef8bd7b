#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsFilesImport.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsNoticeQueue.h"

#include "Common/Utils/MediaImport/ImportFailureCause.h"
#include "Common/Utils/MediaImport/Records/MediaKind.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFlowClient.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsStoreNotice.h"
#include "Platform/Dependencies/ClockKey.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>

namespace tw {

namespace fs = std::filesystem;
namespace pa = ProjectsActions;
namespace fa = FilesImportActions;
using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;
using Effect_ = Effect<Action>;
using CancelID = ProjectsReducer::CancelID;

namespace {

Action filesAction(FilesImportAction action) { return Action{pa::filesImport{std::move(action)}}; }

std::optional<MediaKind> kindOf(const fs::path& url) {
    const std::string extension = url.extension().string();
    if (extension.size() < 2) return std::nullopt;
    return mediaKind(std::string_view(extension).substr(1));
}

// Keeps the machine awake and asks for background time while files copy.
// Ends once, by `end` or when it goes; the expiry handler gives up only the
// background time, never the copy.
class FilesCopyActivity : public std::enable_shared_from_this<FilesCopyActivity> {
public:
    void begin(ImportFlowClient client) {
        client_ = std::move(client);
        client_.setIdleTimerDisabled(true);
        std::weak_ptr<FilesCopyActivity> weak = weak_from_this();
        const auto id = client_.beginBackgroundTask(ProjectsFilesImport::kBackgroundTaskName, [weak] {
            if (auto activity = weak.lock()) activity->endBackgroundTask();
        });
        std::scoped_lock guard(lock_);
        backgroundTask_ = id;
        begun_ = true;
    }
    void end() {
        {
            std::scoped_lock guard(lock_);
            if (!begun_) return;
            begun_ = false;
        }
        client_.setIdleTimerDisabled(false);
        endBackgroundTask();
    }
    ~FilesCopyActivity() { end(); }

private:
    void endBackgroundTask() {
        ImportFlowClient::BackgroundTaskID id = ImportFlowClient::kInvalidBackgroundTask;
        {
            std::scoped_lock guard(lock_);
            std::swap(id, backgroundTask_);
        }
        if (id != ImportFlowClient::kInvalidBackgroundTask) client_.endBackgroundTask(id);
    }

    ImportFlowClient client_;
    std::mutex lock_;
    ImportFlowClient::BackgroundTaskID backgroundTask_ = ImportFlowClient::kInvalidBackgroundTask;
    bool begun_ = false;
};

void copyLoop(const std::vector<fs::path>& files, const Send<Action>& send, std::stop_token stop) {
    const ImportFlowClient client = dependency<ImportFlowClient>();
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (stop.stop_requested()) return;
        const fs::path& url = files[index];
        const auto kind = kindOf(url);
        const bool isPhoto = kind && !kind->isVideo;
        const auto position = static_cast<std::int64_t>(index);
        std::optional<std::int64_t> size;
        const FilesImporter::OnStart onStart = [&](bool isICloud, std::optional<std::int64_t> fileSize) {
            size = fileSize && *fileSize > 0 ? fileSize : std::nullopt;
            send(filesAction(fa::fileStarted{position, isPhoto, isICloud, fileSize}));
        };
        const FilesImporter::OnProgress onProgress = [&](double fraction) {
            send(filesAction(fa::fileProgress{fraction}));
        };
        auto copied = client.importIntoPendingStore(url, onStart, onProgress, stop);
        if (copied) continue;
        // The file a cancel interrupted is not a failure: the user stopped it.
        if (stop.stop_requested()) return;
        // The picked file tells a refusal to read it from a refusal to write its copy.
        const ImportFailureKind cause = importFailureKind(copied.error(), url);
        send(filesAction(fa::fileFailed{url.filename().string(), std::move(copied.error()), cause, size}));
    }
}

FilesImportStatus freshStatus(std::vector<fs::path> files, ImportFailures failures) {
    FilesImportStatus status;
    status.files = std::move(files);
    status.failures = std::move(failures);
    return status;
}

std::int64_t totalSize(const std::vector<LargeCopy>& copies) {
    std::int64_t total = 0;
    for (const auto& copy : copies) {
        const std::int64_t size = std::max<std::int64_t>(copy.size, 0);
        total = size > std::numeric_limits<std::int64_t>::max() - total ? std::numeric_limits<std::int64_t>::max()
                                                                          : total + size;
    }
    return total;
}

template <class F>
void updateStatus(State& state, F&& change) {
    state.modify(State::filesImportKey, [&](std::optional<FilesImportStatus>& status) { change(*status); });
}


struct Reduce {
    State& state;

    Effect_ operator()(const fa::filesTapped& tapped) const {
        if (refusesImport(state)) return Effect_::none();
        state.set(State::isPickingBatchKey, tapped.isBatch);
        state.set(State::isPresentedFilesPickerKey, true);
        return Effect_::none();
    }

    Effect_ operator()(const fa::filesPicked& picked) const {
        if (refusesImport(state)) return Effect_::none();
        // A second selection must not replace the one being copied: its copy
        // loop would go on unseen while a second one starts beside it.
        if (state.filesImport()) {
            showNotice(state, BatchNotice::importBusy());
            return Effect_::none();
        }
        auto limited = ProjectsFilesImport::limitPickedFiles(picked.value);
        ImportFailures failures;
        failures.skippedVideos = limited.skippedVideos;
        failures.skippedPhotos = limited.skippedPhotos;
        state.set(State::filesImportKey, freshStatus(limited.kept, std::move(failures)));
        return ProjectsFilesImport::scanLargeCopies(std::move(limited.kept));
    }

    Effect_ operator()(const fa::largeCopiesFound& found) const {
        if (!state.filesImport()) return Effect_::none();
        if (found.value.empty()) return ProjectsFilesImport::copyFiles(state.filesImport()->files);
        const ImportFlowClient client = dependency<ImportFlowClient>();
        LargeCopyWarning warning{found.value, client.freeDiskSpace(), client.hasRoomForCopy(totalSize(found.value))};
        updateStatus(state, [&](FilesImportStatus& status) { status.largeCopyWarning = std::move(warning); });
        return Effect_::none();
    }

    Effect_ operator()(const fa::fileStarted& started) const {
        if (!state.filesImport()) return Effect_::none();
        updateStatus(state, [&](FilesImportStatus& status) {
            status.index = started.index;
            status.isPhoto = started.isPhoto;
            status.isICloud = started.isICloud;
            status.progress.reset();
            status.fileSize = started.fileSize && *started.fileSize > 0 ? started.fileSize : std::nullopt;
        });
        return started.index == 0 ? ProjectsFilesImport::slowTimer() : Effect_::none();
    }

    Effect_ operator()(const fa::fileProgress& report) const {
        // Also false for a value that is not a number.
        if (!state.filesImport() || !(report.value > 0)) return Effect_::none();
        updateStatus(state, [&](FilesImportStatus& status) {
            status.progress = std::max(status.progress.value_or(0), std::min(report.value, 1.0));
        });
        return Effect_::none();
    }

    Effect_ operator()(const fa::fileFailed& failed) const {
        if (!state.filesImport()) return Effect_::none();
        updateStatus(state, [&](FilesImportStatus& status) {
            status.failures.add(failed.kind, failed.fileName);
            if (failed.kind == ImportFailureKind::noSpace && failed.fileSize)
                status.failures.noSpaceBytes += *failed.fileSize;
        });
        return Effect_::none();
    }

    Effect_ operator()(const fa::largeCopyConfirmed&) const {
        if (!state.filesImport()) return Effect_::none();
        updateStatus(state, [](FilesImportStatus& status) { status.largeCopyWarning.reset(); });
        return ProjectsFilesImport::copyFiles(state.filesImport()->files);
    }

    Effect_ operator()(const fa::largeCopyDeclined&) const {
        const auto& current = state.filesImport();
        if (!current || !current->largeCopyWarning) return Effect_::none();
        std::vector<fs::path> remaining;
        const auto& copies = current->largeCopyWarning->copies;
        for (const auto& url : current->files)
            if (std::ranges::none_of(copies, [&](const LargeCopy& copy) { return copy.url == url; }))
                remaining.push_back(url);
        if (remaining.empty()) {
            state.set(State::filesImportKey, std::nullopt);
            return Effect_::none();
        }
        state.set(State::filesImportKey, freshStatus(remaining, current->failures));
        return ProjectsFilesImport::copyFiles(std::move(remaining));
    }

    Effect_ operator()(const fa::slow&) const {
        if (!state.filesImport()) return Effect_::none();
        updateStatus(state, [](FilesImportStatus& status) { status.showsDetail = true; });
        return Effect_::none();
    }

    Effect_ operator()(const fa::cancelTapped&) const {
        if (state.filesImport()) updateStatus(state, [](FilesImportStatus& status) { status.showsDetail = false; });
        return Effect_::merge(Effect_::cancel(CancelID::filesImportWork), Effect_::cancel(CancelID::filesImportSlow));
    }

    Effect_ operator()(const fa::copyFinished&) const { return ProjectsFilesImport::finish(state); }
};

} // namespace

Effect_ ProjectsFilesImport::reduce(State& state, const FilesImportAction& action) {
    return std::visit(Reduce{state}, action);
}

Effect_ ProjectsFilesImport::finish(State& state) {
    const auto status = state.filesImport();
    if (!status) return Effect_::none();
    state.set(State::filesImportKey, std::nullopt);
    state.set(State::isImportingMediaKey, true);
    const ImportFailures& tally = status->failures;
    state.modify(State::pendingImportFailuresKey, [&](ImportFailures& pending) { pending.append(tally); });
    return Effect_::cancel(CancelID::filesImportSlow);
}

bool ProjectsFilesImport::fileNameOrderedBefore(const fs::path& a, const fs::path& b) {
    const std::string x = a.filename().string();
    const std::string y = b.filename().string();
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        if (digit(x[i]) && digit(y[j])) {
            std::size_t ei = i, ej = j;
            while (ei < x.size() && digit(x[ei])) ++ei;
            while (ej < y.size() && digit(y[ej])) ++ej;
            std::string_view nx(x.data() + i, ei - i), ny(y.data() + j, ej - j);
            while (nx.size() > 1 && nx.front() == '0') nx.remove_prefix(1);
            while (ny.size() > 1 && ny.front() == '0') ny.remove_prefix(1);
            if (nx.size() != ny.size()) return nx.size() < ny.size();
            if (nx != ny) return nx < ny;
            i = ei;
            j = ej;
            continue;
        }
        const int cx = std::tolower(static_cast<unsigned char>(x[i]));
        const int cy = std::tolower(static_cast<unsigned char>(y[j]));
        if (cx != cy) return cx < cy;
        ++i;
        ++j;
    }
    return x.size() - i < y.size() - j;
}

std::vector<fs::path> ProjectsFilesImport::sortByFileName(std::span<const fs::path> urls) {
    std::vector<fs::path> sorted(urls.begin(), urls.end());
    std::ranges::stable_sort(sorted, fileNameOrderedBefore);
    return sorted;
}

ProjectsFilesImport::LimitedFiles ProjectsFilesImport::limitPickedFiles(std::span<const fs::path> urls) {
    LimitedFiles limited;
    std::size_t videos = 0, photos = 0;
    for (auto& url : sortByFileName(urls)) {
        const auto kind = kindOf(url);
        if (kind && kind->isVideo) {
            if (videos == kMaxPickedVideos) {
                ++limited.skippedVideos;
                continue;
            }
            ++videos;
        } else if (kind) {
            if (photos == kMaxPickedPhotos) {
                ++limited.skippedPhotos;
                continue;
            }
            ++photos;
        }
        limited.kept.push_back(std::move(url));
    }
    return limited;
}

Effect_ ProjectsFilesImport::scanLargeCopies(std::vector<fs::path> files) {
    return Effect_::run([files = std::move(files)](Send<Action> send, std::stop_token) {
        send(filesAction(fa::largeCopiesFound{dependency<ImportFlowClient>().largeCopies(files)}));
    });
}

Effect_ ProjectsFilesImport::copyFiles(std::vector<fs::path> files) {
    auto activity = std::make_shared<FilesCopyActivity>();
    auto begin = Effect_::run(
        [activity](Send<Action>, std::stop_token) { activity->begin(dependency<ImportFlowClient>()); });
    // Not cancelling in flight: a copy is never started over another.
    auto loop = Effect_::run([files = std::move(files)](Send<Action> send, std::stop_token stop) {
                    copyLoop(files, send, stop);
                }).cancellable(CancelID::filesImportWork);
    // Outside the loop's cancellation, so a cancelled copy still ends the import.
    auto end = Effect_::run([activity](Send<Action> send, std::stop_token) {
        send(filesAction(fa::copyFinished{}));
        activity->end();
    });
    return Effect_::concatenate(std::move(begin), std::move(loop), std::move(end));
}

Effect_ ProjectsFilesImport::slowTimer() {
    return Effect_::run([](Send<Action> send, std::stop_token stop) {
               if (!dependency<ClockKey>()->sleep(kSlowDelay, stop)) return;
               send(filesAction(fa::slow{}));
           })
        .cancellable(CancelID::filesImportSlow, /*cancelInFlight*/ true);
}

namespace projects_cases {

Effect_ handle(State& state, const pa::filesImport& action) { return ProjectsFilesImport::reduce(state, action.action); }

} // namespace projects_cases

} // namespace tw
