/*
 * Finds the luma bit depth of an H.264 stream by walking the leading fields of its parameter set
 * in order. The fields have variable lengths, so none can be skipped without being read, and a
 * failed read ends the walk with no result. `firstSequenceParameterSet` extracts the bytes to pass
 * in from a configuration record.
 */
#include "Video/H264BitDepth.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tw {

namespace {

// Profiles whose parameter set carries chroma format and bit depth.
constexpr std::array<int, 13> highProfiles{100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135};

// Reads from the most significant bit of each byte onwards. A read past the end returns none.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> bits(int count) {
        if (count > 32) return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            const auto bit = next();
            if (!bit) return std::nullopt;
            value = (value << 1) | *bit;
        }
        return static_cast<std::uint32_t>(value);
    }

    // Unsigned Exp-Golomb.
    std::optional<std::uint32_t> ue() {
        // The count of leading zeros tells how many bits follow the 1. For 00101 there are two
        // zeros and the rest is 01, so the value is 4 - 1 + 1 = 4.
        int zeros = 0;
        while (true) {
            const auto bit = next();
            if (!bit) return std::nullopt;
            if (*bit == 1) break;
            // With at most 31 zeros the largest value is 2^32 - 2, which still fits the result.
            if (++zeros > 31) return std::nullopt;
        }
        const auto rest = bits(zeros);
        if (!rest) return std::nullopt;
        return static_cast<std::uint32_t>((std::uint64_t{1} << zeros) - 1 + *rest);
    }

private:
    std::optional<std::uint32_t> next() {
        if (position_ >= bytes_.size() * 8) return std::nullopt;
        const std::uint32_t bit = (bytes_[position_ / 8] >> (7 - position_ % 8)) & 1u;
        ++position_;
        return bit;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace

std::optional<int> h264SequenceParameterSetBitDepth(std::span<const std::uint8_t> sps) {
    // The mask ignores the two reference bits and keeps the type, where 7 is a parameter set: 0x67
    // becomes 0x07 and the byte is dropped.
    if (!sps.empty() && (sps[0] & 0x9F) == 7) sps = sps.subspan(1);
    BitReader reader(sps);
    const auto profile = reader.bits(8);
    // Profile, constraint flags, level and parameter set id; only the profile is used, but the
    // others must be consumed.
    if (!profile || !reader.bits(8) || !reader.bits(8) || !reader.ue()) return std::nullopt;
    if (std::ranges::find(highProfiles, static_cast<int>(*profile)) == highProfiles.end()) return 8;
    const auto chroma = reader.ue();
    if (!chroma) return std::nullopt;
    // Only 4:4:4 chroma carries this extra flag; leaving it unread would shift the depth by one
    // bit.
    if (*chroma == 3 && !reader.bits(1)) return std::nullopt;
    const auto depthMinus8 = reader.ue();
    // Accepts 0 to 6, that is, depths of 8 to 14.
    if (!depthMinus8 || *depthMinus8 >= 7) return std::nullopt;
    return static_cast<int>(*depthMinus8) + 8;
}

std::optional<std::span<const std::uint8_t>> firstSequenceParameterSet(std::span<const std::uint8_t> avcC) {
    // version, profile, compatibility, level, length size, then the count of parameter sets.
    if (avcC.size() < 8 || avcC[0] != 1 || (avcC[5] & 0x1F) == 0) return std::nullopt;
    // Big-endian: bytes 0x01 and 0x02 give 258.
    const std::size_t length = (std::size_t{avcC[6]} << 8) | avcC[7];
    if (length == 0 || avcC.size() < 8 + length) return std::nullopt;
    // A view into `avcC`, valid only as long as the caller's bytes.
    return avcC.subspan(8, length);
}

} // namespace tw
