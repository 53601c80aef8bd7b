#pragma once

#include "Persistence/Presets/PresetThumbnailStorage.h"
#include "Persistence/Presets/PresetsRepositoryProtocol.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Services/CrashReporter.h"

#include <memory>
#include <string_view>

namespace tw {

// The presets as features reach them. Live: the one repository on the presets
// store, made on first use (once, whichever thread asks first). Tests and
// previews get a repository of their own on a store in memory that counts as
// persistent, so saves work, with thumbnails in a temporary folder removed with
// it: no test reaches the user's presets or Documents.
struct PresetsRepositoryKey {
    using Value = std::shared_ptr<PresetsRepositoryProtocol>;
    static constexpr std::string_view name = "presetsRepository";
    static Value liveValue();
    static Value testValue();
    static Value previewValue();
};

// The live set-up over the given folders: the store in Application Support (or
// its in-memory fallback), thumbnails in Documents.
PresetsRepositoryKey::Value makePresetsRepository(const AppPaths& paths, CrashReporter& crashReporter);

// A repository on a fresh store in memory that accepts saves, with thumbnails
// in the given folder.
PresetsRepositoryKey::Value makeInMemoryPresetsRepository(PresetThumbnailStorage thumbnails,
                                                          CrashReporter* crashReporter = nullptr);

} // namespace tw
