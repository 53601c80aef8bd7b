/*
 * Applies the finishing tools to a picture in a fixed order, each step reading the image the
 * previous one returned. The apply functions translate edit values into the units of their filters
 * and fall back to the current image when a filter gives none. Curves are first folded into one
 * interleaved lookup table, which is skipped when it changes nothing. An owner check at the start,
 * repeated inside the curves step, lets the work stop once the owner has gone.
 */
#include "Rendering/FinishingPass.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/MonotoneCurve.h"
#include "Platform/Image/BuiltinAdjustments.h"
#include "Platform/Image/ColorCurvesFilter.h"
#include "Platform/Image/Filters.h"
#include "Rendering/Finishing/AssetImages.h"
#include "Rendering/Finishing/ColorWheelsFilter.h"
#include "Rendering/Finishing/HSLFilter.h"
#include "Rendering/Finishing/MTIBlurEffectFilter.h"
#include "Rendering/Finishing/MTIFilmGrainFilter.h"
#include "Rendering/Finishing/ScratchOverlay.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr int kCurveEntries = 256;
constexpr std::uint32_t kStillGrainSeed = 0x9E3779B9u;
// Being odd, this factor maps different 32-bit frame numbers to different seeds under wrapping
// multiplication.
constexpr std::uint32_t kFrameGrainSeedStep = 0x7F4A7C15u;

// An empty check counts as alive, so callers without an owner can pass none.
bool alive(const OwnerAliveCheck& ownerAlive) { return !ownerAlive || ownerAlive(); }

// The entry of an effect tool when it is switched on: the raw slider position
// above 0. A position that is not a number switches nothing on.
std::optional<EditCollection> activeEffect(EditOption option, std::span<const EditCollection> edits) {
    auto entry = EditCollection::entry(option, edits);
    // The comparison already rejects NaN, and the finite test is there for infinity, which would
    // pass it.
    if (!entry || !(entry->intensity > 0) || !std::isfinite(entry->intensity)) return std::nullopt;
    return entry;
}

// The overlay is stretched over the picture, as the framework's blend samples
// both images in normalised coordinates.
Image applyScratch(const Image& current, const EditCollection& entry) {
    auto overlay = assetImage("overlay_scratch");
    if (!overlay) return current;
    Image fitted = fittedScratchOverlay(*overlay, current.size());
    // The slider is divided by 25, so position 10 passes 0.4 to the blend and 25 passes 1.
    Image blended = filters::blend(fitted, current, filters::BlendMode::screen, static_cast<float>(entry.intensity / 25));
    return blended ? blended : current;
}

// A band missing from the map gives a default band. Hue sliders become degrees, so 50 is 90
// degrees, while saturation and luminance become fractions, so -100 is -1.
HSLFilter::Band hslBand(const HSLAdjustments& hsl, HSLBand band) {
    const auto found = hsl.bands.find(band);
    if (found == hsl.bands.end()) return {};
    const HSLBandValues& v = found->second;
    return {static_cast<float>(180 * v.hue / 100), static_cast<float>(v.saturation / 100),
            static_cast<float>(v.luminance / 100)};
}

Image applyHSL(const Image& current, const HSLAdjustments& hsl) {
    HSLFilter filter;
    filter.inputImage = current;
    // Indexed by the numeric value of `HSLBand`, so the order here must follow that enum. A
    // mismatch would compile and adjust the wrong colours.
    HSLFilter::Band* fields[] = {&filter.reds,  &filter.oranges, &filter.yellows, &filter.greens,
                                 &filter.aquas, &filter.blues,   &filter.purples, &filter.magentas};
    for (HSLBand band : allHSLBands()) *fields[static_cast<std::size_t>(band)] = hslBand(hsl, band);
    return filter.outputImage().value_or(current);
}

// Hue passes through unscaled, while strength and luminance go from percent to fractions and are
// clamped: a strength of 150 becomes 1.
ColorWheelsFilter::Band wheelBand(const ColorWheelValues& v) {
    return {static_cast<float>(v.hue), std::clamp(static_cast<float>(v.strength / 100), 0.0f, 1.0f),
            std::clamp(static_cast<float>(v.luminance / 100), -1.0f, 1.0f)};
}

