#pragma once

#include "Platform/ModelStore/ModelStoreError.h"
#include "Platform/ModelStore/SchemaMigration.h"

#include <expected>
#include <functional>
#include <vector>

namespace tw {

// Brings a store from fromVersion to fromVersion + 1. Each step runs in its
// own transaction together with the version bump, so a failing step (an error
// returned or an exception thrown) leaves the store at fromVersion, untouched.
struct MigrationStep {
    int fromVersion = 1;
    std::function<std::expected<void, ModelStoreError>(SchemaMigration&)> migrate;
};

// A new store is created at the schema's version directly; steps run only for
// stores written by an older schema. Every version from the store's up to the
// schema's needs exactly one step.
struct MigrationPlan {
    std::vector<MigrationStep> steps;
};

} // namespace tw
