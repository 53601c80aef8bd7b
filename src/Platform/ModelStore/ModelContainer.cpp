/*
 * Opens a store and returns a handle to its shared state. The order is fixed: the schema is
 * validated, a first connection is opened, the store is prepared on it, and the connection then
 * moves into the state beside an opener for more. A failing step returns its error before a handle
 * exists.
 */
#include "Platform/ModelStore/ModelContainer.h"

#include "Platform/ModelStore/detail/ContainerState.h"
#include "Platform/ModelStore/detail/StoreSchema.h"

namespace tw {

namespace {

// In memory wins over a path: the name "cache" gives ":memory:cache" even when a path is set.
std::string storeLabel(const ModelConfiguration& configuration) {
    if (configuration.isStoredInMemoryOnly)
        return ":memory:" + configuration.name;
    return configuration.path ? configuration.path->string() : std::string("(no file)");
}

detail::ConnectionPool::Opener makeOpener(const ModelConfiguration& configuration, const std::string& store) {
    // An in-memory store gets an empty opener, because a second connection would see a separate,
    // empty database.
    if (configuration.isStoredInMemoryOnly)
        return {};
    return [configuration, store] { return detail::StoreConnection::open(configuration, store); };
}

} // namespace

std::expected<ModelContainer, ModelStoreError> ModelContainer::open(Schema schema, ModelConfiguration configuration,
                                                                     MigrationPlan plan) {
    const std::string store = storeLabel(configuration);
    if (auto valid = schema.validate(); !valid)
        return std::unexpected(ModelStoreError::make(ModelStoreErrorCode::schemaMismatch, "open", store, valid.error()));
    auto connection = detail::StoreConnection::open(configuration, store);
    if (!connection)
        return std::unexpected(connection.error());
    // An in-memory store is prepared as writable even with saving turned off, since it starts
    // empty and needs its tables.
    const bool canWrite = configuration.allowsSave || configuration.isStoredInMemoryOnly;
    if (auto prepared = detail::prepareStore(**connection, schema, plan, canWrite); !prepared)
        return std::unexpected(prepared.error());
    // Built before configuration is moved away on the next line; the opener captures its own
    // copies.
    auto opener = makeOpener(configuration, store);
    auto state = std::make_shared<detail::ContainerState>(std::move(schema), std::move(configuration), store,
                                                          std::move(*connection), std::move(opener));
    return ModelContainer(std::move(state));
}

ModelContainer::ModelContainer(std::shared_ptr<detail::ContainerState> state) : state_(std::move(state)) {}

const Schema& ModelContainer::schema() const { return state_->schema; }

const ModelConfiguration& ModelContainer::configuration() const { return state_->configuration; }

const std::string& ModelContainer::store() const { return state_->store; }

} // namespace tw
