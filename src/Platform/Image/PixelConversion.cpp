/*
 * Converts between interleaved sRGB integers and linear float or half RGBA. Reading checks the
 * layout, then maps colour codes through a table built once per integer type; writing checks the
 * buffer, then encodes, clamps and rounds each value. Both directions run in row bands, and each
 * band writes only its own output rows, so the bands need no lock. Colour halves reach 8 bits
 * through a second table, which the float path itself fills.
 */
#include "Platform/Image/PixelConversion.h"

#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/ImageChecks.h"
#include "Platform/Image/ParallelTiles.h"
#include "Platform/Image/PixelFormatRounding.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace tw {

namespace {

// The weights add up to 1, so a pixel with equal R, G and B keeps its value as grey.
constexpr float kLumaR = 0.2126f, kLumaG = 0.7152f, kLumaB = 0.0722f; // ITU-R BT.709 luminance

// Works on the caller's layout by reference: a stride of 0 is replaced here, and unpack relies on
// the filled-in value. The callers use the result only to tell success from failure.
std::expected<std::size_t, PixelConversionError> checkLayout(InterleavedLayout& layout, std::size_t elements) {
    // Sides are bounded before the casts below, where a negative one would turn into a huge
    // unsigned count.
    if (layout.width <= 0 || layout.height <= 0 || layout.width > kMaxImageSide || layout.height > kMaxImageSide)
        return std::unexpected(PixelConversionError::invalidSize);
    if (layout.channels < 1 || layout.channels > 4) return std::unexpected(PixelConversionError::invalidChannelCount);
    const std::size_t rowElements = static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.channels);
    if (layout.rowStride == 0) layout.rowStride = rowElements;
    if (layout.rowStride < rowElements) return std::unexpected(PixelConversionError::bufferTooSmall);
    // The last row needs its pixels but not its padding: 2 x 2 RGB with a stride of 8 needs 8 + 6
    // = 14 elements, not 16.
    const std::size_t needed = layout.rowStride * static_cast<std::size_t>(layout.height - 1) + rowElements;
    if (elements < needed) return std::unexpected(PixelConversionError::bufferTooSmall);
    return needed;
}

// Only colour goes through the decode table; alpha is scaled linearly, so an 8-bit 51 reads as 51
// / 255 = 0.2. Layouts without alpha read as opaque.
template <class T>
void unpackRow(const T* in, float* out, int width, int channels, const float* decode, float alphaScale) {
    for (int x = 0; x < width; ++x, in += channels, out += 4) {
        if (channels <= 2) {
            out[0] = out[1] = out[2] = decode[in[0]];
            out[3] = channels == 2 ? static_cast<float>(in[1]) * alphaScale : 1.0f;
        } else {
            for (int c = 0; c < 3; ++c) out[c] = decode[in[c]];
            out[3] = channels == 4 ? static_cast<float>(in[3]) * alphaScale : 1.0f;
        }
    }
}

// Does no checks of its own: the layout must have passed checkLayout, since a stride still at 0
// would make each row read the first one.
template <class T>
PixelBuffer unpack(std::span<const T> data, const InterleavedLayout& layout, const float* decode) {
    PixelBuffer pixels(layout.width, layout.height);
    const float alphaScale = 1.0f / static_cast<float>(std::numeric_limits<T>::max());
    forEachBand({layout.width, layout.height}, 0, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            unpackRow(data.data() + layout.rowStride * static_cast<std::size_t>(y), pixels.pixel(0, y), layout.width,
                      layout.channels, decode, alphaScale);
    });
    return pixels;
}

// Holds one entry per code of T, 256 or 65536, so a pixel value can index it unchecked. The static
// is initialised once even when threads race to it, and the vector is not changed afterwards, so
// the pointer stays valid.
template <class T>
const float* decodeTable() {
    static const std::vector<float> table = [] {
        constexpr std::size_t size = std::size_t{std::numeric_limits<T>::max()} + 1;
        std::vector<float> t(size);
        for (std::size_t i = 0; i < size; ++i) t[i] = color::srgbDecode(static_cast<float>(i) / static_cast<float>(size - 1));
        return t;
    }();
    return table.data();
}

template <class T>
T quantise(float v) {
    constexpr float top = static_cast<float>(std::numeric_limits<T>::max());
    // NaN fails the first comparison and becomes 0; casting it, or a value beyond the range of T,
    // to an integer would be undefined.
    const float c = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    // The cast truncates, so adding a half rounds to nearest: 0.5 in 8 bits is 127.5 + 0.5 = 128.
    return static_cast<T>(c * top + 0.5f);
}

template <class T>
void packRow(const float* in, T* out, int width, int channels) {
    // 8-bit codes are far coarser than the fast curve's error; 16-bit uses the exact one.
    const auto& fast = color::FastTransfer::forSpace(ColorSpace::sRGB);
    auto encode = [&](float v) { return sizeof(T) == 1 ? fast.encode(v) : color::srgbEncode(v); };
    for (int x = 0; x < width; ++x, in += 4, out += channels) {
        if (channels <= 2) {
            // Luminance is mixed from linear values and encoded afterwards; mixing encoded
            // channels would give another grey. Pure red mixes to 0.2126, which encodes to about
            // 127 in 8 bits.
            out[0] = quantise<T>(encode(kLumaR * in[0] + kLumaG * in[1] + kLumaB * in[2]));
            if (channels == 2) out[1] = quantise<T>(in[3]);
        } else {
            for (int c = 0; c < 3; ++c) out[c] = quantise<T>(encode(in[c]));
            if (channels == 4) out[3] = quantise<T>(in[3]);
        }
    }
}

