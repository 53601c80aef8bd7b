#pragma once

#include "Platform/ModelStore/AttributeType.h"

#include <string>

namespace tw {

struct AttributeDescription {
    std::string name; // a column name: letters, digits and '_', not starting with a digit
    AttributeType type = AttributeType::text;
    bool isOptional = false;
    bool isUnique = false; // at most one per entity; inserts with a matching value update that row

    friend bool operator==(const AttributeDescription&, const AttributeDescription&) = default;
};

} // namespace tw
