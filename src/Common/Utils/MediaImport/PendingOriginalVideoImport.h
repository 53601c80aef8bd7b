#pragma once

#include "Platform/Photos/PhotoAsset.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tw {

// A picked video whose full-quality original waits for the user's answer
// before it is fetched.
struct PendingOriginalVideoImport {
    PhotoAsset item; // the picked library item, kept to fetch the video later
    std::string assetIdentifier;
    std::optional<std::int64_t> fileSize; // bytes, when known
    bool isCellular = false;              // the fetch would run over a metered connection
};

} // namespace tw
