#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelReducerSupport.h"

#include "Platform/CV/Resampling.h"
#include "Platform/Image/PixelConversion.h"

#include <algorithm>
#include <cstdint>

namespace tw {

namespace {

// Subtracted from a range end so the frame that ends there is the one looked up.
constexpr MediaTime kFrameProbe = MediaTime::make(1, 600000);

PixelBuffer overBlack(const PixelBuffer& pixels) {
    PixelBuffer flat = pixels;
    for (std::size_t i = 0; i < flat.rgba.size(); i += 4) {
        const float alpha = std::clamp(flat.rgba[i + 3], 0.0f, 1.0f);
        for (std::size_t c = 0; c < 3; ++c) flat.rgba[i + c] *= alpha;
        flat.rgba[i + 3] = 1.0f;
    }
    return flat;
}

// What an 8-bit bitmap keeps of the colours; the pixels as they are when the
// conversion is refused.
PixelBuffer quantizedToSRGB8(PixelBuffer pixels) {
    auto bytes = srgb8FromPixelBuffer(pixels, 4);
    if (!bytes) return pixels;
    auto back = pixelBufferFromSRGB8(*bytes, {pixels.width, pixels.height, 4, 0});
    return back ? std::move(*back) : pixels;
}

// The whole part of side × limit / longer, exactly, and at least 1.
int shrunkSide(int side, int longer) {
    const std::int64_t scaled = static_cast<std::int64_t>(side) * kThumbnailSourceMaximumSide / longer;
    return static_cast<int>(std::max<std::int64_t>(1, scaled));
}

} // namespace

void refitCropRectToAspect(PanelReducerState& state) {
    const auto geometry = state.cropTransform();
    if (!geometry) return;
    const auto ratio = geometry->targetAspectRatio();
    if (!ratio) return;
    CropState crop = state.crop();
    const Point2D centre = crop.aspect == CropAspect::original ? Point2D{0.5, 0.5} : crop.rect.centre();
    crop.rect = geometry->largestRect(*ratio, centre);
    state.modify(PanelReducerState::cropKey, [&](CropState& stored) { stored = crop; });
}

bool isAnalysisOutsideTrimRange(const PanelReducerState& state) {
    const auto& analysis = state.stabilization().analysis;
    const MediaTime duration = state.videoFileDuration();
    if (!analysis || !duration.isNumeric() || !state.frameSnapper) return false;
    const auto& trim = state.trim();
    const MediaTime start = trim ? trim->start : MediaTime::zero;
    const MediaTime end = trim ? trim->end : duration;
    const double a = state.frameSnapper->snap(start).seconds();
    const double b = state.frameSnapper->snap(end - kFrameProbe).seconds();
    return !analysis->covers(a, b);
}

std::vector<PresetSettingItem> selectedPresetSettingItems(const PanelReducerState& state) {
    std::vector<PresetSettingItem> selected;
    for (const PresetSettingItem& item : state.presetSettingItems())
        if (item.isSelected) selected.push_back(item);
    return selected;
}

SharedImage downscaledThumbnailSource(const SharedImage& image) {
    if (!image || image->width <= 0 || image->height <= 0) return image;
    const int longer = std::max(image->width, image->height);
    if (longer <= kThumbnailSourceMaximumSide) return image;
    const int width = shrunkSide(image->width, longer);
    const int height = shrunkSide(image->height, longer);
    const PixelBuffer flat = overBlack(*image);
    PixelBuffer drawn(width, height);
    const cvops::ConstFloatImageView source{flat.rgba.data(), flat.width, flat.height,
                                            static_cast<std::size_t>(flat.width) * 4};
    const cvops::OutputRegion region{drawn.rgba.data(), static_cast<std::size_t>(width) * 4, 0, 0, width, height};
    cvops::resampleLanczos(source, region, width, height);
    for (std::size_t i = 3; i < drawn.rgba.size(); i += 4) drawn.rgba[i] = 1.0f;
    return std::make_shared<const PixelBuffer>(quantizedToSRGB8(std::move(drawn)));
}

} // namespace tw
