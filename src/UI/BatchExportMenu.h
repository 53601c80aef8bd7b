#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tw {

// The export button's menu while a batch is edited: export every item, or
// only the one on screen.
struct BatchExportMenu {
    std::int64_t count = 0;
    std::string itemNoun; // "photo" for photos; anything else means clips
    std::function<void()> exportAll;
    std::function<void()> exportThis;

    bool isPhotos() const { return itemNoun == "photo"; }
    // "Export All 12 Photos": the localised text with the count filled in.
    std::string exportAllTitle() const;
    std::string exportThisTitle() const;
};

} // namespace tw
