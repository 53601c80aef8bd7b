#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoSaveAnalytics.h"

#include <algorithm>
#include <array>
#include <string>

namespace tw {

namespace {

constexpr std::array kEffectOptions{EditOption::bloom,   EditOption::grain,   EditOption::halation,
                                    EditOption::glitch,  EditOption::scratch, EditOption::motion};
constexpr std::array kAdjustmentOptions{
    EditOption::exposure, EditOption::shadow,   EditOption::highlight,  EditOption::whites,
    EditOption::blacks,   EditOption::temperature, EditOption::tint,    EditOption::contrast,
    EditOption::hue,      EditOption::hsl,      EditOption::vibrance,   EditOption::saturation,
    EditOption::sharpen,  EditOption::vignette, EditOption::colorWheels, EditOption::colorCurves};

template <std::size_t N>
bool isAmong(EditOption option, const std::array<EditOption, N>& options) {
    return std::find(options.begin(), options.end(), option) != options.end();
}

} // namespace

Analytics::saveTapped photoSaveTappedEvent(const PanelReducerState& panel) {
    std::vector<std::string> effects;
    std::vector<std::string> adjustments;
    for (const EditCollection& entry : panel.editCollection()) {
        if (isAmong(entry.option, kEffectOptions) && entry.intensity > 0) effects.emplace_back(name(entry.option));
        if (isAmong(entry.option, kAdjustmentOptions) && entry.intensity != 0)
            adjustments.emplace_back(name(entry.option));
    }
    const auto& look = panel.selectedFilter();
    Analytics::saveTapped event;
    event.isVideo = false;
    event.filterData = look ? look->name : "NONE";
    if (!effects.empty()) event.effects = std::move(effects);
    event.adjustments = std::move(adjustments);
    return event;
}

} // namespace tw
