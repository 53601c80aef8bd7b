#pragma once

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

    // Lists in order, element by element.
    friend bool operator==(const ImportFailures&, const ImportFailures&) = default;
};

} // namespace tw
