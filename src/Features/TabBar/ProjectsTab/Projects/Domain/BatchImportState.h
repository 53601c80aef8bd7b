#pragma once

#include "Common/Utils/MediaImport/ImportFailures.h"
#include "Platform/Foundation/UUID.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace tw {

// Progress of a running batch import (ProjectsReducer::BatchImportState).
struct BatchImportState {
    struct downloading {
        double progress = 0;
        friend bool operator==(const downloading&, const downloading&) = default;
    };
    struct transferring {
        double progress = 0;
        bool isInCloud = false;
        friend bool operator==(const transferring&, const transferring&) = default;
    };
    struct importing {
        friend bool operator==(const importing&, const importing&) = default;
    };
    struct preparing {
        friend bool operator==(const preparing&, const preparing&) = default;
    };
    using Phase = std::variant<downloading, transferring, importing, preparing>;

    Phase phase = importing{};
    std::int64_t total = 0;
    std::int64_t done = 0;
    std::optional<std::int64_t> currentItem;
    bool currentItemIsInCloud = false;
    bool isPhotosOnly = true;
    std::optional<UUID> targetGroupID;
    std::vector<UUID> importedIDs;
    ImportFailures failures;
    friend bool operator==(const BatchImportState&, const BatchImportState&) = default;
};

} // namespace tw
