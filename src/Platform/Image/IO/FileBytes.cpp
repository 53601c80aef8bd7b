/*
 * Bridges the general file functions to image errors: a failed read or write keeps its message and
 * gains the path and an ImageIOError kind.
 */
#include "Platform/Image/IO/FileBytes.h"

#include <fstream>

#include "Platform/Foundation/FileIO.h"

namespace tw {

namespace fs = std::filesystem;

std::expected<std::vector<std::uint8_t>, ImageIOErrorInfo> readFileBytes(const fs::path& path)
{
    auto bytes = readFile(path);
    if (bytes)
        return std::move(*bytes);
    // Only a missing file gets its own kind; other failed reads become unreadable.
    const ImageIOError kind = bytes.error().code == FileErrorCode::notFound ? ImageIOError::fileNotFound : ImageIOError::unreadable;
    return std::unexpected(makeImageIOError(kind, path, bytes.error().message));
}

std::vector<std::uint8_t> readFileHead(const fs::path& path, std::size_t count)
{
    std::vector<std::uint8_t> head(count);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(count));
    // gcount is the number of bytes really read: a 10-byte file asked for 16 gives 10, and one
    // that can't be opened gives an empty vector.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

std::expected<void, ImageIOErrorInfo> writeImageFile(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    auto written = writeFileAtomically(path, bytes);
    if (!written)
        return std::unexpected(makeImageIOError(ImageIOError::writeFailed, path, written.error().message));
    return {};
}

} // namespace tw