Image applyWheels(const Image& current, const ColorWheelsAdjustments& wheels) {
    ColorWheelsFilter filter;
    filter.inputImage = current;
    filter.shadows = wheelBand(wheels.shadows);
    filter.midtones = wheelBand(wheels.midtones);
    filter.highlights = wheelBand(wheels.highlights);
    filter.global = wheelBand(wheels.global);
    return filter.outputImage().value_or(current);
}

Image applyMotion(const Image& current, const EditCollection& entry) {
    MTIBlurEffectFilter filter;
    filter.inputImage = current;
    filter.mode = rawValue(entry.blurMode);
    filter.strength = static_cast<float>(std::min(entry.intensity / 100, 1.0));
    // Hundredths of a turn become turns, so 25 is a quarter turn.
    filter.direction = entry.direction / 100;
    filter.centre = {entry.blurCenterX, entry.blurCenterY};
    filter.radius = entry.blurRadius;
    return filter.outputImage().value_or(current);
}

Image applyGrain(const Image& current, const EditCollection& entry, std::int64_t frameIndex, bool still) {
    MTIFilmGrainFilter filter;
    filter.inputImage = current;
    filter.amount = static_cast<float>(entry.intensity);
    filter.size = entry.size;
    // The colour amount is stored in `glow` with an offset of 2, so 2.4 means 0.4. Anything
    // outside 2 to 3, NaN included, fails the test below and counts as 0.
    const float colour = entry.glow - 2;
    filter.color = colour >= 0 && colour <= 1 ? colour : 0;
    filter.seed = grainSeed(still, frameIndex);
    return filter.outputImage().value_or(current);
}

// lookup(T, x): linear interpolation in a table over 0...1; x clamped, NaN as 1.
float lookup(const std::vector<float>& table, float x) {
    const float clamped = std::isnan(x) ? 1.0f : std::clamp(x, 0.0f, 1.0f);
    // The table must not be empty, since n - 1 would wrap around. With 256 entries, x = 0.5 falls
    // at position 127.5 and gives the mean of entries 127 and 128. At x = 1 both indices are 255,
    // so nothing is read past the end.
    const std::size_t n = table.size();
    const float position = clamped * static_cast<float>(n - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(position), n - 1);
    const std::size_t j = std::min(i + 1, n - 1);
    const float f = position - static_cast<float>(i);
    return (1 - f) * table[i] + f * table[j];
}

// Composes rather than replaces: each value already in the table is used as the input of this
// curve. A channel that is absent or has fewer than two points leaves the table as it was.
void foldCurve(const CurvePointsByChannel& curves, CurveChannel channel, std::vector<float>& table) {
    const auto found = curves.find(channel);
    if (found == curves.end() || found->second.size() < 2) return;
    const std::vector<float> curve = curveTable(found->second, kCurveEntries);
    for (float& entry : table) entry = lookup(curve, entry);
}

bool isIdentity(const std::vector<float>& data) {
    // The data is interleaved, so the integer division i / 3 gives the entry number shared by red,
    // green and blue. Values 381 to 383 are each compared with 127 / 255.
    for (std::size_t i = 0; i < data.size(); ++i)
        if (std::fabs(data[i] - static_cast<float>(i / 3) / (kCurveEntries - 1)) > 1e-6f) return false;
    return true;
}

} // namespace

std::uint32_t grainSeed(bool still, std::int64_t frameIndex) {
    if (still) return kStillGrainSeed;
    // Negative frames count as frame 0, and the added 1 keeps frame 0 from getting the seed 0. The
    // product is unsigned, so overflow wraps and the low 32 bits are kept.
    const std::uint64_t frame = static_cast<std::uint64_t>(std::max<std::int64_t>(frameIndex, 0)) + 1;
    return static_cast<std::uint32_t>(frame * kFrameGrainSeedStep);
}

