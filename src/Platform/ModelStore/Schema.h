#pragma once

#include "Platform/ModelStore/EntityDescription.h"

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// A versioned schema. The version is kept in the store file (PRAGMA
// user_version); a store at an older version is brought up by the container's
// migration plan, one step per version.
struct Schema {
    int version = 1;
    std::vector<EntityDescription> entities;

    const EntityDescription* entity(std::string_view entityName) const;
    std::expected<void, std::string> validate() const;
};

} // namespace tw
