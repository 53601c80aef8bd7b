/*
 * Writes records as an upsert in two steps that must use the same entity: upsertStatement lays out
 * one placeholder per attribute, and bindRecord fills them in that same attribute order.
 */
#include "Platform/ModelStore/detail/RecordWriter.h"

#include "Platform/ModelStore/detail/SqlText.h"
#include "Platform/ModelStore/detail/SqlValues.h"


namespace tw::detail {

std::string upsertStatement(const EntityDescription& entity) {
    std::string columns, placeholders, updates;
    for (const auto& attribute : entity.attributes) {
        const std::string column = quoteName(attribute.name);
        columns += (columns.empty() ? "" : ", ") + column;
        placeholders += placeholders.empty() ? "?" : ", ?";
        // Unique columns stay out of the update; the conflict target already holds the same value.
        if (!attribute.isUnique)
            updates += (updates.empty() ? "" : ", ") + column + " = excluded." + column;
    }
    std::string sql = "INSERT INTO " + quoteName(entity.name) + " (" + columns + ") VALUES (" + placeholders + ")";
    // For a unique "id" and a plain "title" the tail is ON CONFLICT("id") DO UPDATE SET "title" =
    // excluded."title". With nothing else to update, an existing row is left as it is.
    if (const auto* unique = entity.uniqueAttribute())
        sql += " ON CONFLICT(" + quoteName(unique->name) + ") DO " + (updates.empty() ? "NOTHING" : "UPDATE SET " + updates);
    return sql;
}

std::expected<void, std::string> bindRecord(SQLite::Statement& statement, const EntityDescription& entity,
                                            const ModelRecord& record) {
    // Checked up front, because the loop below walks the entity's attributes and would silently
    // skip an unknown name.
    for (const auto& [name, value] : record)
        if (!entity.attribute(name))
            return std::unexpected("entity \"" + entity.name + "\" has no attribute \"" + name + "\"");
    int index = 1;
    // Every parameter is bound, absent ones as NULL, so a reused statement keeps no value from the
    // previous record. After an error some are already bound, and the statement must not be run.
    for (const auto& attribute : entity.attributes) {
        const auto it = record.find(attribute.name);
        const ModelValue absent;
        const ModelValue& value = it == record.end() ? absent : it->second;
        const auto type = attributeTypeOf(value);
        if (type && *type != attribute.type)
            return std::unexpected("attribute \"" + attribute.name + "\" of \"" + entity.name + "\" is " +
                                   std::string(toString(attribute.type)) + " but the record holds a " +
                                   std::string(toString(*type)) + " value");
        // SQLite binds NaN as NULL: a required value would fail as "missing",
        // an optional one would quietly vanish.
        if (holdsNaN(value))
            return std::unexpected("attribute \"" + attribute.name + "\" of \"" + entity.name +
                                   "\" holds NaN, which the store cannot keep");
        bindValue(statement, index++, value);
    }
    return {};
}

} // namespace tw::detail
