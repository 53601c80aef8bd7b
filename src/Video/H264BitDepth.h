#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tw {

// The luma bit depth an H.264 sequence parameter set declares (with or
// without its NAL header byte); none when the bytes run out or a field is
// out of range. Profiles that carry no chroma format and bit depth are 8-bit.
std::optional<int> h264SequenceParameterSetBitDepth(std::span<const std::uint8_t> sps);

// The first sequence parameter set of an 'avcC' configuration record.
std::optional<std::span<const std::uint8_t>> firstSequenceParameterSet(std::span<const std::uint8_t> avcC);

} // namespace tw
