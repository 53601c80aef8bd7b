#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelEffectParameters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tw {

namespace {

std::vector<EditCollection>::iterator firstOf(std::vector<EditCollection>& edits, EditOption option) {
    return std::find_if(edits.begin(), edits.end(), [option](const EditCollection& e) { return e.option == option; });
}

// The entry a parameter falls back to when the selected tool has none of its own.
std::vector<EditCollection>::iterator fallbackEntry(std::vector<EditCollection>& edits,
                                                    float EditCollection::*parameter) {
    if (parameter == &EditCollection::direction) return firstOf(edits, EditOption::motion);
    if (parameter == &EditCollection::size) return firstOf(edits, EditOption::grain);
    if (parameter == &EditCollection::glow || parameter == &EditCollection::threshold)
        return firstOf(edits, EditOption::halation);
    return std::find_if(edits.begin(), edits.end(), [](const EditCollection& e) {
        return e.option == EditOption::grain || e.option == EditOption::halation || e.option == EditOption::scratch ||
               e.option == EditOption::motion;
    });
}

} // namespace

bool isEffectOption(EditOption option) {
    const auto effects = effectOptions();
    return std::find(effects.begin(), effects.end(), option) != effects.end();
}

void loadEffectParameters(PanelReducerState& state, EditOption option) {
    const auto entry = EditCollection::entry(option, state.editCollection());
    if (!entry) return;
    switch (option) {
    case EditOption::bloom:
    case EditOption::halation:
        state.set(PanelReducerState::glowKey, static_cast<double>(entry->glow));
        state.set(PanelReducerState::thresholdKey, static_cast<double>(entry->threshold));
        break;
    case EditOption::grain: {
        state.set(PanelReducerState::sizeKey, static_cast<double>(entry->size));
        // Grain stores its glow slider plus 2; anything outside that band (or NaN) reads as 0.
        const float glow = entry->glow - 2.0f;
        state.set(PanelReducerState::glowKey, glow >= 0.0f && glow <= 1.0f ? static_cast<double>(glow) : 0.0);
        break;
    }
    case EditOption::motion: state.set(PanelReducerState::directionKey, static_cast<double>(entry->direction)); break;
    default: break;
    }
}

void setEffectParameter(std::vector<EditCollection>& edits, float value, float EditCollection::*parameter,
                        std::optional<EditOption> option) {
    auto target = edits.end();
    if (option && isEffectOption(*option)) target = firstOf(edits, *option);
    if (target == edits.end()) target = fallbackEntry(edits, parameter);
    if (target != edits.end()) (*target).*parameter = value;
}

std::optional<std::string_view> iconResource(ComplexShit kind) {
    switch (kind) {
    case ComplexShit::none: return std::nullopt;
    case ComplexShit::bloom: return "ic_bloom";
    case ComplexShit::grain: return "ic_grain";
    case ComplexShit::halation: return "ic_halation";
    case ComplexShit::motion: return "spinBlur";
    case ComplexShit::glitch: return "chromatic";
    case ComplexShit::scratch: return "overlay_scratch";
    }
    return std::nullopt;
}

} // namespace tw
