#include "Platform/Media/detail/MovieBox.h"

#include <fstream>
#include <string_view>
#include <system_error>

namespace tw::media_detail {

namespace {

std::uint64_t bigEndian(const std::uint8_t* bytes, int count) {
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v = (v << 8) | bytes[i];
    return v;
}

constexpr std::uint64_t kLargestMovieBox = 256ull << 20;
// Real files hold a handful of top-level boxes; the bound keeps a file of
// countless empty ones from being walked for ever.
constexpr int kMaximumTopLevelBoxes = 4096;

} // namespace

std::optional<std::vector<std::uint8_t>> readMovieBox(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uint64_t fileSize = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Every box is placed at an absolute offset checked against the file's size,
    // so no size field, however large, can move the walk backwards or past the end.
    std::uint64_t offset = 0;
    for (int boxes = 0; boxes < kMaximumTopLevelBoxes && fileSize - offset >= 8; ++boxes) {
        std::uint8_t header[16];
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in.read(reinterpret_cast<char*>(header), 8)) return std::nullopt;
        std::uint64_t size = bigEndian(header, 4);
        std::uint64_t headerSize = 8;
        if (size == 1) {
            if (!in.read(reinterpret_cast<char*>(header + 8), 8)) return std::nullopt;
            size = bigEndian(header + 8, 8);
            headerSize = 16;
        } else if (size == 0) {
            size = fileSize - offset; // the last box runs to the end of the file
        }
        if (size < headerSize || size > fileSize - offset) return std::nullopt;
        if (std::string_view(reinterpret_cast<const char*>(header + 4), 4) == "moov") {
            if (size - headerSize > kLargestMovieBox) return std::nullopt;
            std::vector<std::uint8_t> body(static_cast<std::size_t>(size - headerSize));
            if (!in.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(body.size())))
                return std::nullopt;
            return body;
        }
        offset += size;
    }
    return std::nullopt;
}

} // namespace tw::media_detail
