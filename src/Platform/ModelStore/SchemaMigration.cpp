/*
 * Offers the operations of a migration step: creating a table, adding a column and running free
 * SQL on the connection it was given. Input that can be checked is checked first, and the SQL then
 * runs inside guarded, with migrationFailed as the error code passed along. No transaction is
 * opened or committed here, so that is up to the caller.
 */
#include "Platform/ModelStore/SchemaMigration.h"

#include "Platform/ModelStore/detail/SqlText.h"
#include "Platform/ModelStore/detail/SqlValues.h"
#include "Platform/ModelStore/detail/SqliteError.h"
#include "Platform/ModelStore/detail/StoreConnection.h"

#include <SQLiteCpp/Statement.h>

namespace tw {

namespace {

ModelStoreError stepError(const detail::StoreConnection& connection, const std::string& reason) {
    return ModelStoreError::make(ModelStoreErrorCode::migrationFailed, "migrate", connection.store(), reason);
}

} // namespace

// Keeps a reference to the connection, which must outlive this object.
SchemaMigration::SchemaMigration(detail::StoreConnection& connection, int fromVersion)
    : connection_(connection), fromVersion_(fromVersion) {}

std::expected<void, ModelStoreError> SchemaMigration::createEntity(const EntityDescription& entity) {
    if (auto valid = entity.validate(); !valid)
        return std::unexpected(stepError(connection_, valid.error()));
    return detail::guarded("migrate", connection_.store(), ModelStoreErrorCode::migrationFailed,
                           [&]() -> std::expected<void, ModelStoreError> {
                               connection_.database().exec(detail::createTableStatement(entity));
                               return {};
                           });
}

std::expected<void, ModelStoreError> SchemaMigration::addAttribute(std::string_view entity,
                                                                   const AttributeDescription& attribute,
                                                                   const ModelValue& defaultValue) {
    // Checked here because this path takes bare names and does not go through
    // EntityDescription::validate(), as createEntity does.
    if (!isValidModelName(entity) || !isValidModelName(attribute.name))
        return std::unexpected(stepError(connection_, "invalid name \"" + std::string(entity) + "." +
                                                          attribute.name + "\""));
    // An absent default has no type, so it skips the type check and adds no DEFAULT clause;
    // existing rows then read as NULL in the new column. SQLite refuses to add a NOT NULL column
    // that way, so a required attribute needs a real default.
    const auto defaultType = attributeTypeOf(defaultValue);
    if (defaultType && *defaultType != attribute.type)
        return std::unexpected(stepError(connection_, "the default of \"" + attribute.name + "\" is not " +
                                                          std::string(toString(attribute.type))));
    // SQLite takes no bound parameters in a DEFAULT clause, so the value has to be written into
    // the SQL text. An integer default of 0 ends the statement with DEFAULT 0.
    auto literal = detail::sqlLiteral(defaultValue);
    if (!literal)
        return std::unexpected(stepError(connection_, literal.error()));
    std::string sql = "ALTER TABLE " + detail::quoteName(entity) + " ADD COLUMN " + detail::columnDefinition(attribute);
    if (defaultType)
        sql += " DEFAULT " + *literal;
    return detail::guarded("migrate", connection_.store(), ModelStoreErrorCode::migrationFailed,
                           [&]() -> std::expected<void, ModelStoreError> {
                               connection_.database().exec(sql);
                               return {};
                           });
}

// Takes one statement per call, since preparing compiles just the first one in the text.
// Parameters are bound as values and not pasted into the SQL.
std::expected<void, ModelStoreError> SchemaMigration::execute(std::string_view sql,
                                                              const std::vector<ModelValue>& parameters) {
    return detail::guarded("migrate", connection_.store(), ModelStoreErrorCode::migrationFailed,
                           [&]() -> std::expected<void, ModelStoreError> {
                               SQLite::Statement statement(connection_.database(), std::string(sql));
                               detail::bindValues(statement, parameters);
                               // Steps to the end and discards any rows. SQLiteCpp's exec() throws
                               // when a statement returns rows, so stepping lets a SELECT run here
                               // as well as an UPDATE.
                               while (statement.executeStep()) {
                               }
                               return {};
                           });
}

} // namespace tw
