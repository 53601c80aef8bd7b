// tintwell-assetgen <asset folder>: writes GrainPlate16mm.png (16-bit RGB, one
// grain layer per channel) and overlay_scratch.png (8-bit grey as RGB) into the
// folder. The images are fixed by their models and seeds, so every build makes
// the same files.

#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "assetgen/AssetMath/GrainPlateModel.h"
#include "assetgen/AssetMath/ScratchOverlayModel.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr std::uint64_t kPlateSeed = 16;
constexpr std::uint64_t kOverlaySeed = 35;

// The encoders take linear light and write sRGB-encoded values, so the encoded
// levels the models produce are decoded first: the file then holds them exactly.
tw::PixelBuffer fromEncoded(const std::vector<float>& values, int width, int height, int channels) {
    tw::PixelBuffer pixels(width, height);
    for (std::size_t i = 0; i < pixels.pixelCount(); ++i) {
        for (std::size_t c = 0; c < 3; ++c)
            pixels.rgba[4 * i + c] = tw::color::srgbDecode(values[channels == 3 ? 3 * i + c : i]);
        pixels.rgba[4 * i + 3] = 1.0f;
    }
    return pixels;
}

bool write(const std::filesystem::path& file, const tw::PixelBuffer& pixels, int bits) {
    auto written = tw::writePNG(file, pixels, {.bitsPerChannel = bits, .includeAlpha = false});
    if (!written) {
        std::fprintf(stderr, "tintwell-assetgen: cannot write %s: %s\n", file.c_str(), written.error().message.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: tintwell-assetgen <asset folder>\n";
    if (argc != 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    // Asked for help, it answers rather than writing into a folder named "--help".
    if (const std::string_view argument = argv[1]; argument == "--help" || argument == "-h") {
        std::printf("%s", kUsage);
        return 0;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "tintwell-assetgen: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    const tw::assetgen::GrainPlateSpec plate;
    const auto grain = tw::assetgen::grainPlateRGB(plate, kPlateSeed);
    if (!write(folder / "GrainPlate16mm.png", fromEncoded(grain, plate.size, plate.size, 3), 16)) return 1;

    const tw::assetgen::ScratchOverlaySpec overlay;
    const auto scratches = tw::assetgen::scratchOverlay(overlay, kOverlaySeed);
    if (!write(folder / "overlay_scratch.png", fromEncoded(scratches, overlay.width, overlay.height, 1), 8)) return 1;
    return 0;
}
