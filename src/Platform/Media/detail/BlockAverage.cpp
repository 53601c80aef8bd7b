/*
 * Shrinks a picture in two passes for each block: whole rows are added into 16-bit column sums,
 * then each block's columns are added and divided by the block's area. averageBlocks checks the
 * formats, sizes and planes, then sends luma, Cb and Cr in turn through average, which picks a
 * version built for factor 2 or 3 or the general one. Describing a channel by start, stride and
 * step lets one loop serve planar and interleaved chroma on either side. The three passes share
 * one sums buffer, so they run one after another.
 */
#include "Platform/Media/detail/BlockAverage.h"

#include <cstdint>
#include <vector>

namespace tw::media_detail {

namespace {

constexpr int kMostFactor = 16; // 255 × 16 × 16 still fits the 16-bit sums

// One channel's samples: `step` bytes apart in a row (2 for either half of
// nv12's interleaved chroma), rows `stride` apart.
struct Channel {
    // The channel's first sample, not always the plane's: Cr in nv12 starts one byte in.
    const std::uint8_t* data = nullptr;
    int stride = 0;
    int step = 1;
};

// The writable twin of Channel, with the same meaning of stride and step.
struct OutChannel {
    std::uint8_t* data = nullptr;
    int stride = 0;
    int step = 1;
};

// Sixteen at a time, so the compiler makes vector adds of them.
constexpr std::size_t kBatch = 16;

// Overwrites the sums with a block's first row, so they need no clearing between blocks.
void widenRow(std::uint16_t* __restrict sums, const std::uint8_t* __restrict row, std::size_t count) {
    std::size_t i = 0;
    for (; i + kBatch <= count; i += kBatch)
        for (std::size_t k = 0; k < kBatch; ++k) sums[i + k] = row[i + k];
    // The samples left over when count is no multiple of the batch.
    for (; i < count; ++i) sums[i] = row[i];
}

// Adds a further row; a column holds at most 16 × 255 = 4080, well inside 16 bits.
void addRow(std::uint16_t* __restrict sums, const std::uint8_t* __restrict row, std::size_t count) {
    std::size_t i = 0;
    for (; i + kBatch <= count; i += kBatch)
        for (std::size_t k = 0; k < kBatch; ++k) sums[i + k] = static_cast<std::uint16_t>(sums[i + k] + row[i + k]);
    for (; i < count; ++i) sums[i] = static_cast<std::uint16_t>(sums[i] + row[i]);
}

// One block's column sums added, spelled out for the common factors.
template <int Factor>
std::uint32_t blockSum(const std::uint16_t* from, int step, int factor) {
    if constexpr (Factor == 2) return std::uint32_t{from[0]} + from[step];
    else if constexpr (Factor == 3) return std::uint32_t{from[0]} + from[step] + from[2 * step];
    // Reached for Factor 0, where the factor is known only at run time.
    std::uint32_t sum = 0;
    for (int j = 0; j < factor; ++j) sum += from[j * step];
    return sum;
}

// The rows of a block summed first (whole rows at a time), then each block's
// columns; the rounded mean by a multiply, exact for sums below 2^16.
template <int Factor>
void averageChannel(Channel in, OutChannel out, int width, int height, int factor, std::vector<std::uint16_t>& sums) {
    // Factor 0 stands for "use the argument"; otherwise f is a constant the loops can be built
    // around.
    const int f = Factor > 0 ? Factor : factor;
    const std::uint32_t area = static_cast<std::uint32_t>(f * f);
    // 2^32 / area rounded up. With factor 3 the area is 9 and this is 477218589: a block sum of 40
    // plus 4 for rounding gives 44, and the multiply and shift yield 4, as 44 / 9 does.
    const std::uint64_t reciprocal = ((std::uint64_t{1} << 32) + area - 1) / area;
    // Ends on the channel's last sample, so Cr, which starts at byte 1, is not read past its row.
    // Four output samples at factor 2 and step 2 span 15 bytes, the other channel's among them;
    // these are summed too but stepped over later.
    const std::size_t span = static_cast<std::size_t>(width * f - 1) * static_cast<std::size_t>(in.step) + 1;
    sums.resize(span);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = in.data + static_cast<std::ptrdiff_t>(y) * f * in.stride;
        widenRow(sums.data(), row, span);
        // The row pointer moves on before each add, as row 0 is in the sums already.
        for (int r = 1; r < f; ++r) addRow(sums.data(), row += in.stride, span);
        std::uint8_t* to = out.data + static_cast<std::ptrdiff_t>(y) * out.stride;
        const std::uint16_t* from = sums.data();
        for (int x = 0; x < width; ++x, from += f * in.step, to += out.step) {
            const std::uint32_t sum = area / 2 + blockSum<Factor>(from, in.step, f);
            *to = static_cast<std::uint8_t>((sum * reciprocal) >> 32);
        }
    }
}

void average(Channel in, OutChannel out, int width, int height, int factor, std::vector<std::uint16_t>& sums) {
    switch (factor) {
    case 2: return averageChannel<2>(in, out, width, height, factor, sums);
    case 3: return averageChannel<3>(in, out, width, height, factor, sums);
    default: return averageChannel<0>(in, out, width, height, factor, sums);
    }
}

bool isPlanar420(AVPixelFormat format) { return format == AV_PIX_FMT_YUV420P; }

} // namespace

