#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tw {

// A file opened for reading at offsets, closed when it goes. For the stages
// that look at a few bytes of a large clip and must not read the rest.
class ReadOnlyFile {
public:
    static std::optional<ReadOnlyFile> open(const std::filesystem::path& path);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&&) = delete;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // The offset of the end of the file; none when it cannot be found.
    std::optional<std::uint64_t> size() const;
    // Up to `count` bytes from `offset`; fewer at the end of the file, none on
    // a read error.
    std::optional<std::vector<std::uint8_t>> read(std::uint64_t offset, std::size_t count) const;

private:
    explicit ReadOnlyFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace tw
