#pragma once

#include "Platform/ModelStore/EntityDescription.h"
#include "Platform/ModelStore/FetchDescriptor.h"
#include "Platform/ModelStore/Predicate.h"

#include <expected>
#include <string>
#include <vector>

namespace tw::detail {

// SQL text built only from the entity's validated names and fixed keywords;
// every value of the caller's is in parameters, bound in order.
struct CompiledSql {
    std::string sql;
    std::vector<ModelValue> parameters;
};

std::expected<CompiledSql, std::string> compileWhere(const EntityDescription& entity, const Predicate& predicate);
std::expected<CompiledSql, std::string> compileSelect(const EntityDescription& entity, const FetchDescriptor& fetch);
std::expected<CompiledSql, std::string> compileCount(const EntityDescription& entity, const FetchDescriptor& fetch);
std::expected<CompiledSql, std::string> compileDelete(const EntityDescription& entity, const Predicate& predicate);

} // namespace tw::detail
