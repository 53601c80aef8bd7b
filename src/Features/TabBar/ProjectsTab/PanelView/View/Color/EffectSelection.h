#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/ComplexShit.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/SliderResponse.h"
#include "Rendering/BlurMode.h"
#include "Rendering/EditCollection.h"
#include "Rendering/EditOption.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The state field a parameter slider of the effects panel writes.
enum class EffectSliderTarget { glow, threshold, size, direction, blurRadius };

// How one parameter slider is set up for the selected effect.
struct EffectSliderSetup {
    std::string title; // localised
    double minValue = 0;
    double maxValue = 1;
    double value = 0;
    EffectSliderTarget target = EffectSliderTarget::glow;
    friend bool operator==(const EffectSliderSetup&, const EffectSliderSetup&) = default;
};

// The controls under the tiles for the selected effect. A row without a setup
// keeps whatever it last showed (it is hidden, or the effect has none).
struct EffectControls {
    bool showsSecondary = false;
    bool showsTertiary = false;
    bool showsBlurTabs = false;
    SliderResponse intensityResponse;
    std::optional<EffectSliderSetup> secondary;
    std::optional<EffectSliderSetup> tertiary;
};

// The slider values the parameter rows show.
struct EffectParameters {
    double glow = 0;
    double threshold = 0;
    double size = 0;
    double direction = 0;
};

// What the effects panel reads of the panel state to decide which tile is
// selected, which effects are applied and which controls to show.
struct EffectSelection {
    bool isNoneSelected = true;
    EditOption selectedEditOption = EditOption::exposure;
    double selectedEditIntensity = 0;
    std::span<const EditCollection> editCollection;

    // Never while `none` is selected.
    bool isEffectSelected(EditOption option) const;
    bool isTileSelected(ComplexShit kind) const;
    // The selected effect by the live intensity, the others by their stored
    // entry; `none` never.
    bool isEffectApplied(ComplexShit kind) const;
    // The motion entry's mode; spin without one.
    BlurMode motionBlurMode() const;
    // The motion entry's radius as the slider shows it (0...100); 25 without one.
    double motionBlurRadius() const;
    EffectControls controls(const EffectParameters& parameters) const;
};

// The localised tile title of a kind: its option's title, or the one of `none`.
std::string effectTitle(ComplexShit kind);

// The tiles' places in a grid: rows of `columns`, the last one filled up with
// empty places (no index).
std::vector<std::vector<std::optional<std::size_t>>> gridPlaces(std::size_t count, std::size_t columns);

} // namespace tw
