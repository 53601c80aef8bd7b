#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A reader of ISO base media (MP4, QuickTime) box trees over bytes in memory.
// Offsets count from the first byte of the data, so payload ranges found at
// any depth are also offsets into the file.
namespace tw::MP4 {

using Bytes = std::span<const std::uint8_t>;

// A half-open range of byte offsets.
struct ByteRange {
    std::size_t lowerBound = 0;
    std::size_t upperBound = 0;

    std::size_t size() const { return upperBound > lowerBound ? upperBound - lowerBound : 0; }
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

struct Box {
    std::string type;   // the four type bytes read as ISO 8859-1, in UTF-8
    ByteRange payload;  // the box's contents after its header

    friend bool operator==(const Box&, const Box&) = default;
};

// The big-endian value and the type text at `at`; 0 and an empty text when
// the four bytes do not lie inside `bytes`.
std::uint32_t readUInt32(Bytes bytes, std::size_t at);
std::string fourCC(Bytes bytes, std::size_t at);

// Steps through the boxes that lie one after the other in a range, one header
// at a time. A header that is truncated, too small or runs past the range
// ends the walk quietly; every box takes at least 8 bytes, so it ends.
class BoxWalker {
public:
    BoxWalker(Bytes bytes, ByteRange range);
    std::optional<Box> next();

private:
    Bytes bytes_;
    std::size_t pos_;
    std::size_t end_;
};

// Every box of the range in file order.
std::vector<Box> boxes(Bytes bytes, ByteRange range);
// The first box of that type in the range.
std::optional<Box> first(std::string_view type, Bytes bytes, ByteRange range);
// The payload of the box reached by taking, level by level, the first box of
// each type of the path; the empty path gives `range` itself.
std::optional<ByteRange> find(std::span<const std::string_view> path, Bytes bytes, ByteRange range);
std::optional<ByteRange> find(std::initializer_list<std::string_view> path, Bytes bytes, ByteRange range);

} // namespace tw::MP4
