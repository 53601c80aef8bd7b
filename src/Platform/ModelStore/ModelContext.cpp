/*
 * Queues changes in memory and turns fetches and saves into SQL on a pooled connection. A fetch
 * finds the entity, compiles the descriptor, leases a connection and passes each row on as a
 * record; collecting a vector is a thin layer over that row-by-row pass. A save leases one
 * connection, opens a transaction and replays the queue through a ChangeWriter, committing after
 * the last change has succeeded. The queue is cleared after a successful save and otherwise left
 * as it was.
 */
#include "Platform/ModelStore/ModelContext.h"

#include "Platform/ModelStore/detail/ContainerState.h"
#include "Platform/ModelStore/detail/PredicateCompiler.h"
#include "Platform/ModelStore/detail/RecordWriter.h"
#include "Platform/ModelStore/detail/SqlValues.h"
#include "Platform/ModelStore/detail/SqliteError.h"

#include <SQLiteCpp/Statement.h>

#include <map>
#include <memory>

namespace tw {

namespace {

using detail::ContainerState;

// The operation is a phrase for the error message, such as "count in". The returned pointer leads
// into the schema held by the container's state, so it is good for as long as that state lives.
std::expected<const EntityDescription*, ModelStoreError> findEntity(const ContainerState& state,
                                                                    std::string_view operation,
                                                                    std::string_view entity) {
    if (const auto* found = state.schema.entity(entity))
        return found;
    return std::unexpected(ModelStoreError::make(ModelStoreErrorCode::notFound, operation, state.store,
                                                 "the schema has no entity \"" + std::string(entity) + "\""));
}

// Columns are matched to attributes by position, not by name: column 0 is read as attributes[0],
// and so on. The select must therefore list its columns in the order of entity.attributes. One
// unreadable value fails the whole record.
std::expected<ModelRecord, std::string> readRecord(const SQLite::Statement& row, const EntityDescription& entity) {
    ModelRecord record;
    for (std::size_t i = 0; i < entity.attributes.size(); ++i) {
        auto value = detail::readValue(row.getColumn(static_cast<int>(i)), entity.attributes[i]);
        if (!value)
            return std::unexpected(value.error());
        record.emplace(entity.attributes[i].name, std::move(*value));
    }
    return record;
}

// Writes queued changes on one connection inside the caller's transaction,
// preparing each entity's upsert once per save.
class ChangeWriter {
public:
    ChangeWriter(ContainerState& state, detail::StoreConnection& connection) : state_(state), connection_(connection) {}

    std::expected<void, ModelStoreError> upsert(const EntityDescription& entity, const ModelRecord& record) {
        // The first upsert of an entity creates an empty slot here and fills it; later ones find
        // the prepared statement by entity name. Saving 500 records of one entity thus prepares
        // one statement.
        auto& statement = upserts_[entity.name];
        if (!statement)
            statement = std::make_unique<SQLite::Statement>(connection_.database(), detail::upsertStatement(entity));
        // SQLite refuses new bindings on a statement that has been stepped, so a reused one must
        // be reset first.
        statement->reset();
        if (auto bound = detail::bindRecord(*statement, entity, record); !bound)
            return std::unexpected(error(ModelStoreErrorCode::constraintViolation, bound.error()));
        statement->exec();
        return {};
    }

    // Compiled and prepared for each call, unlike upserts, because the SQL depends on the
    // predicate. A predicate that matches no rows still succeeds.
    std::expected<void, ModelStoreError> removeMatching(const EntityDescription& entity, const Predicate& matching) {
        auto compiled = detail::compileDelete(entity, matching);
        if (!compiled)
            return std::unexpected(error(ModelStoreErrorCode::invalidPredicate, compiled.error()));
        SQLite::Statement statement(connection_.database(), compiled->sql);
        detail::bindValues(statement, compiled->parameters);
        statement.exec();
        return {};
    }

