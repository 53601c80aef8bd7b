/*
 * Bundles a schema, its configuration, the store string and the connection pool, built together
 * from moved-in arguments. The pool's mutex makes the whole state neither copyable nor movable, so
 * it stays where it was constructed.
 */
#pragma once

#include "Platform/ModelStore/ModelConfiguration.h"
#include "Platform/ModelStore/Schema.h"
#include "Platform/ModelStore/detail/ConnectionPool.h"

#include <string>

namespace tw::detail {

struct ContainerState {
    ContainerState(Schema schema_, ModelConfiguration configuration_, std::string store_,
                   std::unique_ptr<StoreConnection> first, ConnectionPool::Opener opener)
        : schema(std::move(schema_)), configuration(std::move(configuration_)), store(std::move(store_)),
          pool(std::move(first), std::move(opener)) {}

    Schema schema;
    ModelConfiguration configuration;
    std::string store;
    ConnectionPool pool;
};

} // namespace tw::detail
