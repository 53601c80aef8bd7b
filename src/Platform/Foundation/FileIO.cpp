/*
 * Reads whole files, creates folders, and replaces files so that a reader opening the path finds
 * the old content or the new, not a mixture. A write fills a temporary sibling, syncs and closes
 * it, renames it over the target and then syncs the folder. That order matters: a rename ahead of
 * the sync could leave the name pointing at incomplete data after a crash. A failure up to and
 * including the rename removes the temporary file and leaves the target as it was.
 */
#include "Platform/Foundation/FileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tw {

namespace {

// Closes the descriptor once; a failed close after writing is a write failure
// (NFS and quota errors are reported there), so close() is checked by hand.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Leaves -1 behind, so the destructor cannot close a number that another thread may have been
    // given since.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string randomSuffix() {
    // One engine per thread, so drawing from it needs no lock.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    static constexpr char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    // sizeof counts the terminating NUL; without the - 1 it could land in a file name.
    for (int i = 0; i < 8; ++i) out.push_back(digits[engine() % (sizeof(digits) - 1)]);
    return out;
}

// A hidden sibling in the same folder, so the rename stays on one file system.
std::expected<std::pair<int, std::filesystem::path>, FileError> createTemporarySibling(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto temp = path;
        // "notes.json" becomes ".notes.json.tmp-" and eight random characters.
        temp.replace_filename("." + path.filename().string() + ".tmp-" + randomSuffix());
        // O_EXCL fails on an existing name instead of opening it, so two writers cannot share a
        // temporary file. The umask narrows 0666.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return std::pair{fd, temp};
        // Only a taken name is worth another try. The error names the target, not the temporary
        // file the caller never asked for.
        if (errno != EEXIST) return std::unexpected(FileError::fromErrno(errno, "write", path));
    }
    return std::unexpected(FileError::make(FileErrorCode::alreadyExists, "write", path, "no free temporary name"));
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take fewer bytes than asked: if 6 of 10 go out, the next call sends 4 from
        // offset 6.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Best effort: makes the rename itself durable. Some file systems refuse to
// fsync a directory; the file's contents are already on disk by then.
void syncDirectory(const std::filesystem::path& folder) {
    // A bare relative name such as "notes.json" has an empty parent path, which stands for the
    // current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::expected<void, FileError> writeTemporary(int rawFd, const std::filesystem::path& path,
                                              std::span<const std::uint8_t> bytes) {
    // Owns the descriptor from here, so the early returns below close it.
    FileDescriptor fd(rawFd);
    // A replaced file keeps its permissions (a private file stays private).
    struct stat existing {};
    // When the target does not exist yet, stat() fails and the mode given at creation stays. The
    // mask drops the file type bits.
    if (::stat(path.c_str(), &existing) == 0) ::fchmod(fd.get(), existing.st_mode & 07777);
    if (!writeAll(fd.get(), bytes)) return std::unexpected(FileError::fromErrno(errno, "write", path));
    if (::fsync(fd.get()) != 0) return std::unexpected(FileError::fromErrno(errno, "write", path));
    // Released before the result is known, because Linux frees the descriptor even when close()
    // reports an error.
    if (::close(fd.release()) != 0) return std::unexpected(FileError::fromErrno(errno, "write", path));
    return {};
}

} // namespace

std::expected<void, FileError> writeFileAtomically(const std::filesystem::path& path,
                                                   std::span<const std::uint8_t> bytes) {
    // True for an empty path and for one ending in a slash, such as "a/b/".
    if (path.filename().empty()) {
        return std::unexpected(FileError::make(FileErrorCode::isDirectory, "write", path, "the path names no file"));
    }
    auto temp = createTemporarySibling(path);
    if (!temp) return std::unexpected(temp.error());
    const auto& [fd, tempPath] = *temp;
    auto written = writeTemporary(fd, path, bytes);
    if (written && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        written = std::unexpected(FileError::fromErrno(errno, "write", path));
    }
    // The error was captured in written beforehand, so unlink() may overwrite errno freely.
    if (!written) {
        ::unlink(tempPath.c_str());
        return written;
    }
    syncDirectory(path.parent_path());
    return {};
}

std::expected<void, FileError> writeFileAtomically(const std::filesystem::path& path, std::string_view text) {
    return writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

namespace {

template <typename Buffer>
std::expected<Buffer, FileError> readInto(const std::filesystem::path& path) {
    const int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (raw < 0) return std::unexpected(FileError::fromErrno(errno, "read", path));
    FileDescriptor fd(raw);
    struct stat info {};
    // Asks the open descriptor rather than the path, so the answer describes the file being read
    // even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0) return std::unexpected(FileError::fromErrno(errno, "read", path));
    // Opening a folder read-only succeeds, so it has to be turned away here.
    if (S_ISDIR(info.st_mode)) return std::unexpected(FileError::fromErrno(EISDIR, "read", path));
    Buffer out;
    // The size is only a hint for reserving: /proc files report 0 and a file may grow, so the loop
    // reads until read() returns 0.
    if (info.st_size > 0) out.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(FileError::fromErrno(errno, "read", path));
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    return out;
}

} // namespace

std::expected<Bytes, FileError> readFile(const std::filesystem::path& path) { return readInto<Bytes>(path); }

std::expected<std::string, FileError> readTextFile(const std::filesystem::path& path) {
    return readInto<std::string>(path);
}

std::expected<void, FileError> createDirectories(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return {};
    std::filesystem::create_directories(path, error);
    std::error_code ignored;
    // Judged by what is there now, not by error: another process may have made the folder in the
    // meantime.
    if (std::filesystem::is_directory(path, ignored)) return {};
    if (std::filesystem::exists(path, ignored) || !error) {
        return std::unexpected(FileError::make(FileErrorCode::notADirectory, "create the folder", path,
                                               "a file of that name is in the way"));
    }
    return std::unexpected(FileError::fromErrorCode(error, "create the folder", path));
}

} // namespace tw
