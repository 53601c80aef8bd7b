#pragma once

#include <string_view>

namespace tw {

// The projects store's own failures; every other failure (the model store,
// the file system, a JSON document) is passed on as it came.
enum class ProjectPersistenceError {
    invalidStoredProjectType, // a stored record names no usable media file
    imageEncodingFailed,      // a still cannot be encoded as JPEG
};

std::string_view toString(ProjectPersistenceError error);

} // namespace tw
