#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tw {

// Colour as HEIF's nclx box states it (ITU-T H.273 code points).
struct CicpColor {
    int primaries = 2;         // 1 BT.709, 2 unspecified, 9 BT.2020, 12 P3-D65
    int transferCharacteristics = 2; // 1/6/14/15 BT.709, 8 linear, 13 sRGB
};

// Samples straight from a codec, before any colour conversion: RGBA interleaved,
// 4 per pixel, in the file's own encoding, alpha at full scale where the file has none.
struct RawImage {
    int width = 0;
    int height = 0;
    int bitDepth = 8; // 8 or 16; samples range over 0...2^bitDepth-1
    bool hasAlpha = false;
    std::vector<std::uint16_t> samples;
    std::optional<std::vector<std::uint8_t>> iccProfile;
    std::optional<CicpColor> cicp;
    int orientation = 1;

    void allocate(int w, int h)
    {
        width = w;
        height = h;
        samples.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    }
    std::uint16_t* row(int y) { return samples.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4; }
    const std::uint16_t* row(int y) const { return samples.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4; }
    std::uint16_t maxValue() const { return bitDepth == 16 ? 65535 : 255; }
};

} // namespace tw