std::optional<MediaPixelBuffer> averageBlocks(const PlaneView& src, MediaPixelFormat format, int width, int height,
                                              MediaFramePool* pool) {
    if (src.format != AV_PIX_FMT_YUV420P && src.format != AV_PIX_FMT_NV12) return std::nullopt;
    if (format != MediaPixelFormat::yuv420p && format != MediaPixelFormat::nv12) return std::nullopt;
    // Chroma is half the size each way, so both sides must be even; this also keeps zero out of
    // the division below.
    if (width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0) return std::nullopt;
    const int factor = src.width / width;
    // The division rounds down, so the product is compared: 1921 wide to 640 gives 3, but 3 × 640
    // is 1920, and there is no result.
    if (factor < 1 || factor > kMostFactor || src.width != factor * width || src.height != factor * height)
        return std::nullopt;
    for (int p = 0; p < (isPlanar420(src.format) ? 3 : 2); ++p)
        if (!src.data[p] || src.stride[p] <= 0) return std::nullopt;

    MediaPixelBuffer out = pool ? pool->acquire(format, width, height) : MediaPixelBuffer::make(format, width, height);
    out.colorTags = src.tags;
    // An unset range is written out as limited; a range that is set stays as it is.
    if (!out.colorTags.fullRange) out.colorTags.fullRange = false;
    std::vector<std::uint16_t> sums;
    average({src.data[0], src.stride[0], 1}, {out.planes[0].data(), static_cast<int>(out.strides[0]), 1}, width,
            height, factor, sums);
    // Cb then Cr, from and to either layout.
    const bool planarIn = isPlanar420(src.format), planarOut = format == MediaPixelFormat::yuv420p;
    for (int c = 0; c < 2; ++c) {
        // In nv12 both channels lie in plane 1, Cb on the even bytes and Cr on the odd ones.
        const Channel in = planarIn ? Channel{src.data[1 + c], src.stride[1 + c], 1}
                                    : Channel{src.data[1] + c, src.stride[1], 2};
        // For nv12 output each pass fills every other byte, so the plane is complete only after
        // both.
        const OutChannel to = planarOut ? OutChannel{out.planes[static_cast<std::size_t>(1 + c)].data(),
                                                     static_cast<int>(out.strides[static_cast<std::size_t>(1 + c)]), 1}
                                        : OutChannel{out.planes[1].data() + c, static_cast<int>(out.strides[1]), 2};
        average(in, to, width / 2, height / 2, factor, sums);
    }
    return out;
}

} // namespace tw::media_detail
