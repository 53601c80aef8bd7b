#pragma once

#include "Platform/ModelStore/AttributeDescription.h"
#include "Platform/ModelStore/EntityDescription.h"
#include "Platform/ModelStore/ModelStoreError.h"
#include "Platform/ModelStore/ModelValue.h"

#include <expected>
#include <string_view>
#include <vector>

namespace tw {

namespace detail {
class StoreConnection;
}

// What one migration step may do to the store, inside the step's transaction.
class SchemaMigration {
public:
    SchemaMigration(detail::StoreConnection& connection, int fromVersion);

    int fromVersion() const { return fromVersion_; }
    int toVersion() const { return fromVersion_ + 1; }

    std::expected<void, ModelStoreError> createEntity(const EntityDescription& entity);
    // A required attribute needs a default for the rows already stored. DDL
    // takes no parameters, so the default is written as an escaped literal; it
    // comes from the step's code, never from stored or outside data.
    std::expected<void, ModelStoreError> addAttribute(std::string_view entity, const AttributeDescription& attribute,
                                                      const ModelValue& defaultValue = {});
    // SQL written by the step itself; values go in as bound parameters.
    std::expected<void, ModelStoreError> execute(std::string_view sql, const std::vector<ModelValue>& parameters = {});

private:
    detail::StoreConnection& connection_;
    int fromVersion_;
};

} // namespace tw
