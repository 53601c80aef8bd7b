#pragma once

#include "Platform/ModelStore/MigrationPlan.h"
#include "Platform/ModelStore/ModelConfiguration.h"
#include "Platform/ModelStore/ModelStoreError.h"
#include "Platform/ModelStore/Schema.h"

#include <expected>
#include <memory>
#include <string>

namespace tw {

namespace detail {
struct ContainerState;
}

// A store opened for a schema: a handle that copies cheaply and shares the
// one store, safe to use from any number of threads. Contexts made on it
// borrow a connection only for the length of one fetch or save.
//
// A file store runs in WAL mode with the configuration's busy timeout and
// foreign keys on; an in-memory store lives as long as its last handle or
// context, and every container opened in memory is a store of its own.
class ModelContainer {
public:
    static std::expected<ModelContainer, ModelStoreError> open(Schema schema, ModelConfiguration configuration,
                                                               MigrationPlan plan = {});

    const Schema& schema() const;
    const ModelConfiguration& configuration() const;
    // The store's path, or ":memory:<name>"; the store that errors name.
    const std::string& store() const;

private:
    friend class ModelContext;

    explicit ModelContainer(std::shared_ptr<detail::ContainerState> state);

    std::shared_ptr<detail::ContainerState> state_;
};

} // namespace tw
