/*
 * Puts a file or a block of bytes into a folder under a name that is still free. placeCopy and
 * placeBytes take the same path: prepare makes the folder, the content goes to a temporary file,
 * and claim renames that to its final name. The temporary lies in the target folder so that this
 * last rename stays within one file system. writeNew does the writing, fed chunk by chunk from a
 * source or with one span, and is skipped when the source can simply be renamed.
 */
#include "Platform/Photos/LibraryFilePlacement.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UUID.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

namespace {

// For failures that are not the folder's refusal, such as an unreadable source; unlike refused, it
// sets no cause.
std::unexpected<PhotoLibraryError> failure(const fs::path& path, std::string_view detail) {
    return std::unexpected(PhotoLibraryError::make(PhotoLibraryErrorCode::writeFailed, path, detail));
}

// The folder's own refusal, kept by its cause so the user can be told it.
std::unexpected<PhotoLibraryError> refused(const FileError& error) {
    PhotoLibraryError failed = PhotoLibraryError::make(PhotoLibraryErrorCode::writeFailed, error.path, error.message);
    failed.cause = error.code;
    return std::unexpected(std::move(failed));
}

std::unexpected<PhotoLibraryError> refused(int error, std::string_view operation, const fs::path& path) {
    return refused(FileError::fromErrno(error, operation, path));
}

// The number goes before the last extension: "beach.jpg" becomes "beach 2.jpg" on attempt 2, and
// "a.tar.gz" becomes "a.tar 2.gz".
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
        // O_EXCL makes the check and the creation one step, so when two processes try the same
        // name only one gets it. The empty file then holds the name until the rename.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a taken name is worth another attempt; a cause such as a missing permission would
        // meet the next variant too.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return refused(errno, "claim the name", target);
        ::close(fd);
        // rename replaces its target without asking, which is harmless here because the target is
        // the empty file just claimed.
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            // errno is saved first, since unlink may overwrite it before the error is built.
            const int error = errno;
            ::unlink(target.c_str());
            return refused(error, "rename into place", target);
        }
        return target;
    }
    return failure(folder / name, "every variant of the name is taken");
}

fs::path temporaryIn(const fs::path& folder) { return folder / (".incoming-" + UUID::random().uuidString()); }

std::expected<void, PhotoLibraryError> prepare(const fs::path& folder) {
    if (auto made = createDirectories(folder); !made) return refused(made.error());
    return {};
}

// Writes the bytes `fill` hands out to a new `temporary`, through `writes`;
// a failed write removes what was written. `fill` gives 0 at the end, a
// negative errno when its own reading fails.
template <class Fill>
std::expected<void, PhotoLibraryError> writeNew(const fs::path& temporary, const FileWrites& writes, bool syncs,
                                                Fill fill) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Nothing is unlinked on this path: if the create failed, any file of that name is not this
    // call's own.
    if (fd < 0) return refused(errno, "create", temporary);
    std::expected<void, PhotoLibraryError> result;
    for (;;) {
        std::span<const std::byte> bytes;
        const long got = fill(bytes);
        if (got < 0) {
            result = failure(temporary, std::strerror(static_cast<int>(-got)));
            break;
        }
        if (got == 0) break;
        if (const int error = writes.writeAll(fd, bytes); error != 0) {
            result = refused(error, "write", temporary);
            break;
        }
    }
    // Data is synced only after every write succeeded, and a failed sync counts as a failed write.
    if (result && syncs && ::fsync(fd) != 0) result = refused(errno, "write", temporary);
    // Some file systems report a delayed write error only at close, so its result counts, but it
    // does not replace an earlier error.
    if (::close(fd) != 0 && result) result = refused(errno, "write", temporary);
    if (!result) ::unlink(temporary.c_str());
    return result;
}

std::expected<void, PhotoLibraryError> copyThrough(const fs::path& source, const fs::path& temporary,
                                                   const FileWrites& writes) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return failure(source, std::strerror(errno));
    // One buffer of 1 MiB serves the whole copy. The span handed out points into it and holds good
    // only until the next read.
    std::vector<std::byte> chunk(std::size_t{1} << 20);
    auto copied = writeNew(temporary, writes, /*syncs*/ false, [&](std::span<const std::byte>& bytes) -> long {
        for (;;) {
            const ssize_t got = ::read(in, chunk.data(), chunk.size());
            // A read interrupted by a signal has failed at nothing and is tried again; other
            // errors go back as a negative errno.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return -errno;
            bytes = std::span<const std::byte>(chunk.data(), static_cast<std::size_t>(got));
            return static_cast<long>(got);
        }
    });
    ::close(in);
    return copied;
}

} // namespace

std::expected<fs::path, PhotoLibraryError> placeCopy(const fs::path& source, const fs::path& folder,
                                                     std::string_view name, bool moveSource, const FileWrites& writes) {
    if (auto ready = prepare(folder); !ready) return std::unexpected(ready.error());
    const fs::path temporary = temporaryIn(folder);
    std::error_code ec;
    bool moved = false;
    if (moveSource) {
        // This rename fails when source and folder are on different file systems, among other
        // causes; the error is not returned, and the content is copied instead.
        fs::rename(source, temporary, ec);
        moved = !ec;
    }
    if (!moved)
        if (auto copied = copyThrough(source, temporary, writes); !copied) return std::unexpected(copied.error());
    auto placed = claim(temporary, folder, name);
    if (!placed) {
        // A moved file goes back where it came from rather than being lost.
        if (moved) fs::rename(temporary, source, ec);
        else fs::remove(temporary, ec);
        return placed;
    }
    // After a copied move the source is deleted only once the content has its final name, so a
    // failure before this leaves it in place. A failed delete is not reported.
    if (moveSource && !moved) fs::remove(source, ec);
    return placed;
}

std::expected<fs::path, PhotoLibraryError> placeBytes(std::span<const std::uint8_t> bytes, const fs::path& folder,
                                                      std::string_view name, const FileWrites& writes) {
    if (auto ready = prepare(folder); !ready) return std::unexpected(ready.error());
    const fs::path temporary = temporaryIn(folder);
    bool handed = false;
    // writeNew keeps asking until it gets 0: for 5 bytes the first call gives 5 and the second 0.
    // Empty input gives 0 at once, and an empty file is placed.
    auto written = writeNew(temporary, writes, /*syncs*/ true, [&](std::span<const std::byte>& out) -> long {
        if (handed || bytes.empty()) return 0;
        handed = true;
        out = std::as_bytes(bytes);
        return static_cast<long>(out.size());
    });
    if (!written) return std::unexpected(written.error());
    auto placed = claim(temporary, folder, name);
    if (!placed) {
        std::error_code ec;
        fs::remove(temporary, ec);
    }
    return placed;
}

} // namespace tw
