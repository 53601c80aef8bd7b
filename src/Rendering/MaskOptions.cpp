/*
 * Ties edit tools to the fields of a mask's local adjustments through one table, kFields. The
 * ordered tool list is derived from it at compile time, and lookups, reads and writes all search
 * it, so adding or moving a row changes them together.
 */
#include "Rendering/MaskOptions.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tw {

namespace {

// Row order becomes the order of maskOptions(). A tool should have one row, since the search stops
// at the first match.
constexpr std::array<std::pair<EditOption, LocalAdjustmentField>, 10> kFields{{
    {EditOption::exposure, LocalAdjustmentField::exposure},
    {EditOption::shadow, LocalAdjustmentField::shadows},
    {EditOption::highlight, LocalAdjustmentField::highlights},
    {EditOption::whites, LocalAdjustmentField::whites},
    {EditOption::blacks, LocalAdjustmentField::blacks},
    {EditOption::temperature, LocalAdjustmentField::temperature},
    {EditOption::tint, LocalAdjustmentField::tint},
    {EditOption::contrast, LocalAdjustmentField::contrast},
    {EditOption::saturation, LocalAdjustmentField::saturation},
    {EditOption::sharpen, LocalAdjustmentField::sharpness},
}};

// The size must match kFields: a smaller one fails to compile, while a larger one would pad the
// end with value-initialised options.
constexpr std::array<EditOption, 10> kOptions = [] {
    std::array<EditOption, 10> options{};
    for (std::size_t i = 0; i < kFields.size(); ++i) options[i] = kFields[i].first;
    return options;
}();

} // namespace

// The span views a constant with static storage, so callers may keep it.
std::span<const EditOption> maskOptions() { return kOptions; }

bool isMaskOption(EditOption option) { return localAdjustmentField(option).has_value(); }

std::optional<LocalAdjustmentField> localAdjustmentField(EditOption option) {
    const auto it = std::find_if(kFields.begin(), kFields.end(), [option](const auto& f) { return f.first == option; });
    if (it == kFields.end()) return std::nullopt;
    return it->second;
}

double value(const LocalAdjustments& adjustments, EditOption option) {
    const auto field = localAdjustmentField(option);
    return field ? adjustments.value(*field) : 0.0;
}

void setValue(LocalAdjustments& adjustments, double newValue, EditOption option) {
    if (const auto field = localAdjustmentField(option)) adjustments.setValue(newValue, *field);
}

} // namespace tw
