#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCaseHelpers.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMaskCases.h"
#include "Platform/Services/Logger.h"
#include "Rendering/MaskOptions.h"

#include <string>

namespace tw::panel_cases {

void setAppliedPresetId(State& state, std::optional<UUID> id) {
    state.set(State::appliedPresetIdKey, id);
    if (state.project().appliedPresetId == id) return;
    state.modify(State::projectKey, [&id](ProjectData& project) { project.appliedPresetId = id; });
}

void logPanelLine(std::string_view text) {
    std::string line = "🎛️ PanelReducer: ";
    line += text;
    Logger::shared().info(line);
}

std::optional<Image> stillImage(const SharedImage& still) {
    if (!still) return std::nullopt;
    return Image::fromPixels(still);
}

std::optional<PanelEffect> loadPreviewsFromStill(const State& state, const SharedImage& still) {
    auto image = stillImage(still);
    if (!image) return std::nullopt;
    return sendCase(PanelActions::loadPreviews{state.filtersData(), std::move(*image)});
}

double maskLocalValue(const Mask& mask, EditOption option) {
    const auto field = localAdjustmentField(option);
    return field ? mask.adjustments.value(*field) : 0.0;
}

void refitBrushSizeToActiveMask(State& state) {
    const auto mask = state.activeMask();
    if (!mask) return;
    const auto width = mask->brushWidth();
    if (!width) return;
    state.set(State::brushSizeKey, brushSizeForStrokeWidth(*width * state.cropMaskScale()));
}

} // namespace tw::panel_cases
