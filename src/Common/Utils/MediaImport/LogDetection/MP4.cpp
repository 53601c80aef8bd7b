#include "Common/Utils/MediaImport/LogDetection/MP4.h"

#include <algorithm>

namespace tw::MP4 {

namespace {

bool fits(Bytes bytes, std::size_t at, std::size_t count) {
    return at <= bytes.size() && count <= bytes.size() - at;
}

} // namespace

std::uint32_t readUInt32(Bytes bytes, std::size_t at) {
    if (!fits(bytes, at, 4)) return 0;
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

std::string fourCC(Bytes bytes, std::size_t at) {
    std::string text;
    if (!fits(bytes, at, 4)) return text;
    // ISO 8859-1 maps each byte to the code point of the same number.
    for (std::size_t i = at; i < at + 4; ++i) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            text += static_cast<char>(b);
        } else {
            text += static_cast<char>(0xC0 | (b >> 6));
            text += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return text;
}

BoxWalker::BoxWalker(Bytes bytes, ByteRange range)
    : bytes_(bytes), pos_(range.lowerBound), end_(std::min(range.upperBound, bytes.size())) {}

std::optional<Box> BoxWalker::next() {
    if (pos_ > end_ || end_ - pos_ < 8) return std::nullopt;
    const std::size_t left = end_ - pos_;
    std::uint64_t size = readUInt32(bytes_, pos_);
    std::size_t header = 8;
    if (size == 0) {
        size = left;
    } else if (size == 1) {
        header = 16;
        size = left < 16 ? 0 : (std::uint64_t{readUInt32(bytes_, pos_ + 8)} << 32) | readUInt32(bytes_, pos_ + 12);
        if (size >> 63 != 0) size = 0;
    }
    if (size < header || size > left) {
        // A damaged header ends this level; what came before it stands.
        pos_ = end_;
        return std::nullopt;
    }
    Box box{fourCC(bytes_, pos_ + 4), {pos_ + header, pos_ + static_cast<std::size_t>(size)}};
    pos_ += static_cast<std::size_t>(size);
    return box;
}

std::vector<Box> boxes(Bytes bytes, ByteRange range) {
    std::vector<Box> found;
    BoxWalker walker(bytes, range);
    while (auto box = walker.next()) found.push_back(std::move(*box));
    return found;
}

std::optional<Box> first(std::string_view type, Bytes bytes, ByteRange range) {
    BoxWalker walker(bytes, range);
    while (auto box = walker.next())
        if (box->type == type) return box;
    return std::nullopt;
}

std::optional<ByteRange> find(std::span<const std::string_view> path, Bytes bytes, ByteRange range) {
    for (std::string_view type : path) {
        const auto box = first(type, bytes, range);
        if (!box) return std::nullopt;
        range = box->payload;
    }
    return range;
}

std::optional<ByteRange> find(std::initializer_list<std::string_view> path, Bytes bytes, ByteRange range) {
    return find(std::span<const std::string_view>(path.begin(), path.size()), bytes, range);
}

} // namespace tw::MP4
