#include "Video/CompositionPixelTransfer.h"

#include "Platform/Image/Filters.h"
#include "Platform/Image/RenderContext.h"
#include "Platform/Image/YCbCrEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace tw::test {
namespace {

int codeAt(const MediaPixelBuffer& frame, int plane, int index) {
    const std::uint8_t* row = frame.planes[std::size_t(plane)].data();
    if (bitsPerComponent(frame.format) <= 8) return row[index];
    std::uint16_t word;
    std::memcpy(&word, row + 2 * std::size_t(index), 2);
    return frame.format == MediaPixelFormat::p010 ? word >> 6 : word;
}

// Luma varies per pixel, chroma per sampling block, so a decode and re-encode
// must give back the same codes whatever the sampling.
MediaPixelBuffer gradient(MediaPixelFormat format, int width, int height, const ColorTagSet& tags) {
    MediaPixelBuffer frame = MediaPixelBuffer::make(format, width, height);
    frame.colorTags = tags;
    const bool wide = bitsPerComponent(format) > 8;
    const int shift = format == MediaPixelFormat::p010 ? 6 : 0;
    const auto put = [&](int plane, std::size_t offset, int code) {
        if (!wide) {
            frame.planes[std::size_t(plane)][offset] = static_cast<std::uint8_t>(code);
            return;
        }
        const auto word = static_cast<std::uint16_t>(code << shift);
        std::memcpy(frame.planes[std::size_t(plane)].data() + 2 * offset, &word, 2);
    };
    const int scale = wide ? 4 : 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put(0, y * frame.strides[0] / (wide ? 2 : 1) + std::size_t(x), scale * (40 + 5 * x + 3 * y));
    for (std::size_t i = 0; i < frame.planes[1].size() / (wide ? 2 : 1); ++i)
        put(1, i, scale * (100 + int(i % 50)));
    if (frame.planes[2].size() > 0)
        for (std::size_t i = 0; i < frame.planes[2].size() / (wide ? 2 : 1); ++i) put(2, i, scale * (150 - int(i % 40)));
    return frame;
}

// The standard compositor's bytes are each channel's coded signal, rounded:
// checked on values spread over every float from -1.5 to 2.5 with their
// neighbours (so a step of the byte is met within an ulp), and on the values
// no curve answers, for each per-channel encoding and one that mixes channels.
TEST(CompositionPixelTransfer, BgraBytesAreTheRoundedSignalOfEveryValue) {
    struct Case {
        ColorTagSet tags;
        VideoColorEncoding encoding;
    };
    const Case cases[] = {
        {{"ITU_R_709_2", "ITU_R_709_2", "ITU_R_709_2", false}, {}},
        {{"ITU_R_709_2", "IEC_sRGB", "ITU_R_709_2", false}, {.transfer = VideoTransfer::sRGB}},
        {{"ITU_R_709_2", "SMPTE_ST_2084_PQ", "ITU_R_709_2", false}, {.transfer = VideoTransfer::pq}},
        {{"ITU_R_709_2", "Linear", "ITU_R_709_2", false}, {.transfer = VideoTransfer::linear}},
        {{"ITU_R_2020", "ITU_R_2100_HLG", "ITU_R_2020", false},
         {.matrix = YCbCrCoefficients::bt2020NonConstant, .primaries = VideoPrimaries::bt2020,
          .transfer = VideoTransfer::hlg}},
    };
    const auto ordered = [](float v) {
        const auto bits = std::bit_cast<std::int32_t>(v);
        return bits >= 0 ? std::int64_t{bits} : std::int64_t{std::numeric_limits<std::int32_t>::min()} - bits;
    };
    const auto fromOrdered = [](std::int64_t o) {
        return std::bit_cast<float>(static_cast<std::int32_t>(o >= 0 ? o : std::numeric_limits<std::int32_t>::min() - o));
    };
    std::vector<float> values = {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::denorm_min(), 1e30f, -1e30f};
    const std::int64_t low = ordered(-1.5f), high = ordered(2.5f), step = (high - low) / 200'000;
    for (std::int64_t o = low; o <= high; o += step)
        for (std::int64_t near = o - 1; near <= o + 1; ++near) values.push_back(fromOrdered(near));
    const auto byte = [](float v) {
        return static_cast<int>((std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) * 255.0f : 0.0f) + 0.5f);
    };
    for (const Case& c : cases) {
        const YCbCrEncoder encoder(c.encoding, 8);
        const int width = 1024;
        const int height = static_cast<int>((values.size() + width - 1) / width);
        PixelBuffer pixels(width, height);
        for (std::size_t i = 0; i < values.size(); ++i) {
            float* p = pixels.rgba.data() + 4 * i;
            // Each channel of a pixel from another part of the sweep, so the channels differ.
            p[0] = values[i], p[1] = values[(i * 7 + 3) % values.size()], p[2] = values[(i * 13 + 5) % values.size()];
            p[3] = values[(i * 3 + 1) % values.size()];
        }
        const auto coded = encodeFromWorkingSpace(pixels, MediaPixelFormat::bgra8, c.tags);
        ASSERT_TRUE(coded.has_value());
        int mismatches = 0;
        for (int y = 0; y < height && mismatches < 5; ++y)
            for (int x = 0; x < width && mismatches < 5; ++x) {
                const float* p = pixels.pixel(x, y);
                const Float3 signal = encoder.signal({p[0], p[1], p[2]});
                const std::uint8_t* b = coded->row(0, y) + 4 * x;
                const int expected[4] = {byte(signal[2]), byte(signal[1]), byte(signal[0]), byte(p[3])};
                for (int k = 0; k < 4; ++k)
                    if (b[k] != expected[k]) {
                        ++mismatches;
                        ADD_FAILURE() << c.tags.transferFunction.value_or("") << " pixel (" << p[0] << ", " << p[1]
                                      << ", " << p[2] << ", " << p[3] << ") byte " << k << ": " << int(b[k])
                                      << " instead of " << expected[k];
                    }
            }
    }
}

