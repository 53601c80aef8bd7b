#pragma once

#include "Persistence/Presets/PresetDataModelMapper.h"
#include "Persistence/Presets/PresetsRepositoryProtocol.h"
#include "Platform/ModelStore/ModelContainer.h"
#include "Platform/ModelStore/ModelContext.h"
#include "Platform/Services/CrashReporter.h"

#include <functional>

namespace tw {

// The presets on one model container. Each operation opens its own context and
// makes a fresh mapper, so operations share nothing but the container; a failed
// save leaves the store as it was.
//
// A store that had to be held in memory (isPersistent false) refuses saves with
// storeUnavailable rather than keep presets the user would lose at quit; reads
// and deletes work on it. A record that cannot be converted is left out of the
// list and recorded with the crash reporter, so one damaged preset never hides
// the others.
class PresetsRepository final : public PresetsRepositoryProtocol {
public:
    using MakeMapper = std::function<PresetDataModelMapper()>;

    // `unopenedStore`: the file a store in memory stands in for.
    PresetsRepository(ModelContainer modelContainer, MakeMapper makeMapper, bool isPersistent,
                      CrashReporter* crashReporter = nullptr, // none: CrashReporter::shared()
                      std::optional<std::filesystem::path> unopenedStore = std::nullopt);

    PresetsResult<std::vector<PresetData>> fetch() override;
    PresetsResult<void> save(const PresetData& preset) override;
    PresetsResult<void> remove(const PresetData& preset) override;
    std::optional<std::filesystem::path> unopenedStore() const override { return unopenedStore_; }

    const ModelContainer& modelContainer() const { return modelContainer_; }
    bool isPersistent() const { return isPersistent_; }

private:
    PresetsResult<std::vector<PresetDataModel>> records(const ModelContext& context, const UUID& id) const;

    ModelContainer modelContainer_;
    MakeMapper makeMapper_;
    bool isPersistent_;
    CrashReporter& crashReporter_;
    std::optional<std::filesystem::path> unopenedStore_;
};

} // namespace tw
