#pragma once

#include "Platform/ModelStore/ModelConfiguration.h"

#include <filesystem>
#include <memory>

namespace tw::detail {

// A file system layer over the system's own through which a store's files
// are opened when its run sets limits: while `StoreLimits::diskFull` is set,
// every write to the store, its journal or its write-ahead log fails as the
// disk with no room fails it, so SQLite answers "database or disk is full"
// to any save, one that changes a record in place too. Gives the layer's
// name for sqlite3_open_v2 once `store` is known to it.
const char* noRoomVfs(const std::filesystem::path& store, std::shared_ptr<const StoreLimits> limits);

} // namespace tw::detail