// Samples a monotone curve through the points at `count` even positions over 0 to 1. A negative
// count gives an empty table.
std::vector<float> curveTable(std::span<const CurvePoint> points, int count) {
    std::vector<CurvePoint> kept(points.begin(), points.end());
    // The stable sort keeps points with equal x in the order they were given.
    std::stable_sort(kept.begin(), kept.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    // The negated range test also removes points with a NaN coordinate.
    std::erase_if(kept, [](const CurvePoint& p) { return !(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1); });
    // Has to follow the removal, which may have taken an end point or left nothing. A lone point
    // (0.5, 0.7) becomes (0, 0), (0.5, 0.7), (1, 1), and an empty list becomes the straight line.
    // After this line the list is not empty, so `back()` below is valid.
    if (kept.empty() || kept.front().x != 0) kept.insert(kept.begin(), CurvePoint(0, 0));
    if (kept.back().x != 1) kept.emplace_back(1, 1);

    const MonotoneCurve curve(kept);
    std::vector<float> table(static_cast<std::size_t>(std::max(count, 0)));
    // A table of one entry would otherwise divide by zero, and here it samples the curve at 0.
    const double last = count > 1 ? count - 1 : 1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double y = curve(static_cast<double>(i) / last);
        // NaN becomes 1, the same convention as `lookup`, and the clamp keeps entries valid as
        // inputs for a further fold.
        table[i] = std::isnan(y) ? 1.0f : static_cast<float>(std::clamp(y, 0.0, 1.0));
    }
    return table;
}

std::vector<float> colorCurvesData(const CurvePointsByChannel& curves) {
    std::vector<float> red(kCurveEntries);
    for (int i = 0; i < kCurveEntries; ++i) red[static_cast<std::size_t>(i)] = static_cast<float>(i) / (kCurveEntries - 1);
    // The shared curve is folded in before the table is copied, so each channel ends up as its own
    // curve applied to the result of the shared one. Copying earlier would lose the shared curve
    // in green and blue.
    foldCurve(curves, CurveChannel::rgb, red);
    std::vector<float> green = red, blue = red;
    foldCurve(curves, CurveChannel::red, red);
    foldCurve(curves, CurveChannel::green, green);
    foldCurve(curves, CurveChannel::blue, blue);
    std::vector<float> interleaved(3 * kCurveEntries);
    for (std::size_t i = 0; i < kCurveEntries; ++i) {
        interleaved[3 * i] = red[i];
        interleaved[3 * i + 1] = green[i];
        interleaved[3 * i + 2] = blue[i];
    }
    return interleaved;
}

Image applyColorCurves(const OwnerAliveCheck& ownerAlive, const Image& image, const CurvePointsByChannel& curves,
                       bool linear) {
    if (!image) return image;
    std::vector<float> data = colorCurvesData(curves);
    // Curves can differ from the default points and still draw the straight line, so the finished
    // table is tested and the image is returned without an extra step.
    if (isIdentity(data)) return image;
    const ColorSpace space = linear ? ColorSpace::extendedLinearSRGB : ColorSpace::itur709;
    const Image inputs[] = {image};
    // The lambda refers to `data`, `space` and the owner check by reference, so it is valid only
    // until this function returns.
    return coreImageStep(inputs, image.size(), PixelFormat::unspecified, space, AlphaType::nonPremultiplied,
                         [&](std::span<const Image> in) -> std::optional<Image> {
                             if (!alive(ownerAlive)) return std::nullopt;
                             Image curved = filters::colorCurves(in.front(), data, {0.0f, 1.0f}, space);
                             if (curved.isNull()) return std::nullopt;
                             return curved;
                         });
}

std::optional<Image> applyFinishingPass(const OwnerAliveCheck& ownerAlive, const Image& image,
                                        std::span<const EditCollection> edits, const std::optional<HSLAdjustments>& hsl,
                                        const std::optional<CurvePointsByChannel>& curves, bool linear,
                                        const std::optional<ColorWheelsAdjustments>& wheels, std::int64_t frameIndex,
                                        bool still) {
    // A missing owner gives no image at all, whereas an empty input is returned as it is.
    if (!alive(ownerAlive)) return std::nullopt;
    if (!image) return image;
    Image current = image;
    // The order shapes the look. Scratches go in first, so they are recoloured and blurred with
    // the picture, and grain goes in last, so neither the colour steps nor the blur alter it.
    if (auto scratch = activeEffect(EditOption::scratch, edits)) current = applyScratch(current, *scratch);
    if (hsl && !hsl->isNeutral()) current = applyHSL(current, *hsl);
    // Default curves are recognised by their points, which saves building the tables.
    if (curves && !curvePointsByChannelEqual(*curves, defaultCurves()))
        current = applyColorCurves(ownerAlive, current, *curves, linear);
    if (wheels && !wheels->isNeutral()) current = applyWheels(current, *wheels);
    if (auto motion = activeEffect(EditOption::motion, edits)) current = applyMotion(current, *motion);
    if (auto grain = activeEffect(EditOption::grain, edits)) current = applyGrain(current, *grain, frameIndex, still);
    return current;
}

} // namespace tw
