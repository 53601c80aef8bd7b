#pragma once

#include "Platform/ModelStore/AttributeDescription.h"
#include "Platform/ModelStore/ModelStoreError.h"

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// An entity is one table named after it; each attribute is one column.
struct EntityDescription {
    std::string name;
    std::vector<AttributeDescription> attributes;

    const AttributeDescription* attribute(std::string_view attributeName) const;
    const AttributeDescription* uniqueAttribute() const;

    // Names are spliced into SQL as quoted identifiers, so they are checked
    // here, once, against a strict pattern; attribute names in fetches are
    // then looked up in the description, never taken from the caller.
    std::expected<void, std::string> validate() const;

    friend bool operator==(const EntityDescription&, const EntityDescription&) = default;
};

// Letters, digits and '_', not starting with a digit, at most 64 characters;
// names starting with "_pk" and "sqlite_" are reserved for the store itself.
bool isValidModelName(std::string_view name);

} // namespace tw
