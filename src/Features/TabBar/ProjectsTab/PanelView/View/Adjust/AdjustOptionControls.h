#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/SliderResponse.h"

#include <optional>
#include <string>

namespace tw {

// What the adjust panel's centre area shows for the selected option, and what
// its four sliders hold, read from the panel state so the panel only applies it.

// Which container and which controls show (the panel's option controls pass).
struct AdjustOptionControls {
    bool cropShown = false;
    bool stabilizeShown = false;
    bool curvesShown = false;
    bool hslShown = false;
    bool colorWheelsShown = false;
    // When false nothing below applies: the centre area keeps its last look.
    bool centerShown = true;
    std::string titleKey;     // "Localizable" keys
    std::string compTitleKey; // empty: no text
    bool valueShown = true;
    bool sourceButtonShown = false;
    bool sliderContainerShown = true;
    bool compBidirectionalShown = false;
    bool compUnidirectionalShown = false;
    bool compRowShown() const { return compBidirectionalShown || compUnidirectionalShown; }
};
// `gridApplied`: the grid arrangement is in use, whose source row replaces the centre area.
AdjustOptionControls optionControls(const PanelReducerState& state, EditOption option, bool gridApplied);

struct AdjustSliderSetting {
    double minValue = 0;
    double maxValue = 100;
    SliderResponse response;
    double value = 0;
};

// Ranges, curves, values and value texts of the four sliders.
struct AdjustSliderValues {
    AdjustSliderSetting unidirectional;
    std::optional<AdjustSliderSetting> bidirectional; // none: left as it is (mask shaping)
    std::optional<AdjustSliderSetting> compBidirectional;
    AdjustSliderSetting compUnidirectional;
    bool bidirectionalShown = false; // else the unidirectional one shows
    std::string valueText;
    std::string compValueText;
};
AdjustSliderValues sliderValues(const PanelReducerState& state);

// The main bidirectional slider's curve for an option.
SliderResponse mainSliderResponse(EditOption option);

inline constexpr double masterCompSliderExtraSpacing = 8;
// Extra space above the comp header: masterCompSliderExtraSpacing while the
// master chip is selected, masks exist and exposure's or temperature's comp
// slider shows; else 0.
double compHeaderSpacing(const PanelReducerState& state, bool compBidirectionalShown);

// What a double click restores on each slider.
double featherDefaultPercent(const std::optional<Mask>& mask);
double mainSliderDefault(const PanelReducerState& state, bool unidirectional);
double compUnidirectionalDefault(const PanelReducerState& state);
// The comp unidirectional slider edits the brush size (else the vignette radius).
bool compEditsBrushSize(const PanelReducerState& state);

// A whole number as "%.0f" writes it.
std::string wholeNumberText(double value);

} // namespace tw
