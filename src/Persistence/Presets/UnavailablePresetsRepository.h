#pragma once

#include "Persistence/Presets/PresetsRepositoryProtocol.h"

namespace tw {

// What the app gets when not even a store in memory could be made: every
// operation fails with storeUnavailable, so the panel shows its error instead
// of an empty list that looks like the user's presets are gone.
class UnavailablePresetsRepository final : public PresetsRepositoryProtocol {
public:
    PresetsResult<std::vector<PresetData>> fetch() override {
        return std::unexpected(PresetsRepositoryError::storeUnavailable);
    }
    PresetsResult<void> save(const PresetData&) override {
        return std::unexpected(PresetsRepositoryError::storeUnavailable);
    }
    PresetsResult<void> remove(const PresetData&) override {
        return std::unexpected(PresetsRepositoryError::storeUnavailable);
    }
};

} // namespace tw
