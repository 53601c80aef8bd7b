#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tw {

// Limits a run puts on a store, read each time a connection is lent, so a
// limit changed later reaches connections already open.
struct StoreLimits {
    // The store's size in pages past which SQLite answers "database or disk
    // is full", as a disk with no room left does; 0 for none. SQLite never
    // takes it below the store's present size.
    std::atomic<std::int64_t> maxPageCount{0};
    // Set: every write to the store's files fails as on a disk with no room,
    // a record changed in place too. A file store only.
    std::atomic<bool> diskFull{false};
};

// Where a container keeps its store. A file store's folder must exist: the
// container creates the file, never folders, so a misplaced path fails to open
// instead of quietly making a tree somewhere.
struct ModelConfiguration {
    std::string name;                          // names an in-memory store in messages
    std::optional<std::filesystem::path> path; // the store file; ignored when in memory
    bool isStoredInMemoryOnly = false;
    bool allowsSave = true; // false: the file is opened read-only and every save fails with ioError
    std::chrono::milliseconds busyTimeout{5000};
    std::shared_ptr<const StoreLimits> limits; // none: SQLite's own

    static ModelConfiguration atPath(std::filesystem::path file) {
        ModelConfiguration configuration;
        configuration.name = file.filename().string();
        configuration.path = std::move(file);
        return configuration;
    }
    static ModelConfiguration inMemory(std::string storeName = "memory") {
        ModelConfiguration configuration;
        configuration.name = std::move(storeName);
        configuration.isStoredInMemoryOnly = true;
        return configuration;
    }
};

} // namespace tw
