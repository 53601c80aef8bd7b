#pragma once

#include "Persistence/Presets/PresetsFailure.h"
#include "Persistence/Records/PresetData.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tw {

// The saved presets as the editing panel reaches them. Every operation blocks
// and may be called from any thread; effects call them off the main thread.
class PresetsRepositoryProtocol {
public:
    virtual ~PresetsRepositoryProtocol() = default;

    // Every readable preset, newest first.
    virtual PresetsResult<std::vector<PresetData>> fetch() = 0;
    // A new record, or the one with the same id updated (its createdAt kept).
    virtual PresetsResult<void> save(const PresetData& preset) = 0;
    // The record with the preset's id and its thumbnail file; presetNotFound when there is none.
    virtual PresetsResult<void> remove(const PresetData& preset) = 0;
    // The store file that did not open at launch, left as it is while a store
    // in memory stands in; none when the presets are stored as usual.
    virtual std::optional<std::filesystem::path> unopenedStore() const { return std::nullopt; }
};

} // namespace tw