template <class T>
std::expected<std::vector<T>, PixelConversionError> pack(const PixelBuffer& pixels, int channels) {
    // The fields are public and can disagree, and pixel() checks no bounds, so the float count is
    // compared before rows are read.
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != pixels.pixelCount() * 4)
        return std::unexpected(PixelConversionError::invalidSize);
    if (channels < 1 || channels > 4) return std::unexpected(PixelConversionError::invalidChannelCount);
    const std::size_t row = static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(channels);
    std::vector<T> out(row * static_cast<std::size_t>(pixels.height));
    forEachBand({pixels.width, pixels.height}, 0, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            packRow(pixels.pixel(0, y), out.data() + row * static_cast<std::size_t>(y), pixels.width, channels);
    });
    return out;
}

// Every half's colour and alpha code, made by packRow itself from the half's
// float: halves pack to the codes of the same values given as floats, at a
// look-up a value instead of the transfer curve's arithmetic.
struct HalfCodes8 {
    // Two tables, because colour passes through the transfer curve and alpha does not: a half of
    // 0.5 is about 188 as colour but 128 as alpha.
    std::vector<std::uint8_t> colour, alpha;
};

const HalfCodes8& halfCodes8() {
    static const HalfCodes8 codes = [] {
        constexpr std::size_t count = kHalfCount;
        std::vector<float> values(count * 4);
        // Pixel h holds half h in all four channels, so one packed row yields both tables. Half
        // 0x3800 (0.5) is pixel 14336, and its alpha code lies at 4 * 14336 + 3 = 57347.
        everyHalfAsPixels(values.data());
        std::vector<std::uint8_t> packed(values.size());
        packRow(values.data(), packed.data(), static_cast<int>(count), 4);
        HalfCodes8 table{std::vector<std::uint8_t>(count), std::vector<std::uint8_t>(count)};
        for (std::size_t h = 0; h < count; ++h) {
            table.colour[h] = packed[4 * h];
            table.alpha[h] = packed[4 * h + 3];
        }
        return table;
    }();
    return codes;
}

// The scratch vector is used for grey layouts only; the colour path leaves it untouched.
void packHalfRow(const std::uint16_t* in, std::uint8_t* out, int width, int channels, std::vector<float>& floats) {
    if (channels <= 2) {
        // Grey mixes the channels first: through floats.
        floats.resize(static_cast<std::size_t>(width) * 4);
        halvesToFloats(in, floats.data(), floats.size());
        packRow(floats.data(), out, width, channels);
        return;
    }
    const HalfCodes8& codes = halfCodes8();
    for (int x = 0; x < width; ++x, in += 4, out += channels) {
        for (int c = 0; c < 3; ++c) out[c] = codes.colour[in[c]];
        if (channels == 4) out[3] = codes.alpha[in[3]];
    }
}

} // namespace

std::expected<PixelBuffer, PixelConversionError> pixelBufferFromSRGB8(std::span<const std::uint8_t> data,
                                                                      InterleavedLayout layout) {
    // The layout is a by-value copy, so the stride filled in here reaches unpack without changing
    // the caller's.
    if (auto checked = checkLayout(layout, data.size()); !checked) return std::unexpected(checked.error());
    return unpack(data, layout, decodeTable<std::uint8_t>());
}

std::expected<PixelBuffer, PixelConversionError> pixelBufferFromSRGB16(std::span<const std::uint16_t> data,
                                                                       InterleavedLayout layout) {
    if (auto checked = checkLayout(layout, data.size()); !checked) return std::unexpected(checked.error());
    return unpack(data, layout, decodeTable<std::uint16_t>());
}

std::expected<std::vector<std::uint8_t>, PixelConversionError> srgb8FromPixelBuffer(const PixelBuffer& pixels,
                                                                                    int channels) {
    return pack<std::uint8_t>(pixels, channels);
}

std::expected<std::vector<std::uint8_t>, PixelConversionError> srgb8FromHalfPixelBuffer(const HalfPixelBuffer& pixels,
                                                                                        int channels) {
    // The same conditions as in pack, so floats and halves of a given shape are refused with the
    // same error.
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != pixels.pixelCount() * 4)
        return std::unexpected(PixelConversionError::invalidSize);
    if (channels < 1 || channels > 4) return std::unexpected(PixelConversionError::invalidChannelCount);
    const std::size_t row = static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> out(row * static_cast<std::size_t>(pixels.height));
    (void)halfCodes8(); // built once, before the bands
    forEachBand({pixels.width, pixels.height}, 0, [&](int first, int end) {
        // Scratch belongs to one band, so threads do not share it, and later rows of the band
        // reuse its allocation.
        std::vector<float> floats;
        for (int y = first; y < end; ++y)
            packHalfRow(pixels.pixel(0, y), out.data() + row * static_cast<std::size_t>(y), pixels.width, channels, floats);
    });
    return out;
}

// Takes the exact curve for colour; an alpha of 0.5 becomes 32767.5 + 0.5 = 32768.
std::expected<std::vector<std::uint16_t>, PixelConversionError> srgb16FromPixelBuffer(const PixelBuffer& pixels,
                                                                                      int channels) {
    return pack<std::uint16_t>(pixels, channels);
}

} // namespace tw
