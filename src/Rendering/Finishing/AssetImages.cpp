#include "Rendering/Finishing/AssetImages.h"

#include "Platform/Foundation/AssetCatalog.h"
#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Rendering/Finishing/FilmGrainRecipe.h"

#include <map>
#include <mutex>
#include <string>

namespace tw {

namespace {

std::optional<PixelBuffer> decodeOpaque(const std::filesystem::path& file) {
    auto decoded = decodeImage(file);
    if (!decoded || decoded->pixels.pixelCount() == 0) return std::nullopt;
    PixelBuffer pixels = std::move(decoded->pixels);
    for (std::size_t i = 0; i < pixels.pixelCount(); ++i) pixels.rgba[4 * i + 3] = 1.0f;
    return pixels;
}

} // namespace

std::optional<Image> loadOpaqueImage(const std::filesystem::path& file) {
    auto pixels = decodeOpaque(file);
    if (!pixels) return std::nullopt;
    return Image::fromPixels(std::move(*pixels), true);
}

std::optional<Image> loadGrainPlate(const std::filesystem::path& file) {
    auto pixels = decodeOpaque(file);
    if (!pixels) return std::nullopt;
    for (std::size_t i = 0; i < pixels->pixelCount(); ++i)
        for (std::size_t c = 0; c < 3; ++c) pixels->rgba[4 * i + c] = color::srgbEncode(pixels->rgba[4 * i + c]);
    return Image::fromPixels(std::move(*pixels), true);
}

std::optional<Image> assetImage(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::optional<Image>, std::less<>> loaded;
    std::lock_guard guard(mutex);
    if (auto found = loaded.find(name); found != loaded.end()) return found->second;
    std::optional<Image> image;
    if (auto path = AssetCatalog::shared().imagePath(name)) image = loadOpaqueImage(*path);
    loaded.emplace(std::string(name), image);
    return image;
}

std::optional<Image> grainPlate() {
    static const std::optional<Image> plate = [] {
        const auto path = AssetCatalog::shared().imagePath(FilmGrainRecipe::standard().plateName);
        return path ? loadGrainPlate(*path) : std::nullopt;
    }();
    return plate;
}

} // namespace tw
