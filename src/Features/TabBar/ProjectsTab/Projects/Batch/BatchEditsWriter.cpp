#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchEditsWriter.h"

#include <exception>

namespace tw {

namespace {

// A failed write, thrown or returned, is recorded and the pass goes on. A throw
// must not leave the writer marked busy either: every later edit would then
// wait for a loop that no longer runs.
template <class Call>
bool writeRecordingFailure(CrashReporter& reporter, const char* operation, const Call& call) {
    const CrashReporter::UserInfo where{{"operation", operation}};
    try {
        if (auto written = call(); !written) {
            const ProjectStoreError& error = written.error();
            reporter.recordError(error.domain(), error.code(), error.message(), where);
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        reporter.recordError("BatchEditsWriter", 0, error.what(), where);
        return false;
    }
}

} // namespace

BatchEditsWriter::BatchEditsWriter(CrashReporter* crashReporter)
    : crashReporter_(crashReporter ? *crashReporter : CrashReporter::shared()) {}

BatchEditsWriter& BatchEditsWriter::shared() {
    static BatchEditsWriter* writer = new BatchEditsWriter();
    return *writer;
}

void BatchEditsWriter::submit(const std::vector<ProjectData>& edits, std::uint64_t generation,
                              const ProjectsRepositoryProtocol& repository, Write write) {
    {
        std::lock_guard lock(mutex_);
        for (const ProjectData& edit : edits) {
            const auto seen = newest_.find(edit.id);
            if (seen != newest_.end() && generation < seen->second) continue;
            newest_[edit.id] = generation;
            pending_.insert_or_assign(edit.id, Edit{edit, write, generation});
        }
        if (isWriting_) return;
        isWriting_ = true;
    }
    std::vector<Edit> pass;
    while (takePending(pass)) writePass(pass, repository);
}

void BatchEditsWriter::writePass(const std::vector<Edit>& pass, const ProjectsRepositoryProtocol& repository) {
    std::vector<ProjectData> looks;
    for (const Edit& edit : pass)
        if (edit.write == Write::look) looks.push_back(edit.project);
    if (!looks.empty())
        writeRecordingFailure(crashReporter_, "batch_look_write", [&] { return repository.saveBatchEdits(looks); });
    for (const Edit& edit : pass)
        if (edit.write == Write::whole) {
            const bool succeeded =
                writeRecordingFailure(crashReporter_, "project_write", [&] { return repository.saveProject(edit.project); });
            std::lock_guard lock(mutex_);
            lastWhole_[edit.project.id] = WholeWrite{edit.generation, succeeded};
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
        idle_.notify_all();
        return false;
    }
    for (auto& [id, edit] : pending_) pass.push_back(std::move(edit));
    pending_.clear();
    return true;
}

} // namespace tw
