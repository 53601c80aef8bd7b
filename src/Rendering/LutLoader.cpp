/*
 * Builds the grading stages of a picture and owns the render context they are drawn with. Log
 * compensation and the blending of a look are worked out here; the other stages forward to free
 * functions of the same name, some with something the loader supplies, such as its liveness check,
 * the tint rows or its context. Conversion looks come from the process-wide slots, so a stage can
 * find none and then hands back its input. The context is made on demand and dropped by a purge,
 * both under one lock.
 */
#include "Rendering/LutLoader.h"

#include "Platform/Image/Filters.h"
#include "Rendering/AdjustmentStages.h"
#include "Rendering/Adjustments/WhiteBalanceMatrix.h"
#include "Rendering/Crop/CroppedImage.h"
#include "Rendering/Masks/MaskStage.h"
#include "Rendering/LogConversion.h"
#include "Rendering/LutLibraryState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tw {

namespace {

constexpr double kNeutralKelvin = 6500;
constexpr double kKelvinPerStop = 4500;
constexpr float kWhiteBalanceStops = 0.3f;

// Nothing means the tool is not among the edits, which differs from a tool set to its neutral
// value; callers test for both.
std::optional<double> toolValue(EditOption option, std::span<const EditCollection> edits) {
    const auto entry = EditCollection::entry(option, edits);
    if (!entry) return std::nullopt;
    return valueFromSlider(option, entry->intensity);
}

// A filter that yields an empty image leaves the chain with the image it had.
Image orInput(Image result, const Image& input) { return result ? result : input; }

} // namespace

LutLoader::LutLoader(LutLibraryEnvironment environment) : environment_(std::move(environment)) {}

LutLoader::~LutLoader() { purgeContext(); }

LutLoader& LutLoader::shared() {
    // Never destroyed: renders on other threads may still reach it while the process exits.
    static LutLoader* loader = new LutLoader();
    return *loader;
}

// The check and the creation share one lock, so threads that ask at the same moment get the same
// context.
std::shared_ptr<RenderContext> LutLoader::sharedContext() {
    std::lock_guard guard(contextLock_);
    if (!mtiContext_) {
        mtiContext_ = RenderContext::create(RenderContext::Options{PixelFormat::rgba16Float, 0});
        if (!mtiContext_) {
            std::fputs("LutLoader: the render context could not be created\n", stderr);
            std::abort();
        }
    }
    return mtiContext_;
}

void LutLoader::purgeContext() {
    std::lock_guard guard(contextLock_);
    if (mtiContext_) mtiContext_->purgeCaches();
    // Drops only this loader's reference; a caller still holding the pointer from sharedContext()
    // keeps the old context alive until it lets go.
    mtiContext_.reset();
}

void LutLoader::cancelExport() {
    // Raised before the handles are signalled, so work woken by the stop request already finds the
    // flag set. A second call finds the slots empty and only sets the flag again.
    isCancelRequested = true;
    if (const auto task = currentExportTask.take()) task->request_stop();
    if (const auto handle = currentProHandle.take()) handle->cancel();
}

Image LutLoader::applyExposureComp(const Image& image, std::span<const EditCollection> edits,
                                   CurrentBaseLog baseLog) const {
    // Footage without a log base gets no compensation, even if the edits carry these tools.
    if (baseLog == CurrentBaseLog::regular) return image;
    Image result = image;
    if (const auto ev = toolValue(EditOption::exposureComp, edits); ev && *ev != 0) {
        result = orInput(filters::exposure(result, static_cast<float>(*ev)), result);
    }
    if (const auto kelvin = toolValue(EditOption::temperatureComp, edits); kelvin && *kelvin != kNeutralKelvin) {
        // Distance from neutral in units of 4500 K. At 8750 K, c is 0.5, so red is multiplied by
        // 2^0.15 (about 1.11) and blue by 2^-0.15 (about 0.90), while green stays as it is.
        const auto c = static_cast<float>((*kelvin - kNeutralKelvin) / kKelvinPerStop);
        const float red = std::exp2(kWhiteBalanceStops * c);
        const float blue = std::exp2(-kWhiteBalanceStops * c);
        result = orInput(filters::colorMatrix(result, {red, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, blue, 0}, {0, 0, 0, 1},
                                              {0, 0, 0, 0}),
                         result);
    }
    return result;
}

Image LutLoader::applyLUT(const Image& image, std::span<const EditCollection> edits, CurrentBaseLog baseLog) const {
    if (!EditCollection::entry(EditOption::source, edits)) return image;
    const auto conversion = conversionFilter(baseLog);
    if (!conversion) return image;
    return applyCoreImageLUT(image, conversion, 100);
}

bool LutLoader::needsSourceColorFilter(const VideoExportColorMetadata& metadata, std::span<const EditCollection> edits,
                                       CurrentBaseLog baseLog) {
    if (metadata.transferFunction) return false;
    if (!metadata.colorPrimaries) return false;
    if (*metadata.colorPrimaries == VideoExportColorMetadata::primariesBT709) return false;
    return EditCollection::entry(EditOption::source, edits).has_value() && conversionFilter(baseLog).has_value();
}

