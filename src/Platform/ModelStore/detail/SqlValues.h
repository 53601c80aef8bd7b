#pragma once

#include "Platform/ModelStore/AttributeDescription.h"
#include "Platform/ModelStore/ModelValue.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <expected>
#include <string>
#include <vector>

namespace tw::detail {

// SQLite binds NaN as NULL, so NaN reals and dates are refused before binding.
bool holdsNaN(const ModelValue& value);

// Binds by the value's own alternative (see AttributeType.h for the layout).
void bindValue(SQLite::Statement& statement, int index, const ModelValue& value);
void bindValues(SQLite::Statement& statement, const std::vector<ModelValue>& values);

// Reads a column as the attribute's type; a stored value that is not one
// (text that is no UUID) gives a reason instead.
std::expected<ModelValue, std::string> readValue(const SQLite::Column& column, const AttributeDescription& attribute);

} // namespace tw::detail