    std::expected<void, ModelStoreError> removeRecord(const EntityDescription& entity, const ModelRecord& record) {
        const auto* unique = entity.uniqueAttribute();
        if (!unique)
            return std::unexpected(error(ModelStoreErrorCode::invalidPredicate,
                                         "entity \"" + entity.name + "\" has no unique attribute to find the record by"));
        const auto it = record.find(unique->name);
        // An absent value is refused as well as a missing one: comparing with == against an absent
        // value tests for absence, so the delete would match rows by their lack of a value instead
        // of one record.
        if (it == record.end() || isAbsent(it->second))
            return std::unexpected(error(ModelStoreErrorCode::invalidPredicate,
                                         "the record to delete has no \"" + unique->name + "\""));
        return removeMatching(entity, ModelAttribute(unique->name) == it->second);
    }

private:
    ModelStoreError error(ModelStoreErrorCode code, const std::string& reason) const {
        return ModelStoreError::make(code, "save", state_.store, reason);
    }

    ContainerState& state_;
    detail::StoreConnection& connection_;
    std::map<std::string, std::unique_ptr<SQLite::Statement>> upserts_;
};

} // namespace

ModelContext::ModelContext(ModelContainer container) : container_(std::move(container)) {}

// Nothing is checked here. An unknown entity name or a record that does not fit is reported by
// save(), when the change is written.
void ModelContext::insert(std::string entity, ModelRecord record) {
    changes_.push_back(Change{Change::Kind::upsert, std::move(entity), std::move(record), std::nullopt});
}

void ModelContext::remove(std::string entity, ModelRecord record) {
    changes_.push_back(Change{Change::Kind::removeRecord, std::move(entity), std::move(record), std::nullopt});
}

void ModelContext::remove(std::string entity, Predicate matching) {
    changes_.push_back(Change{Change::Kind::removeMatching, std::move(entity), {}, std::move(matching)});
}

std::expected<std::vector<ModelRecord>, ModelStoreError> ModelContext::fetch(std::string_view entityName,
                                                                             const FetchDescriptor& descriptor) const {
    std::vector<ModelRecord> records;
    // The visitor returns true each time, so the pass runs to the last row. If it fails midway,
    // the records gathered so far are dropped and the error alone is returned.
    auto read = fetchEach(entityName, descriptor, [&](ModelRecord&& record) {
        records.push_back(std::move(record));
        return true;
    });
    if (!read)
        return std::unexpected(read.error());
    return records;
}

std::expected<void, ModelStoreError> ModelContext::fetchEach(std::string_view entityName,
                                                            const FetchDescriptor& descriptor,
                                                            const std::function<bool(ModelRecord&&)>& visit) const {
    auto& state = *container_.state_;
    auto entity = findEntity(state, "fetch from", entityName);
    if (!entity)
        return std::unexpected(entity.error());
    // Compiled before a connection is leased, so an invalid descriptor fails without waiting for
    // the pool.
    auto compiled = detail::compileSelect(**entity, descriptor);
    if (!compiled)
        return std::unexpected(
            ModelStoreError::make(ModelStoreErrorCode::invalidPredicate, "fetch from", state.store, compiled.error()));
    // SQLiteCpp reports failures by throwing, so preparing, binding and stepping all happen inside
    // guarded, which is given the operation, store and error code to report with.
    return detail::guarded("fetch from", state.store, ModelStoreErrorCode::ioError,
                           [&]() -> std::expected<void, ModelStoreError> {
                               // Declared before the query so that it is destroyed after it: the
                               // statement is finalized before the connection is given back. The
                               // lease is held through every visit call.
                               auto lease = state.pool.acquire();
                               if (!lease)
                                   return std::unexpected(lease.error());
                               SQLite::Statement query((*lease)->database(), compiled->sql);
                               detail::bindValues(query, compiled->parameters);
                               while (query.executeStep()) {
                                   auto record = readRecord(query, **entity);
                                   if (!record)
                                       return std::unexpected(ModelStoreError::make(
                                           ModelStoreErrorCode::corrupt, "fetch from", state.store, record.error()));
                                   // Stopping early is not an error: the loop ends and the pass
                                   // returns success, with the remaining rows unread.
                                   if (!visit(std::move(*record)))
                                       break;
                               }
                               return {};
                           });
}

std::expected<std::int64_t, ModelStoreError> ModelContext::fetchCount(std::string_view entityName,
                                                                      const FetchDescriptor& descriptor) const {
    auto& state = *container_.state_;
    auto entity = findEntity(state, "count in", entityName);
    if (!entity)
        return std::unexpected(entity.error());
    auto compiled = detail::compileCount(**entity, descriptor);
    if (!compiled)
        return std::unexpected(
            ModelStoreError::make(ModelStoreErrorCode::invalidPredicate, "count in", state.store, compiled.error()));
    return detail::guarded("count in", state.store, ModelStoreErrorCode::ioError,
                           [&]() -> std::expected<std::int64_t, ModelStoreError> {
                               auto lease = state.pool.acquire();
                               if (!lease)
                                   return std::unexpected(lease.error());
                               SQLite::Statement query((*lease)->database(), compiled->sql);
                               detail::bindValues(query, compiled->parameters);
                               return query.executeStep() ? query.getColumn(0).getInt64() : 0;
                           });
}

std::expected<void, ModelStoreError> ModelContext::save() {
    // An empty queue succeeds before the allowsSave check, so saving without changes works on a
    // store that does not allow saving too.
    if (changes_.empty())
        return {};
    auto& state = *container_.state_;
    if (!state.configuration.allowsSave)
        return std::unexpected(
            ModelStoreError::make(ModelStoreErrorCode::ioError, "save", state.store, "the store does not allow saving"));
    auto saved = detail::guarded("save", state.store, ModelStoreErrorCode::ioError,
                                 [&]() -> std::expected<void, ModelStoreError> {
                                     auto lease = state.pool.acquire();
                                     if (!lease)
                                         return std::unexpected(lease.error());
                                     // Declared after the lease, so it ends while the connection
                                     // is still held. An early return below leaves it without a
                                     // commit, which is what keeps a half-written queue out of the
                                     // store.
                                     detail::WriteTransaction transaction(**lease);
                                     if (auto written = writeChanges(**lease); !written)
                                         return written;
                                     transaction.commit();
                                     return {};
                                 });
    // Cleared after the commit has gone through and not before; a failed save needs the queue
    // intact for a retry.
    if (saved)
        changes_.clear();
    return saved;
}

// Applies changes in the order they were queued, which decides the result: inserting id 7 and then
// removing it leaves no row, while removing it first and then inserting leaves one. The first
// failure ends the loop, and the caller must then not commit. The writer is local, so its prepared
// statements are finalized before the caller commits.
std::expected<void, ModelStoreError> ModelContext::writeChanges(detail::StoreConnection& connection) const {
    auto& state = *container_.state_;
    ChangeWriter writer(state, connection);
    for (const auto& change : changes_) {
        auto entity = findEntity(state, "save", change.entity);
        if (!entity)
            return std::unexpected(entity.error());
        std::expected<void, ModelStoreError> applied;
        switch (change.kind) {
        case Change::Kind::upsert: applied = writer.upsert(**entity, change.record); break;
        case Change::Kind::removeRecord: applied = writer.removeRecord(**entity, change.record); break;
        // Dereferencing is valid because the remove overload that queues this kind is the one that
        // fills in matching.
        case Change::Kind::removeMatching: applied = writer.removeMatching(**entity, *change.matching); break;
        }
        if (!applied)
            return applied;
    }
    return {};
}

// Used by the typed fetchEach when a row was read but could not be turned into a model; the
// wording matches the errors of the untyped fetch.
ModelStoreError ModelContext::mappingError(const std::string& reason) const {
    return ModelStoreError::make(ModelStoreErrorCode::schemaMismatch, "fetch from", container_.store(), reason);
}

} // namespace tw
