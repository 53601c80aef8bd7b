#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

// Why the projects store is out of use for the whole run. While it is, the
// store file is left exactly as it was found: nothing reads past the failure,
// nothing is saved, and the launch sweep does not run.
struct ProjectLibraryProblem {
    enum class Kind {
        cannotOpen,  // the file is there but is not a readable store (damaged, cut short, emptied)
        cannotWrite, // the folder or the file cannot be written, so no store can be kept there
        inUse,       // another program held the store past the wait for it; the file itself may be fine
        diskFull,    // the disk has no room for what opening the store writes; the file itself may be fine
    };

    Kind kind = Kind::cannotOpen;
    std::filesystem::path place; // the store file
    std::string reason;          // what failed, for the log

    std::string message() const;

    friend bool operator==(const ProjectLibraryProblem&, const ProjectLibraryProblem&) = default;
};

std::string_view toString(ProjectLibraryProblem::Kind kind);

} // namespace tw
