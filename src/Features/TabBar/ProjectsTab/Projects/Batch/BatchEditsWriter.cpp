#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchEditsWriter.h"

#include <exception>

namespace tw {

BatchEditsWriter::BatchEditsWriter(CrashReporter* crashReporter)
    : crashReporter_(crashReporter ? *crashReporter : CrashReporter::shared()) {}

BatchEditsWriter& BatchEditsWriter::shared() {
    static BatchEditsWriter* writer = new BatchEditsWriter();
    return *writer;
}

void BatchEditsWriter::submit(const std::vector<ProjectData>& edits, std::uint64_t generation,
                              const ProjectsRepositoryProtocol& repository) {
    {
        std::lock_guard lock(mutex_);
        for (const ProjectData& edit : edits) {
            const auto seen = newest_.find(edit.id);
            if (seen != newest_.end() && generation < seen->second) continue;
            newest_[edit.id] = generation;
            pending_.insert_or_assign(edit.id, edit);
        }
        if (isWriting_) return;
        isWriting_ = true;
    }
    std::vector<ProjectData> pass;
    while (takePending(pass)) writePass(pass, repository);
}

// A pass that throws must not leave the writer marked busy: every later edit
// would then wait for a loop that no longer runs.
void BatchEditsWriter::writePass(const std::vector<ProjectData>& pass, const ProjectsRepositoryProtocol& repository) {
    const CrashReporter::UserInfo where{{"operation", "batch_look_write"}};
    try {
        if (auto written = repository.saveBatchEdits(pass); !written) {
            const ProjectStoreError& error = written.error();
            crashReporter_.recordError(error.domain(), error.code(), error.message(), where);
        }
    } catch (const std::exception& error) {
        crashReporter_.recordError("BatchEditsWriter", 0, error.what(), where);
    }
}

bool BatchEditsWriter::takePending(std::vector<ProjectData>& pass) {
    std::lock_guard lock(mutex_);
    pass.clear();
    if (pending_.empty()) {
        isWriting_ = false;
        return false;
    }
    for (auto& [id, edit] : pending_) pass.push_back(std::move(edit));
    pending_.clear();
    return true;
}

} // namespace tw
