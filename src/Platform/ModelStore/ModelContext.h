#pragma once

#include "Platform/ModelStore/EntityMapping.h"
#include "Platform/ModelStore/FetchDescriptor.h"
#include "Platform/ModelStore/ModelContainer.h"
#include "Platform/ModelStore/ModelRecord.h"
#include "Platform/ModelStore/ModelStoreError.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

namespace detail {
class StoreConnection;
}

// One unit of work on a container: inserts and deletions are queued and
// written by save() in one transaction, all or nothing. Make one per
// operation; a context is used by one thread at a time, while any number of
// contexts on the same container may work on other threads.
//
// Fetches read what is saved in the store, not this context's queued
// changes. Fetched records are plain values; to change one, modify it and
// insert it again: a record whose unique attribute matches a stored row
// updates that row (every attribute, absent ones included) instead of adding
// a second.
class ModelContext {
public:
    explicit ModelContext(ModelContainer container);

    const ModelContainer& container() const { return container_; }

    void insert(std::string entity, ModelRecord record);
    // Deletes the stored record with the same unique attribute value; an
    // entity without a unique attribute deletes by predicate instead.
    void remove(std::string entity, ModelRecord record);
    void remove(std::string entity, Predicate matching);

    std::expected<std::vector<ModelRecord>, ModelStoreError> fetch(std::string_view entity,
                                                                   const FetchDescriptor& descriptor = {}) const;
    // The number of records the same fetch would give.
    std::expected<std::int64_t, ModelStoreError> fetchCount(std::string_view entity,
                                                            const FetchDescriptor& descriptor = {}) const;
    // The records the same fetch would give, handed to `visit` one at a time
    // as they are read, so a pass over a large store holds one record rather
    // than all of them. The pass reads one state of the store, as a fetch
    // does; `visit` returns false to stop it early. The pass keeps its
    // connection: on a file store `visit` may use other contexts (a save
    // lands beside it), on an in-memory one, whose single connection it
    // holds, it must not touch the same container.
    std::expected<void, ModelStoreError> fetchEach(std::string_view entity, const FetchDescriptor& descriptor,
                                                   const std::function<bool(ModelRecord&&)>& visit) const;

    template <PersistentModel Model>
    void insert(const Model& model) {
        insert(Model::entity().name(), Model::entity().record(model));
    }
    template <PersistentModel Model>
    void remove(const Model& model) {
        remove(Model::entity().name(), Model::entity().record(model));
    }
    template <PersistentModel Model>
    std::expected<std::vector<Model>, ModelStoreError> fetch(const FetchDescriptor& descriptor = {}) const;
    template <PersistentModel Model>
    std::expected<void, ModelStoreError> fetchEach(const FetchDescriptor& descriptor,
                                                   const std::function<bool(Model&&)>& visit) const;
    template <PersistentModel Model>
    std::expected<std::int64_t, ModelStoreError> fetchCount(const FetchDescriptor& descriptor = {}) const {
        return fetchCount(Model::entity().name(), descriptor);
    }

    bool hasChanges() const { return !changes_.empty(); }
    // On failure nothing of this context reaches the store and the queued
    // changes stay, to be saved again or dropped with rollback().
    std::expected<void, ModelStoreError> save();
    void rollback() { changes_.clear(); }

private:
    struct Change {
        enum class Kind { upsert, removeRecord, removeMatching } kind;
        std::string entity;
        ModelRecord record;
        std::optional<Predicate> matching;
    };

    std::expected<void, ModelStoreError> writeChanges(detail::StoreConnection& connection) const;
    ModelStoreError mappingError(const std::string& reason) const;

    ModelContainer container_;
    std::vector<Change> changes_;
};

// Each record is mapped as it is read, so the rows and the models are never
// held side by side in full.
template <PersistentModel Model>
std::expected<std::vector<Model>, ModelStoreError> ModelContext::fetch(const FetchDescriptor& descriptor) const {
    std::vector<Model> models;
    auto read = fetchEach<Model>(descriptor, [&](Model&& model) {
        models.push_back(std::move(model));
        return true;
    });
    if (!read)
        return std::unexpected(read.error());
    return models;
}

template <PersistentModel Model>
std::expected<void, ModelStoreError> ModelContext::fetchEach(const FetchDescriptor& descriptor,
                                                             const std::function<bool(Model&&)>& visit) const {
    std::optional<ModelStoreError> mappingFailure;
    auto read = fetchEach(Model::entity().name(), descriptor, [&](ModelRecord&& record) {
        auto model = Model::entity().model(record);
        if (!model) {
            mappingFailure = mappingError(model.error());
            return false;
        }
        return visit(std::move(*model));
    });
    if (!read)
        return read;
    if (mappingFailure)
        return std::unexpected(std::move(*mappingFailure));
    return {};
}

} // namespace tw
