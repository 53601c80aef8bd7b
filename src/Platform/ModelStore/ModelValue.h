#pragma once

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UUID.h"
#include "Platform/ModelStore/AttributeType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tw {

// One stored value; std::monostate is an absent value (SQL NULL). The
// alternative must match the attribute's type: no silent conversions.
using ModelValue = std::variant<std::monostate, std::string, std::int64_t, double, bool, Bytes, UUID, Date>;

inline bool isAbsent(const ModelValue& value) { return std::holds_alternative<std::monostate>(value); }

// The attribute type a present value belongs to; none for an absent value.
std::optional<AttributeType> attributeTypeOf(const ModelValue& value);

} // namespace tw
