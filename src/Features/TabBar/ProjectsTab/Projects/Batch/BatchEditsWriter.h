#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/EditsStoreFailure.h"
#include "Persistence/Projects/ProjectsRepositoryProtocol.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/UUID.h"
#include "Platform/Services/CrashReporter.h"

#include <cstdint>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace tw {

EditsStoreFailure editsStoreFailure(const ProjectStoreError& error);

// The one writer of edited projects: batch members and the projects the
// editors hand back. Several effects push edits of the same projects at nearly
// the same time (a look spread to a batch, a member left in the editor, a
// save, leaving the editor right after a save); the writer keeps only the
// newest edit per project, drops an edit older than one it has already
// accepted for that project, and writes whatever is pending in passes, one
// pass at a time.
//
// Generations come from batchWriteGeneration(), drawn in the reducer when the
// edit is asked for, so a later request wins whatever order effects run in.
class BatchEditsWriter {
public:
    // How much of its stored record an edit replaces.
    enum class Write {
        // A batch member's look only, touching no file: its thumbnail is the batch's own.
        look,
        // The whole record with its stills: a project of its own, graded preview included.
        whole,
    };

    explicit BatchEditsWriter(CrashReporter* crashReporter = nullptr); // none: CrashReporter::shared()

    BatchEditsWriter(const BatchEditsWriter&) = delete;
    BatchEditsWriter& operator=(const BatchEditsWriter&) = delete;

    // The writer of the process, made on first use and never released.
    static BatchEditsWriter& shared();

    // Records the edits; when no pass is running, runs passes on this thread
    // until nothing is pending (edits other threads submit meanwhile
    // included), else returns at once and the running loop writes them.
    // Blocks; call it from an effect. Failures are recorded, never returned.
    // The newest edit of a project decides how much of it is written.
    // An edit whose write failed is held and tried again with the next
    // submit (unless a newer edit of that project replaced it), so a full
    // disk or a read-only store delays an edit rather than losing it.
    void submit(const std::vector<ProjectData>& edits, std::uint64_t generation,
                const ProjectsRepositoryProtocol& repository, Write write = Write::look);
    // Tries the held edits again, as submit does with nothing new.
    void retryHeld(const ProjectsRepositoryProtocol& repository);

    // Why edits are held unwritten after the last pass; none once every edit
    // handed in has been written (or replaced by one that was).
    std::optional<EditsStoreFailure> heldFailure() const;

    // Once no pass is running, whether the last whole write of the project
    // was of `generation` or newer and succeeded: its stored stills are then
    // those of that edit or a newer one. Blocks while another thread's pass
    // runs; call it from an effect.
    bool storedWhole(const UUID& id, std::uint64_t generation);

private:
    struct Edit {
        ProjectData project;
        Write write = Write::look;
        std::uint64_t generation = 0;
    };
    struct WholeWrite {
        std::uint64_t generation = 0;
        bool succeeded = false;
    };

    // Takes everything pending, or stops the loop when nothing is.
    bool takePending(std::vector<Edit>& pass);
    // Failures are recorded with the crash reporter, their edits held, and the loop goes on.
    void writePass(const std::vector<Edit>& pass, const ProjectsRepositoryProtocol& repository);
    // Puts the held edits back among the pending ones when they were refused
    // by this repository; under the lock.
    void requeueHeld(const ProjectsRepositoryProtocol& repository);
    // Runs passes until nothing is pending, unless a loop already runs; takes the lock held.
    void runPasses(std::unique_lock<std::mutex> lock, const ProjectsRepositoryProtocol& repository);
    void hold(const Edit& edit, EditsStoreFailure failure, const ProjectsRepositoryProtocol& repository);

    CrashReporter& crashReporter_;
    mutable std::mutex mutex_;
    std::map<UUID, Edit> held_; // written and refused, waiting for the next try
    const ProjectsRepositoryProtocol* heldBy_ = nullptr; // the store that refused them
    std::optional<EditsStoreFailure> heldFailure_;
    std::map<UUID, Edit> pending_;
    std::map<UUID, std::uint64_t> newest_; // never shrinks: a stale edit stays stale after a write
    std::map<UUID, WholeWrite> lastWhole_;
    bool isWriting_ = false;
    std::condition_variable idle_;
};

} // namespace tw
