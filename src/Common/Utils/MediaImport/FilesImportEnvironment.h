#pragma once

#include "Common/Utils/MediaImport/VideoPreview.h"
#include "Persistence/PendingImports/PendingImportStore.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/FileWrites.h"
#include "Platform/Foundation/UUID.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tw {

// What the import from files works with; the live value is the app's, tests
// put in their own folders, clocks and volumes.
struct FilesImportEnvironment {
    // Working copies go into "FilesImport" here.
    std::filesystem::path temporaryDirectory;
    std::shared_ptr<const PendingImportStore> store;
    // The free-space test for a real (not cloned) copy of that many bytes.
    std::function<bool(std::int64_t bytes)> hasRoomFor;
    std::function<std::optional<VideoPreview>(const std::filesystem::path&)> loadVideoPreview;
    // The volume a path lies on; none when it cannot be read.
    std::function<std::optional<std::uint64_t>(const std::filesystem::path&)> volumeOf;
    // Paces progress reports.
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<Date()> date;
    std::function<UUID()> makeID;
    // Whether a copy may be a copy-on-write clone (off in tests that need bytes copied).
    bool allowsClone = true;
    // Whether the file system of this folder makes clones; a volume in common
    // says nothing of it (ext4 never clones). The live value tries one.
    std::function<bool(const std::filesystem::path& folder)> clonesIn;
    std::size_t chunkSize = 1 << 20;
    // How the copied bytes are written.
    FileWrites writes = FileWrites::system();

    // The program's temporary area, the shared pending-import store, the
    // Documents volume's free space, the media importer's clip preview, the
    // file system's device numbers and the writes of the current dependencies.
    static FilesImportEnvironment live();

    // The device number of the file or folder at `path`; none when it cannot be read.
    static std::optional<std::uint64_t> deviceOf(const std::filesystem::path& path);
};

} // namespace tw
