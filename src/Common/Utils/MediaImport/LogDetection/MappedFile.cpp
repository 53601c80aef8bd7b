#include "Common/Utils/MediaImport/LogDetection/MappedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tw {

std::expected<MappedFile, FileError> MappedFile::open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(FileError::fromErrno(errno, "read", path));
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return std::unexpected(FileError::fromErrno(error, "read", path));
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(fd);
        return std::unexpected(FileError::fromErrno(EISDIR, "read", path));
    }
    if (!S_ISREG(status.st_mode) || status.st_size <= 0) {
        // Pipes and devices have no size to map; an empty file has nothing to map.
        ::close(fd);
        if (!S_ISREG(status.st_mode))
            return std::unexpected(FileError::make(FileErrorCode::ioFailure, "read", path, "not a regular file"));
        return MappedFile(nullptr, 0);
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    const int error = errno;
    ::close(fd);
    if (data == MAP_FAILED) return std::unexpected(FileError::fromErrno(error, "read", path));
    return MappedFile(static_cast<const std::uint8_t*>(data), size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

} // namespace tw
