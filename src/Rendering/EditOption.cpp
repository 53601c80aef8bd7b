#include "Rendering/EditOption.h"

#include "Platform/Foundation/AssetCatalog.h"
#include "Platform/Foundation/Localizer.h"

#include <array>

namespace tw {

namespace {

constexpr double kHalfPi = 1.5707963267948966;

struct OptionRow {
    EditOption option;
    std::string_view name;
    std::string_view localizationKey;
    EditOptionSymbol symbol;
    double defaultValue;
    double minimum;
    double maximum;
    double sliderMinimum;
};

constexpr EditOptionSymbol image(std::string_view n) { return {SymbolKind::assetImage, n}; }
constexpr EditOptionSymbol systemSymbol(std::string_view n) { return {SymbolKind::systemSymbol, n}; }

// One row per tool, in declaration order: read by the sliders, the stages and the codecs alike.
constexpr std::array<OptionRow, kEditOptionCount> kRows{{
    {EditOption::source, "Source", "edit.option.source", image("ic_source"), 0, 0, 1, 0},
    {EditOption::exposure, "Exposure", "edit.option.exposure", image("Plus, Minus"), 0, -1.8, 1.8, -100},
    {EditOption::exposureComp, "ExposureComp", "edit.option.log-exposure", image("Plus, Minus"), 0, -3, 3, -100},
    {EditOption::shadow, "Shadows", "edit.option.shadows", image("Mirror Left"), 0, -1, 1, -100},
    {EditOption::temperature, "Temperature", "edit.option.temperature", image("Temperature"), 0, -1, 1, -100},
    {EditOption::temperatureComp, "TemperatureComp", "edit.option.log-temp", image("Temperature"), 6500, 2000, 11000,
     -100},
    {EditOption::tint, "Tint", "edit.option.tint", systemSymbol("paintpalette.fill"), 0, -90, 90, -100},
    {EditOption::contrast, "Contrast", "edit.option.contrast", image("Leaf"), 1, 0.75, 1.25, -100},
    {EditOption::hue, "Hue", "edit.option.hue", image("Filters"), 0, -kHalfPi, kHalfPi, -100},
    {EditOption::vibrance, "Vibrance", "edit.option.vibrance", image("Star Shine"), 0, -1, 1, -100},
    {EditOption::saturation, "Saturation", "edit.option.saturation", image("Waterdrop"), 1, 0, 2, -100},
    {EditOption::sharpen, "Sharpness", "edit.option.sharpness", image("Sharpen"), 0, -2, 2, -100},
    {EditOption::highlight, "Hightlights", "edit.option.highlights", image("Stars"), 0, -1, 1, -100},
    {EditOption::whites, "Whites", "edit.option.whites", image("Whites"), 0, -1, 1, -100},
    {EditOption::blacks, "Blacks", "edit.option.blacks", image("Blacks"), 0, -1, 1, -100},
    {EditOption::vignette, "Vignette", "edit.option.vignette", image("Vignette"), 0, -1, 1, -100},
    {EditOption::bloom, "Bloom", "edit.option.bloom", image("Sharpen"), 0, 0, 0.7, 0},
    {EditOption::grain, "Grain", "edit.option.grain", image("Sharpen"), 0, 0, 0.25, 0},
    {EditOption::halation, "Halation", "edit.option.halation", image("Sharpen"), 0, 0, 1, 0},
    {EditOption::glitch, "Glitch", "edit.option.glitch", image("Sharpen"), 0, 0, 10, 0},
    {EditOption::scratch, "Scratch", "edit.option.scratch", image("Sharpen"), 0, 0, 10, 0},
    {EditOption::motion, "Motion", "edit.option.blur", image("Sharpen"), 0, 0, 10, 0},
    {EditOption::colorCurves, "ColorCurves", "edit.option.curves",
     systemSymbol("point.bottomleft.forward.to.point.topright.scurvepath.fill"), 0, 0, 10, 0},
    {EditOption::hsl, "HSL", "edit.option.hsl", systemSymbol("circle.hexagongrid.fill"), 0, 0, 1, 0},
    {EditOption::colorWheels, "ColorWheels", "edit.option.color_wheels", systemSymbol("camera.filters"), 0, 0, 1, 0},
}};

constexpr bool rowsInDeclarationOrder() {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (static_cast<std::size_t>(kRows[i].option) != i) return false;
    }
    return true;
}
static_assert(rowsInDeclarationOrder());

const OptionRow& row(EditOption option) { return kRows[static_cast<std::size_t>(option)]; }

constexpr std::array<EditOption, kEditOptionCount> kAllCases = [] {
    std::array<EditOption, kEditOptionCount> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = kRows[i].option;
    return all;
}();

constexpr std::array<EditOption, 17> kAdjustmentOptions{
    EditOption::source,   EditOption::exposure,  EditOption::shadow,     EditOption::highlight,
    EditOption::whites,   EditOption::blacks,    EditOption::temperature, EditOption::tint,
    EditOption::contrast, EditOption::hue,       EditOption::hsl,        EditOption::vibrance,
    EditOption::saturation, EditOption::sharpen, EditOption::vignette,   EditOption::colorWheels,
    EditOption::colorCurves,
};

constexpr std::array<EditOption, 6> kEffectOptions{
    EditOption::bloom, EditOption::grain, EditOption::halation, EditOption::glitch, EditOption::scratch,
    EditOption::motion,
};

constexpr std::array<EditOption, 23> kAllEditOptions = [] {
    std::array<EditOption, 23> all{};
    std::size_t i = 0;
    for (EditOption o : kAdjustmentOptions) all[i++] = o;
    for (EditOption o : kEffectOptions) all[i++] = o;
    return all;
}();

constexpr std::string_view kFallbackSymbol = "CheckCircle";

} // namespace

std::string_view name(EditOption option) { return row(option).name; }

std::optional<EditOption> editOptionFromName(std::string_view text) {
    for (const OptionRow& r : kRows) {
        if (r.name == text) return r.option;
    }
    return std::nullopt;
}

std::string_view localizationKey(EditOption option) { return row(option).localizationKey; }

std::string localizedTitle(EditOption option) { return localized(localizationKey(option), "Localizable"); }

EditOptionSymbol symbol(EditOption option) { return row(option).symbol; }

std::optional<std::filesystem::path> symbolImagePath(EditOption option) {
    const EditOptionSymbol s = symbol(option);
    const std::string_view asset = s.kind == SymbolKind::assetImage ? s.name : kFallbackSymbol;
    return AssetCatalog::shared().imagePath(asset);
}

double defaultValue(EditOption option) { return row(option).defaultValue; }
double minimumValue(EditOption option) { return row(option).minimum; }
double maximumValue(EditOption option) { return row(option).maximum; }
double sliderMinimum(EditOption option) { return row(option).sliderMinimum; }

double valueFromSlider(EditOption option, double sliderPosition) {
    const OptionRow& r = row(option);
    return r.minimum + (r.maximum - r.minimum) * (sliderPosition - r.sliderMinimum) / (100.0 - r.sliderMinimum);
}

double displayValue(EditOption option, double value) {
    const OptionRow& r = row(option);
    return r.sliderMinimum + (100.0 - r.sliderMinimum) * (value - r.minimum) / (r.maximum - r.minimum);
}

std::span<const EditOption> allEditOptionCases() { return kAllCases; }
std::span<const EditOption> adjustmentOptions() { return kAdjustmentOptions; }
std::span<const EditOption> effectOptions() { return kEffectOptions; }
std::span<const EditOption> allEditOptions() { return kAllEditOptions; }

} // namespace tw
