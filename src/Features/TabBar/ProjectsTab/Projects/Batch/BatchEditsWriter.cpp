#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchEditsWriter.h"

#include <exception>

namespace tw {

namespace {

// A failed write, thrown or returned, is recorded and the pass goes on. A throw
// must not leave the writer marked busy either: every later edit would then
// wait for a loop that no longer runs. Gives why it failed, or none.
template <class Call>
std::optional<EditsStoreFailure> writeRecordingFailure(CrashReporter& reporter, const char* operation,
                                                       const Call& call) {
    const CrashReporter::UserInfo where{{"operation", operation}};
    try {
        if (auto written = call(); !written) {
            const ProjectStoreError& error = written.error();
            reporter.recordError(error.domain(), error.code(), error.message(), where);
            return editsStoreFailure(error);
        }
    } catch (const std::exception& error) {
        reporter.recordError("BatchEditsWriter", 0, error.what(), where);
        return EditsStoreFailure::ioError;
    }
    return std::nullopt;
}

} // namespace

EditsStoreFailure editsStoreFailure(const ProjectStoreError& error) {
    if (const auto* store = error.as<ModelStoreError>()) {
        if (store->code == ModelStoreErrorCode::full) return EditsStoreFailure::diskFull;
        if (store->code == ModelStoreErrorCode::readOnly) return EditsStoreFailure::cannotWrite;
        return EditsStoreFailure::ioError;
    }
    if (const auto* file = error.as<FileError>()) {
        if (file->code == FileErrorCode::noSpace) return EditsStoreFailure::diskFull;
        if (file->code == FileErrorCode::permissionDenied) return EditsStoreFailure::cannotWrite;
        return EditsStoreFailure::ioError;
    }
    if (const auto* problem = error.as<ProjectLibraryProblem>())
        return problem->kind == ProjectLibraryProblem::Kind::diskFull ? EditsStoreFailure::diskFull
                                                                      : EditsStoreFailure::cannotWrite;
    return EditsStoreFailure::ioError;
}

BatchEditsWriter::BatchEditsWriter(CrashReporter* crashReporter)
    : crashReporter_(crashReporter ? *crashReporter : CrashReporter::shared()) {}

BatchEditsWriter& BatchEditsWriter::shared() {
    static BatchEditsWriter* writer = new BatchEditsWriter();
    return *writer;
}

void BatchEditsWriter::submit(const std::vector<ProjectData>& edits, std::uint64_t generation,
                              const ProjectsRepositoryProtocol& repository, Write write) {
    std::unique_lock lock(mutex_);
    for (const ProjectData& edit : edits) {
        const auto seen = newest_.find(edit.id);
        if (seen != newest_.end() && generation < seen->second) continue;
        newest_[edit.id] = generation;
        held_.erase(edit.id);
        pending_.insert_or_assign(edit.id, Edit{edit, write, generation});
    }
    runPasses(std::move(lock), repository);
}

void BatchEditsWriter::retryHeld(const ProjectsRepositoryProtocol& repository) {
    runPasses(std::unique_lock(mutex_), repository);
}

std::optional<EditsStoreFailure> BatchEditsWriter::heldFailure() const {
    std::lock_guard lock(mutex_);
    return heldFailure_;
}

void BatchEditsWriter::requeueHeld(const ProjectsRepositoryProtocol& repository) {
    if (&repository != heldBy_) return; // another store's edits are not written into this one
    for (auto& [id, edit] : held_) {
        const auto seen = newest_.find(id);
        if (seen != newest_.end() && edit.generation < seen->second) continue; // a newer edit took its place
        pending_.try_emplace(id, std::move(edit));
    }
    held_.clear();
}

void BatchEditsWriter::runPasses(std::unique_lock<std::mutex> lock, const ProjectsRepositoryProtocol& repository) {
    requeueHeld(repository);
    if (isWriting_) return;
    isWriting_ = true;
    lock.unlock();
    std::vector<Edit> pass;
    while (takePending(pass)) writePass(pass, repository);
}

void BatchEditsWriter::hold(const Edit& edit, EditsStoreFailure failure,
                            const ProjectsRepositoryProtocol& repository) {
    std::lock_guard lock(mutex_);
    if (heldBy_ != &repository) held_.clear();
    heldBy_ = &repository;
    heldFailure_ = failure;
    // An edit of the same project handed in while this one was written is newer.
    if (!pending_.contains(edit.project.id)) held_.insert_or_assign(edit.project.id, edit);
}

void BatchEditsWriter::writePass(const std::vector<Edit>& pass, const ProjectsRepositoryProtocol& repository) {
    std::vector<ProjectData> looks;
    for (const Edit& edit : pass)
        if (edit.write == Write::look) looks.push_back(edit.project);
    if (!looks.empty()) {
        const auto failed =
            writeRecordingFailure(crashReporter_, "batch_look_write", [&] { return repository.saveBatchEdits(looks); });
        if (failed)
            for (const Edit& edit : pass)
                if (edit.write == Write::look) hold(edit, *failed, repository);
    }
    for (const Edit& edit : pass)
        if (edit.write == Write::whole) {
            const auto failed = writeRecordingFailure(crashReporter_, "project_write",
                                                      [&] { return repository.saveProject(edit.project); });
            if (failed) hold(edit, *failed, repository);
            std::lock_guard lock(mutex_);
            lastWhole_[edit.project.id] = WholeWrite{edit.generation, !failed};
        }
}

bool BatchEditsWriter::storedWhole(const UUID& id, std::uint64_t generation) {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !isWriting_; });
    const auto last = lastWhole_.find(id);
    return last != lastWhole_.end() && last->second.succeeded && last->second.generation >= generation;
}

bool BatchEditsWriter::takePending(std::vector<Edit>& pass) {
    std::lock_guard lock(mutex_);
    pass.clear();
    if (pending_.empty()) {
        isWriting_ = false;
        if (held_.empty()) heldFailure_.reset();
        idle_.notify_all();
        return false;
    }
    for (auto& [id, edit] : pending_) pass.push_back(std::move(edit));
    pending_.clear();
    return true;
}

} // namespace tw
