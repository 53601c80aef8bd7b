#pragma once

#include "Platform/ModelStore/EntityDescription.h"
#include "Platform/ModelStore/ModelRecord.h"

#include <SQLiteCpp/Statement.h>

#include <expected>
#include <string>

namespace tw::detail {

// INSERT of every attribute; with a unique attribute, ON CONFLICT on it
// updates the other columns of the existing row, so the row keeps its "_pk".
std::string upsertStatement(const EntityDescription& entity);

// Binds the record's values in attribute order (absent where left out). A
// name the entity lacks or a value of another type gives a reason; missing
// required values are left to the NOT NULL constraint.
std::expected<void, std::string> bindRecord(SQLite::Statement& statement, const EntityDescription& entity,
                                            const ModelRecord& record);

} // namespace tw::detail
