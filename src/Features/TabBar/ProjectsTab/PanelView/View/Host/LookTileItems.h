#pragma once

#include "Persistence/FileSystem/DirectoryName.h"

#include <cstddef>
#include <optional>

namespace tw {

// What stands at one item of the look panel's tile strip. `myPresets` lists
// the None tile then the presets; `imported` puts the add tile before the
// None tile; every other category lists the None tile then its looks.
struct LookTileItem {
    enum class Kind { add, none, look, preset };
    Kind kind = Kind::none;
    // Into filtersData (look) or savedPresets (preset).
    std::size_t index = 0;
    friend bool operator==(const LookTileItem&, const LookTileItem&) = default;
};

struct LookTileItems {
    DirectoryName category = DirectoryName::cinematic;
    std::size_t looks = 0;
    std::size_t presets = 0;

    std::size_t count() const;
    // None for an item past the lists (a strip that has not reloaded yet).
    std::optional<LookTileItem> item(std::size_t item) const;
    // The strip item of a look index or a preset index.
    std::size_t itemOfLook(std::size_t look) const;
    std::size_t itemOfPreset(std::size_t preset) const { return preset + 1; }
};

} // namespace tw
