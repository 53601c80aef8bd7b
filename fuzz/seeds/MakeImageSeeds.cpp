// Writes the photo seeds of the image_decoders fuzz target with the program's
// own encoders: small JPEG, PNG and TIFF files (8 and 16 bits, alpha, the
// embedded sRGB profile, an EXIF orientation) and a HEIC through libheif.
// Usage: fuzz_make_image_seeds FOLDER
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Image/IO/PhotoMetadata.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <libheif/heif.h>
#include <string>
#include <vector>

namespace {

using namespace tw;

// Turns two small synthetic pictures into a fixed set of files in the folder given as the only
// argument. The JPEG, PNG and TIFF files share one float picture, built once and passed through
// different encoder options, while the HEIC is drawn and encoded separately through libheif's C
// interface. Encoded bytes are written to disk first, and orientation is then added to the
// finished file, so that order matters. The results of the writing steps gather in one flag that
// decides the exit status.
PixelBuffer ramps(int width, int height) {
    PixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float* p = pixels.pixel(x, y);
            // Dividing by the last index makes the ramp reach exactly 1 at the far edge; width and
            // height must therefore be at least 2.
            p[0] = static_cast<float>(x) / static_cast<float>(width - 1);
            p[1] = static_cast<float>(y) / static_cast<float>(height - 1);
            p[2] = 0.5f;
            // Alpha steps through 0, 1/3, 2/3 and 1 along x + y, so transparent, partial and
            // opaque pixels all occur.
            p[3] = static_cast<float>((x + y) % 4) / 3.0f;
        }
    return pixels;
}

bool write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    // If opening fails, the write does nothing and the stream stays failed, so the single test at
    // the end covers both.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<std::uint8_t> heic(int width, int height) {
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are stride bytes apart, which may be more than width * 3, so the row offset
            // must use the stride.
            std::uint8_t* p = plane + y * stride + x * 3;
            p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
            p[2] = 128;
        }
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    heif_nclx_color_profile_set_color_primaries(nclx, 12); // Display P3
    heif_nclx_color_profile_set_transfer_characteristics(nclx, 13);
    heif_nclx_color_profile_set_matrix_coefficients(nclx, 1);
    heif_image_set_nclx_color_profile(image, nclx);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    std::vector<std::uint8_t> bytes;
    // Without an HEVC encoder the pointer stays null and the function returns no bytes, which main
    // counts as a failure.
    if (encoder) {
        heif_encoder_set_lossy_quality(encoder, 50);
        heif_encoding_options* options = heif_encoding_options_alloc();
        // The options only point at the profile, so it must not be freed until encoding is over.
        options->output_nclx_profile = nclx;
        heif_context_encode_image(context, image, encoder, options, nullptr);
        heif_encoding_options_free(options);
        heif_encoder_release(encoder);
        // A lambda without captures converts to the plain function pointer libheif wants; the
        // vector arrives through the user pointer instead. Data is appended, so output delivered
        // in several pieces still ends up whole.
        heif_writer writer {1, [](heif_context*, const void* data, size_t size, void* user) {
                                auto* out = static_cast<std::vector<std::uint8_t>*>(user);
                                out->insert(out->end(), static_cast<const std::uint8_t*>(data),
                                            static_cast<const std::uint8_t*>(data) + size);
                                return heif_error {heif_error_Ok, heif_suberror_Unspecified, ""};
                            }};
        heif_context_write(context, &writer, &bytes);
    }
    heif_nclx_color_profile_free(nclx);
    heif_context_free(context);
    heif_image_release(image);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const PixelBuffer pixels = ramps(24, 16);
    // Combined with &= rather than &&, so one failed seed does not keep the later ones from being
    // written.
    bool ok = true;
    JPEGEncodeOptions subsampled;
    subsampled.quality = 0.5;
    ok &= write(folder / "seed-ramps.jpg", *encodeJPEG(pixels, subsampled));
    ok &= write(folder / "seed-rotated.jpg", *encodeJPEG(pixels));
    ok &= writeOrientationMetadata(folder / "seed-rotated.jpg", 6).has_value();
    LosslessEncodeOptions alpha16;
    alpha16.bitsPerChannel = 16;
    alpha16.includeAlpha = true;
    ok &= write(folder / "seed-ramps.png", *encodePNG(pixels));
    ok &= write(folder / "seed-alpha16.png", *encodePNG(pixels, alpha16));
    ok &= write(folder / "seed-ramps.tiff", *encodeTIFF(pixels));
    ok &= write(folder / "seed-alpha16.tiff", *encodeTIFF(pixels, alpha16));
    ok &= writeOrientationMetadata(folder / "seed-alpha16.tiff", 8).has_value();
    const auto heicBytes = heic(32, 16);
    // Here && is wanted: with no encoded bytes, no empty seed file is created.
    ok &= !heicBytes.empty() && write(folder / "seed-p3.heic", heicBytes);
    return ok ? 0 : 1;
}
