#pragma once

#include "Platform/ModelStore/MigrationPlan.h"
#include "Platform/ModelStore/ModelStoreError.h"
#include "Platform/ModelStore/Schema.h"
#include "Platform/ModelStore/detail/StoreConnection.h"

#include <expected>
#include <string>

namespace tw::detail {

int readUserVersion(StoreConnection& connection);

// The tables must be as the entity describes: the same columns with the same
// storage types and NOT NULL, and the one unique attribute unique.
std::expected<void, std::string> verifyEntity(StoreConnection& connection, const EntityDescription& entity);

// Makes the store match the schema: creates a new store at the schema's
// version, runs the plan's steps from an older version, then verifies every
// entity. canWrite false (a read-only file) allows neither. A store whose
// pages do not all read fails as corrupt before anything is written.
std::expected<void, ModelStoreError> prepareStore(StoreConnection& connection, const Schema& schema,
                                                  const MigrationPlan& plan, bool canWrite);

} // namespace tw::detail
