#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoSaveTappedRecord.h"

#include <algorithm>
#include <array>

namespace tw {

namespace {

constexpr std::array kEffects{EditOption::bloom, EditOption::grain, EditOption::halation,
                              EditOption::glitch, EditOption::scratch, EditOption::motion};
constexpr std::array kAdjustments{EditOption::exposure, EditOption::shadow,   EditOption::highlight,
                                  EditOption::whites,   EditOption::blacks,   EditOption::temperature,
                                  EditOption::tint,     EditOption::contrast, EditOption::hue,
                                  EditOption::hsl,      EditOption::vibrance, EditOption::saturation,
                                  EditOption::sharpen,  EditOption::vignette, EditOption::colorWheels,
                                  EditOption::colorCurves};

template <std::size_t N>
bool listed(const std::array<EditOption, N>& options, EditOption option) {
    return std::ranges::find(options, option) != options.end();
}

} // namespace

VideoSaveTappedEvent makeVideoSaveTappedEvent(const PanelReducerState& panel, bool withProSettings) {
    VideoSaveTappedEvent event;
    const CurrentBaseLog log = panel.currentBaseLog();
    event.logUsed = log != CurrentBaseLog::regular;
    event.baseLog = std::string(rawValue(log));
    event.filterData = panel.selectedFilter() ? panel.selectedFilter()->name : "NONE";
    std::vector<std::string> effects;
    std::vector<std::string> adjustments;
    for (const EditCollection& entry : panel.editCollection()) {
        if (listed(kEffects, entry.option) && entry.intensity > 0) effects.emplace_back(name(entry.option));
        if (listed(kAdjustments, entry.option) && entry.intensity != 0) adjustments.emplace_back(name(entry.option));
    }
    if (!effects.empty()) event.effects = std::move(effects);
    event.adjustments = std::move(adjustments);
    event.exportSettings = withProSettings ? "Pro" : "Standard";
    return event;
}

} // namespace tw
