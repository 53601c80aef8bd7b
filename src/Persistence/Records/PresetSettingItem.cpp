/*
 * Builds the rows of the save-preset list and turns each into its two texts. Which text a row gets
 * follows from the field its maker filled: a look sets the filter name, a tool sets the option,
 * and a grade row sets neither, so its value stays empty.
 */
#include "Persistence/Records/PresetSettingItem.h"

#include "Platform/Foundation/Localizer.h"

#include <cmath>
#include <cstdio>

namespace tw {

namespace {

// Whole numbers as plain decimals; adding 0 turns a negative zero into 0.
std::string wholeNumberText(double whole) {
    // Infinity and NaN give an empty text, which valueText relies on to leave out the sign.
    if (!std::isfinite(whole)) return "";
    char text[400]; // a double's largest whole number has 309 digits
    std::snprintf(text, sizeof text, "%.0f", whole + 0.0);
    return text;
}

} // namespace

PresetSettingItem PresetSettingItem::look(std::string filterName, double value) {
    PresetSettingItem item;
    item.filterName_ = std::move(filterName);
    item.value_ = value;
    return item;
}

PresetSettingItem PresetSettingItem::tool(EditOption option, double value) {
    PresetSettingItem item;
    item.option_ = option;
    item.value_ = value;
    return item;
}

PresetSettingItem::PresetSettingItem(bool isCurves, bool isHSL_, bool isColorWheels_)
    : isHSL(isHSL_), isColorWheels(isColorWheels_), isCurves_(isCurves) {}

std::string PresetSettingItem::title() const {
    if (isCurves_) return localized("edit.option.curves", "Localizable");
    if (isHSL) return "HSL";
    if (isColorWheels) return localized("edit.option.color_wheels", "Localizable");
    if (filterName_) return "LUT";
    if (!option_) return "";
    return localizedTitle(*option_);
}

std::string PresetSettingItem::valueText() const {
    if (filterName_) return wholeNumberText(std::trunc(value_));
    if (!option_) return "";
    // Halves round away from zero: with a negative minimum, 12.5 reads "+13", -12.5 reads "-13"
    // and -0.4 reads "+0".
    const double rounded = std::round(value_) + 0.0;
    const bool signed_ = sliderMinimum(*option_) != 0 && rounded >= 0;
    const std::string digits = wholeNumberText(rounded);
    // Without the empty check, positive infinity would show a lone plus.
    return signed_ && !digits.empty() ? "+" + digits : digits;
}

} // namespace tw
