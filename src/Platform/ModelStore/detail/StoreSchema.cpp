/*
 * Brings a store to the schema's version and checks that its tables have the expected shape.
 * prepareStore sets the order: page check, creation of a new store, version check, migration, then
 * a comparison of the tables with the entities. The user_version number in the file steers this.
 * Creation and each migration step write it in the same transaction as their table changes, so
 * version and tables change together or not at all. Failures travel as std::expected, and
 * exceptions that leave the helpers end in prepareStore's guarded.
 */
#include "Platform/ModelStore/detail/StoreSchema.h"

#include "Platform/ModelStore/detail/SqlText.h"
#include "Platform/ModelStore/detail/SqliteError.h"

#include <SQLiteCpp/Statement.h>

#include <map>
#include <set>

namespace tw::detail {

namespace {

// The part of a column's declaration that verifyEntity compares; its name is the key of the map
// that holds it.
struct Column {
    std::string type;
    bool notNull = false;
    bool isPrimaryKey = false;
};

std::map<std::string, Column> readColumns(StoreConnection& connection, const std::string& table) {
    SQLite::Statement query(connection.database(),
                            "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)");
    query.bind(1, table);
    std::map<std::string, Column> columns;
    // pk is the column's place in the primary key counted from 1, and 0 for a column outside it,
    // so any nonzero value marks a key column.
    while (query.executeStep())
        columns[query.getColumn(0).getString()] =
            Column{query.getColumn(1).getString(), query.getColumn(2).getInt() != 0, query.getColumn(3).getInt() != 0};
    return columns;
}

// Origin 'u' limits this to indexes made by a UNIQUE constraint; those from CREATE INDEX or a
// primary key are left out. The columns of all such constraints go into one set, so UNIQUE(a, b)
// gives both a and b.
std::set<std::string> readUniqueColumns(StoreConnection& connection, const std::string& table) {
    SQLite::Statement query(connection.database(),
                            "SELECT ii.name FROM pragma_index_list(?1) AS il, pragma_index_info(il.name) AS ii "
                            "WHERE il.\"unique\" = 1 AND il.origin = 'u'");
    query.bind(1, table);
    std::set<std::string> names;
    while (query.executeStep())
        names.insert(query.getColumn(0).getString());
    return names;
}

// The underscore is escaped because LIKE would otherwise let it match any character:
// sqlite_sequence is left out as SQLite's own, while a table called sqlitedata still counts.
bool hasTables(StoreConnection& connection) {
    SQLite::Statement query(connection.database(),
                            "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                            "ESCAPE '\\'");
    return query.executeStep() && query.getColumn(0).getInt64() > 0;
}

void writeUserVersion(StoreConnection& connection, int version) {
    // PRAGMA takes no parameters; the version is our own integer.
    connection.database().exec("PRAGMA user_version = " + std::to_string(version));
}

ModelStoreError mismatch(const StoreConnection& connection, const std::string& reason) {
    return ModelStoreError::make(ModelStoreErrorCode::schemaMismatch, "open", connection.store(), reason);
}

// A step raises the version by exactly one, so from = 2 reads "from version 2 to 3" in the
// message.
ModelStoreError migrationError(const StoreConnection& connection, int from, const std::string& reason) {
    return ModelStoreError::make(ModelStoreErrorCode::migrationFailed, "migrate", connection.store(),
                                 "from version " + std::to_string(from) + " to " + std::to_string(from + 1) + ": " +
                                     reason);
}

// A new (empty) store gets the schema's tables and version in one
// transaction, so two processes opening it at once cannot both create them.
std::expected<void, ModelStoreError> createIfNew(StoreConnection& connection, const Schema& schema) {
    // The version is read only once the write lock is held. A process that waited here while
    // another created the tables then finds their version and leaves without writing.
    WriteTransaction transaction(connection);
    if (readUserVersion(connection) != 0)
        return {};
    // A file that never set a version also reads as 0, so existing tables mean a layout nobody has
    // vouched for; it is refused before anything is created.
    if (hasTables(connection))
        return std::unexpected(mismatch(connection, "the file holds tables but no schema version"));
    for (const auto& entity : schema.entities)
        connection.database().exec(createTableStatement(entity));
    writeUserVersion(connection, schema.version);
    transaction.commit();
    return {};
}

// The result points into the plan and is valid only as long as the plan's steps are; nullptr means
// that no step starts at this version.
const MigrationStep* stepFrom(const MigrationPlan& plan, int version) {
    for (const auto& step : plan.steps)
        if (step.fromVersion == version)
            return &step;
    return nullptr;
}

// Each step has a transaction of its own. Any return before commit undoes that step alone, so if 1
// to 2 succeeds and 2 to 3 fails, the store stays at version 2.
std::expected<void, ModelStoreError> runStep(StoreConnection& connection, const MigrationStep& step) {
    const int from = step.fromVersion;
    WriteTransaction transaction(connection);
    if (readUserVersion(connection) != from)
        return {}; // another connection migrated meanwhile; the caller reads the version again
    SchemaMigration migration(connection, from);
    std::expected<void, ModelStoreError> result;
    // Exceptions are caught here, before guarded can see them, so that the error is
    // migrationFailed and names the two versions.
    try {
        result = step.migrate ? step.migrate(migration)
                              : std::unexpected(migrationError(connection, from, "the step has no function"));
    } catch (const std::exception& exception) {
        return std::unexpected(migrationError(connection, from, exception.what()));
    }
    // Only the reason of the step's own error is kept; its code gives way to migrationFailed.
    if (!result)
        return std::unexpected(migrationError(connection, from, result.error().reason));
    writeUserVersion(connection, from + 1);
    transaction.commit();
    return {};
}

// stepFrom would quietly take the first of two steps with the same start, so duplicates are
// refused before any step runs, even when the store needs no migration.
std::expected<void, ModelStoreError> checkPlan(const StoreConnection& connection, const MigrationPlan& plan) {
    std::set<int> versions;
    for (const auto& step : plan.steps)
        if (!versions.insert(step.fromVersion).second)
            return std::unexpected(migrationError(connection, step.fromVersion, "the plan has two steps from it"));
    return {};
}

std::expected<void, ModelStoreError> migrate(StoreConnection& connection, const Schema& schema,
                                             const MigrationPlan& plan) {
    if (auto checked = checkPlan(connection, plan); !checked)
        return checked;
    // The version comes from the file on every round instead of being counted up. From 1 to a
    // schema at 3, the steps from 1 and from 2 run. If another connection does the first one,
    // runStep changes nothing and the next read gives 2.
    for (int version = readUserVersion(connection); version < schema.version; version = readUserVersion(connection)) {
        const MigrationStep* step = stepFrom(plan, version);
        if (!step)
            return std::unexpected(migrationError(connection, version, "the plan has no step from it"));
        if (auto ran = runStep(connection, *step); !ran)
            return ran;
    }
    return {};
}

// An equal version passes, and an older one passes only if it can be written, since migrate then
// raises it. A newer one is refused because steps only lead upwards.
std::expected<void, ModelStoreError> checkVersion(StoreConnection& connection, const Schema& schema, bool canWrite) {
    const int version = readUserVersion(connection);
    if (version > schema.version)
        return std::unexpected(mismatch(connection, "the store is at version " + std::to_string(version) +
                                                        ", newer than the schema's " + std::to_string(schema.version)));
    if (version < schema.version && !canWrite)
        return std::unexpected(mismatch(connection, "the read-only store is at version " + std::to_string(version) +
                                                        ", not the schema's " + std::to_string(schema.version)));
    return {};
}

// A store cut short or overwritten part-way can still have a readable first
// page, so it opens and would fail only at the first fetch, or worse take a
// save over the damage. Every page is read once here instead; only the first
// problem found is asked for.
std::expected<void, ModelStoreError> checkIntegrity(StoreConnection& connection) {
    SQLite::Statement query(connection.database(), "PRAGMA quick_check(1)");
    // A healthy store answers with the single row "ok"; any other text describes the damage and
    // becomes the error's reason. No row at all counts as damage too.
    const std::string verdict = query.executeStep() ? query.getColumn(0).getString() : std::string("no answer");
    if (verdict == "ok") return {};
    return std::unexpected(ModelStoreError::make(ModelStoreErrorCode::corrupt, "open", connection.store(), verdict));
}

// Stops at the first entity that does not match. Tables that belong to no entity are not looked
// at.
std::expected<void, ModelStoreError> verifyAll(StoreConnection& connection, const Schema& schema) {
    for (const auto& entity : schema.entities)
        if (auto verified = verifyEntity(connection, entity); !verified)
            return std::unexpected(mismatch(connection, verified.error()));
    return {};
}

} // namespace

int readUserVersion(StoreConnection& connection) {
    SQLite::Statement query(connection.database(), "PRAGMA user_version");
    return query.executeStep() ? query.getColumn(0).getInt() : 0;
}

// Matching columns are struck off the map one by one, so whatever remains at the end is a column
// the entity does not describe. Only the first difference found is reported.
std::expected<void, std::string> verifyEntity(StoreConnection& connection, const EntityDescription& entity) {
    auto columns = readColumns(connection, entity.name);
    if (columns.empty())
        return std::unexpected("the store has no table for entity \"" + entity.name + "\"");
    const auto key = columns.find("_pk");
    if (key == columns.end() || !key->second.isPrimaryKey)
        return std::unexpected("table \"" + entity.name + "\" has no \"_pk\" key");
    // The key is not one of the entity's attributes, so it has to be struck off separately or it
    // would count as an undescribed column.
    columns.erase(key);
    for (const auto& attribute : entity.attributes) {
        const auto it = columns.find(attribute.name);
        if (it == columns.end())
            return std::unexpected("table \"" + entity.name + "\" has no column \"" + attribute.name + "\"");
        // The declared type is compared as text. Equal flags are the mismatch: an optional
        // attribute (true) needs a column without NOT NULL (false), and a required one the
        // reverse.
        if (it->second.type != columnType(attribute.type) || it->second.notNull == attribute.isOptional)
            return std::unexpected("column \"" + attribute.name + "\" of \"" + entity.name + "\" is " +
                                   it->second.type + (it->second.notNull ? " NOT NULL" : "") + ", not " +
                                   columnDefinition(attribute));
        columns.erase(it);
    }
    if (!columns.empty())
        return std::unexpected("table \"" + entity.name + "\" has column \"" + columns.begin()->first +
                               "\", which the entity does not describe");
    // With no unique attribute the expected set is empty, so a leftover UNIQUE constraint is
    // refused as well; it would reject rows that the entity permits.
    const auto* unique = entity.uniqueAttribute();
    const auto uniqueColumns = readUniqueColumns(connection, entity.name);
    if (uniqueColumns != (unique ? std::set<std::string>{unique->name} : std::set<std::string>{}))
        return std::unexpected("the unique columns of \"" + entity.name + "\" differ from the entity's");
    return {};
}

std::expected<void, ModelStoreError> prepareStore(StoreConnection& connection, const Schema& schema,
                                                  const MigrationPlan& plan, bool canWrite) {
    return guarded("open", connection.store(), ModelStoreErrorCode::openFailed,
                   [&]() -> std::expected<void, ModelStoreError> {
                       if (auto integrity = checkIntegrity(connection); !integrity)
                           return integrity;
                       // An empty writable store leaves this step at the schema's version, so the
                       // checks below treat new and existing stores alike.
                       if (canWrite)
                           if (auto created = createIfNew(connection, schema); !created)
                               return created;
                       if (auto version = checkVersion(connection, schema, canWrite); !version)
                           return version;
                       // A read-only store gets this far only at the schema's exact version, so
                       // migrate finds no step to run and writes nothing.
                       if (auto migrated = migrate(connection, schema, plan); !migrated)
                           return migrated;
                       // The steps have committed by now, so a mismatch found here refuses the
                       // open but does not undo them.
                       return verifyAll(connection, schema);
                   });
}

} // namespace tw::detail
