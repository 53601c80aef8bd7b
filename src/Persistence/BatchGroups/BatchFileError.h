#pragma once

#include <cstddef>
#include <string>

namespace tw {

// Recorded when a batch-groups file read with entries that had to be left out.
struct BatchFileError {
    std::size_t droppedEntries = 0;

    std::string description() const {
        return std::to_string(droppedEntries) + " batch group entries could not be read and were left out";
    }

    friend bool operator==(const BatchFileError&, const BatchFileError&) = default;
};

} // namespace tw
