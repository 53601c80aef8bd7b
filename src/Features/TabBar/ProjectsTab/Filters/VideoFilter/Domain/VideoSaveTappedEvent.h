#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tw {

// What the editor reports when an export is requested ("save_tapped"); the
// live client forwards it to both analytics services.
struct VideoSaveTappedEvent {
    bool isVideo = true;
    std::optional<bool> logUsed;
    std::optional<std::string> baseLog;
    std::string filterData;
    std::optional<std::vector<std::string>> effects;
    std::optional<std::vector<std::string>> adjustments;
    std::optional<std::string> exportSettings;
    friend bool operator==(const VideoSaveTappedEvent&, const VideoSaveTappedEvent&) = default;
};

} // namespace tw
