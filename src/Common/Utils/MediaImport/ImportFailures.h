#pragma once

#include "Common/Utils/MediaImport/ImportFailureKind.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// Everything that went wrong in one import run, shown together in one alert.
struct ImportFailures {
    std::vector<std::string> unsupported; // names of items of a kind that is not supported
    std::vector<std::string> other;       // names of items that failed otherwise
    std::vector<std::string> noSpace;     // names of items that ran out of storage
    int skippedVideos = 0;
    int skippedPhotos = 0;
    int outOfSpace = 0; // items not attempted once storage ran out
    std::vector<std::string> damaged;     // clips that do not play through
    std::vector<std::string> cannotWrite; // items a folder of the program's refused
    std::vector<std::string> unreadable;  // paths that are no readable file
    // What the noSpace items needed in all, where their sizes were known; 0 otherwise.
    std::int64_t noSpaceBytes = 0;

    std::vector<std::string>& names(ImportFailureKind kind);
    void add(ImportFailureKind kind, std::string name);
    // Every list and count of `more` after this one's.
    void append(const ImportFailures& more);
    // Items named or counted.
    std::size_t count() const;

    // Lists in order, element by element.
    friend bool operator==(const ImportFailures&, const ImportFailures&) = default;
};

} // namespace tw
