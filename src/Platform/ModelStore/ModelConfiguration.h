#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace tw {

// Where a container keeps its store. A file store's folder must exist: the
// container creates the file, never folders, so a misplaced path fails to open
// instead of quietly making a tree somewhere.
struct ModelConfiguration {
    std::string name;                          // names an in-memory store in messages
    std::optional<std::filesystem::path> path; // the store file; ignored when in memory
    bool isStoredInMemoryOnly = false;
    bool allowsSave = true; // false: the file is opened read-only and every save fails with ioError
    std::chrono::milliseconds busyTimeout{5000};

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
