#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

// The 25 edit tools. The declaration order is the index order of the option table.
enum class EditOption {
    source,
    exposure,
    exposureComp,
    shadow,
    temperature,
    temperatureComp,
    tint,
    contrast,
    hue,
    vibrance,
    saturation,
    sharpen,
    highlight,
    whites,
    blacks,
    vignette,
    bloom,
    grain,
    halation,
    glitch,
    scratch,
    motion,
    colorCurves,
    hsl,
    colorWheels,
};

inline constexpr std::size_t kEditOptionCount = 25;

enum class SymbolKind {
    assetImage,   // an image of the app's asset catalogue
    systemSymbol, // a platform symbol image; this desktop has none, so it falls back to "CheckCircle"
};

struct EditOptionSymbol {
    SymbolKind kind = SymbolKind::assetImage;
    std::string_view name;
};

// The fixed name: the tool's identity in stored documents.
std::string_view name(EditOption option);
// Exact, case-sensitive match against the fixed names ("Hightlights" is `highlight`).
std::optional<EditOption> editOptionFromName(std::string_view name);

std::string_view localizationKey(EditOption option);
// The localisation key looked up in "Localizable".
std::string localizedTitle(EditOption option);
EditOptionSymbol symbol(EditOption option);
// The image file of the option's symbol, with the "CheckCircle" fallback for system symbols.
std::optional<std::filesystem::path> symbolImagePath(EditOption option);

double defaultValue(EditOption option);
double minimumValue(EditOption option);
double maximumValue(EditOption option);
// The lower end of the slider range (-100 or 0); the upper end is always 100.
double sliderMinimum(EditOption option);

// Slider position to tool value and back; linear, unclamped, exact inverses.
double valueFromSlider(EditOption option, double sliderPosition);
double displayValue(EditOption option, double value);

// Every case in declaration order.
std::span<const EditOption> allEditOptionCases();
std::span<const EditOption> adjustmentOptions();
std::span<const EditOption> effectOptions();
// The adjustment list followed by the effect list; the two log-compensation tools are in none.
std::span<const EditOption> allEditOptions();

} // namespace tw
