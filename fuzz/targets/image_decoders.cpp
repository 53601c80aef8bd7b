// The photo decoders (JPEG, PNG, TIFF, HEIC) with their colour profiles and
// EXIF orientation, as an import reads a photo: the header probe, the decode
// to linear sRGB (full and reduced), and the EXIF readers; and the metadata an
// export copies from its source photo.
#include "FuzzSupport.h"

#include "Platform/Image/IO/ExifMetadata.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageLimits.h"
#include "Platform/Image/IO/ImageProbe.h"
#include "Platform/Image/IO/PhotoMetadata.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace tw;

// A header may claim up to the decoders' limits, and decoding such a claim
// needs gigabytes that a fuzzing run does not have; larger claims are probed
// and their EXIF read, but not decoded.
constexpr std::int64_t kLargestDecodedPixels = 4'000'000;

void checkDecoded(const DecodedImage& image, const std::optional<ImageProbe>& probe) {
    const PixelBuffer& pixels = image.pixels;
    FUZZ_CHECK(pixels.width > 0 && pixels.height > 0);
    FUZZ_CHECK(!exceedsImageLimits(pixels.width, pixels.height));
    FUZZ_CHECK(pixels.rgba.size() == pixels.pixelCount() * 4);
    FUZZ_CHECK(image.orientation >= 1 && image.orientation <= 8);
    FUZZ_CHECK(!image.sourceColorSpaceName.empty());
    if (probe) FUZZ_CHECK(probe->uprightSize() == (ImageSize {pixels.width, pixels.height}));
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4)
        FUZZ_CHECK(pixels.rgba[i] >= 0 && pixels.rgba[i] <= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input bytes{data, size};
    const auto file = fuzz::writeScratchFile("photo", bytes);
    const auto probed = probeImage(file);
    const int orientation = readExifOrientation(bytes);
    FUZZ_CHECK(orientation >= 1 && orientation <= 8);
    if (const auto header = readHeaderMetadata(file))
        FUZZ_CHECK(header->orientation >= 1 && header->orientation <= 8);
    if (const auto metadata = readPhotoMetadata(file))
        for (const auto& [key, value] : *metadata)
            FUZZ_CHECK(!key.empty());
    std::optional<ImageProbe> probe;
    if (probed) {
        FUZZ_CHECK(probed->width > 0 && probed->height > 0);
        if (std::int64_t {probed->width} * probed->height > kLargestDecodedPixels) return 0;
        probe = *probed;
    }

    const auto decoded = decodeImage(bytes, {}, "photo");
    if (!decoded) {
        FUZZ_CHECK(!decoded.error().message.empty());
        return 0;
    }
    checkDecoded(*decoded, probe);
    ImageDecodeOptions reduced;
    reduced.maxPixelSize = 64;
    const auto small = decodeImage(bytes, reduced, "photo");
    FUZZ_CHECK(small);
    FUZZ_CHECK(std::max(small->pixels.width, small->pixels.height) <= 64);
    return 0;
}
