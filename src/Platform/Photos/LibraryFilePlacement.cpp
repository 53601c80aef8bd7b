#include "Platform/Photos/LibraryFilePlacement.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UUID.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tw {

namespace fs = std::filesystem;

namespace {

std::unexpected<PhotoLibraryError> failure(const fs::path& path, std::string_view detail) {
    return std::unexpected(PhotoLibraryError::make(PhotoLibraryErrorCode::writeFailed, path, detail));
}

fs::path candidate(const fs::path& folder, std::string_view name, int attempt) {
    if (attempt == 1) return folder / name;
    const fs::path base(name);
    return folder / (base.stem().string() + " " + std::to_string(attempt) + base.extension().string());
}

// Claims the first free name and renames the finished temporary over the claim.
std::expected<fs::path, PhotoLibraryError> claim(const fs::path& temporary, const fs::path& folder,
                                                 std::string_view name) {
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const fs::path target = candidate(folder, name, attempt);
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return failure(target, std::strerror(errno));
        ::close(fd);
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            const std::string reason = std::strerror(errno);
            ::unlink(target.c_str());
            return failure(target, reason);
        }
        return target;
    }
    return failure(folder / name, "every variant of the name is taken");
}

fs::path temporaryIn(const fs::path& folder) { return folder / (".incoming-" + UUID::random().uuidString()); }

std::expected<void, PhotoLibraryError> prepare(const fs::path& folder) {
    if (auto made = createDirectories(folder); !made) return failure(folder, made.error().message);
    return {};
}

} // namespace

std::expected<fs::path, PhotoLibraryError> placeCopy(const fs::path& source, const fs::path& folder,
                                                     std::string_view name, bool moveSource) {
    if (auto ready = prepare(folder); !ready) return std::unexpected(ready.error());
    const fs::path temporary = temporaryIn(folder);
    std::error_code ec;
    bool moved = false;
    if (moveSource) {
        fs::rename(source, temporary, ec);
        moved = !ec;
    }
    if (!moved) {
        ec.clear();
        fs::copy_file(source, temporary, fs::copy_options::none, ec);
        if (ec) {
            fs::remove(temporary, ec);
            return failure(source, ec.message());
        }
    }
    auto placed = claim(temporary, folder, name);
    if (!placed) {
        // A moved file goes back where it came from rather than being lost.
        if (moved) fs::rename(temporary, source, ec);
        else fs::remove(temporary, ec);
        return placed;
    }
    if (moveSource && !moved) fs::remove(source, ec);
    return placed;
}

std::expected<fs::path, PhotoLibraryError> placeBytes(std::span<const std::uint8_t> bytes, const fs::path& folder,
                                                      std::string_view name) {
    if (auto ready = prepare(folder); !ready) return std::unexpected(ready.error());
    const fs::path temporary = temporaryIn(folder);
    if (auto written = writeFileAtomically(temporary, bytes); !written) return failure(temporary, written.error().message);
    auto placed = claim(temporary, folder, name);
    if (!placed) {
        std::error_code ec;
        fs::remove(temporary, ec);
    }
    return placed;
}

} // namespace tw
