#pragma once

#include "Platform/ModelStore/AttributeType.h"
#include "Platform/ModelStore/EntityDescription.h"
#include "Platform/ModelStore/ModelValue.h"

#include <expected>
#include <string>
#include <string_view>

namespace tw::detail {

// Only for names that passed isValidModelName: the quotes keep keywords
// ("order", "group") usable as names; the check keeps quotes out of names.
std::string quoteName(std::string_view name);

std::string_view columnType(AttributeType type);
std::string columnDefinition(const AttributeDescription& attribute);
std::string createTableStatement(const EntityDescription& entity);

// A constant for DDL, which takes no parameters: numbers in full precision,
// text with its quotes doubled, bytes as X'..'. Non-finite reals are refused.
std::expected<std::string, std::string> sqlLiteral(const ModelValue& value);

} // namespace tw::detail
