#pragma once

#include "Platform/ModelStore/ModelContainer.h"
#include "Platform/ModelStore/ModelStoreError.h"
#include "Platform/Services/CrashReporter.h"

#include <expected>
#include <filesystem>

namespace tw {

// The presets store: "presets.store" directly in Application Support. When the
// folder cannot be made or the file cannot be opened, the failure goes to the
// crash reporter (the log line "Failed to open presets store at <path>" and the
// error) and a store in memory stands in, not persistent, so the app works on
// while the repository refuses saves that would be lost.
struct PresetsStore {
    ModelContainer container;
    bool isPersistent = false;

    static std::filesystem::path fileURL(const std::filesystem::path& applicationSupport);
    // Fails only when not even the store in memory can be made.
    static std::expected<PresetsStore, ModelStoreError> open(const std::filesystem::path& applicationSupport,
                                                             CrashReporter& crashReporter);
    // A store in memory of its own; every call makes a new one.
    static std::expected<ModelContainer, ModelStoreError> openInMemory();
};

} // namespace tw
