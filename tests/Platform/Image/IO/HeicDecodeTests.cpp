/*
 * Makes HEIC files in memory with libheif and feeds them to decodeImage and probeImage. encodeHEIC
 * paints a picture from a callback and tags it with an nclx colour description, which the decoder
 * must turn into a colour space name and linear sRGB values. The fixture skips the tests where
 * libheif lacks an HEVC encoder or decoder. HEVC coding is lossy here, so pixel checks use wide
 * tolerances.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include <libheif/heif.h>

#include "ImageFixtures.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageProbe.h"

// libx265, used here only to make HEIC fixtures, keeps a small allocation per
// encoder past its release; LeakSanitizer reads this hook in sanitised builds.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\n"; }

namespace tw {
namespace {

// Colour code points as stored in the file. The tests use {1, 13}, which must decode as sRGB, and
// {12, 13}, which must decode as Display P3.
struct Nclx {
    std::uint16_t primaries;
    std::uint16_t transfer;
};

// Encodes 8-bit RGB through libheif's HEVC encoder with the given nclx colour.
std::vector<std::uint8_t> encodeHEIC(int width, int height, const std::function<std::array<std::uint8_t, 3>(int, int)>& colour, Nclx nclx)
{
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    // Rows may be padded, so the copy below steps by the stride libheif reports and not by width *
    // 3.
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto c = colour(x, y);
            std::copy(c.begin(), c.end(), plane + y * stride + x * 3);
        }
    heif_color_profile_nclx* profile = heif_nclx_color_profile_alloc();
    heif_nclx_color_profile_set_color_primaries(profile, nclx.primaries);
    heif_nclx_color_profile_set_transfer_characteristics(profile, nclx.transfer);
    heif_nclx_color_profile_set_matrix_coefficients(profile, 1);
    profile->full_range_flag = 1;
    heif_image_set_nclx_color_profile(image, profile);

    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_encoding_options* options = heif_encoding_options_alloc();
    // Only the pointer is stored, so the profile has to stay alive until the encode is done; it is
    // freed near the end.
    options->output_nclx_profile = profile;
    options->macOS_compatibility_workaround_no_nclx_profile = 0; // the colour is what the test is about
    heif_context_encode_image(context, image, encoder, options, nullptr);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);

    std::vector<std::uint8_t> bytes;
    // The lambda captures nothing, as it must to convert to a C function pointer, and reaches the
    // vector through the user pointer. It appends, so the output may arrive in more than one
    // piece.
    heif_writer writer {1, [](heif_context*, const void* data, size_t size, void* user) {
                            auto* out = static_cast<std::vector<std::uint8_t>*>(user);
                            out->insert(out->end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
                            return heif_error {heif_error_Ok, heif_suberror_Unspecified, ""};
                        }};
    heif_context_write(context, &writer, &bytes);
    heif_context_free(context);
    heif_nclx_color_profile_free(profile);
    heif_image_release(image);
    return bytes;
}

// GTEST_SKIP in SetUp keeps the test body from running, so no test reaches encodeHEIC without a
// codec.
class HeicDecode : public testing::Test {
protected:
    void SetUp() override
    {
        heif_init(nullptr);
        if (!heif_have_encoder_for_format(heif_compression_HEVC))
            GTEST_SKIP() << "this libheif has no HEVC encoder (x265), so no HEIC fixture can be made";
        if (!heif_have_decoder_for_format(heif_compression_HEVC))
            GTEST_SKIP() << "this libheif has no HEVC decoder (libde265)";
    }
};

TEST_F(HeicDecode, roundTripsAnSRGBImageAndProbesItsSize)
{
    const auto bytes = encodeHEIC(64, 48, [](int x, int y) {
        // At 64x48 the largest values are 63 * 4 = 252 and 47 * 5 = 235, so neither ramp wraps in
        // a byte.
        return std::array<std::uint8_t, 3> {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 128};
    }, {1, 13});
    ASSERT_FALSE(bytes.empty());
    test::TemporaryDirectory folder;
    test::writeBytes(folder / "photo.heic", bytes);

    const auto decoded = decodeImage(folder / "photo.heic");
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->pixels.width, 64);
    EXPECT_EQ(decoded->pixels.height, 48);
    EXPECT_EQ(decoded->orientation, 1);
    EXPECT_FALSE(decoded->hasAlpha);
    EXPECT_EQ(decoded->sourceColorSpaceName, "sRGB");
    // Pixel (40, 30) was painted as 40 * 4 = 160, 30 * 5 = 150 and 128.
    const float* p = decoded->pixels.pixel(40, 30);
    const float expected[3] = {160.0f / 255, 150.0f / 255, 128.0f / 255};
    for (int c = 0; c < 3; ++c) {
        const float l = expected[c];
        // The power branch of the sRGB curve is enough, as all three values lie well above its
        // knee. For red, 160/255 = 0.627 becomes about 0.352.
        const float linear = std::pow((l + 0.055f) / 1.055f, 2.4f);
        EXPECT_NEAR(p[c], linear, 0.03f) << c;
    }

    // The probe must agree with the full decode about the same file.
    const auto probe = probeImage(folder / "photo.heic");
    ASSERT_TRUE(probe) << probe.error().message;
    EXPECT_EQ(probe->type, ImageFileType::heic);
    EXPECT_EQ(probe->width, 64);
    EXPECT_EQ(probe->height, 48);
}

TEST_F(HeicDecode, displayP3NclxGivesWideGamutValues)
{
    const auto bytes = encodeHEIC(32, 32, [](int, int) { return std::array<std::uint8_t, 3> {255, 0, 0}; }, {12, 13});
    const auto decoded = decodeImage(bytes);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->sourceColorSpaceName, "Display P3");
    const float* red = decoded->pixels.pixel(16, 16);
    // Red at full P3 strength lies outside sRGB, so its linear red passes 1 and its green drops
    // below 0. Values clipped to 0..1 would fail both checks. The bounds leave room for coding
    // loss.
    EXPECT_GT(red[0], 1.15f);
    EXPECT_LT(red[1], -0.02f);
}

TEST_F(HeicDecode, damagedFileIsCorruptNotACrash)
{
    auto bytes = encodeHEIC(32, 32, [](int, int) { return std::array<std::uint8_t, 3> {10, 200, 30}; }, {1, 13});
    // The first half keeps the start of the file, so it can still be recognised as HEIC while part
    // of its content is gone.
    bytes.resize(bytes.size() / 2);
    const auto decoded = decodeImage(bytes);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().error, ImageIOError::corruptData) << decoded.error().message;
}

} // namespace
} // namespace tw