Image LutLoader::applyCoreImageLUT(const Image& image, const std::optional<FilterData>& look, double intensity) {
    if (!look || !look->filter || !image) return image;
    // Written as a negated comparison so that a NaN intensity also returns the input, as 0 and
    // negative values do.
    if (!(intensity > 0)) return image;
    // The filter is immutable, so applying the shared one is applying a copy.
    const std::shared_ptr<const ColorCubeFilter> cube = look->filter;
    const auto alpha = static_cast<float>(intensity / 100.0);
    const Image inputs[] = {image};
    // The closure captures the filter pointer and the alpha by value, so it stays valid after this
    // call returns and even if the library is replaced meanwhile.
    return coreImageStep(inputs, image.size(), PixelFormat::unspecified, ColorSpace::itur709,
                         AlphaType::nonPremultiplied, [cube, alpha](std::span<const Image> in) -> std::optional<Image> {
                             const Image& input = in.front();
                             const Image looked = cube->apply(input, ColorSpace::itur709);
                             if (!looked) return std::nullopt;
                             // At full strength the fade is the identity matrix, whose sums give
                             // the cube's values back (all but a zero's sign, and the NaN it
                             // would spread from an infinite value): no node.
                             const Image faded = alpha == 1.0f
                                                     ? looked
                                                     : filters::colorMatrix(looked, {1, 0, 0, 0}, {0, 1, 0, 0},
                                                                            {0, 0, 1, 0}, {0, 0, 0, alpha}, {0, 0, 0, 0});
                             if (!faded) return std::nullopt;
                             // The fade scaled only the alpha, so this is where the mix happens:
                             // for an opaque picture at intensity 65, the result is 0.65 of the
                             // look plus 0.35 of the input.
                             Image composited = filters::sourceOver(faded, input);
                             if (!composited) return std::nullopt;
                             return composited;
                         });
}

std::optional<FilterData> LutLoader::conversionFilter(CurrentBaseLog baseLog) {
    if (baseLog == CurrentBaseLog::regular) return std::nullopt;
    return conversionSlot(baseLog);
}

std::int64_t LutLoader::decimatedFrameIndex(const MediaTime& time, double fps) {
    if (!time.isNumeric()) return 0;
    // A rate of 1 or less, or NaN, counts as 30 fps.
    const double rate = fps > 1 ? fps : 30;
    // Rounds rate / 30 to the nearest whole number, halves downwards, and at least 1: 24 and 45
    // fps give 1, 60 gives 2, 120 gives 4. At 60 fps, 0.5 s is frame 30 and so index 15.
    const auto step = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(rate / 30 - 0.5)), 1);
    const double frame = std::round(rate * time.seconds());
    // Catches negative times and NaN as well as frame 0.
    if (!(frame > 0)) return 0;
    constexpr double kLargestFrame = 9.0e18; // keeps the conversion defined for absurd times
    return static_cast<std::int64_t>(std::min(frame, kLargestFrame)) / step;
}

Image LutLoader::applyBasicAdjustments(const Image& image, std::span<const EditCollection> edits) const {
    // The tw:: prefix selects the free function; the bare name would find this member and call it
    // again without end.
    return tw::applyBasicAdjustments(image, edits);
}

Image LutLoader::applyHalation(const Image& image, std::span<const EditCollection> edits) const {
    return tw::applyHalation(image, edits);
}

// The closure holds a weak token and not `this`, so it can be called after the loader is destroyed
// and does not keep it alive. The token is a member, so it expires only after the destructor's
// body has run.
OwnerAliveCheck LutLoader::aliveCheck() const {
    return [token = std::weak_ptr<const int>(aliveToken_)] { return !token.expired(); };
}

std::optional<Image> LutLoader::applyFinishingPass(const Image& image, std::span<const EditCollection> edits,
                                                   const std::optional<HSLAdjustments>& hsl,
                                                   const std::optional<CurvePointsByChannel>& curves, bool linear,
                                                   const std::optional<ColorWheelsAdjustments>& wheels,
                                                   std::int64_t frameIndex, bool still) const {
    return tw::applyFinishingPass(aliveCheck(), image, edits, hsl, curves, linear, wheels, frameIndex, still);
}

Image LutLoader::applyColorCurves(const Image& image, const CurvePointsByChannel& curves, bool linear) const {
    return tw::applyColorCurves(aliveCheck(), image, curves, linear);
}

CroppedFrame LutLoader::applyCrop(const CropState& crop, const Image& image, std::span<const Mask> masks,
                                  std::int64_t pixelBudget, bool unlimited,
                                  const std::optional<StabilizationWarp>& stabilization) {
    return tw::applyCrop(crop, image, masks, pixelBudget, unlimited, stabilization);
}

Image LutLoader::applyMasks(const Image& image, std::span<const Mask> masks) {
    // A local tint uses the white-balance filter's own cached matrix, so it matches the global tint.
    static const TintRowsProvider tintRows = [](double tint) { return WhiteBalanceMatrix::shared().tintRows(tint); };
    return tw::applyMasks(image, masks, tintRows);
}

std::optional<PixelBuffer> LutLoader::renderCroppedImage(const PixelBuffer& storedPixels, int exifOrientation,
                                                         const CropState& crop) {
    // The temporary pointer from sharedContext() lives until the call ends, so a purge on another
    // thread cannot destroy the context during this render.
    return tw::renderCroppedImage(storedPixels, exifOrientation, crop, *sharedContext());
}

} // namespace tw
