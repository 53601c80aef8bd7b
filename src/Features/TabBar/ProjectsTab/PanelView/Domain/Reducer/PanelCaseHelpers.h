#pragma once

// Small steps that many panel cases share.

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

#include <optional>
#include <string_view>

namespace tw::panel_cases {

using PanelEffect = Effect<PanelReducer::Action>;
using State = PanelReducer::State;
using CancelID = PanelReducer::CancelID;

template <class Case>
PanelEffect sendCase(Case payload) {
    return PanelEffect::send(PanelReducer::Action{std::move(payload)});
}

// The applied preset lives in the state and in the project; they change together.
void setAppliedPresetId(State& state, std::optional<UUID> id);

// One diagnostic line behind the panel's marker.
void logPanelLine(std::string_view text);

// A lazy image over the still's pixels; none without a still.
std::optional<Image> stillImage(const SharedImage& still);

// `loadPreviews` for the looks shown, from a still; none without a still.
std::optional<PanelEffect> loadPreviewsFromStill(const State& state, const SharedImage& still);

// A mask's own value of a tool; 0 for a tool masks do not carry.
double maskLocalValue(const Mask& mask, EditOption option);

// The brush slider fitted to the active brush mask's first stroke, seen through the crop.
void refitBrushSizeToActiveMask(State& state);

} // namespace tw::panel_cases
