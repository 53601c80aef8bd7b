/*
 * Names attribute types in lower case and finds the type a value holds.
 */
#include "Platform/ModelStore/AttributeType.h"

#include "Platform/ModelStore/ModelValue.h"

namespace tw {

std::string_view toString(AttributeType type) {
    switch (type) {
    case AttributeType::text: return "text";
    case AttributeType::integer: return "integer";
    case AttributeType::real: return "real";
    case AttributeType::boolean: return "boolean";
    case AttributeType::blob: return "blob";
    case AttributeType::uuid: return "uuid";
    case AttributeType::date: return "date";
    }
    // Reached only by a number cast to AttributeType that matches no enumerator.
    return "unknown";
}

std::optional<AttributeType> attributeTypeOf(const ModelValue& value) {
    // The index follows the order of ModelValue's alternatives, so reordering them means
    // renumbering these cases; an absent value has index 0 and gives nullopt.
    switch (value.index()) {
    case 1: return AttributeType::text;
    case 2: return AttributeType::integer;
    case 3: return AttributeType::real;
    case 4: return AttributeType::boolean;
    case 5: return AttributeType::blob;
    case 6: return AttributeType::uuid;
    case 7: return AttributeType::date;
    default: return std::nullopt;
    }
}

} // namespace tw
