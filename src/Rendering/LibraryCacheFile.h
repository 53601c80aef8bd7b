#pragma once

#include "Platform/Foundation/Cache.h"
#include "Platform/Foundation/FileError.h"
#include "Rendering/CubeData.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The look library's disk cache: folder raw values and conversion keys to lists
// of cube tables, each entry expiring 12 hours after its insertion.
using LibraryCache = Cache<std::string, std::vector<CubeData>>;

// Comfortably above a full library (nine folders of 33-point looks and ten
// conversions come to a few tens of MiB of JSON); a larger file is refused.
inline constexpr std::uintmax_t kMaximumLibraryCacheBytes = 256ull * 1024 * 1024;
inline constexpr std::string_view kLibraryCacheName = "SavedCubesCache";
inline constexpr std::string_view kImportedCacheKey = "Imported";

enum class LibraryCacheErrorCode {
    noCachesDirectory,
    notFound,
    unreadable,
    tooLarge,
    malformed, // not JSON, or not the cache document
    writeFailed,
};

struct LibraryCacheError {
    LibraryCacheErrorCode code = LibraryCacheErrorCode::unreadable;
    std::string message;
};

// A new, empty cache with the library's parameters (12 hours, 100 entries) on `clock`.
std::unique_ptr<LibraryCache> makeLibraryCache(LibraryCache::DateProvider clock);

// "<name>.cache" in the Caches directory; noCachesDirectory when there is none.
std::expected<std::filesystem::path, LibraryCacheError> libraryCacheFileURL(std::string_view name,
                                                                           const std::filesystem::path& caches);

// Decodes the document into a cache on `clock`, every stored entry inserted with its
// own expiry, expired or not.
std::expected<std::unique_ptr<LibraryCache>, LibraryCacheError> readLibraryCache(const std::filesystem::path& file,
                                                                                LibraryCache::DateProvider clock);

// Writes the live entries, pretty-printed, replacing the file atomically. When the
// write fails (or the document is over the size cap) the old file is removed as
// well, so a launch never takes an outdated file for a fresh one.
std::expected<void, LibraryCacheError> writeLibraryCache(const std::filesystem::path& file, LibraryCache& cache);

} // namespace tw