TEST(CompositionPixelTransfer, YCbCrFramesReencodeToTheirOwnCodes) {
    const ColorTagSet tags[] = {{"ITU_R_709_2", "ITU_R_709_2", "ITU_R_709_2", false},
                                {"ITU_R_2020", "ITU_R_2100_HLG", "ITU_R_2020", false}};
    const MediaPixelFormat formats[] = {MediaPixelFormat::yuv420p, MediaPixelFormat::nv12, MediaPixelFormat::yuv420p10,
                                        MediaPixelFormat::p010, MediaPixelFormat::yuv422p10};
    for (const ColorTagSet& tag : tags)
        for (const MediaPixelFormat format : formats) {
            const MediaPixelBuffer source = gradient(format, 16, 8, tag);
            const auto linear = decodeToWorkingSpace(source);
            ASSERT_TRUE(linear.has_value());
            const auto coded = encodeFromWorkingSpace(*linear, format, tag);
            ASSERT_TRUE(coded.has_value());
            ASSERT_EQ(coded->format, format);
            EXPECT_EQ(coded->colorTags, tag);
            const bool wide = bitsPerComponent(format) > 8;
            for (int p = 0; p < 3; ++p) {
                const std::size_t count = source.planes[std::size_t(p)].size() / (wide ? 2 : 1);
                for (std::size_t i = 0; i < count; ++i)
                    ASSERT_NEAR(codeAt(*coded, p, int(i)), codeAt(source, p, int(i)), 1)
                        << *tag.transferFunction << " format " << int(format) << " plane " << p << " at " << i;
            }
        }
}

// Decoding, a per-pixel filter and coding a band of rows at a time give the
// codes of the whole-frame path exactly, in every layout and both encodings.
TEST(CompositionPixelTransfer, FramesRenderedByRowsCodeLikeWholeFrames) {
    const ColorTagSet tags[] = {{"ITU_R_709_2", "ITU_R_709_2", "ITU_R_709_2", false},
                                {"ITU_R_2020", "ITU_R_2100_HLG", "ITU_R_2020", false}};
    const MediaPixelFormat formats[] = {MediaPixelFormat::yuv420p, MediaPixelFormat::nv12, MediaPixelFormat::yuv420p10,
                                        MediaPixelFormat::p010, MediaPixelFormat::yuv422p10};
    const auto context = RenderContext::create({PixelFormat::rgba32Float, 0});
    for (const ColorTagSet& tag : tags)
        for (const MediaPixelFormat format : formats) {
            // Several bands, and columns past the last group of eight.
            const MediaPixelBuffer source = gradient(format, 302, 130, tag);
            const auto whole = encodeFromWorkingSpace(context->render(filters::exposure(
                                                          Image::fromPixels(*decodeToWorkingSpace(source)), 0.3f)),
                                                      format, tag);
            const auto rows = workingSpaceRows(source);
            ASSERT_TRUE(rows.has_value());
            auto target = codedFrameTarget({302, 130}, format, tag);
            ASSERT_TRUE(target.has_value());
            ASSERT_TRUE(context->renderRows(filters::exposure(*rows, 0.3f), target->sink));
            const MediaPixelBuffer coded = std::move(target->frame);
            EXPECT_EQ(coded.format, format);
            EXPECT_EQ(coded.colorTags, tag);
            for (std::size_t p = 0; p < 3; ++p)
                EXPECT_EQ(coded.planes[p], whole->planes[p]) << *tag.transferFunction << " format " << int(format);
        }
}

TEST(CompositionPixelTransfer, RowsOnlyForPlanarFramesAndTargetsOnlyForDirectCoding) {
    const ColorTagSet tags{"ITU_R_709_2", "ITU_R_709_2", "ITU_R_709_2", false};
    EXPECT_FALSE(workingSpaceRows(MediaPixelBuffer::make(MediaPixelFormat::bgra8, 4, 4)).has_value());
    EXPECT_FALSE(codedFrameTarget({4, 4}, MediaPixelFormat::bgra8, tags).has_value());
    EXPECT_FALSE(codedFrameTarget({4, 4}, MediaPixelFormat::rgbaHalf, tags).has_value());
    EXPECT_FALSE(codedFrameTarget({5, 4}, MediaPixelFormat::yuv420p, tags).has_value());
    EXPECT_FALSE(codedFrameTarget({0, 0}, MediaPixelFormat::yuv420p, tags).has_value());
}

} // namespace
} // namespace tw::test
